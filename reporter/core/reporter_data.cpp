/*
 * Loads a configuration into memory and serves the report pages a read-only view of the learners'
 * stores. OpenConfiguration empties everything, loads the configuration and its lists, opens the
 * SQL store when one is configured, and builds the login index and per-group page totals.
 * ReadLearners then uses a CLearnerLoader on the jobs and indices computed here, and each summary
 * it yields comes back through AcceptLearner. Learners are keyed by lower-case login in m_results
 * and m_userIndex, and by user pointer in m_read and m_hasData. The page accessors act on the
 * current user and content, reading through withUserStore, which uses the open SQL store or opens
 * the learner's file for one read.
 */
#include "reporter/core/reporter_data.h"

#include "framework/core/user_message.h"
#include "framework/sql/database_sql.h"
#include "framework/sql/initialization_string.h"
#include "model/config/tessaly_settings.h"
#include "model/questions/database_qa.h"
#include "reporter/core/cell_texts.h"
#include "reporter/core/learner_loader.h"
#include "userdata/user_data_factory.h"
#include "userdata/user_data_sql.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_file_path.h"

#include <QFileInfo>

#include <exception>
#include <map>

namespace {

constexpr uint32_t IDS_CONFIG_UNREADABLE = 153;
constexpr uint32_t IDS_CONFIG_ERROR = 154;
constexpr uint32_t IDS_STORE_FAILED = 155;
constexpr uint32_t IDS_STORE_MESSAGES = 156;
// Texts of one read shown at most; the rest is counted.
constexpr qsizetype kMaxStoreMessages = 20;

// The one key form for m_results and m_userIndex, so a login finds its entry whatever its case.
QString lowerKey(const QString& text)
{
    return text.toLower();
}

// Any text containing a scheme separator counts as non-local, so only plain file paths are checked
// on disk.
bool isLocalPath(const QString& path)
{
    return !path.isEmpty() && !path.contains(QStringLiteral("://"));
}

// SQLite makes the file it is asked to open, tables and all. A store that
// is not there counts as a connection that failed, so that the results
// viewer leaves no database behind and shows nobody as having data.
bool sqliteStoreMissing(const CTessalyConfig& config)
{
    CConnection connection;
    if (!config.GetSelectedConnection(connection))
        return false;
    const CInitializationString init = CInitializationString::Parse(connection.m_strInitString);
    // Only an SQLite provider is checked; other drivers and configurations with no selected
    // connection report "not missing", so the store is still opened.
    if (CDatabaseSql::DriverForProvider(init.Value(CInitializationString::ProviderKey())) != CDatabaseSql::Driver::SQLite)
        return false;
    QString path = init.Value(CInitializationString::DataSourceKey()).trimmed();
    // Backslashes become slashes before the existence check, so a path written with backslashes is
    // checked like any other.
    path.replace(u'\\', u'/');
    return !path.isEmpty() && !QFileInfo::exists(path);
}

// The SQL store of the report pages; while it opens, what it would show is
// kept, so that a store that does not open is told once, by name.
class ReporterSql : public CUserDataSql
{
public:
    QStringList* kept = nullptr;
    void Report(const QString& text) override
    {
        // Texts go into the caller's list only while kept is set; otherwise the base class reports
        // them as usual.
        if (kept)
            kept->append(text);
        else
            CUserDataSql::Report(text);
    }
};

// Where a learner's data file is: the user's own folder, or the login's
// folder in the installation's user folder.
QString userDataPathOf(const CUser& user, const QString& userFolder)
{
    QString path = user.m_strUserPath;
    if (path.isEmpty()) {
        // With no own path the folder is built from the user folder plus login, adding a separator
        // only when missing: "C:/Users" and login "ann" give "C:/Users/ann/".
        path = userFolder;
        if (!path.isEmpty() && !path.endsWith(u'\\') && !path.endsWith(u'/'))
            path += u'/';
        path += user.m_strLoginName + u'/';
    }
    return ResolveUserFile(path, user.m_strLoginName).file;
}

} // namespace

CReporterData::CReporterData() = default;

CReporterData::~CReporterData()
{
    // Clears the summaries and closes the settings before the arrays and stores go.
    DeleteContents();
}

void CReporterData::ReportMessage(uint32_t id, const QString& text)
{
    (void)id;
    ShowUserMessage(text);
}

void CReporterData::DeleteContents()
{
    m_currentUser = nullptr;
    m_currentContent = nullptr;
    m_hasData.clear();
    m_read.clear();
    m_userIndex.clear();
    m_reading = false;
    m_groupPages.clear();
    m_results.clear();
    m_groups.DeleteAll();
    m_users.DeleteAll();
    m_courses.DeleteAll();
    m_exams.DeleteAll();
    if (m_settings)
        m_settings->Close();
    m_settings.reset();
    m_sql.reset();
}

bool CReporterData::LoadConfiguration(const QString& path, const Pump& pump)
{
    if (!OpenConfiguration(path))
        return false;
    ReadLearners(pump);
    return true;
}

bool CReporterData::OpenConfiguration(const QString& path)
{
    if (path.isEmpty())
        return false;
    try {
        // Emptied first, so a failed load never leaves the previous configuration's lists or
        // summaries behind.
        DeleteContents();
        if (!m_config.Load(path)) {
            ReportMessage(IDS_CONFIG_UNREADABLE,
                          FormatInsertions(ResourceText(IDS_CONFIG_UNREADABLE,
                                                        QStringLiteral("The configuration file \"%s\" cannot be read.")),
                                           {path}));
            return false;
        }
        return loadConfiguration();
    } catch (const std::exception& error) {
        // Emptied again because the exception may come after some lists were filled.
        DeleteContents();
        QString reason = QString::fromUtf8(error.what());
        if (reason.isEmpty())
            reason = QStringLiteral("Unknown error");
        QString text = ResourceText(IDS_CONFIG_ERROR,
                                    QStringLiteral("Error loading configuration file:\n\n\"%1\"\n\n(%2)"));
        // The path and reason are inserted with replace, so a percent sign in either is not read
        // as a placeholder.
        text.replace(QStringLiteral("%1"), path);
        text.replace(QStringLiteral("%2"), reason);
        ReportMessage(IDS_CONFIG_ERROR, text);
        return false;
    }
}

bool CReporterData::loadConfiguration()
{
    m_settings = m_config.CreateSettings();
    if (!m_settings)
        return false;
    m_settings->GetGroups(m_groups);
    m_settings->GetUsers(m_users, false);
    m_settings->GetGroupCourses(m_courses);
    m_settings->GetGroupExams(m_exams);

    // Runs only when the learners' data are in SQL tables.
    if (UsesSqlUserData(m_config)) {
        CConnection connection;
        if (m_config.GetSelectedConnection(connection) && !connection.m_bUserData) {
            // The lists came from the SQL tables: the report pages read the
            // configuration document, so it gets them too (in memory only).
            m_groups.SaveXml(m_config.m_doc);
            m_courses.SaveXml(m_config.m_doc);
            m_users.SaveXml(m_config);
            m_exams.SaveXml(m_config.m_doc);
        }
        // A missing SQLite file is not opened at all, so m_sql stays null and GetLearnerStore
        // reports no store.
        if (!sqliteStoreMissing(m_config))
            openSqlStore();
    }

    for (int i = 0; i < m_users.GetSize(); ++i)
        m_userIndex.insert(lowerKey(m_users[i]->m_strLoginName), i);

    for (CContent* course : m_courses) {
        // Each course and exam gets GetPageCount and LoadMaxScores during loading; the group
        // totals below add the page counts of the group's courses only, exams excluded.
        course->GetPageCount();
        course->LoadMaxScores();
    }
    for (CUserGroup* group : m_groups) {
        int pages = 0;
        for (CContent* course : GetGroupContents(group->m_strName, true, false))
            pages += course->GetPageCount();
        m_groupPages.insert(group, pages);
    }
    for (CContent* exam : m_exams) {
        exam->GetPageCount();
        exam->LoadMaxScores();
    }
    return true;
}

template<class Read>
bool CReporterData::withUserStore(const CUser& user, Read read)
{
    // An open SQL store serves every learner: it is pointed at the user and the read always counts
    // as done.
    if (m_sql) {
        m_sql->SetUser(user);
        read(static_cast<CUserDataBase&>(*m_sql));
        return true;
    }
    // SQL configured but not open: no fallback to files, the read simply reports nothing.
    if (UsesSqlUserData(m_config))
        return false;
    const QString path = GetUserDataPath(user.m_strLoginName);
    if (path.isEmpty())
        return false;
    CUserDataStorage storage;
    // A file that does not open means no data for this learner, not an error.
    if (!storage.OpenFile(path, false))
        return false;
    read(static_cast<CUserDataBase&>(storage));
    storage.Close();
    return true;
}

bool CReporterData::AskStoreRetry(const QString& text)
{
    // The base version reports the failure and ends; a subclass can return true to retry.
    ReportMessage(IDS_STORE_FAILED, text);
    return false;
}

void CReporterData::openSqlStore()
{
    // Each attempt uses a fresh object; it loops only while AskStoreRetry returns true.
    for (;;) {
        auto sql = std::make_unique<ReporterSql>();
        QStringList texts;
        sql->kept = &texts;
        if (sql->Open(m_config)) {
            // The kept list is local to this call, so it is detached before the object outlives
            // it.
            sql->kept = nullptr;
            m_sql = std::move(sql);
            return;
        }
        LearnerStore store;
        // No connection chosen says nothing, as before; one that fails asks.
        if (texts.isEmpty() || !describeStore(store) || !AskStoreRetry(StoreFailureText(store, texts.join(u'\n'))))
            return;
    }
}

bool CReporterData::GetLearnerStore(LearnerStore& store) const
{
    // A file store always qualifies; an SQL store only when openSqlStore succeeded.
    return (!UsesSqlUserData(m_config) || m_sql) && describeStore(store);
}

bool CReporterData::describeStore(LearnerStore& store) const
{
    store = LearnerStore();
    if (!UsesSqlUserData(m_config)) {
        store.kind = LearnerStore::Kind::Files;
        store.name = m_config.GetUserPath();
        return true;
    }
    CConnection connection;
    if (!m_config.GetSelectedConnection(connection))
        return false;
    store.kind = LearnerStore::Kind::Sql;
    store.initString = connection.m_strInitString;
    store.busyTimeoutMs = m_busyTimeoutMs;
    const CInitializationString init = CInitializationString::Parse(connection.m_strInitString);
    const QString source = init.Value(CInitializationString::DataSourceKey()).trimmed();
    const QString catalog = init.Value(CInitializationString::InitialCatalogKey()).trimmed();
    // Never the password: the file, or the database and its server.
    store.name = catalog.isEmpty() || CDatabaseSql::DriverForProvider(init.Value(CInitializationString::ProviderKey()))
                                          == CDatabaseSql::Driver::SQLite
                     ? source
                     : QStringLiteral("%1 (%2)").arg(catalog, source);
    return true;
}

std::vector<LearnerJob> CReporterData::LearnerJobs() const
{
    std::vector<LearnerJob> jobs;
    jobs.reserve(size_t(m_users.GetSize()));
    // SQL jobs carry no file; the store is found by login.
    if (UsesSqlUserData(m_config)) {
        for (const CUser* user : m_users)
            jobs.push_back({user->m_strLoginName, QString()});
        return jobs;
    }
    // Each login's data is the first user's of that login in any case, as a
    // lookup by login finds it; one pass instead of a search per learner.
    const QString userFolder = m_config.GetUserPath();
    std::map<QString, const CUser*> firstOfLogin;
    for (const CUser* user : m_users) {
        // try_emplace keeps the first user per case-folded login: for users "Ann" then "ann", both
        // jobs get the file resolved for "Ann".
        const CUser* owner = firstOfLogin.try_emplace(user->m_strLoginName.toCaseFolded(), user).first->second;
        jobs.push_back({user->m_strLoginName, userDataPathOf(*owner, userFolder)});
    }
    return jobs;
}

std::vector<int> CReporterData::UnreadLearners(const std::vector<int>& first) const
{
    std::vector<int> indices;
    std::vector<char> added(size_t(m_users.GetSize()), 0);
    // Indices out of range, already added or already read are skipped, so the list has no
    // duplicates.
    auto add = [&](int i) {
        if (i >= 0 && i < m_users.GetSize() && !added[size_t(i)] && !m_read.count(m_users[i])) {
            added[size_t(i)] = 1;
            indices.push_back(i);
        }
    };
    for (int i : first)
        add(i);
    // For six users with first {4, 1} and user 2 already read the result is 4, 1, 0, 3, 5.
    for (int i = 0; i < m_users.GetSize(); ++i)
        add(i);
    return indices;
}

std::vector<int> CReporterData::UnreadOf(const QList<CUser*>& users) const
{
    std::vector<int> indices;
    for (const CUser* user : users) {
        // Null users, read users and logins without an index are skipped; the rest keep the list's
        // order.
        if (!user || m_read.count(user))
            continue;
        const auto it = m_userIndex.constFind(lowerKey(user->m_strLoginName));
        if (it != m_userIndex.constEnd())
            indices.push_back(*it);
    }
    return indices;
}

void CReporterData::AcceptLearner(LearnerSummary&& summary)
{
    // A summary with a bad index or no results is dropped and the learner stays not read.
    if (summary.index < 0 || summary.index >= m_users.GetSize() || !summary.results)
        return;
    const CUser* user = m_users[summary.index];
    // Replaces any earlier summary of the login, so a re-read overwrites rather than merges.
    m_results[lowerKey(user->m_strLoginName)] = std::move(summary.results);
    m_read.insert(user);
    if (summary.hasData)
        m_hasData.insert(user);
    else
        m_hasData.erase(user);
}

void CReporterData::ReportStoreMessages(const QStringList& texts)
{
    QStringList unique;
    for (const QString& text : texts) {
        // Empty texts and repeats are dropped before counting.
        if (!text.isEmpty() && !unique.contains(text))
            unique.append(text);
    }
    if (unique.isEmpty())
        return;
    QStringList shown = unique.mid(0, kMaxStoreMessages);
    // With 25 distinct texts, 20 are shown followed by "... and 5 more."
    if (unique.size() > kMaxStoreMessages)
        shown.append(FormatInsertions(ResourceText(IDS_STORE_MESSAGES, QStringLiteral("... and %d more.")),
                                      {qlonglong(unique.size() - kMaxStoreMessages)}));
    ReportMessage(IDS_STORE_MESSAGES, shown.join(u'\n'));
}

QString CReporterData::StoreFailureText(const LearnerStore& store, const QString& reason) const
{
    QString text = ResourceText(IDS_STORE_FAILED, QStringLiteral("The results store \"%1\" cannot be read:\n\n%2\n\n"
                                                                 "Retry reads the learners not read yet; Cancel shows them as not read."));
    text.replace(QStringLiteral("%1"), store.name);
    // A reason of only whitespace counts as unknown.
    text.replace(QStringLiteral("%2"), reason.trimmed().isEmpty() ? QStringLiteral("Unknown error") : reason.trimmed());
    return text;
}

void CReporterData::ReadLearners(const Pump& pump)
{
    LearnerStore store;
    // No store, as for an SQL connection that failed, leaves every learner not read.
    if (!GetLearnerStore(store))
        return;
    CLearnerLoader loader(store, LearnerJobs());
    m_reading = true;
    m_cancelReading = false;
    for (;;) {
        // The callback runs between learners: it takes what has been read so far, lets the caller
        // pump, and asks the loader to cancel once CancelReading was called.
        loader.Run(UnreadLearners(), [&] {
            for (LearnerSummary& summary : loader.TakeRead())
                AcceptLearner(std::move(summary));
            if (pump)
                pump();
            if (m_cancelReading)
                loader.Cancel();
        });
        // Summaries finished after the last callback are collected here so none are lost.
        for (LearnerSummary& summary : loader.TakeRead())
            AcceptLearner(std::move(summary));
        ReportStoreMessages(loader.TakeMessages());
        // Only a failed store can repeat the loop, and UnreadLearners is recomputed each time, so
        // a retry reads only what is still missing.
        if (loader.GetState() != CLearnerLoader::State::Failed
            || !AskStoreRetry(StoreFailureText(store, loader.FailureReason())))
            break;
    }
    m_reading = false;
}

bool CReporterData::IsRead(const CUser* user) const
{
    return user && m_read.count(user) != 0;
}

int CReporterData::NotReadCount() const
{
    // Counts users whose summary was accepted; m_read holds only pointers from m_users.
    return int(m_users.GetSize()) - int(m_read.size());
}

bool CReporterData::IsExam(const CContent* content) const
{
    // Anything that is not a CExam, including a course, gives false.
    return content && dynamic_cast<const CExam*>(content) != nullptr;
}

CUserGroup* CReporterData::FindGroup(const QString& name) const
{
    for (CUserGroup* group : m_groups) {
        // Group names compare case-insensitively, and the first match wins.
        if (group->m_strName.compare(name, Qt::CaseInsensitive) == 0)
            return group;
    }
    return nullptr;
}

int CReporterData::CountGroupMembers(const CUserGroup& group) const
{
    int count = 0;
    for (const CUser* user : m_users) {
        // Membership is the user's m_strMemberOf naming the group in any case.
        if (user->m_strMemberOf.compare(group.m_strName, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

void CReporterData::GetGroupUsers(QList<CUser*>& users, const QString& groupName) const
{
    for (CUser* user : m_users) {
        if (user->m_strMemberOf.compare(groupName, Qt::CaseInsensitive) == 0)
            users.append(user);
    }
}

void CReporterData::GetGroupCourses(QList<CContent*>& courses, const QString& groupName) const
{
    courses.append(GetGroupContents(groupName, true, false));
}

void CReporterData::GetGroupExams(QList<CContent*>& exams, const QString& groupName) const
{
    exams.append(GetGroupContents(groupName, false, true));
}

QList<CContent*> CReporterData::GetGroupContents(const QString& groupName, bool withCourses, bool withExams) const
{
    QList<CContent*> contents;
    const CUserGroup* group = FindGroup(groupName);
    if (!group)
        return contents;
    if (withCourses) {
        // Courses come before exams, each in the order the group lists them; names not in the
        // arrays are skipped.
        for (const QString& id : group->m_arrRegCourses) {
            if (CContent* course = m_courses.FindByName(id))
                contents.append(course);
        }
    }
    if (withExams) {
        for (const QString& id : group->m_arrRegTests) {
            if (CContent* exam = m_exams.FindByName(id))
                contents.append(exam);
        }
    }
    return contents;
}

CUserResults& CReporterData::GetUserResults(const QString& login)
{
    // A lookup creates an empty summary for a login that has none, so FindScore and GetUserScores
    // also add entries.
    auto& slot = m_results[lowerKey(login)];
    if (!slot)
        slot = std::make_shared<CUserResults>();
    return *slot;
}

CCourseScoreMap& CReporterData::GetUserScores(const QString& login)
{
    return GetUserResults(login).m_scores;
}

const CCourseScore* CReporterData::FindScore(const QString& login, const QString& contentId)
{
    const CCourseScoreMap& scores = GetUserScores(login);
    const auto it = scores.find(contentId);
    return it != scores.end() ? it->second.get() : nullptr;
}

QString CReporterData::GetUserDataPath(const QString& login) const
{
    const CUser* user = m_users.FindByLogin(login);
    // The user folder is used only when the user has no own path.
    return user ? userDataPathOf(*user, m_config.GetUserPath()) : QString();
}

QString CReporterData::GetHistoryXml(const QString& login, const QString& contentId)
{
    CUser* user = m_users.FindByLogin(login);
    if (!user)
        return QString();
    // The SQL store takes the login and content directly rather than going through withUserStore.
    if (m_sql) {
        m_sql->SetUser(*user);
        return m_sql->GetHistoryXml(user->m_strLoginName, contentId);
    }
    QString xml;
    withUserStore(*user, [&](CUserDataBase& store) { xml = store.GetHistoryXml(contentId); });
    return xml;
}

QString CReporterData::GetResultQA(const QString& login, const QString& contentId)
{
    // Any argument given, or no current user or content, returns empty.
    if (!login.isEmpty() || !contentId.isEmpty() || !m_currentUser || !m_currentContent)
        return QString();
    const QString id = m_currentContent->m_strName;
    CDatabaseQA database;
    if (m_sql) {
        m_sql->SetUser(*m_currentUser);
        m_sql->LoadScore(id, database);
        // A stored database path that is local but no longer exists is replaced by the content's
        // own path; if the content is unknown nothing is returned.
        if (isLocalPath(database.path) && !QFileInfo::exists(database.path)) {
            CContent* content = m_courses.FindByName(id);
            if (!content)
                content = m_exams.FindByName(id);
            if (!content)
                return QString();
            const QString own = content->GetDatabasePath();
            if (!own.isEmpty())
                database.path = own;
        }
        return database.GetResultsXml();
    }
    // An empty id or one starting with '*' is not looked up, so the results come from an empty
    // database.
    if (!id.isEmpty() && !id.startsWith(u'*'))
        withUserStore(*m_currentUser, [&](CUserDataBase& store) { store.LoadScore(id, database); });
    return database.GetResultsXml();
}

QString CReporterData::ReadDataText(const QString& streamName)
{
    if (!m_currentUser || !m_currentContent)
        return QString();
    QString text;
    withUserStore(*m_currentUser, [&](CUserDataBase& store) {
        // A failed read clears the text so partial content is never returned.
        if (!store.ReadTextStream(m_currentContent->m_strName, streamName, text))
            text.clear();
    });
    return text;
}

void CReporterData::RestorePageAnswers(const HtmlDocument& page)
{
    if (!m_currentUser || !m_currentContent)
        return;
    const QString id = m_currentContent->m_strName;
    withUserStore(*m_currentUser, [&](CUserDataBase& store) {
        store.RestoreCourseFormData(id, page);
        CDatabaseQA database;
        // Answers are put back only when a score record loads; form data are restored either way.
        if (store.LoadScore(id, database))
            database.RestoreForms(page);
    });
}
