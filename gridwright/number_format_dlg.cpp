/*
 * Edits a CNumberFormatFields parsed from the format text through the generated form. Radio 351
 * means custom and radio 352 means automatic, and updateEnabling enables the width, decimals and
 * exponential controls only for custom. DoDataExchange fills the controls on load. On save it
 * validates into a copy, so m_fields changes only when every check passes.
 */
#include "gridwright/number_format_dlg.h"

#include "framework/widgets/data_exchange.h"
#include "ui_number_format_dlg.h"

CNumberFormatDlg::CNumberFormatDlg(const QString& format, QWidget* parent)
    : CDialog(IDD, parent)
    , m_fields(CNumberFormatFields::Parse(format))
    , m_ui(std::make_unique<Ui::NumberFormatDlg>())
{
    m_ui->setupUi(this);
    // The labels take the static id so they receive the resource's texts.
    m_ui->widthLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->decimalsLabel->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id351, &QRadioButton::clicked, this, [this] { updateEnabling(); });
    connect(m_ui->id352, &QRadioButton::clicked, this, [this] { updateEnabling(); });
    // The form's OK and Cancel buttons are connected by hand to the dialog's handlers.
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CNumberFormatDlg::~CNumberFormatDlg() = default;

bool CNumberFormatDlg::OnInitDialog()
{
    const bool ok = CDialog::OnInitDialog();
    // Updated after the base initialisation, so the enabling follows whichever radio is checked at
    // that point.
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
        (m_fields.automatic ? m_ui->id352 : m_ui->id351)->setChecked(true);
        m_ui->id301->setChecked(m_fields.exponential);
        return DDX_TextInt(*this, false, 151, m_fields.width) && DDX_TextInt(*this, false, 152, m_fields.decimals);
    }
    CNumberFormatFields fields = m_fields;
    fields.automatic = m_ui->id352->isChecked();
    // An automatic format keeps its previous width, decimals and exponential flag. For a custom
    // one, a width of 70 (over 64) or decimals of 31 refuse the save.
    if (!fields.automatic) {
        if (!DDX_TextInt(*this, true, 151, fields.width)
            || !DDV_MinMaxInt(true, fields.width, 0, kMaxWidth, m_ui->id151)
            || !DDX_TextInt(*this, true, 152, fields.decimals)
            || !DDV_MinMaxInt(true, fields.decimals, 0, kMaxDecimals, m_ui->id152))
            return false;
        fields.exponential = m_ui->id301->isChecked();
    }
    m_fields = fields;
    return true;
}
