/*
 * Binds the Adapt Page form to its two public fields: the constructor wires OK and Cancel by hand,
 * and DoDataExchange copies the new-page tick and the script into the form on load and back on
 * save.
 */
#include "quizmint/dialogs/customize_page_dlg.h"

#include "quizmint/dialogs/dialog_ids.h"
#include "quizmint/dialogs/exam_dialog_fields.h"

#include "ui_customize_page_dlg.h"

CCustomizePageDlg::CCustomizePageDlg(QWidget* parent)
    : CDialog(IDD_CUSTOMIZE_PAGE, parent)
    , m_ui(std::make_unique<Ui::CustomizePageDlg>())
{
    m_ui->setupUi(this);
    NameStaticTexts(*this);
    // Return makes a new line of the script; OK is a click away.
    m_ui->id1->setDefault(false);
    m_ui->id1->setAutoDefault(false);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CCustomizePageDlg::~CCustomizePageDlg() = default;

// Saving never fails; the script is stored exactly as typed.
bool CCustomizePageDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_ui->id301->setChecked(m_bNewPage);
        m_ui->id151->setPlainText(m_strScript);
        return true;
    }
    m_bNewPage = m_ui->id301->isChecked();
    m_strScript = m_ui->id151->toPlainText();
    return true;
}
