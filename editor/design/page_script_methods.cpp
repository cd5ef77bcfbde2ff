/*
 * Builds the tables of named methods that page scripts call through window.external. Each entry
 * pairs a name, its argument kinds, its result kind, a flag and a handler lambda. Handlers reach
 * the Editor only through the std::function members of StartPageActions and PageScriptActions,
 * which are captured by value. Input that comes from a page is checked before it is used: a
 * recent-file index goes through RecentProjectCommand, and a database path goes through
 * PageDatabaseInCourse.
 */
#include "editor/design/page_script_methods.h"

#include "editor/wizards/wizard_ids.h"
#include "framework/core/system_utilities.h"
#include "framework/html/page_cleanup.h"
#include "model/questions/database_qa.h"
#include "model/questions/page_access.h"
#include "platform/files/path_containment.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

std::optional<CommandId> RecentProjectCommand(double index, qsizetype count)
{
    if (!std::isfinite(index))
        return std::nullopt;
    // Truncation goes towards zero: 2.9 becomes entry 2, and -0.5 becomes -0, which is not below 0
    // and so opens entry 0.
    const double whole = std::trunc(index);
    // The list is capped at the number of recent-file command ids, so a count larger than that
    // cannot map an index onto the command that follows the last id.
    const qsizetype entries = std::min<qsizetype>(count, qsizetype(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1) + 1);
    if (whole < 0 || whole >= double(entries))
        return std::nullopt;
    return ID_FILE_MRU_FILE1 + CommandId(whole);
}

QString PageDatabaseInCourse(const HtmlDocument& page, const QString& relative, const QString& courseFolder)
{
    if (courseFolder.isEmpty() || relative.isEmpty())
        return {};
    // Only a name relative to the page: no root, no drive, no scheme.
    if (relative.startsWith(u'/') || relative.startsWith(u'\\') || relative.contains(u':'))
        return {};
    // The name is resolved against the page's own location; a result that is not absolute is
    // refused.
    const QString path = ResolvePageRelativePath(page, relative);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    // Where the file system itself leads the path: a ".." after a link steps
    // out of the link's target, not back to the folder that holds the link.
    // A file that is not there could not be read either.
    const QString real = QFileInfo(path).canonicalFilePath();
    // A directory is refused as well as a missing path, for which canonicalFilePath is empty.
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return {};
    // The path returned is the canonical one, not the one the page wrote.
    return IsPathAtOrInsideFolder(real, courseFolder) ? real : QString();
}

QList<ExternalMethod> StartPageMethods(StartPageActions actions)
{
    // Builds a handler that only queues the fixed command through postCommand and returns an empty
    // result.
    const auto post = [actions](CommandId id) {
        return [actions, id](ExternalCall&) {
            actions.postCommand(id);
            return QVariant();
        };
    };
    return {
        {QStringLiteral("GetRecentProjects"), {}, ExternalResult::Text, false,
         [actions](ExternalCall&) { return QVariant(actions.recentProjects().join(u';')); }},
        {QStringLiteral("OpenRecent"), {ExternalArg::Number}, ExternalResult::None, false,
         [actions](ExternalCall& call) {
             // The index is checked against the list as it stands at each call, so an index from a
             // list that has since shrunk opens nothing.
             const std::optional<CommandId> id = RecentProjectCommand(call.number(0), actions.recentProjects().size());
             if (id)
                 actions.postCommand(*id);
             return QVariant();
         }},
        {QStringLiteral("EditCourse"), {}, ExternalResult::None, false, post(ID_EDIT_COURSE)},
        {QStringLiteral("CreateCourse"), {}, ExternalResult::None, false, post(ID_CREATE_COURSE)},
    };
}

namespace {

// Handlers that work on the page get it here; a view without a page ends the call with
// std::invalid_argument instead of a value.
const HtmlDocument& requirePage(const ExternalCall& call)
{
    if (call.page.isNull())
        throw std::invalid_argument("the view has no page");
    return call.page;
}

} // namespace

QList<ExternalMethod> PageScriptMethods(PageScriptActions actions)
{
    // Shared by the three methods that do nothing but report success.
    const auto alwaysTrue = [](ExternalCall&) { return QVariant(true); };
    return {
        {QStringLiteral("IsTessalyStandAlone"), {}, ExternalResult::Bool, false, alwaysTrue},
        {QStringLiteral("ScoInit"), {}, ExternalResult::Bool, false, alwaysTrue},
        {QStringLiteral("ScoFinish"), {}, ExternalResult::Bool, false, alwaysTrue},
        {QStringLiteral("EvalQA"), {ExternalArg::Text}, ExternalResult::Bool, true,
         [](ExternalCall& call) {
             const QString id = call.text(0);
             // Built on the stack, the database is freed when the handler returns.
             CDatabaseQA database;
             return QVariant(database.EvaluateForms(requirePage(call), &id));
         }},
        {QStringLiteral("EvalQA2"), {ExternalArg::Text, ExternalArg::Text}, ExternalResult::Bool, true,
         [actions](ExternalCall& call) {
             const HtmlDocument& page = requirePage(call);
             const QString id = call.text(0);
             const QString relative = call.text(1);
             // The path comes from the page: it may name a database of the
             // course only, checked before anything is loaded.
             if (!relative.isEmpty()
                 && PageDatabaseInCourse(page, relative, actions.courseFolder ? actions.courseFolder() : QString())
                        .isEmpty())
                 return QVariant(false);
             // An empty path skips the course check and is still passed on. The relative text the
             // page gave is passed on, not the canonical path the check found.
             CDatabaseQA database;
             return QVariant(database.EvaluatePage(page, id, &relative));
         }},
        {QStringLiteral("ScoPreparePrint"), {}, ExternalResult::None, true,
         [](ExternalCall& call) {
             // Unlike EvalQA, a missing page is no error here; the call just does nothing.
             if (!call.page.isNull())
                 HtmlFreezeFormFields(call.page);
             return QVariant();
         }},
        {QStringLiteral("PrepareDocForPrint"), {ExternalArg::Document}, ExternalResult::None, false,
         [](ExternalCall& call) {
             // Only the first document passed is frozen.
             if (!call.documents.isEmpty() && !call.documents.first().isNull())
                 HtmlFreezeFormFields(call.documents.first());
             return QVariant();
         }},
        {QStringLiteral("CreateQA"), {ExternalArg::Text}, ExternalResult::Bool, true,
         [actions](ExternalCall& call) {
             // When no createQA action is set, && stops before requirePage, so the call gives
             // false and does not throw, even without a page.
             return QVariant(actions.createQA && actions.createQA(requirePage(call), call.text(0)));
         }},
        {QStringLiteral("GetLangId"), {}, ExternalResult::Text, false,
         [](ExternalCall&) { return QVariant(FormatWithLanguageAbbrev(QStringLiteral("%s"))); }},
    };
}
