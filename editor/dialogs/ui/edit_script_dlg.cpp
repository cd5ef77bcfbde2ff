/*
 * Moves the Script dialog's values record into its controls and back. The code edit uses a
 * fixed-pitch font, and the file field browses through the function given to the constructor.
 */
#include "editor/dialogs/ui/edit_script_dlg.h"

#include "editor/dialogs/ui/static_labels.h"
#include "ui_edit_script_dlg.h"

#include <QFontDatabase>

CEditScriptDlg::CEditScriptDlg(TableBrowseFunction browse, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::EditScriptDlg>())
{
    m_ui->setupUi(this);
    NameStaticLabels(*this);
    m_ui->id152->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ui->id151->SetBrowseFile(IDS_SCRIPT_FILTER, QString(), true);
    ConnectTableBrowse(m_ui->id151, browse, [] { return IDS_SCRIPT_FILTER; });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CEditScriptDlg::~CEditScriptDlg() = default;

bool CEditScriptDlg::DoDataExchange(bool saveAndValidate)
{
    QRadioButton* const languages[] = {m_ui->id353, m_ui->id354, m_ui->id355};
    if (!saveAndValidate) {
        m_ui->id151->setText(values.src);
        // The edit shows the lines of the code whatever breaks it has.
        m_ui->id152->setPlainText(QString(values.code).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // A language index outside 0 to 2 shows the nearest end: 5 checks the third button and -1
        // the first.
        languages[qBound(0, values.languageIndex, 2)]->setChecked(true);
        m_ui->id153->setText(values.event);
        m_ui->id154->setText(values.htmlFor);
        m_ui->id155->setText(values.id);
        return true;
    }
    values.src = m_ui->id151->text();
    // The code comes back with \n breaks even if it held \r\n, so saving changes its line breaks.
    values.code = m_ui->id152->toPlainText();
    // With no button checked, languageIndex keeps the value it had.
    for (int i = 0; i < 3; ++i) {
        if (languages[i]->isChecked())
            values.languageIndex = i;
    }
    values.event = m_ui->id153->text();
    values.htmlFor = m_ui->id154->text();
    values.id = m_ui->id155->text();
    return true;
}
