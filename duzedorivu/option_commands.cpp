/*
 * Runs the Options commands that work on the whole database. Each one asks for what it needs,
 * shows a wait cursor while the database is worked through, and reports what happened.
 * askFileToOpen builds an open-file request from a resource filter string, falling back to the
 * given English filter, and returns an empty path on Cancel. RunApplyLogic loads a second
 * database, applies this one's logic to it, lets the person confirm any report, and then saves
 * that second database.
 */
#include "duzedorivu/option_commands.h"

#include "duzedorivu/rating_dlg.h"
#include "duzedorivu/replace_logic_dlg.h"
#include "framework/widgets/fec_file_dialog.h"
#include "model/questions/database_qa.h"
#include "model/questions/word_list.h"
#include "platform/classlib/message_box.h"

#include <QApplication>

namespace {
// Resource ids of the two filter strings and of the no-file message.
constexpr uint32_t kDatabaseFilter = 328;
constexpr uint32_t kNoDatabaseFile = 390;
constexpr uint32_t kTextFilter = 1056;

// The wait cursor while the database is worked through.
class WaitCursor
{
public:
    // The cursor is touched only when a QApplication runs, so these helpers also work under a
    // plain core application; the destructor undoes what the constructor set.
    WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
    // Copying is disabled, so each setOverrideCursor is matched by exactly one restore.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// An existing file chosen in the open-file dialog; empty for Cancel.
QString askFileToOpen(uint32_t filterId, const QString& fallbackFilter, QWidget* parent)
{
    FileNameRequest request;
    request.open = true;
    request.filter = QtFileFilter(LoadResourceString(filterId, fallbackFilter));
    QString path;
    // The path is used only when AskFileName reports success; any other outcome returns empty,
    // like Cancel.
    if (!MessageBoxPresenter::current().AskFileName(parent, request, path))
        return {};
    return path;
}
} // namespace

bool RunCreateWordList(const CDatabaseQA& database, QWidget*)
{
    // A database without a file has no place beside it for the list.
    if (database.path.isEmpty()) {
        AfxMessageBox(kNoDatabaseFile, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    WaitCursor wait;
    // The extension is appended, not replaced: a database at "quiz.qadb" writes "quiz.qadb.txt".
    return WordList::Write(database, database.path + QStringLiteral(".txt"));
}

bool RunTranslateDatabase(CDatabaseQA& database, QWidget* parent)
{
    const QString path = askFileToOpen(kTextFilter, QStringLiteral("Text Files|*.txt|All Files|*.*|"), parent);
    if (path.isEmpty())
        return false;
    WaitCursor wait;
    // Translate's outcome is not checked, so true only means that the translation ran.
    database.Translate(path);
    return true;
}

ApplyLogicResult RunApplyLogic(const CDatabaseQA& database, QWidget* parent)
{
    const QString path =
        askFileToOpen(kDatabaseFilter, QStringLiteral("Duzedorivu database|*.qadb|All files|*.*||"), parent);
    if (path.isEmpty())
        return ApplyLogicResult::Cancelled;
    // target is local, so a Dropped or NotLoaded result discards anything done to it; the source
    // database is const and stays unchanged.
    CDatabaseQA target;
    if (!target.Load(path))
        return ApplyLogicResult::NotLoaded;
    QString report;
    // When the report is empty the dialog is skipped and the target is saved at once.
    database.ApplyLogic(target, report);
    if (!report.isEmpty()) {
        CReplaceLogicDlg dialog(report, parent);
        if (dialog.DoModal() != IDOK)
            return ApplyLogicResult::Dropped;
    }
    return target.Save(target.path) ? ApplyLogicResult::Saved : ApplyLogicResult::SaveFailed;
}

bool RunScoringDialog(CDatabaseQA& database, QWidget* parent)
{
    CRatingDlg dialog(database, parent);
    // Only OK counts; Cancel or closing the dialog gives false.
    return dialog.DoModal() == IDOK;
}
