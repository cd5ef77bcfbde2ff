#include "gridwright/number_format_dlg.h"

#include "framework/widgets/data_exchange.h"
#include "ui_number_format_dlg.h"

CNumberFormatDlg::CNumberFormatDlg(const QString& format, QWidget* parent)
    : CDialog(IDD, parent)
    , m_spec(CNumberFormatSpec::Parse(format))
    , m_ui(std::make_unique<Ui::NumberFormatDlg>())
{
    m_ui->setupUi(this);
    m_ui->widthLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->decimalsLabel->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id351, &QRadioButton::clicked, this, [this] { updateEnabling(); });
    connect(m_ui->id352, &QRadioButton::clicked, this, [this] { updateEnabling(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CNumberFormatDlg::~CNumberFormatDlg() = default;

bool CNumberFormatDlg::OnInitDialog()
{
    const bool ok = CDialog::OnInitDialog();
    updateEnabling();
    return ok;
}

void CNumberFormatDlg::updateEnabling()
{
    const bool custom = m_ui->id351->isChecked();
    m_ui->id151->setEnabled(custom);
    m_ui->id152->setEnabled(custom);
    m_ui->id301->setEnabled(custom);
}

bool CNumberFormatDlg::DoDataExchange(bool save)
{
    if (!save) {
        (m_spec.automatic ? m_ui->id352 : m_ui->id351)->setChecked(true);
        m_ui->id301->setChecked(m_spec.exponential);
        return DDX_TextInt(*this, false, 151, m_spec.width) && DDX_TextInt(*this, false, 152, m_spec.decimals);
    }
    CNumberFormatSpec spec = m_spec;
    spec.automatic = m_ui->id352->isChecked();
    if (!spec.automatic) {
        if (!DDX_TextInt(*this, true, 151, spec.width)
            || !DDV_MinMaxInt(true, spec.width, 0, kMaxWidth, m_ui->id151)
            || !DDX_TextInt(*this, true, 152, spec.decimals)
            || !DDV_MinMaxInt(true, spec.decimals, 0, kMaxDecimals, m_ui->id152))
            return false;
        spec.exponential = m_ui->id301->isChecked();
    }
    m_spec = spec;
    return true;
}
