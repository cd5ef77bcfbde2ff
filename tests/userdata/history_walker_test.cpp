// ctest-label: userfile
// The page-visit history as XML and as a summary, the storage walkers and
// the score walker over nested and damaged files.

#include "framework/core/error_reporter.h"
#include "model/questions/course_score.h"
#include "model/questions/result_qa.h"
#include "platform/archive/archive.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/storage_walker.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_results.h"

#include <QBuffer>
#include <QDateTime>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace UserDataTest;

namespace {

// Installs itself as the error reporter for its lifetime and keeps every text. The destructor
// clears the reporter so no later code reports into a destroyed object.
class ReportRecorder : public IErrorReporter
{
public:
    ReportRecorder() { SetErrorReporter(this); }
    ~ReportRecorder() { SetErrorReporter(nullptr); }
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

class HistoryTest : public testing::Test
{
protected:
    // Only the path is set here; each test writes its own file.
    void SetUp() override { path = dir.filePath(QStringLiteral("h.dat")); }

    // Writes a user record with no password and the given bytes as the history stream, so tests
    // can place damaged or unusual records.
    void writeHistory(const QByteArray& records)
    {
        auto file = CompoundFile::create(path);
        ASSERT_TRUE(file.ok());
        putStream(file.value()->root(), QStringLiteral("User/Data"), userRecord({}, 2, {}));
        putStream(file.value()->root(), QStringLiteral("User/History2"), records);
    }

    QTemporaryDir dir;
    QString path;
    RecordingHost host;
};

// One history line as GetHistoryXml writes it: two spaces of indent, attributes in double quotes
// and a CRLF ending.
QString item(const QString& ident, int seconds)
{
    return QStringLiteral("  <item ident=\"%1\" seconds=\"%2\" />\r\n").arg(ident).arg(seconds);
}

// Header and footer of a listing; a file with no history stream yields an empty string rather than
// these.
const QString kHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<history>\r\n");
const QString kTail = QStringLiteral("</history>\r\n");

// Traced: the default listing merges page ids across courses, so the quoted page has 60 seconds in
// C1 plus 30 in c2, giving 90. The duplicate visit, the empty page id and the all-ones start are
// left out. "old", "neg", "zero" and "nocourse" follow in order of first appearance with 0, -60, 0
// and 10 seconds.
TEST_F(HistoryTest, XmlAndSummaryFromTheStoredRecords)
{
    // Quote, ampersand and angle brackets must come out escaped in the attribute.
    const QString quoted = QStringLiteral("p\"q&<r>");
    writeHistory(
        historyRecord(QStringLiteral("C1"), quoted, fileTime("2024-05-01T10:00:00"), fileTime("2024-05-01T10:01:00"))
        // A record without a page id hides nothing after it.
        + historyRecord(QStringLiteral("C1"), QString(), fileTime("2024-05-01T10:00:00"), fileTime("2024-05-01T11:00:00"))
        + historyRecord(QStringLiteral("C1"), QStringLiteral("old"), fileTime("1850-01-01T00:00:00"),
                        fileTime("1850-01-01T01:00:00"))
        + historyRecord(QStringLiteral("C1"), QStringLiteral("neg"), fileTime("2024-05-01T12:00:00"),
                        fileTime("2024-05-01T11:59:00"))
        + historyRecord(QStringLiteral("c2"), quoted, fileTime("2024-05-02T09:00:00"), fileTime("2024-05-02T09:00:30"))
        + historyRecord(QStringLiteral("C1"), QStringLiteral("zero"), 0, 0)
        + historyRecord(QStringLiteral("C1"), QStringLiteral("bad"), 0xFFFFFFFFFFFFFFFFull, 0)
        // The same visit twice counts once.
        + historyRecord(QStringLiteral("C1"), quoted, fileTime("2024-05-01T10:00:00"), fileTime("2024-05-01T10:01:00"))
        + historyRecord(QString(), QStringLiteral("nocourse"), fileTime("2024-05-01T10:00:00"),
                        fileTime("2024-05-01T10:00:10"))
        // Cut inside a FILETIME: the reading ends there.
        + str(QStringLiteral("C1")) + str(QStringLiteral("cut")) + le64(fileTime("2024-05-01T10:00:00")) + le32(7));

    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));
    EXPECT_EQ(store.GetHistoryXml(QString()),
              kHead + item(QStringLiteral("p&quot;q&amp;&lt;r&gt;"), 90) + item(QStringLiteral("old"), 0)
                  + item(QStringLiteral("neg"), -60) + item(QStringLiteral("zero"), 0) + item(QStringLiteral("nocourse"), 10)
                  + kTail);
    // The filter C2 finds the course stored as c2, so filtering ignores the case of course ids,
    // and only that course's 30 seconds count.
    EXPECT_EQ(store.GetHistoryXml(QStringLiteral("C2")), kHead + item(QStringLiteral("p&quot;q&amp;&lt;r&gt;"), 30) + kTail);
    EXPECT_EQ(store.GetHistoryXml(QStringLiteral("C3")), kHead + kTail);

    CUserResults results;
    // A stale entry set before loading; the summary discards it.
    results.AddCourseTime(QStringLiteral("stale"), 5);
    store.LoadHistorySummary(results);
    // Five counts: C1's four distinct pages (quoted, old, neg, zero) and c2's one; the record
    // without a course counts nowhere.
    EXPECT_EQ(results.GetCount(), 5);
    // C1's 60 + 0 - 60 + 0 cancels to 0, so the total is c2's 30.
    EXPECT_EQ(results.GetTime(), 60 + 0 - 60 + 0 + 30);
    EXPECT_EQ(results.GetCount(QStringLiteral("C1")), 4);
    EXPECT_EQ(results.GetTime(QStringLiteral("C1")), 0);
    EXPECT_EQ(results.GetTime(QStringLiteral("c2")), 30);
    EXPECT_EQ(results.GetTime(QStringLiteral("stale")), 0);
    // Only C1 and c2 remain; stale is gone.
    EXPECT_EQ(results.m_courses.size(), 2);
    // Neither the cut record nor the damaged times raise a question for the host.
    EXPECT_TRUE(host.asked.isEmpty());
}

// Traced for C1: page a gives 60 + 60 (the repeat at t is dropped) and page b gives 10 + 20, so
// 150 seconds over two pages. C2 has a and b at 30 each, and c1 is its own course with 5. Counts
// are distinct pages per course: 2 + 2 + 1 = 5.
TEST_F(HistoryTest, SummaryGroupsInterleavedVisitsByCourseAndPage)
{
    const uint64_t t = fileTime("2024-05-01T10:00:00");
    const uint64_t s = 10000000; // one second
    writeHistory(historyRecord(QStringLiteral("C1"), QStringLiteral("a"), t, t + 60 * s)
                 + historyRecord(QStringLiteral("C2"), QStringLiteral("a"), t, t + 30 * s)
                 + historyRecord(QStringLiteral("C1"), QStringLiteral("b"), t + 100 * s, t + 110 * s)
                 // The first visit again, further on: counted once.
                 + historyRecord(QStringLiteral("C1"), QStringLiteral("a"), t, t + 60 * s)
                 + historyRecord(QStringLiteral("C1"), QStringLiteral("a"), t + 200 * s, t + 260 * s)
                 // Course ids differ by case: another course.
                 + historyRecord(QStringLiteral("c1"), QStringLiteral("a"), t, t + 5 * s)
                 + historyRecord(QStringLiteral("C2"), QStringLiteral("a"), t, t + 30 * s)
                 // The same times on another page, and another end on the same page, are visits of their own.
                 + historyRecord(QStringLiteral("C2"), QStringLiteral("b"), t, t + 30 * s)
                 + historyRecord(QStringLiteral("C1"), QStringLiteral("b"), t + 100 * s, t + 120 * s));
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));
    CUserResults results;
    store.LoadHistorySummary(results);
    EXPECT_EQ(results.m_courses.size(), 3);
    EXPECT_EQ(results.GetCount(QStringLiteral("C1")), 2);
    EXPECT_EQ(results.GetTime(QStringLiteral("C1")), 60 + 10 + 60 + 20);
    EXPECT_EQ(results.GetCount(QStringLiteral("C2")), 2);
    EXPECT_EQ(results.GetTime(QStringLiteral("C2")), 30 + 30);
    EXPECT_EQ(results.GetCount(QStringLiteral("c1")), 1);
    EXPECT_EQ(results.GetTime(QStringLiteral("c1")), 5);
    EXPECT_EQ(results.GetCount(), 5);
    EXPECT_EQ(results.GetTime(), 150 + 60 + 5);
}

// 1950 to 2030 is more than INT32_MAX seconds. The XML writes the low 32 bits as a signed number,
// while the summary keeps the full total.
TEST_F(HistoryTest, LongTotalsPrintTheirLow32Bits)
{
    const uint64_t start = fileTime("1950-01-01T00:00:00");
    const uint64_t end = fileTime("2030-01-01T00:00:00");
    writeHistory(historyRecord(QStringLiteral("C1"), QStringLiteral("long"), start, end));
    // The expected seconds come from Qt in UTC, apart from the code under test.
    const qint64 seconds = QDateTime(QDate(1950, 1, 1), QTime(0, 0), Qt::UTC).secsTo(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    ASSERT_GT(seconds, 2147483647);
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));
    EXPECT_EQ(store.GetHistoryXml(QString()), kHead + item(QStringLiteral("long"), int32_t(uint32_t(seconds))) + kTail);
    CUserResults results;
    store.LoadHistorySummary(results);
    EXPECT_EQ(results.GetTime(), seconds);
}

// Taken as UTC, the visit runs from 00:30 to 01:30, which Berlin shows as 02:30 both times. The
// expected 3600 means the duration comes from the stored instants, not from the two equal local
// clock readings.
TEST_F(HistoryTest, AVisitInTheRepeatedHourCountsItsRealSeconds)
{
    // On 2024-10-27 Berlin's clocks went from 03:00 back to 02:00: 02:30 came twice.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library take up the changed TZ at once; the same is done after restoring
    // it.
    tzset();
    writeHistory(historyRecord(QStringLiteral("C1"), QStringLiteral("dst"), fileTime("2024-10-27T00:30:00"),
                               fileTime("2024-10-27T01:30:00")));
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));
    EXPECT_EQ(store.GetHistoryXml(QString()), kHead + item(QStringLiteral("dst"), 3600) + kTail);
    // Puts the earlier TZ back, unsetting it when it was not set before, so later tests see the
    // original zone.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

// A file with no streams: the XML is empty and the summary clears what results held, including the
// C1 entry added beforehand.
TEST_F(HistoryTest, FileWithoutHistory)
{
    auto file = CompoundFile::create(path);
    file.value()->close();
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));
    EXPECT_EQ(store.GetHistoryXml(QString()), QString());
    CUserResults results;
    results.AddCourseTime(QStringLiteral("C1"), 9);
    store.LoadHistorySummary(results);
    EXPECT_EQ(results.GetTime(), 0);
    EXPECT_EQ(results.GetCount(), 0);
    EXPECT_TRUE(results.m_courses.isEmpty());
}

// Adding to a course twice sums both its time and its count, and a negative time is summed as
// given. The empty course id adds to neither total, so the totals are 15 - 3 = 12 over 3 counts.
TEST(UserResults, CourseTimesAddUp)
{
    CUserResults results;
    results.AddCourseTime(QStringLiteral("C1"), 10);
    results.AddCourseTime(QStringLiteral("C1"), 5);
    results.AddCourseTime(QStringLiteral("C2"), -3);
    results.AddCourseTime(QString(), 100);
    EXPECT_EQ(results.GetTime(QStringLiteral("C1")), 15);
    EXPECT_EQ(results.GetCount(QStringLiteral("C1")), 2);
    EXPECT_EQ(results.GetTime(), 12);
    EXPECT_EQ(results.GetCount(), 3);
    // ResetHistory zeroes both totals and the per-course values.
    results.ResetHistory();
    EXPECT_EQ(results.GetTime(), 0);
    EXPECT_EQ(results.GetCount(QStringLiteral("C1")), 0);
}

// Logs each callback in order: "+" on entering a storage, the bare name for a stream, and "-" on
// leaving.
class RecordingWalker : public CStorageWalker
{
public:
    void OnEnterStorage(const QString& name) override { calls.append(QStringLiteral("+") + name); }
    void OnStream(const QString& name) override { calls.append(name); }
    void OnLeaveStorage(const QString& name) override { calls.append(QStringLiteral("-") + name); }
    QStringList calls;
};

// Streams are created as a2 then a1, yet visited as a1 then a2. Within each storage its streams
// come before its substorages, which are walked depth first, and the empty storage C still gets
// its enter and leave.
TEST_F(HistoryTest, WalkersVisitStreamsFirstThenStoragesDepthFirst)
{
    {
        auto file = CompoundFile::create(path);
        const Storage root = file.value()->root();
        for (const char* stream : {"s1", "A/a2", "A/a1", "A/B/b1", "D/d1", "A/E/e1"})
            putStream(root, QString::fromLatin1(stream), QByteArray("x"));
        // Creates C as a storage holding no streams.
        ASSERT_TRUE(root.openStorage(QStringLiteral("A"), StorageAccess::ReadWrite)
                        .value()
                        .createStorage(QStringLiteral("C"), CreateMode::FailIfExists)
                        .ok());
    }
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    ASSERT_TRUE(file.ok());
    RecordingWalker all;
    all.WalkAll(file.value()->root());
    const QStringList inA{QStringLiteral("+A"), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("+B"),
                          QStringLiteral("b1"), QStringLiteral("-B"), QStringLiteral("+C"), QStringLiteral("-C"),
                          QStringLiteral("+E"), QStringLiteral("e1"), QStringLiteral("-E"), QStringLiteral("-A"),
                          QStringLiteral("+D"), QStringLiteral("d1"), QStringLiteral("-D")};
    // WalkAll lists the root's own stream s1 first; WalkRoot, below, starts with the storages
    // under the root and skips s1.
    EXPECT_EQ(all.calls, QStringList{QStringLiteral("s1")} + inA);
    RecordingWalker fromRoot;
    fromRoot.WalkRoot(file.value()->root());
    EXPECT_EQ(fromRoot.calls, inA);
}

// A walker that changes each stream it visits.
class StampingWalker : public CStorageWalker
{
public:
    // Opens storages read-write so OnStream can write through Current().
    StampingWalker() : CStorageWalker(StorageAccess::ReadWrite) {}
    void OnEnterStorage(const QString& name) override { entered.append(name); }
    void OnStream(const QString& name) override
    {
        // Opened by name from Current(), so Current() must be the storage that holds this stream.
        auto stream = Current().openStream(name, StorageAccess::ReadWrite);
        ASSERT_TRUE(stream.ok());
        stream.value()->write("stamped");
    }
    QStringList entered;
};

// With the disk full from the first byte, the commit of A fails. The walk returns MediumFull,
// stops before entering D and reports once, and the file stays unchanged.
TEST_F(HistoryTest, ReadWriteWalkReportsACommitThatCannotSave)
{
    {
        auto file = CompoundFile::create(path);
        for (const char* stream : {"A/a1", "D/d1"})
            putStream(file.value()->root(), QString::fromLatin1(stream), QByteArray("x"));
    }
    const QByteArray before = fileBytes(path);
    auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(file.ok());
    ReportRecorder reports;
    StampingWalker walker;
    SafeSave::Testing::InjectWriteFault(ENOSPC, 0);
    const StorageError result = walker.WalkRoot(file.value()->root());
    SafeSave::Testing::ClearFaults();
    EXPECT_EQ(result.hr, StorageHr::MediumFull);
    EXPECT_EQ(walker.entered, QStringList{QStringLiteral("A")}); // the failure ends the walk
    ASSERT_EQ(reports.texts.size(), 1);
    EXPECT_TRUE(reports.texts.front().startsWith(QStringLiteral("Error in CStorageWalker::WalkRoot: failed IStorage::Commit: ")))
        << reports.texts.front().toStdString();
    EXPECT_TRUE(reports.texts.front().endsWith(QStringLiteral("(hr = 80030070)\n")));
    EXPECT_EQ(fileBytes(path), before);

    // Once the disk takes the file, the same walk saves every storage it changed.
    reports.texts.clear();
    // A second walker over the same open file, with no fault armed, succeeds and reports nothing.
    StampingWalker again;
    EXPECT_TRUE(again.WalkRoot(file.value()->root()).ok());
    EXPECT_TRUE(reports.texts.isEmpty());
    // The root is discarded before reading, yet D/d1 holds "stamped", so the walk's own commits
    // put it on disk.
    file.value()->discard();
    EXPECT_EQ(streamBytes(path, QStringLiteral("D/d1")), QByteArray("stamped"));
}

// Scores are keyed by the storage holding the archive: C1, the nested page under its own name p1,
// and C2, whose lower-case stream name still matches. C3's stream does not parse and is left out.
TEST_F(HistoryTest, ScoreWalkerFilesEachArchiveUnderItsStorage)
{
    {
        auto file = CompoundFile::create(path);
        const Storage root = file.value()->root();
        putStream(root, QStringLiteral("User/Data"), userRecord({}, 2, {}));
        putStream(root, QStringLiteral("C1/p1/ ScoreDbg5"), scoreArchive(QStringLiteral("page.qadb"), {{QStringLiteral("x"), 1, 1}}));
        putStream(root, QStringLiteral("C1/ ScoreDbg5"),
                  scoreArchive(QStringLiteral("course.qadb"), {{QStringLiteral("q1"), 4, 3}, {QStringLiteral("q2"), 2, 1}}));
        putStream(root, QStringLiteral("C2/ scoredbg5"), scoreArchive(QStringLiteral("c2.qadb"), {}));
        putStream(root, QStringLiteral("C3/ ScoreDbg5"), QByteArray("not an archive"));
    }
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));
    CCourseScoreMap scores;
    ReportRecorder reports;
    store.CollectCourseScores(scores);
    ASSERT_EQ(scores.size(), 3u);
    const CCourseScore& c1 = *scores.at(QStringLiteral("C1"));
    EXPECT_EQ(c1.databasePath, QStringLiteral("course.qadb"));
    // Traced: points are 4 + 2 = 6 and attempts 3 + 1 = 4; only q1 has more than one attempt, so
    // repeated is 1.
    EXPECT_EQ(c1.points, 6);
    EXPECT_EQ(c1.attempts, 4);
    EXPECT_EQ(c1.repeated, 1);
    EXPECT_EQ(c1.questions.value(QStringLiteral("q1")).attempts, 3);
    EXPECT_EQ(scores.at(QStringLiteral("p1"))->databasePath, QStringLiteral("page.qadb"));
    EXPECT_EQ(scores.at(QStringLiteral("C2"))->databasePath, QStringLiteral("c2.qadb"));
    EXPECT_FALSE(scores.count(QStringLiteral("C3")));
}

TEST_F(HistoryTest, DamagedArchiveLeavesItsCourseOut)
{
    QList<Result> many;
    for (int i = 0; i < 300; ++i)
        many.append({QStringLiteral("question%1").arg(i), 1, 1});
    const QByteArray big = scoreArchive(QStringLiteral("big.qadb"), many);
    // Over 4096 bytes, the compound-file format keeps a stream in regular sectors rather than in
    // the mini stream.
    ASSERT_GT(big.size(), 4096);
    {
        auto file = CompoundFile::create(path);
        putStream(file.value()->root(), QStringLiteral("C1/ ScoreDbg5"), big);
        putStream(file.value()->root(), QStringLiteral("C2/ ScoreDbg5"), scoreArchive(QStringLiteral("c2.qadb"), {}));
    }
    QByteArray bytes = fileBytes(path);
    // Both archives share the name " ScoreDbg5"; the size passed tells the C1 copy apart.
    loopStreamChain(bytes, QStringLiteral(" ScoreDbg5"), quint32(big.size()));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));
    // Installed only after opening, so only the walk's report is counted.
    ReportRecorder reports;
    CCourseScoreMap scores;
    store.CollectCourseScores(scores);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_TRUE(scores.count(QStringLiteral("C2")));
    // The walker reports the damage once and goes on, so C2 still gets its score.
    ASSERT_EQ(reports.texts.size(), 1);
    EXPECT_TRUE(reports.texts.front().startsWith(QStringLiteral("Error in CStorageWalker::WalkAll: damaged stream \" ScoreDbg5\"")))
        << reports.texts.front().toStdString();
    EXPECT_TRUE(reports.texts.front().endsWith(QStringLiteral("(hr = 80030109)\n")));
    // Reading that course's archive directly is the fatal-access question.
    CCourseScore score;
    // A direct read of the damaged archive goes to the host as a question, unlike the walk.
    EXPECT_FALSE(store.LoadCourseScore(QStringLiteral("C1"), score));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9138});
    EXPECT_TRUE(store.IsOpen()); // answered No: the file stays open
    EXPECT_FALSE(store.HasScore(QStringLiteral("C1")));
}

// A results archive of entries in the order given, as an older writer or a
// damaged map may leave it; a missing result is a null entry.
QByteArray unorderedArchive(const QList<std::pair<QString, std::optional<Result>>>& entries)
{
    std::vector<std::unique_ptr<CResultQA>> kept; // distinct objects, not back-references
    QByteArray bytes;
    // Layout read by AddArchiveToCourseScore: version 1, database path, entry count, then each
    // ident with its result object or a null object.
    CArchive ar(&bytes);
    ar.WriteInt32(1);
    ar.WriteString(u"db.qadb");
    ar.WriteCount(uint32_t(entries.size()));
    for (const auto& [ident, result] : entries) {
        ar.WriteString(ident);
        if (!result) {
            // A missing result is a null object, which the reader must accept.
            ar.WriteObject(nullptr);
            continue;
        }
        kept.push_back(std::make_unique<CResultQA>(ident, 1));
        kept.back()->score = result->score;
        kept.back()->retries = result->retries;
        ar.WriteObject(kept.back().get());
    }
    return bytes;
}

// Traced in ident order: a gives 10, and b adds INT32_MAX but holds at INT32_MAX. c then takes 20
// off and d's last entry adds 7. Attempts sum the last retries of a, b, c and d (1 + 1 + 2 + 3),
// and repeated counts c and d, whose retries pass 1.
TEST(CourseScoreOfAnArchive, EntriesCountInIdentOrderAndTheLastOfAnIdentDecides)
{
    const auto entry = [](const char* ident, int32_t score, int32_t retries) {
        return std::pair(QString::fromLatin1(ident), std::optional(Result{QString::fromLatin1(ident), score, retries}));
    };
    // In ident order the points reach the limit and then fall back by 20;
    // in the stored order they would fall first and end 10 higher.
    QBuffer buffer;
    buffer.setData(unorderedArchive({entry("b", INT32_MAX, 1), entry("c", -20, 2), entry("a", 10, 1), entry("d", 5, 1),
                                     entry("e", 9, 1), entry("d", 7, 3), {QStringLiteral("e"), std::nullopt}}));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CCourseScore score;
    QString error;
    ASSERT_TRUE(AddArchiveToCourseScore(buffer, score, &error)) << error.toStdString();
    EXPECT_EQ(score.databasePath, QStringLiteral("db.qadb"));
    EXPECT_EQ(score.points, INT32_MAX - 20 + 7);
    EXPECT_EQ(score.attempts, 1 + 1 + 2 + 3);
    EXPECT_EQ(score.repeated, 2);
    // e's last entry is null, so e has no question although an earlier entry gave it 9 points.
    EXPECT_EQ(score.questions.keys(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(score.questions.value(QStringLiteral("d")).points, 7);
    EXPECT_EQ(score.Find(QStringLiteral("e")), nullptr);

    // A damaged archive leaves the record as it was.
    QBuffer cut;
    // Cutting three bytes off the end breaks the last entry. The reader fails with a message and
    // leaves the record unchanged, including the path read at the start.
    cut.setData(buffer.data().left(buffer.data().size() - 3));
    ASSERT_TRUE(cut.open(QIODevice::ReadOnly));
    CCourseScore untouched;
    EXPECT_FALSE(AddArchiveToCourseScore(cut, untouched, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(untouched.points, 0);
    EXPECT_TRUE(untouched.questions.isEmpty());
    EXPECT_TRUE(untouched.databasePath.isEmpty());
}

} // namespace
