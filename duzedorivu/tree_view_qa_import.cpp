// The import command of the question tree: the wizard, then the import.

#include "duzedorivu/import_wizard.h"
#include "duzedorivu/question_import.h"
#include "duzedorivu/tree_view_qa.h"
#include "model/questions/qa_messages.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QApplication>

namespace {

inline constexpr uint32_t IDS_XML_OPERATION_FAILED = 313;
inline constexpr uint32_t IDS_IMPORT_FEEDBACK_FAILED = 397;
inline constexpr uint32_t IDS_IMPORT_ITEMS_FAILED = 398;

// The wait cursor for as long as the import runs, also when it throws.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    // Override cursors stack, so m_shown makes restore act once: after the explicit call, the
    // destructor does nothing.
    void restore()
    {
        if (m_shown)
            QApplication::restoreOverrideCursor();
        m_shown = false;
    }

private:
    bool m_shown = true;
};

} // namespace

void CTreeViewQA::ImportQuestions()
{
    CWizardSheet sheet(window());
    sheet.InitWizard97(IDB_IMPORT_WATERMARK, IDB_IMPORT_HEADER);
    if (const auto resource = Resources::ResourceLookup::current().dialog(IDD_IMPORT_WELCOME))
        sheet.setWindowTitle(resource->caption);
    CImportWelcomeQA welcome;
    CImportSelectQADB database;
    CImportSelectQA questions;
    // The Done page is given the question page, the page whose chosen database and path the import
    // uses after Finish.
    CImportDoneQA done(&questions);
    for (CWizardPage* page : std::initializer_list<CWizardPage*>{&welcome, &database, &questions, &done})
        sheet.AddWizardPage(page);
    sheet.SetPageOrder({int32_t(IDD_IMPORT_WELCOME), int32_t(IDD_IMPORT_SELECT_DATABASE),
                        int32_t(IDD_IMPORT_SELECT_QUESTIONS), int32_t(IDD_IMPORT_DONE), 0},
                       true);
    // Cancel or any result other than Finish leaves the database untouched.
    if (sheet.DoModal() != ID_WIZFINISH)
        return;

    WaitCursor wait;
    const QuestionImportReport report = ImportQuestionsFrom(m_database, questions.m_database);
    // Only the elements the import reports as added get tree entries, each added with a null
    // parent.
    for (const XmlNode& element : report.added)
        m_filler.AddItemNode(nullptr, element);
    // The hint and the modified mark follow the database's own flag, so an import that changed
    // nothing leaves the views as they are.
    const bool changed = m_database.modified;
    if (changed) {
        SetDatabaseModified();
        SendHint(HINT_RELOAD);
    }
    // The cursor returns before the message boxes, so they are not shown under the wait cursor.
    wait.restore();
    if (report.failure != QuestionImportReport::Failure::None) {
        const uint32_t operation = report.failure == QuestionImportReport::Failure::Feedback
            ? IDS_IMPORT_FEEDBACK_FAILED
            : IDS_IMPORT_ITEMS_FAILED;
        // Message 313 is filled with the other database's path, the failure code and the name of
        // the failed step (397 or 398).
        AfxMessageBox(FillPrintfPlaces(LoadResourceString(IDS_XML_OPERATION_FAILED),
                                       {questions.m_strPath, QString::number(report.failureCode),
                                        LoadResourceString(operation)}),
                      MB_OK | MB_ICONEXCLAMATION);
    }
    // The summary is shown after any failure message, and only when it has text.
    const QString text = QuestionImportReportText(report);
    if (!text.isEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
