/*
 * Builds the Grid page in code and keeps a live preview of it. The page holds its own copies of
 * the two pens and the background. The preview widget keeps references to those copies, so any
 * change to them shows on its next repaint. Every style or colour change runs UpdateData(true),
 * which reads both combos and both colour controls back into the pens and repaints the preview.
 * Loading blocks the style combos' signals so that filling them does not write back half-loaded
 * pens.
 */
#include "gridwright/grid_ppg.h"

#include "controls/widgets/color_control.h"
#include "framework/graphics/log_font.h"
#include "framework/widgets/color_picker.h"
#include "gridwright/line_combo.h"
#include "gridwright/model/chart_target.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CGridPreview::CGridPreview(const WinApi::LOGPEN& vertical, const WinApi::LOGPEN& horizontal,
                           const WinApi::COLORREF& background, QWidget* parent)
    : QWidget(parent)
    , m_vertical(vertical)
    , m_horizontal(horizontal)
    , m_background(background)
{
    setMinimumSize(120, 90);
}

std::array<int, 6> CGridPreview::LinePositions(int length)
{
    std::array<int, 6> positions{};
    for (int i = 0; i < 6; ++i)
        positions[size_t(i)] = i * (length - 1) / 5;
    return positions;
}

void CGridPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorRefToQColor(m_background));
    const CChartTarget screen;
    painter.setPen(screen.ScaledPen(m_vertical, 96));
    for (int x : LinePositions(width()))
        painter.drawLine(x, 0, x, height() - 1);
    // Vertical lines are drawn first, so the horizontal ones lie on top where they cross.
    painter.setPen(screen.ScaledPen(m_horizontal, 96));
    for (int y : LinePositions(height()))
        painter.drawLine(0, y, width() - 1, y);
}

CGridPPg::CGridPPg(const WinApi::LOGPEN& vertical, const WinApi::LOGPEN& horizontal, WinApi::COLORREF background,
                   QWidget* parent)
    : CDialog(IDD, parent)
    , m_vertical(vertical)
    , m_horizontal(horizontal)
    , m_background(background)
{
    auto* row = new QHBoxLayout(this);
    auto* groups = new QVBoxLayout;
    // Index 0 is the vertical group and index 1 the horizontal one, both in these arrays and in
    // DoDataExchange.
    const uint32_t styleIds[2] = {IdVerticalStyle, IdHorizontalStyle};
    const uint32_t colorIds[2] = {IdVerticalColor, IdHorizontalColor};
    for (int i = 0; i < 2; ++i) {
        // The group and its two labels take the resource's next static texts.
        auto* group = new QGroupBox(this);
        group->setObjectName(ObjectNameOf(0xFFFF));
        auto* form = new QFormLayout(group);
        auto* styleLabel = new QLabel(group);
        styleLabel->setObjectName(ObjectNameOf(0xFFFF));
        auto* colorLabel = new QLabel(group);
        colorLabel->setObjectName(ObjectNameOf(0xFFFF));
        m_styles[i] = new CLineCombo(group);
        m_styles[i]->setObjectName(ObjectNameOf(styleIds[i]));
        m_styles[i]->setMinimumWidth(100);
        m_colors[i] = new CColorControl(group);
        m_colors[i]->setObjectName(ObjectNameOf(colorIds[i]));
        // Through the buddy, a label's mnemonic moves focus to its combo or colour control.
        styleLabel->setBuddy(m_styles[i]);
        colorLabel->setBuddy(m_colors[i]);
        form->addRow(styleLabel, m_styles[i]);
        form->addRow(colorLabel, m_colors[i]);
        groups->addWidget(group);
        // A change in either control reads the whole page back at once.
        connect(m_styles[i], &QComboBox::currentIndexChanged, this, &CGridPPg::onChanged);
        connect(m_colors[i], &CColorControl::colorChosen, this, &CGridPPg::onChanged);
    }
    groups->addStretch(1);
    row->addLayout(groups);

    auto* previewColumn = new QVBoxLayout;
    // The preview holds references to the page's members rather than copies; as a child of the
    // page it is destroyed with it.
    m_preview = new CGridPreview(m_vertical, m_horizontal, m_background, this);
    m_preview->setObjectName(ObjectNameOf(IdPreview));
    previewColumn->addWidget(m_preview, 1);
    auto* backgroundButton = new QPushButton(this);
    backgroundButton->setObjectName(ObjectNameOf(IdBackground));
    // Without auto-default, the button never becomes the default button that Enter presses.
    backgroundButton->setAutoDefault(false);
    connect(backgroundButton, &QPushButton::clicked, this, &CGridPPg::OnBackground);
    previewColumn->addWidget(backgroundButton);
    row->addLayout(previewColumn, 1);
}

bool CGridPPg::DoDataExchange(bool save)
{
    WinApi::LOGPEN* pens[2] = {&m_vertical, &m_horizontal};
    for (int i = 0; i < 2; ++i) {
        if (save) {
            int style = int(pens[i]->lopnStyle);
            // When GetStyle returns false, the pen keeps its current style.
            if (m_styles[i]->GetStyle(style))
                pens[i]->lopnStyle = uint32_t(style);
            pens[i]->lopnColor = m_colors[i]->GetColor();
        } else {
            // Blocked so SetStyle's index change does not fire onChanged and save the pens while
            // the colour controls still hold old values.
            const QSignalBlocker blocker(m_styles[i]);
            m_styles[i]->SetStyle(int(pens[i]->lopnStyle));
            m_colors[i]->SetColor(pens[i]->lopnColor);
        }
    }
    // Both directions repaint the preview.
    m_preview->update();
    return true;
}

void CGridPPg::onChanged()
{
    UpdateData(true);
}

void CGridPPg::OnBackground()
{
    const QColor current = ColorRefToQColor(m_background);
    const QColor chosen = PickColor(current, this);
    // Picking the same colour changes nothing and skips the repaint.
    if (chosen == current)
        return;
    // The background lives only in the page, outside the controls DoDataExchange reads, so the
    // preview is repainted here directly.
    m_background = QColorToColorRef(chosen);
    m_preview->update();
}
