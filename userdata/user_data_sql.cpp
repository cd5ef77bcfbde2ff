/*
 * Keeps a learner's results, form values, visit history and workspaces in three SQL tables on one
 * connection, keyed by the upper-cased login. Operations first call ready(), which probes and
 * reopens the connection once an earlier failure has set m_checkConnection. Writes run inside
 * writeTransaction, which retries conflicts until a deadline, and each upsert is a SELECT followed
 * by an UPDATE or INSERT. The row helpers throw failures as HRESULTs to catch blocks that call
 * failed(). Merging and importing read a per-user compound file whole and copy its streams into
 * Results and Workspaces rows.
 */
#include "userdata/user_data_sql.h"

#include "framework/core/file_path.h"
#include "model/config/tessaly_config.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "platform/archive/archive.h"
#include "userdata/page_history.h"
#include "userdata/sql_blob.h"
#include "userdata/storage_walker.h"
#include "userdata/user_data_codec.h"
#include "userdata/user_data_messages.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_results.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <limits>

using SettingsSchema::BinaryColumn;
using SettingsSchema::IntegerColumn;
using SettingsSchema::RequireColumns;
using SettingsSchema::TextAt;
using SettingsSchema::TextColumn;

namespace {

// The stream id of a course's results archive, stored with an empty page id.
const QString kScoreStream = QStringLiteral("Score.qadb");
const QString kData = QStringLiteral("Data");
const QString kResults = QStringLiteral("Results");
const QString kHistory = QStringLiteral("History");
const QString kWorkspaces = QStringLiteral("Workspaces");
// When the configuration's login setting equals this, LogIn does not write the last user.
constexpr int32_t kLoginAsked = 100;
constexpr int kTextWidth = SettingsSchema::kTextWidth;

// The keys of the statements; the values are always bound.
const QString kWhereResult = QStringLiteral("(UserID=?) AND (CourseID = ?) AND (PageID = ?) AND (StreamID = ?)");
const QString kWherePage = QStringLiteral("UserID=? AND CourseID=? AND PageID=?");
const QString kWhereWorkspace = QStringLiteral("(UserID=?) AND (ToolsetID=?) AND (Name=?)");

QByteArray blobAt(const QSqlQuery& row, int index)
{
    return row.value(index).toByteArray();
}

// A value bound as an empty BLOB must not be null: the drivers bind a null
// array as NULL.
QVariant blobValue(const QByteArray& bytes)
{
    return bytes.isNull() ? QVariant(QByteArray("", 0)) : QVariant(bytes);
}

// Stored seconds below 0 are no visit time.
int64_t secondsAt(const QSqlQuery& row, int index)
{
    return std::max<int64_t>(0, row.value(index).toLongLong());
}

QString exceptionText(const std::exception& e)
{
    // Archive exceptions carry their own message; any other exception gives its what() text
    // decoded from the local 8-bit encoding.
    if (const auto* archive = dynamic_cast<const CArchiveException*>(&e))
        return archive->message();
    return QString::fromLocal8Bit(e.what());
}

// A whole stream of a user file; an error when it cannot be read whole.
StorageResult<QByteArray> readWholeStream(const Storage& storage, const QString& name)
{
    auto stream = storage.openStream(name, StorageAccess::ReadOnly);
    if (!stream.ok())
        return stream.error();
    const QByteArray bytes = stream.value()->readAll();
    // A read shorter than the stream's size is a failure; when the stream reports no error of its
    // own, a ReadFault naming the stream is returned.
    if (bytes.size() != stream.value()->size()) {
        StorageError error = stream.value()->lastError();
        if (error.ok())
            error = StorageError::make(StorageHr::ReadFault, QStringLiteral("\"%1\" cannot be read whole").arg(name));
        return error;
    }
    return bytes;
}

} // namespace

const std::vector<SettingsSchema::Table>& CUserDataSql::UserDataTables()
{
    // Results keys each stream of a page (the score archive under an empty PageID), History holds
    // one seconds total per page, and Workspaces one BLOB per name and toolset. The last list of
    // each entry names the columns its rows are looked up by.
    static const std::vector<SettingsSchema::Table> tables{
        {kResults,
         {TextColumn(QStringLiteral("UserID"), kIdWidth), TextColumn(QStringLiteral("CourseID"), kIdWidth),
          TextColumn(QStringLiteral("PageID"), kIdWidth), TextColumn(QStringLiteral("StreamID"), kStreamIdWidth),
          BinaryColumn(QStringLiteral("Data"))},
         false,
         {QStringLiteral("UserID"), QStringLiteral("CourseID"), QStringLiteral("PageID"), QStringLiteral("StreamID")}},
        {kHistory,
         {TextColumn(QStringLiteral("UserID"), kIdWidth), TextColumn(QStringLiteral("CourseID"), kIdWidth),
          TextColumn(QStringLiteral("PageID"), kIdWidth), IntegerColumn(QStringLiteral("Seconds"))},
         false,
         {QStringLiteral("UserID"), QStringLiteral("CourseID"), QStringLiteral("PageID")}},
        {kWorkspaces,
         {TextColumn(QStringLiteral("UserID"), kIdWidth), IntegerColumn(QStringLiteral("ToolsetID")),
          TextColumn(QStringLiteral("Name"), kWorkspaceNameWidth), BinaryColumn(QStringLiteral("Data"))},
         false,
         {QStringLiteral("UserID"), QStringLiteral("ToolsetID"), QStringLiteral("Name")}},
    };
    return tables;
}

CUserDataSql::CUserDataSql() = default;

CUserDataSql::~CUserDataSql() = default;

uint64_t CUserDataSql::CurrentFileTime() const
{
    return UserDataCodec::FileTimeNow();
}

// ---- Opening ------------------------------------------------------------------

bool CUserDataSql::Open(const CTessalyConfig& config)
{
    CConnection connection;
    if (!config.GetSelectedConnection(connection))
        return false;
    return OpenDataSource(connection.m_strInitString);
}

// Clears the cached column names and any pending connection check, so a reopened source keeps no
// state of the previous one; connect() reopens from the kept init string.
bool CUserDataSql::OpenDataSource(const QString& initializationString)
{
    m_initString = initializationString;
    m_checkConnection = false;
    m_columnNames.clear();
    HRESULT hr = OpenFromInitializationString(initializationString);
    if (!SqlHr::Failed(hr) && GetDriver() == Driver::SQLite) {
        // The rollback journal, and every commit on the disk before it returns.
        hr = ExecuteCommand(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (!SqlHr::Failed(hr))
            hr = ExecuteCommand(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    if (!SqlHr::Failed(hr))
        hr = SettingsSchema::CreateMissingTables(*this, UserDataTables());
    if (SqlHr::Failed(hr)) {
        ReportOleDbErrors(hr);
        Close();
        return false;
    }
    return true;
}

bool CUserDataSql::ready()
{
    // A failed reconnection is reported here, and the calling operation gives up.
    const HRESULT hr = connect();
    if (SqlHr::Failed(hr)) {
        ReportOleDbErrors(hr);
        return false;
    }
    return true;
}

HRESULT CUserDataSql::connect()
{
    // Without an init string only a source that is already open can be used; otherwise InvalidArg
    // is returned with the error records cleared, so no stale records go with it.
    if (m_initString.isEmpty()) {
        if (IsOpen())
            return SqlHr::Ok;
        SetErrorInfo(std::nullopt);
        return SqlHr::InvalidArg;
    }
    // No check is pending, so the open connection is used without a probe.
    if (IsOpen() && !m_checkConnection)
        return SqlHr::Ok;
    // After a failure the connection is probed with a trivial query; if it answers, the flag is
    // cleared and nothing is reopened.
    if (IsOpen() && !SqlHr::Failed(ExecuteCommand(QStringLiteral("SELECT 1")))) {
        m_checkConnection = false;
        return SqlHr::Ok;
    }
    // The server went away (or the last opening failed): a new connection.
    m_columnNames.clear();
    // The column-name cache was dropped first because the names are read again from the new
    // connection.
    const HRESULT hr = OpenFromInitializationString(m_initString);
    if (SqlHr::Failed(hr))
        return hr;
    // Only synchronous is set again on reopening, and its result is not checked.
    if (GetDriver() == Driver::SQLite)
        ExecuteCommand(QStringLiteral("PRAGMA synchronous=FULL"));
    m_checkConnection = false;
    return SqlHr::Ok;
}

QString CUserDataSql::takeErrorText(HRESULT hr)
{
    // Takes the pending error records and clears them, so one failure is not reported twice. Each
    // record becomes "source: description", or the description alone, on its own line; with no
    // records the HRESULT's own text is used.
    const std::optional<std::vector<SqlErrorRecord>> records = GetErrorInfo();
    SetErrorInfo(std::nullopt);
    if (!records || records->empty())
        return SqlResultText(hr);
    QStringList texts;
    for (const SqlErrorRecord& record : *records)
        texts.append(record.source.isEmpty() ? record.description : record.source + QStringLiteral(": ") + record.description);
    return texts.join(u'\n');
}

void CUserDataSql::failed(HRESULT hr)
{
    // Makes the next ready() probe the connection before using it.
    m_checkConnection = true;
    ReportOleDbErrors(hr);
}

QString CUserDataSql::SetUser(const CUser& user)
{
    // Only the login name is taken, upper-cased as ReadSummaries upper-cases logins to match the
    // stored ids: "ab12" becomes "AB12".
    m_user.m_strLoginName = user.m_strLoginName.toUpper();
    return m_user.m_strLoginName;
}

bool CUserDataSql::fits(const QString& column, const QString& value, int width)
{
    // Characters are counted as the schema counts them; a value over the column's width is
    // reported by column name and the operation is dropped.
    if (SettingsSchema::CharacterCount(value) <= width)
        return true;
    Report(SettingsSchema::ValueTooLongText(column, width));
    return false;
}

bool CUserDataSql::fitsKey(const QString& courseId, const QString& pageId, const QString& streamId)
{
    // Stops at the first column that does not fit, so at most one report is made.
    return fits(QStringLiteral("UserID"), GetUserId(), kIdWidth) && fits(QStringLiteral("CourseID"), courseId, kIdWidth)
        && fits(QStringLiteral("PageID"), pageId, kIdWidth) && fits(QStringLiteral("StreamID"), streamId, kStreamIdWidth);
}

// ---- Transactions and rows --------------------------------------------------------------

HRESULT CUserDataSql::writeTransaction(const std::function<void()>& work)
{
    // Runs work in a write transaction and commits it; work signals failure by throwing an
    // HRESULT. Only failures the driver marks as conflicts are retried, each after a randomized
    // growing pause, until kRetryDeadlineMs has passed since the first attempt. Any other failure
    // is returned at once, with its records kept.
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 0;; ++attempt) {
        HRESULT hr = BeginTransaction(TransactionMode::Write);
        if (!SqlHr::Failed(hr)) {
            try {
                // On a retry work runs again from the start, so it must read what it needs inside
                // the transaction rather than rely on an earlier attempt.
                work();
                hr = CommitTransaction();
            } catch (HRESULT thrown) {
                hr = thrown;
            }
            if (!SqlHr::Failed(hr))
                return hr;
            // The rollback must not replace the records of the failure.
            const auto records = GetErrorInfo();
            // Taken before the rollback, like the records, so the decision rests on the failure
            // itself.
            const bool conflict = LastFailureIsConflict();
            // Only a transaction still open is rolled back.
            if (InTransaction())
                RollbackTransaction();
            SetErrorInfo(records);
            if (!conflict)
                return hr;
        } else if (!LastFailureIsConflict()) {
            return hr;
        }
        // Past the deadline the last attempt's HRESULT and records go to the caller.
        if (clock.elapsed() >= kRetryDeadlineMs)
            return hr;
        const auto records = GetErrorInfo();
        // 5, 10, 20, ... up to 320 ms, each between half and one and a half times that.
        const int base = 5 << std::min(attempt, 6);
        // Example: attempt 2 gives base 20 and a pause of 10 plus 0..20, so 10 to 30 ms; from
        // attempt 6 on base stays 320, giving 160 to 480 ms.
        const int pause = base / 2 + int(QRandomGenerator::global()->bounded(base + 1));
        // The pause is cut to the time left before the deadline, but is at least 1 ms.
        QThread::msleep(ulong(std::min<qint64>(pause, std::max<qint64>(1, kRetryDeadlineMs - clock.elapsed()))));
        SetErrorInfo(records);
    }
}

QString CUserDataSql::columnName(const QString& table, int index)
{
    // Cached per table and column position, e.g. "History/3"; the cache is emptied whenever the
    // connection is opened again.
    const QString key = table + u'/' + QString::number(index);
    if (const auto it = m_columnNames.constFind(key); it != m_columnNames.constEnd())
        return *it;
    const QSqlRecord record = Record(table);
    // A table with fewer columns than the position fails as a bad binding, thrown like the row
    // helpers' failures and with no stale records.
    if (record.count() <= index) {
        SetErrorInfo(std::nullopt);
        throw SqlHr::BadBindInfo;
    }
    // The name the table itself gives that position, escaped, so the UPDATE statements address the
    // column even where a table names it differently from the schema.
    const QString name = EscapeIdentifier(record.fieldName(index));
    m_columnNames.insert(key, name);
    return name;
}

void CUserDataSql::upsertResult(const QString& courseId, const QString& pageId, const QString& streamId,
                                const QByteArray& data)
{
    // Looks the row up by its whole key and either updates its Data or inserts all five values by
    // position. Failures are thrown, so it runs inside writeTransaction, which rolls back and
    // retries.
    const QVariantList key{GetUserId(), courseId, pageId, streamId};
    bool exists = false;
    // The first row is enough: returning false stops the walk.
    ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Results WHERE ") + kWhereResult, key, [&](const QSqlQuery&) {
        exists = true;
        return false;
    }));
    if (exists) {
        ThrowOnFailure(ExecuteCommand(QStringLiteral("UPDATE Results SET %1=? WHERE ").arg(columnName(kResults, 4)) + kWhereResult,
                                      QVariantList{blobValue(data)} + key));
    } else {
        // The INSERT relies on the table's column order: the four key columns, then the BLOB.
        ThrowOnFailure(ExecuteCommand(QStringLiteral("INSERT INTO Results VALUES (?, ?, ?, ?, ?)"),
                                      key + QVariantList{blobValue(data)}));
    }
}

void CUserDataSql::upsertWorkspace(const QString& name, const QByteArray& data)
{
    // The current toolset is part of the key, so one name can exist once per toolset.
    const QVariantList key{GetUserId(), m_nToolsetId, name};
    bool exists = false;
    ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Workspaces WHERE ") + kWhereWorkspace, key,
                              [&](const QSqlQuery&) {
                                  exists = true;
                                  return false;
                              }));
    if (exists) {
        ThrowOnFailure(ExecuteCommand(
            QStringLiteral("UPDATE Workspaces SET %1=? WHERE ").arg(columnName(kWorkspaces, 3)) + kWhereWorkspace,
            QVariantList{blobValue(data)} + key));
    } else {
        ThrowOnFailure(ExecuteCommand(QStringLiteral("INSERT INTO Workspaces VALUES (?, ?, ?, ?)"),
                                      key + QVariantList{blobValue(data)}));
    }
}

// The Data column (position 4) of the first matching Results row, or an empty array when no row
// matches.
QByteArray CUserDataSql::firstBlob(const QString& statement, const QVariantList& values)
{
    QByteArray bytes;
    ThrowOnFailure(ForEachRow(statement, values, [&](const QSqlQuery& row) {
        RequireColumns(*this, row, 5);
        bytes = blobAt(row, 4);
        return false;
    }));
    return bytes;
}

bool CUserDataSql::ReadRow(const QString& courseId, const QString& pageId, const QString& streamId, CSqlBlob& blob)
{
    if (!ready() || !fitsKey(courseId, pageId, streamId))
        return false;
    try {
        QByteArray bytes = firstBlob(QStringLiteral("SELECT * FROM Results WHERE ") + kWhereResult,
                                     {GetUserId(), courseId, pageId, streamId});
        // A missing row and an empty BLOB both read as nothing stored.
        if (bytes.isEmpty())
            return false;
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        // A load failure is thrown to the same handler as a query failure.
        ThrowOnFailure(blob.LoadFromStream(source));
        return true;
    } catch (HRESULT hr) {
        failed(hr);
        return false;
    }
}

bool CUserDataSql::PutRow(const QString& courseId, const QString& pageId, const QString& streamId, const CSqlBlob& blob)
{
    if (!ready() || !fitsKey(courseId, pageId, streamId))
        return false;
    // Even a single write runs in a transaction, so a conflict with another writer is retried.
    const HRESULT hr = writeTransaction([&] { upsertResult(courseId, pageId, streamId, blob.Data()); });
    if (SqlHr::Failed(hr)) {
        failed(hr);
        return false;
    }
    return true;
}

// ---- Results archives ----------------------------------------------------------------

bool CUserDataSql::LoadScore(const QString& courseId, CDatabaseQA& database)
{
    CSqlBlob blob;
    if (!ReadRow(courseId, QString(), kScoreStream, blob))
        return false;
    QString error;
    // A bad archive is reported with the loader's text but does not mark the connection for a
    // check.
    if (!database.LoadResultsFromStream(blob, &error)) {
        Report(error);
        return false;
    }
    return true;
}

bool CUserDataSql::SaveScore(const QString& courseId, CDatabaseQA& database)
{
    CSqlBlob blob;
    try {
        CArchive ar(&blob, CArchive::store);
        database.SerializeResults(ar);
    } catch (const std::exception&) {
        return false;
    }
    // An empty course id stores nothing, though the archive has already been built.
    if (courseId.isEmpty())
        return false;
    return PutRow(courseId, QString(), kScoreStream, blob);
}

bool CUserDataSql::HasScore(const QString& courseId)
{
    if (!ready() || !fitsKey(courseId, QString(), kScoreStream))
        return false;
    try {
        // Matches the score stream on any page of the course and counts only a non-empty BLOB in
        // the first row.
        return !firstBlob(QStringLiteral("SELECT * FROM Results WHERE (UserID=?) AND (CourseID = ?) AND (StreamID = ?)"),
                          {GetUserId(), courseId, kScoreStream})
                    .isEmpty();
    } catch (HRESULT hr) {
        failed(hr);
        return false;
    }
}

bool CUserDataSql::LoadCourseScore(const QString& courseId, CCourseScore& score)
{
    if (!ready() || !fitsKey(courseId, QString(), kScoreStream))
        return false;
    QByteArray bytes;
    try {
        bytes = firstBlob(QStringLiteral("SELECT * FROM Results WHERE (UserID=?) AND (CourseID = ?) AND (StreamID = ?)"),
                          {GetUserId(), courseId, kScoreStream});
    } catch (HRESULT hr) {
        failed(hr);
        return false;
    }
    if (bytes.isEmpty())
        return false;
    QString error;
    // The archive is parsed outside the try, so a damaged one is reported with its course id and
    // is not taken for a connection failure.
    if (!AddArchiveToCourseScore(bytes, score, &error)) {
        Report(QStringLiteral("%1: %2").arg(courseId, error));
        return false;
    }
    return true;
}

void CUserDataSql::CollectCourseScores(CCourseScoreMap& scores)
{
    if (!ready() || !fits(QStringLiteral("UserID"), GetUserId(), kIdWidth))
        return;
    // One query for all courses. As a query per course would, each course
    // takes its first row: a later row of the same course gives the same
    // entry again, and a course whose first row is empty has none.
    struct Course
    {
        QString id;
        QByteArray first;
        bool anyFilled = false;
    };
    std::vector<Course> courses;
    // Course id to its position in courses, which keeps the order the rows arrived in.
    QHash<QString, size_t> index;
    try {
        ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Results WHERE (UserID=?) AND (StreamID = ?)"),
                                  {GetUserId(), kScoreStream}, [&](const QSqlQuery& row) {
                                      RequireColumns(*this, row, 5);
                                      const QString course = row.value(1).toString();
                                      const QByteArray bytes = blobAt(row, 4);
                                      auto it = index.constFind(course);
                                      // Only a course's first row is kept; later rows only update
                                      // anyFilled.
                                      if (it == index.constEnd()) {
                                          it = index.insert(course, courses.size());
                                          courses.push_back({course, bytes, false});
                                      }
                                      if (!bytes.isEmpty())
                                          courses[*it].anyFilled = true;
                                      return true;
                                  }));
    } catch (HRESULT hr) {
        failed(hr);
        return;
    }
    for (const Course& course : courses) {
        // A course is taken only when its first row holds bytes: rows "" then X for one course
        // give no entry.
        if (!course.anyFilled || course.first.isEmpty())
            continue;
        auto score = std::make_unique<CCourseScore>();
        QString error;
        // A damaged archive is reported with its course id and leaves that course out; the other
        // courses are still added.
        if (AddArchiveToCourseScore(course.first, *score, &error))
            scores[course.id] = std::move(score);
        else
            Report(QStringLiteral("%1: %2").arg(course.id, error));
    }
}

// Reads the history totals and score archives of many learners in two queries and, on success,
// hands each login's results to learner in the order of logins. Failures are not reported here but
// written to failure. Archives that cannot be read are listed in damaged as "login, course:
// reason", and the rest still arrive.
bool CUserDataSql::ReadSummaries(const QStringList& logins, const SummaryHandler& learner, QString* failure,
                                 QStringList* damaged)
{
    // Uses connect() rather than ready(), so a connection failure reaches the caller as text
    // instead of being reported.
    HRESULT hr = connect();
    if (SqlHr::Failed(hr)) {
        if (failure)
            *failure = takeErrorText(hr);
        return false;
    }
    std::vector<CUserResults> results(size_t(logins.size()));
    // User id to the indices that carry it (a login given twice gets the same rows).
    QHash<QString, QList<int>> indices;
    QVariantList ids;
    for (int i = 0; i < logins.size(); ++i) {
        // Upper-cased to match the stored ids: "ab" and "AB" share one entry, and both indices get
        // its rows.
        const QString id = logins.at(i).toUpper();
        // An id longer than the column has no rows.
        if (SettingsSchema::CharacterCount(id) > kIdWidth)
            continue;
        auto it = indices.find(id);
        if (it == indices.end()) {
            it = indices.insert(id, {});
            ids.append(id);
        }
        it->append(i);
    }
    // Per user and course, the first score row, as a query per user takes it.
    struct Course
    {
        int user;
        QString id;
        QByteArray first;
        bool anyFilled = false;
    };
    std::vector<Course> courses;
    QHash<std::pair<int, QString>, size_t> courseIndex;
    if (!ids.isEmpty()) {
        // One placeholder per distinct id: three ids give five commas, and every even position
        // becomes "?", giving "?,?,?".
        QString marks(ids.size() * 2 - 1, u',');
        for (qsizetype i = 0; i < marks.size(); i += 2)
            marks[i] = u'?';
        try {
            // The visits summed per user and course by the database: one
            // row per course instead of one per page. The columns are named
            // as the table names them; a time below 0 counts as none.
            const QString user = columnName(kHistory, 0);
            const QString course = columnName(kHistory, 1);
            const QString seconds = columnName(kHistory, 3);
            ThrowOnFailure(ForEachRow(QStringLiteral("SELECT %1, %2, COUNT(*), SUM(CASE WHEN %3 > 0 THEN %3 ELSE 0 END) "
                                                     "FROM History WHERE %1 IN (%4) GROUP BY %1, %2")
                                          .arg(user, course, seconds, marks),
                                      ids, [&](const QSqlQuery& row) {
                                          // Rows of an id not asked for are skipped; every index
                                          // of an asked id gets the course's visit count and
                                          // total.
                                          const auto it = indices.constFind(row.value(0).toString());
                                          if (it != indices.constEnd()) {
                                              const QString id = row.value(1).toString();
                                              const int32_t visits = row.value(2).toInt();
                                              const int64_t total = secondsAt(row, 3);
                                              for (int i : *it)
                                                  results[size_t(i)].AddCourseVisits(id, visits, total);
                                          }
                                          return true;
                                      }));
            ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Results WHERE (StreamID = ?) AND UserID IN (%1)").arg(marks),
                                      QVariantList{kScoreStream} + ids, [&](const QSqlQuery& row) {
                                          RequireColumns(*this, row, 5);
                                          const auto user = indices.constFind(row.value(0).toString());
                                          if (user == indices.constEnd())
                                              return true;
                                          // Score rows are grouped under the first index of the
                                          // id, so a login given twice has each archive parsed
                                          // once.
                                          const int first = user->front();
                                          const QString course = row.value(1).toString();
                                          const QByteArray bytes = blobAt(row, 4);
                                          auto it = courseIndex.constFind({first, course});
                                          if (it == courseIndex.constEnd()) {
                                              it = courseIndex.insert({first, course}, courses.size());
                                              courses.push_back({first, course, bytes, false});
                                          }
                                          if (!bytes.isEmpty())
                                              courses[*it].anyFilled = true;
                                          return true;
                                      }));
        } catch (HRESULT thrown) {
            // Nothing is reported here; the failure's text goes to the caller, and the next use
            // probes the connection.
            m_checkConnection = true;
            if (failure)
                *failure = takeErrorText(thrown);
            return false;
        }
    }
    for (const Course& course : courses) {
        // As in CollectCourseScores, only a course whose first row holds bytes is parsed.
        if (!course.anyFilled || course.first.isEmpty())
            continue;
        auto score = std::make_unique<CCourseScore>();
        QString error;
        if (!AddArchiveToCourseScore(course.first, *score, &error)) {
            if (damaged)
                damaged->append(QStringLiteral("%1, %2: %3").arg(logins.at(course.user), course.id, error));
            continue;
        }
        // The other indices of the same login each get their own copy of the parsed score, made
        // before the original moves to the first index.
        const QList<int>& same = indices.value(logins.at(course.user).toUpper());
        for (int i : same) {
            if (i == course.user)
                continue;
            auto copy = std::make_unique<CCourseScore>(*score);
            results[size_t(i)].m_scores[course.id] = std::move(copy);
        }
        results[size_t(course.user)].m_scores[course.id] = std::move(score);
    }
    // On success learner is called for every login, including ids too long for the column and
    // logins with no rows, which get empty results.
    for (int i = 0; i < logins.size(); ++i)
        learner(i, results[size_t(i)]);
    return true;
}

// ---- Page form values -----------------------------------------------------------------

void CUserDataSql::RestorePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document)
{
    // The visit and the current course and page are set even when the page has no form elements,
    // so AppendHistory still counts its time.
    StartVisit();
    m_currentCourse = courseId;
    m_currentPage = pageId;
    if (!HasFormElements(document))
        return;
    CSqlBlob blob;
    if (ReadRow(courseId, pageId, kData, blob))
        RestoreFormValues(blob, document);
}

bool CUserDataSql::RestoreCourseFormData(const QString& courseId, const HtmlDocument& document)
{
    if (!ready() || !fitsKey(courseId, QString(), kData))
        return false;
    // The Data rows of every page of the course are read first; then each page id is looked up as
    // an element id of the document.
    std::vector<std::pair<QString, QByteArray>> pages;
    try {
        ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Results WHERE (UserID=?) AND (CourseID = ?) AND (StreamID = 'Data')"),
                                  {GetUserId(), courseId}, [&](const QSqlQuery& row) {
                                      RequireColumns(*this, row, 5);
                                      pages.emplace_back(row.value(2).toString(), blobAt(row, 4));
                                      return true;
                                  }));
    } catch (HRESULT hr) {
        failed(hr);
        return false;
    }
    for (const auto& [pageId, bytes] : pages) {
        const HtmlElement division = document.elementById(pageId);
        // A row is applied only when its page id names a DIV of the document and its BLOB is not
        // empty, and its values go to that division's elements alone.
        if (division.isNull() || division.tagName().compare(QStringLiteral("DIV"), Qt::CaseInsensitive) != 0
            || bytes.isEmpty())
            continue;
        CSqlBlob blob(bytes);
        RestoreFormValues(blob, division.allElements());
    }
    return false;
}

void CUserDataSql::SavePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document)
{
    // Nothing is saved without a course id or when the page has no form elements; a saved page's
    // values replace its earlier row.
    if (courseId.isEmpty() || !HasFormElements(document))
        return;
    m_currentCourse = courseId;
    m_currentPage = pageId;
    CSqlBlob blob;
    SaveFormValues(blob, document);
    PutRow(courseId, pageId, kData, blob);
}

bool CUserDataSql::SaveElementObject(const QString&, const HtmlElement&, QIODevice&)
{
    // No page element here saves its state to a stream.
    return false;
}

bool CUserDataSql::RestoreElementObject(const CElementCollection& elements, QIODevice& stream)
{
    return RestoreObjectWithoutPersistence(elements, stream);
}

// ---- History ------------------------------------------------------------------------------

void CUserDataSql::AppendHistory(const QString& courseId, const QString& pageId)
{
    // A null course id records no visit; an empty one still goes on.
    if (courseId.isNull() || !ready())
        return;
    m_visitEnd = CurrentFileTime();
    // FILETIMEs count 100-nanosecond units, so the length is rounded to the nearest second: 2.5 s
    // is 25000000 units, and (25000000 + 5000000) / 10000000 gives 3.
    const int64_t length = (int64_t(m_visitEnd) - int64_t(m_visitStart) + 5000000) / 10000000;
    // A visit of no time, or one whose clock went back, adds nothing.
    if (length <= 0 || !fitsKey(courseId, pageId, QString()))
        return;
    const QVariantList key{GetUserId(), courseId, pageId};
    const HRESULT hr = writeTransaction([&] {
        // The stored total is read and rewritten in the same transaction, so a retry after a
        // conflict adds the length once to the total it reads then.
        std::optional<int64_t> stored;
        ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM History WHERE ") + kWherePage, key,
                                  [&](const QSqlQuery& row) {
                                      RequireColumns(*this, row, 4);
                                      stored = secondsAt(row, 3);
                                      return false;
                                  }));
        if (stored) {
            // The sum stops at the 32-bit maximum: a stored 2147483000 plus 1000 is written as
            // 2147483647.
            const int64_t total = std::min<int64_t>(*stored + length, std::numeric_limits<int32_t>::max());
            ThrowOnFailure(ExecuteCommand(QStringLiteral("UPDATE History SET %1=? WHERE ").arg(columnName(kHistory, 3)) + kWherePage,
                                          QVariantList{int(total)} + key));
        } else {
            const int32_t seconds = int32_t(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
            ThrowOnFailure(ExecuteCommand(QStringLiteral("INSERT INTO History VALUES (?, ?, ?, ?)"), key + QVariantList{seconds}));
        }
    });
    if (SqlHr::Failed(hr))
        failed(hr);
}

void CUserDataSql::LoadHistorySummary(CUserResults& results)
{
    // The history is cleared before anything can fail, so a failure leaves it empty.
    results.ResetHistory();
    if (!ready() || !fits(QStringLiteral("UserID"), GetUserId(), kIdWidth))
        return;
    try {
        ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM History WHERE UserID=?"), {GetUserId()},
                                  [&](const QSqlQuery& row) {
                                      RequireColumns(*this, row, 4);
                                      // Every page row of a course adds its seconds to that
                                      // course's time.
                                      results.AddCourseTime(row.value(1).toString(), secondsAt(row, 3));
                                      return true;
                                  }));
    } catch (HRESULT hr) {
        failed(hr);
    }
}

QString CUserDataSql::GetHistoryXml(const QString& userId, const QString& courseId)
{
    // userId is used as given, not upper-cased; after a failure the head is returned without the
    // tail.
    QString xml = HistoryXmlHead();
    if (!ready())
        return xml;
    try {
        ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM History WHERE UserID=? AND CourseID=?"), {userId, courseId},
                                  [&](const QSqlQuery& row) {
                                      RequireColumns(*this, row, 4);
                                      xml += HistoryXmlItem(row.value(2).toString(), secondsAt(row, 3));
                                      return true;
                                  }));
    } catch (HRESULT hr) {
        failed(hr);
        return xml;
    }
    return xml + HistoryXmlTail();
}

// ---- Users ---------------------------------------------------------------------------------

bool CUserDataSql::readUser(CUser& user)
{
    // Fills the user from its Users row by column position (password, group, names, last book),
    // then the group's switches from Groups. Returns false when the name is too long or has no
    // row; query failures are thrown.
    if (!fits(QStringLiteral("UserID"), user.m_strLoginName, kIdWidth))
        return false;
    bool found = false;
    ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Users WHERE UserID=?"), {user.m_strLoginName},
                              [&](const QSqlQuery& row) {
                                  RequireColumns(*this, row, 6);
                                  found = true;
                                  user.m_strPassword = TextAt(row, 1, kTextWidth);
                                  user.m_strMemberOf = TextAt(row, 2, kIdWidth);
                                  user.m_strFirstName = TextAt(row, 3, kIdWidth);
                                  user.m_strLastName = TextAt(row, 4, kIdWidth);
                                  user.m_strLastBook = TextAt(row, 5, kTextWidth);
                                  return false;
                              }));
    if (!found)
        return false;
    // A user with no group belongs to "ALL", and that group's row sets the switches as for any
    // other group.
    if (user.m_strMemberOf.isEmpty())
        user.m_strMemberOf = QStringLiteral("ALL");
    ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Groups WHERE GroupID=?"), {user.m_strMemberOf},
                              [&](const QSqlQuery& row) {
                                  RequireColumns(*this, row, 5);
                                  // Test mode turns both switches off; otherwise a zero in column
                                  // 3 allows choosing the group, and a non-zero column 4 turns
                                  // teamwork on. A missing group row leaves the switches as they
                                  // were.
                                  user.m_bTestMode = row.value(2).toInt() != 0;
                                  if (user.m_bTestMode) {
                                      user.m_bGroupSelect = false;
                                      user.m_bTeamwork = false;
                                  } else {
                                      user.m_bGroupSelect = row.value(3).toInt() == 0;
                                      user.m_bTeamwork = row.value(4).toInt() != 0;
                                  }
                                  return false;
                              }));
    return true;
}

bool CUserDataSql::LogIn(const CTessalyConfig& config)
{
    // An automatic login name skips the dialog.
    QString loginName = config.GetAutoLogin();
    if (loginName.isEmpty()) {
        QString password; // not checked here: see the README
        if (!ShowLogInDialog(loginName, password, true))
            return false;
    }
    // Upper-cased as SetUser does, before the source is opened.
    m_user.m_strLoginName = loginName.toUpper();
    CConnection connection;
    if (!config.GetSelectedConnection(connection) || !OpenDataSource(connection.m_strInitString))
        return false;
    try {
        // When m_bUserData is false the learner must be registered in Users; otherwise the
        // configuration prepares the user, and only the last book is taken from the stored record.
        if (!connection.m_bUserData) {
            if (!readUser(m_user)) {
                // The source is closed after the message, so a failed login leaves the store
                // unopened.
                AskUserDataMessage(UserDataMsg::NotRegistered, UserDataQuestion::Ok, {GetUserId()});
                Close();
                return false;
            }
            if (config.m_nLogin != kLoginAsked)
                WriteLastUser(GetUserId());
            return true;
        }
        config.PrepareUser(m_user);
        CUser stored;
        stored.m_strLoginName = GetUserId();
        // Without a stored record this login fails without a message.
        if (!readUser(stored))
            return false;
        m_user.m_strLastBook = stored.m_strLastBook;
        return true;
    } catch (HRESULT hr) {
        failed(hr);
        return false;
    }
}

void CUserDataSql::SetLastBook(const QString& course)
{
    // The result is not checked, and the error records are cleared either way.
    if (ready())
        ExecuteCommand(QStringLiteral("UPDATE Users SET LastBook=? WHERE UserID=?"), {course, GetUserId()});
    SetErrorInfo(std::nullopt);
}

bool CUserDataSql::SetPassword(const QString&)
{
    return false;
}

// ---- Workspaces ------------------------------------------------------------------------------

bool CUserDataSql::SaveWorkspace(const QString& name, CObject& document)
{
    // The workspace is serialized before the connection is used, so a document that fails to
    // serialize writes nothing.
    CSqlBlob blob;
    try {
        CArchive ar(&blob, CArchive::store);
        document.Serialize(ar);
    } catch (const std::exception&) {
        return false;
    }
    if (!ready() || !fits(QStringLiteral("UserID"), GetUserId(), kIdWidth)
        || !fits(QStringLiteral("Name"), name, kWorkspaceNameWidth))
        return false;
    const HRESULT hr = writeTransaction([&] { upsertWorkspace(name, blob.Data()); });
    if (SqlHr::Failed(hr)) {
        failed(hr);
        return false;
    }
    return true;
}

bool CUserDataSql::LoadWorkspace(const QString& name, CObject& document)
{
    if (!ready() || !fits(QStringLiteral("UserID"), GetUserId(), kIdWidth)
        || !fits(QStringLiteral("Name"), name, kWorkspaceNameWidth))
        return false;
    QByteArray bytes;
    try {
        ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Workspaces WHERE ") + kWhereWorkspace,
                                  {GetUserId(), m_nToolsetId, name}, [&](const QSqlQuery& row) {
                                      RequireColumns(*this, row, 4);
                                      bytes = blobAt(row, 3);
                                      return false;
                                  }));
    } catch (HRESULT hr) {
        failed(hr);
        return false;
    }
    // No row, or an empty one, loads nothing and counts as success, leaving the document as it
    // was.
    if (bytes.isEmpty())
        return true;
    try {
        CSqlBlob blob(bytes);
        CArchive ar(&blob, CArchive::load);
        document.Serialize(ar);
        return true;
    } catch (const std::exception& e) {
        // A damaged workspace is reported with the archive's message and does not mark the
        // connection.
        Report(exceptionText(e));
        return false;
    }
}

void CUserDataSql::FillWorkspaceComboBox(IListTarget& comboBox)
{
    FillWorkspaceListBox(comboBox);
}

void CUserDataSql::FillWorkspaceListBox(IListTarget& listBox)
{
    // The list is cleared first, so it stays empty when the connection or query fails; names are
    // added in the order the rows arrive.
    listBox.Clear();
    if (!ready())
        return;
    try {
        ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Workspaces WHERE (UserID=?) AND (ToolsetID=?)"),
                                  {GetUserId(), m_nToolsetId}, [&](const QSqlQuery& row) {
                                      RequireColumns(*this, row, 4);
                                      listBox.Add(row.value(2).toString());
                                      return true;
                                  }));
    } catch (HRESULT hr) {
        failed(hr);
    }
}

bool CUserDataSql::DeleteWorkspace(const QString& name)
{
    if (!ready())
        return false;
    // Runs outside a transaction and is not reported; only exactly SqlHr::Ok counts as success,
    // and any other result marks the connection for a check.
    const HRESULT hr = ExecuteCommand(QStringLiteral("DELETE FROM Workspaces WHERE ") + kWhereWorkspace,
                                      {GetUserId(), m_nToolsetId, name});
    if (hr != SqlHr::Ok) {
        m_checkConnection = true;
        SetErrorInfo(std::nullopt);
    }
    return hr == SqlHr::Ok;
}

bool CUserDataSql::RenameWorkspace(const QString& oldName, const QString& newName)
{
    if (!ready() || !fits(QStringLiteral("Name"), newName, kWorkspaceNameWidth))
        return false;
    const HRESULT hr = writeTransaction([&] {
        // Renaming to the same name commits an empty transaction and succeeds.
        if (newName == oldName)
            return;
        bool taken = false;
        ThrowOnFailure(ForEachRow(QStringLiteral("SELECT * FROM Workspaces WHERE ") + kWhereWorkspace,
                                  {GetUserId(), m_nToolsetId, newName}, [&](const QSqlQuery&) {
                                      taken = true;
                                      return false;
                                  }));
        // Tables without a unique key would take a second row of the name.
        if (taken) {
            // The message becomes the failure's record, and the throw rolls the transaction back,
            // so the old name stays.
            SetErrorInfo(std::vector<SqlErrorRecord>{
                {QString(), QStringLiteral("A workspace named \"%1\" already exists.").arg(newName)}});
            throw SqlHr::ErrorsInCommand;
        }
        ThrowOnFailure(ExecuteCommand(QStringLiteral("UPDATE Workspaces SET Name=? WHERE ") + kWhereWorkspace,
                                      {newName, GetUserId(), m_nToolsetId, oldName}));
    });
    if (SqlHr::Failed(hr)) {
        failed(hr);
        return false;
    }
    return true;
}

// ---- Text streams -----------------------------------------------------------------------------

bool CUserDataSql::WriteTextStream(const QString& courseId, const QString& streamName, const QString& text)
{
    // A null text writes nothing and fails; with no course id nothing is written, but the call
    // succeeds.
    if (text.isNull())
        return false;
    if (courseId.isEmpty())
        return true;
    // UTF-16LE units plus a zero unit: "ab" becomes the six bytes 61 00 62 00 00 00.
    QByteArray bytes(2 * (text.size() + 1), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<char16_t>(text.at(i).unicode(), bytes.data() + 2 * i);
    return PutRow(courseId, QString(), streamName, CSqlBlob(bytes));
}

bool CUserDataSql::ReadTextStream(const QString& courseId, const QString& streamName, QString& text)
{
    CSqlBlob blob;
    if (!ReadRow(courseId, QString(), streamName, blob))
        return false;
    const QByteArray& bytes = blob.Data();
    // An odd last byte is dropped, and a text stored without its terminator is read whole.
    qsizetype units = bytes.size() / 2;
    // The terminating zero that every writer stores is no part of the text.
    if (units > 0 && qFromLittleEndian<char16_t>(bytes.constData() + 2 * (units - 1)) == 0)
        --units;
    text.resize(units);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(qFromLittleEndian<char16_t>(bytes.constData() + 2 * i));
    return true;
}

// ---- Merging and importing ---------------------------------------------------------------------

bool CUserDataSql::copyCourse(const CUserDataStorage& file, const QString& courseId, QString* why)
{
    // Copies one course storage of the user file into Results rows: its own streams as page-less
    // rows, and each page sub-storage's streams under the page's name. why gets the reason on
    // failure and must not be null.
    auto course = file.Root().openStorage(courseId, StorageAccess::ReadOnly);
    if (!course.ok()) {
        *why = course.error().describe();
        return false;
    }
    auto entries = course.value().entries();
    if (!entries.ok()) {
        *why = entries.error().describe();
        return false;
    }
    // Everything is read before the transaction, so that it stays short.
    struct Row
    {
        QString page;
        QString stream;
        QByteArray bytes;
    };
    std::vector<Row> rows;
    for (const StorageEntry& entry : entries.value()) {
        if (entry.kind == StorageEntry::Kind::Stream) {
            auto bytes = readWholeStream(course.value(), entry.name);
            if (!bytes.ok()) {
                *why = bytes.error().describe();
                return false;
            }
            // The results archive is read under "Score.qadb"; a text stream
            // loses its character count.
            if (entry.name == kScoreStreamName)
                rows.push_back({QString(), kScoreStream, bytes.value()});
            else
                rows.push_back({QString(), entry.name, bytes.value().mid(4)});
        } else if (entry.kind == StorageEntry::Kind::Storage) {
            auto page = course.value().openStorage(entry.name, StorageAccess::ReadOnly);
            // A page that cannot be opened is skipped without failing the course.
            if (!page.ok())
                continue;
            auto streams = page.value().entries();
            if (!streams.ok()) {
                *why = streams.error().describe();
                return false;
            }
            for (const StorageEntry& stream : streams.value()) {
                if (stream.kind != StorageEntry::Kind::Stream)
                    continue;
                auto bytes = readWholeStream(page.value(), stream.name);
                if (!bytes.ok()) {
                    *why = bytes.error().describe();
                    return false;
                }
                // Page streams are copied unchanged under the page's name.
                rows.push_back({entry.name, stream.name, bytes.value()});
            }
        }
    }
    // All key widths are checked before the transaction, so a course with one overlong name writes
    // none of its rows.
    for (const Row& row : rows) {
        if (!fitsKey(courseId, row.page, row.stream)) {
            *why = QStringLiteral("a name is too long");
            return false;
        }
    }
    // One transaction for the whole course: a failure leaves none of its rows written, and rows
    // already under the same keys are overwritten.
    const HRESULT hr = writeTransaction([&] {
        for (const Row& row : rows)
            upsertResult(courseId, row.page, row.stream, row.bytes);
    });
    if (SqlHr::Failed(hr)) {
        failed(hr);
        *why = QStringLiteral("the database refused it");
        return false;
    }
    return true;
}

bool CUserDataSql::MergeUserFile(const QString& path)
{
    CUserDataStorage file;
    if (!file.OpenFile(path, true) || !ready())
        return false;
    QStringList names;
    file.ListStorages(names);
    bool all = true;
    for (const QString& name : names) {
        // The "User" storage is not a course and is skipped, whatever its case.
        if (name.compare(QStringLiteral("User"), Qt::CaseInsensitive) == 0)
            continue;
        // A "Workspaces<n>" storage only sets the toolset id, e.g. "Workspaces12" sets 12, and its
        // workspaces are not copied. The last such storage decides the id this store keeps
        // afterwards.
        if (name.startsWith(kWorkspaces)) {
            bool ok = false;
            const int32_t toolset = name.mid(kWorkspaces.size()).toInt(&ok);
            if (ok)
                SetToolsetId(toolset);
            continue;
        }
        QString why;
        bool copied = false;
        // An exception from reading the file becomes the reason. Either way the merge goes on with
        // the next course, and the result is false if any course failed.
        try {
            copied = copyCourse(file, name, &why);
        } catch (const std::exception& e) {
            why = exceptionText(e);
        }
        if (!copied) {
            all = false;
            Report(QStringLiteral("The course \"%1\" of \"%2\" was not merged: %3").arg(name, path, why));
        }
    }
    return all;
}

bool CUserDataSql::ImportUserFile(const QString& path)
{
    CUserDataStorage file;
    if (!file.OpenFile(path, true))
        return false;
    // The file looks for the workspaces of this store's toolset.
    file.SetToolsetId(m_nToolsetId);
    auto workspaces = file.OpenWorkspaces(true);
    if (!workspaces.ok()) {
        const QString text = UserDataMessageText(UserDataMsg::ImportWithout, {CFilePath(path).GetFileTitle()});
        // Only the first line of the message is shown, with an OK button alone.
        IUserDataHost::current().Ask(UserDataMsg::ImportWithout, text.section(u'\n', 0, 0), UserDataQuestion::Ok);
        return false;
    }
    if (!ready() || !fits(QStringLiteral("UserID"), GetUserId(), kIdWidth))
        return false;
    try {
        const auto entries = workspaces.value().entries();
        if (!entries.ok()) {
            Report(entries.error().describe());
            return false;
        }
        for (const StorageEntry& entry : entries.value()) {
            if (entry.kind != StorageEntry::Kind::Stream)
                continue;
            auto bytes = readWholeStream(workspaces.value(), entry.name);
            if (!bytes.ok()) {
                Report(bytes.error().describe());
                return false;
            }
            // A name too long for the column ends the import after its report; workspaces written
            // before it stay.
            if (!fits(QStringLiteral("Name"), entry.name, kWorkspaceNameWidth))
                return false;
            // One transaction per workspace: the first failure stops the import, and the
            // workspaces written before it stay.
            const HRESULT hr = writeTransaction([&] { upsertWorkspace(entry.name, bytes.value()); });
            if (SqlHr::Failed(hr)) {
                failed(hr);
                return false;
            }
        }
    } catch (const std::exception& e) {
        Report(exceptionText(e));
        return false;
    }
    return true;
}
