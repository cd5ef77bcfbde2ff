/*
 * Fills the question tree from the database at databasePath, at most once per dialog object. On OK
 * it turns the chosen tree entry into page HTML through QuestionHtmlForPage, using the formatter
 * and the dynamic choice.
 */
#include "editor/insert_question_dlg.h"

#include "editor/dialogs/question_markup.h"
#include "editor/tree_ctrl_qa.h"
#include "platform/classlib/message_box.h"

#include "ui_insert_question_dlg.h"

CInsertQuestionDlg::CInsertQuestionDlg(CFormatterQA& formatter, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::InsertQuestionDlg>())
    , m_formatter(formatter)
{
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CInsertQuestionDlg::~CInsertQuestionDlg() = default;

Editor::CTreeCtrlQA& CInsertQuestionDlg::Tree() const
{
    return *m_ui->id480;
}

bool& CInsertQuestionDlg::Dynamic()
{
    // This is a function-local static, so the checkbox's last state carries over to every later
    // dialog in the same run.
    static bool dynamic = false;
    return dynamic;
}

bool CInsertQuestionDlg::OnInitDialog()
{
    // A database that does not load leaves the tree empty (the load says why).
    if (!m_loaded && !databasePath.isEmpty() && m_database.Load(databasePath))
        m_ui->id480->Fill(m_database);
    // The flag is set even when nothing loaded, so a second OnInitDialog on the same object does
    // not load again.
    m_loaded = true;
    return CDialog::OnInitDialog();
}

bool CInsertQuestionDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_ui->id301->setChecked(Dynamic());
        return true;
    }
    // The choice is stored before the HTML is built, so the result follows the box as it was just
    // left.
    Dynamic() = m_ui->id301->isChecked();
    // The chosen question as the page gets it.
    bool isGroup = false;
    const QString ident = m_ui->id480->GetSelectedQuestion(isGroup);
    resultHtml = QuestionHtmlForPage(m_formatter, m_database, ident, Dynamic());
    return true;
}
