/*
 * Edits a copy of a bar style. The colour fields and the filling combo store into the copy on each
 * change. The Vector box switches the fill between hatch and pattern and restarts the filling at
 * index 0. The preview paints the copy as a single bar, and a saving exchange writes the copy back
 * to the caller's style.
 */
#include "gridwright/bar_dialog.h"

#include "gridwright/bar_combo.h"
#include "gridwright/drawn_preview.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/style_dialog_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPainter>

CBarDialog::CBarDialog(CBarStyle& style, QWidget* parent) : CDialog(IDD, parent), m_target(style), m_style(style)
{
    auto* form = new QFormLayout;
    m_colors.Create(this, form, [this] { storeFields(); });
    m_filling = new CBarCombo(this);
    m_filling->setObjectName(ObjectNameOf(451));
    m_filling->setMinimumWidth(CFillColorFields::kFieldWidth);
    AddStaticRow(this, form, m_filling);
    m_vector = new QCheckBox(this);
    m_vector->setObjectName(ObjectNameOf(301));
    form->addRow(m_vector);
    m_preview = new CDrawnPreview([this](QPainter& painter, const QRect& rect) { drawPreview(painter, rect); }, this);
    m_preview->setObjectName(ObjectNameOf(112));
    m_preview->setMinimumSize(80, 80);
    LayOutStyleDialog(this, form, m_preview);

    connect(m_vector, &QCheckBox::clicked, this, [this](bool checked) {
        // The index resets to 0 because hatch and pattern indexes do not share a range (6 against
        // 26).
        m_style.m_fill.lbStyle = checked ? kHatchFill : kPatternFill;
        m_style.m_fill.lbHatch = 0;
        // Fill is not signal-blocked here, so the combo's change of index also reaches
        // storeFields.
        m_filling->Fill(checked, 0);
        m_preview->update();
    });
    connect(m_filling, &QComboBox::currentIndexChanged, this, [this] { storeFields(); });
}

bool CBarDialog::OnInitDialog()
{
    m_colors.Load(m_style);
    m_vector->setChecked(m_style.m_fill.lbStyle == kHatchFill);
    const QSignalBlocker blocker(m_filling);
    m_filling->Fill(m_style.m_fill.lbStyle == kHatchFill, int(m_style.m_fill.lbHatch));
    return CDialog::OnInitDialog();
}

void CBarDialog::storeFields()
{
    m_colors.Store(m_style, m_filling->currentIndex());
    m_preview->update();
}

void CBarDialog::drawPreview(QPainter& painter, const QRect& rect) const
{
    // The whole sample is one bar, drawn as the chart draws bars.
    painter.fillRect(rect, Qt::white);
    m_style.SelectPenAndBrush(painter, CChartTarget(), 96);
    // Shrunk by one on the right and bottom so the frame's last column and row stay inside the
    // widget.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

bool CBarDialog::DoDataExchange(bool save)
{
    if (save) {
        // Stores the fields first, so the copy holds what they show when it is written back.
        storeFields();
        m_target = m_style;
    }
    return true;
}
