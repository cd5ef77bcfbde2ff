#include "gridwright/area_dialog.h"

#include "gridwright/style_dialog_fields.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

CAreaDialog::CAreaDialog(CAreaStyle& style, QWidget* parent) : CDialog(IDD, parent), m_target(style), m_style(style)
{
    setWindowTitle(QStringLiteral("Area Style"));
    auto* form = new QFormLayout;
    m_colors.Create(this, form, [this] { storeFields(); });
    m_filling = new QComboBox(this);
    m_filling->setObjectName(ObjectNameOf(451));
    form->addRow(QStringLiteral("&Filling:"), m_filling);
    LayOutStyleDialog(this, form);
    connect(m_filling, &QComboBox::activated, this, [this] { storeFields(); });
}

bool CAreaDialog::OnInitDialog()
{
    m_colors.Load(m_style);
    for (int i = 0; i < kHatchCount; ++i)
        m_filling->addItem(QString::number(i + 1));
    m_filling->setCurrentIndex(int(m_style.m_fill.lbHatch) < kHatchCount ? int(m_style.m_fill.lbHatch) : 0);
    return CDialog::OnInitDialog();
}

void CAreaDialog::storeFields()
{
    m_colors.Store(m_style, m_filling->currentIndex());
}

bool CAreaDialog::DoDataExchange(bool save)
{
    if (save) {
        storeFields();
        m_target = m_style;
    }
    return true;
}
