#include "gridwright/bar_dialog.h"

#include "gridwright/style_dialog_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

CBarDialog::CBarDialog(CBarStyle& style, QWidget* parent) : CDialog(IDD, parent), m_target(style), m_style(style)
{
    setWindowTitle(QStringLiteral("Bar Style"));
    auto* form = new QFormLayout;
    m_colors.Create(this, form, [this] { storeFields(); });
    m_filling = new QComboBox(this);
    m_filling->setObjectName(ObjectNameOf(451));
    form->addRow(QStringLiteral("&Filling:"), m_filling);
    m_vector = new QCheckBox(QStringLiteral("&Vector"), this);
    m_vector->setObjectName(ObjectNameOf(301));
    form->addRow(m_vector);
    LayOutStyleDialog(this, form);

    connect(m_vector, &QCheckBox::clicked, this, [this](bool checked) {
        m_style.m_fill.lbStyle = checked ? kHatchFill : kPatternFill;
        m_style.m_fill.lbHatch = 0;
        fillCombo();
    });
    connect(m_filling, &QComboBox::activated, this, [this] { storeFields(); });
}

bool CBarDialog::OnInitDialog()
{
    m_colors.Load(m_style);
    m_vector->setChecked(m_style.m_fill.lbStyle == kHatchFill);
    fillCombo();
    return CDialog::OnInitDialog();
}

void CBarDialog::fillCombo()
{
    const bool hatch = m_style.m_fill.lbStyle == kHatchFill;
    m_filling->clear();
    for (int i = 0; i < (hatch ? kHatchCount : kPatternCount); ++i)
        m_filling->addItem(QString::number(i + 1));
    m_filling->setCurrentIndex(int(m_style.m_fill.lbHatch) < m_filling->count() ? int(m_style.m_fill.lbHatch) : 0);
}

void CBarDialog::storeFields()
{
    m_colors.Store(m_style, m_filling->currentIndex());
}

bool CBarDialog::DoDataExchange(bool save)
{
    if (save) {
        storeFields();
        m_target = m_style;
    }
    return true;
}
