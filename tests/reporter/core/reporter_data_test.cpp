// ctest-label: ziveraro
// The display settings' stored form, the cell texts, and the installation
// as the document reads it: user file paths, summaries and bad input.
#include "reporter/core/cell_texts.h"
#include "reporter/core/reporter_config.h"
#include "reporter/core/reporter_data.h"
#include "reporter/core/result_table.h"
#include "userdata/user_data_sql.h"
#include "tests/reporter/reporter_fixture.h"
#include "tests/support/test_environment.h"

#include "model/config/user.h"
#include "platform/storage/storage_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing golden file fails the size
// check below instead of comparing against stale data.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ReporterConfig, StoredFormMatchesTheHandWrittenBytes)
{
    const QByteArray golden = fileBytes(TestSupport::dataPath(QStringLiteral("reporter/config_default.bin")));
    // The stored form is a fixed 21 bytes; the length loop below depends on that exact size.
    ASSERT_EQ(golden.size(), 21);
    // A default-constructed config must serialize to exactly the bytes kept under the test data
    // folder, so any change to field order or defaults shows up here.
    EXPECT_EQ(CReporterConfig().ToBytes(), golden);

    CReporterConfig changed;
    // Round trip with one colour and the name mode changed from their defaults, so a reader that
    // ignored the bytes and kept its defaults would fail.
    changed.colors[2] = 0x00112233;
    changed.nameMode = kNameLogin;
    CReporterConfig read;
    ASSERT_TRUE(read.FromBytes(changed.ToBytes()));
    EXPECT_EQ(read.colors, changed.colors);
    EXPECT_EQ(read.nameMode, kNameLogin);

    // Values of another length keep the defaults.
    for (int size : {0, 3, 20, 22, 40}) {
        // A fresh object for each length, so a failed read that partly overwrote fields would show
        // as bytes differing from the golden ones.
        CReporterConfig defaults;
        // Lengths on both sides of 21 (20 and 22) plus empty and far-off sizes are all refused;
        // the 0x7F filler is there only to make the bytes non-zero.
        EXPECT_FALSE(defaults.FromBytes(QByteArray(size, '\x7F'))) << size;
        EXPECT_EQ(defaults.ToBytes(), golden) << size;
    }
}

TEST(ReporterConfig, NameModesShowTheNamesAsTheDialogChose)
{
    CUser user;
    user.m_strLoginName = QStringLiteral("anna");
    user.m_strFirstName = QStringLiteral("Anna");
    user.m_strLastName = QStringLiteral("Adams");
    // Mode 3 gives "last, first", mode 0 the login in brackets, mode 4 the bare login.
    EXPECT_EQ(user.GetDisplayName(3), QStringLiteral("Adams, Anna"));
    EXPECT_EQ(user.GetDisplayName(0), QStringLiteral("[anna]"));
    EXPECT_EQ(user.GetDisplayName(4), QStringLiteral("anna"));
}

TEST(CellTexts, TimesCountsAndPercentages)
{
    struct Time
    {
        int64_t seconds;
        const char16_t* shown;
        const char16_t* sorted;
    };
    // Shown text rounds up to whole minutes as hours:minutes (61 s is 2 min, "00:02"; 3599 s is 60
    // min, "01:00"), while the sort text rounds down and pads to six digits (61 s gives "000001").
    // For 2^40 s the minutes are 18325193796.27, so sort gives 18325193796 and shown gives
    // 18325193797 = 305419896 h and 37 min.
    for (const Time& t : {Time{0, u"00:00", u"000000"}, Time{61, u"00:02", u"000001"}, Time{3599, u"01:00", u"000059"},
                          Time{360000, u"100:00", u"006000"},
                          Time{int64_t(1) << 40, u"305419896:37", u"18325193796"}}) {
        EXPECT_EQ(WorkingTimeText(t.seconds), QString::fromUtf16(t.shown)) << t.seconds;
        EXPECT_EQ(WorkingTimeSortText(t.seconds), QString::fromUtf16(t.sorted)) << t.seconds;
    }
    // CountText pads, so "9" must compare below "10" as a string, as the list columns sort on
    // text.
    EXPECT_LT(CountText(9), CountText(10)); // padded texts sort as numbers
    EXPECT_EQ(PercentText(7), QStringLiteral("    7%"));
    // 1 of 8 is 12.5 and comes out as 13; a zero total gives no value rather than dividing by
    // zero.
    EXPECT_EQ(Percent(1, 8), 13);
    EXPECT_EQ(Percent(1, 0), std::nullopt);
    // The first argument is inserted once and not scanned again, so the "%d" it carries stays
    // literal; "%%" becomes "%" and the unknown "%q" passes through unchanged.
    EXPECT_EQ(FormatInsertions(QStringLiteral("%s has %d%% of %q"), {QStringLiteral("%d"), 5}),
              QStringLiteral("%d has 5% of %q"));
}

// Each test gets a freshly written installation from the reporter fixture, so tests may rewrite
// its configuration and user files freely.
class Installation : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(installation.ok()); }
    ReporterInstallation installation;
};

TEST_F(Installation, LoadsGroupsUsersAndSummaries)
{
    CReporterData data;
    ASSERT_TRUE(data.LoadConfiguration(installation.configPath()));
    EXPECT_EQ(data.Groups().GetSize(), 2);
    EXPECT_EQ(data.Users().GetSize(), 4);
    EXPECT_EQ(data.Courses().GetSize(), 2);
    EXPECT_EQ(data.Exams().GetSize(), 2);
    CUser* anna = data.Users().FindByLogin(QStringLiteral("anna"));
    CUser* carl = data.Users().FindByLogin(QStringLiteral("carl"));
    EXPECT_TRUE(data.HasData(anna));
    EXPECT_FALSE(data.HasData(carl));
    // Login lookups ignore case: "ANNA" finds anna's results, and below "g1" finds group G1.
    EXPECT_EQ(data.GetUserResults(QStringLiteral("ANNA")).GetTime(), 61);
    EXPECT_EQ(data.GetUserResults(QStringLiteral("anna")).GetCount(QStringLiteral("C1")), 3);
    EXPECT_EQ(data.GetGroupPageCount(data.FindGroup(QStringLiteral("g1"))), 4);
    EXPECT_EQ(data.CountGroupMembers(*data.FindGroup(QStringLiteral("G1"))), 4);
    ASSERT_NE(data.FindScore(QStringLiteral("anna"), QStringLiteral("E1")), nullptr);
    EXPECT_EQ(data.FindScore(QStringLiteral("anna"), QStringLiteral("E1"))->points, 7);

    // The report readers: only with a current user and content.
    EXPECT_TRUE(data.GetResultQA(QString(), QString()).isEmpty());
    // The report readers return nothing until both a current user and a current content are set.
    data.SetCurrentUser(anna);
    data.SetCurrentContent(data.Exams().FindByName(QStringLiteral("E1")));
    const QString results = data.GetResultQA(QString(), QString());
    EXPECT_TRUE(results.contains(QStringLiteral("e1.qadb"))) << results.toStdString();
    EXPECT_TRUE(results.contains(QStringLiteral("ident=\"e2\""))) << results.toStdString();
    // Passing a login with no content also yields an empty result.
    EXPECT_TRUE(data.GetResultQA(QStringLiteral("anna"), QString()).isEmpty());
    EXPECT_EQ(data.ReadDataText(QStringLiteral("Notes")), QStringLiteral("anna's notes"));
    EXPECT_TRUE(data.GetHistoryXml(QStringLiteral("anna"), QStringLiteral("C1")).contains(QStringLiteral("p3")));
}

TEST_F(Installation, UserFilePaths)
{
    CReporterData data;
    ASSERT_TRUE(data.LoadConfiguration(installation.configPath()));
    const QString folder = installation.folder();
    // No user path: the user folder, the login's own folder, "<login>.dat".
    EXPECT_EQ(data.GetUserDataPath(QStringLiteral("ANNA")), installation.userFile(QStringLiteral("anna")));
    // An unknown login gives an empty path rather than a guessed file name.
    EXPECT_TRUE(data.GetUserDataPath(QStringLiteral("nobody")).isEmpty());

    CUser* ben = data.Users().FindByLogin(QStringLiteral("ben"));
    struct Case
    {
        QString userPath;
        QString expected;
    };
    // Only the first case's folder exists; the second is recognised as a folder by its trailing
    // backslash alone, the third as a file because it already names one.
    QDir().mkpath(folder + QStringLiteral("/shared"));
    for (const Case& c : {Case{folder + QStringLiteral("/shared"), folder + QStringLiteral("/shared/ben.dat")},
                          Case{folder + QStringLiteral("/other\\"), folder + QStringLiteral("/other/ben.dat")},
                          Case{folder + QStringLiteral("/files/Ben.DAT"), folder + QStringLiteral("/files/Ben.DAT")}}) {
        ben->m_strUserPath = c.userPath;
        // Separators are normalised on both sides so the comparison holds on Windows and
        // elsewhere.
        EXPECT_EQ(QDir::fromNativeSeparators(data.GetUserDataPath(QStringLiteral("ben"))).replace(u'\\', u'/'),
                  c.expected)
            << c.userPath.toStdString();
    }

    // The background read's jobs name the file a lookup by login finds, also
    // for a login listed twice in different case (the first one's file).
    auto* twin = new CUser;
    twin->m_strLoginName = QStringLiteral("BEN");
    twin->m_strUserPath = folder + QStringLiteral("/twin");
    // The twin is appended last, so jobs.back() is its job; ben's path is still the file case from
    // the loop above.
    data.Users().Add(twin);
    const std::vector<LearnerJob> jobs = data.LearnerJobs();
    ASSERT_EQ(jobs.size(), size_t(data.Users().GetSize()));
    for (qsizetype i = 0; i < data.Users().GetSize(); ++i) {
        EXPECT_EQ(jobs[size_t(i)].login, data.Users()[i]->m_strLoginName);
        EXPECT_EQ(jobs[size_t(i)].file, data.GetUserDataPath(data.Users()[i]->m_strLoginName))
            << jobs[size_t(i)].login.toStdString();
    }
    // The twin's own path is ignored: its job names ben's file, because the case-insensitive
    // lookup finds ben first.
    EXPECT_EQ(QDir::fromNativeSeparators(jobs.back().file), folder + QStringLiteral("/files/Ben.DAT"));
}

// Captures each reported message id and text instead of showing them, so tests can check which
// messages a load raised.
class RecordingData : public CReporterData
{
public:
    QList<uint32_t> ids;
    QStringList texts;

protected:
    void ReportMessage(uint32_t id, const QString& text) override
    {
        ids.append(id);
        texts.append(text);
    }
};

TEST_F(Installation, BadInputGivesTheMessagesAndNoCrash)
{
    RecordingData data;
    EXPECT_FALSE(data.LoadConfiguration(QString()));
    EXPECT_FALSE(data.LoadConfiguration(installation.folder() + QStringLiteral("/missing.config")));
    // Across both failed loads exactly one message id is recorded.
    EXPECT_EQ(data.ids, QList<uint32_t>{153});

    // A user file that is no compound file, and one group naming courses
    // that do not exist; a 10,000-character name.
    ASSERT_TRUE(TestSupport::writeFile(installation.userFile(QStringLiteral("carl")), QByteArray("not a compound file")));
    QFile config(installation.configPath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(config.readAll());
    config.close();
    // Adds a course name that the installation does not define to a group's registered courses.
    text.replace(QStringLiteral("<RegCourse Name=\"C1\"/></RegCourses>\n    </Group>"),
                 QStringLiteral("<RegCourse Name=\"C1\"/><RegCourse Name=\"Gone\"/></RegCourses>\n    </Group>"));
    // A 10,000-character first name must be loaded whole, not cut or rejected.
    text.replace(QStringLiteral("FirstName=\"Dora\""), QStringLiteral("FirstName=\"%1\"").arg(QString(10000, u'x')));
    ASSERT_TRUE(TestSupport::writeFile(installation.configPath(), text.toUtf8()));
    {
        // ben's file is held by another opener while the configuration loads.
        StorageLock held(installation.userFile(QStringLiteral("ben")));
        // The load must still succeed while the file is held; ben is then simply left without
        // data.
        ASSERT_TRUE(held.locked());
        ASSERT_TRUE(data.LoadConfiguration(installation.configPath()));
    }
    EXPECT_FALSE(data.HasData(data.Users().FindByLogin(QStringLiteral("carl"))));
    EXPECT_FALSE(data.HasData(data.Users().FindByLogin(QStringLiteral("ben"))));
    EXPECT_TRUE(data.HasData(data.Users().FindByLogin(QStringLiteral("anna"))));
    // The group named Empty still lists exactly one content after the unknown course name was
    // added.
    EXPECT_EQ(data.GetGroupContents(QStringLiteral("Empty"), true, true).size(), 1);
    EXPECT_EQ(data.Users().FindByLogin(QStringLiteral("dora"))->m_strFirstName.size(), 10000);

    // A configuration that does not parse.
    ASSERT_TRUE(TestSupport::writeFile(installation.configPath(), QByteArray("<Config><Users>")));
    // Cleared so the check below sees only the message from this load.
    data.ids.clear();
    EXPECT_FALSE(data.LoadConfiguration(installation.configPath()));
    EXPECT_EQ(data.ids, QList<uint32_t>{153});
    // A failed load drops the users from the previous successful load rather than keeping them.
    EXPECT_EQ(data.Users().GetSize(), 0);
}

// A store in a folder that does not exist, and one whose file is missing
// (which SQLite would make, empty): no connection, no file left behind.
TEST_F(Installation, RefusingSqlConnectionShowsTheListsWithoutData)
{
    QFile config(installation.configPath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QString original = QString::fromUtf8(config.readAll());
    config.close();
    for (const QString& store : {installation.folder() + QStringLiteral("/no/such/folder/results.db"),
                                 installation.folder() + QStringLiteral("/missing.db")}) {
        SCOPED_TRACE(store.toStdString());
        QString text = original;
        // Switching the database flag from 0 to 1 makes the configuration use the SQL store named
        // in the connection string.
        text.replace(QStringLiteral("database=\"0\""), QStringLiteral("database=\"1\""));
        text.replace(QStringLiteral("Provider=SQLite;Data Source=results.db"),
                     QStringLiteral("Provider=SQLite;Data Source=%1").arg(store));
        ASSERT_TRUE(TestSupport::writeFile(installation.configPath(), text.toUtf8()));
        RecordingData data;
        // A refused connection does not fail the load: the users from the configuration are still
        // listed, only without figures.
        ASSERT_TRUE(data.LoadConfiguration(installation.configPath()));
        EXPECT_EQ(data.Users().GetSize(), 4);
        EXPECT_FALSE(data.UsesSql());
        for (CUser* user : data.Users())
            EXPECT_FALSE(data.HasData(user)) << user->m_strLoginName.toStdString();
        // Opening must not create the database file, which SQLite would otherwise do for a missing
        // file.
        EXPECT_FALSE(QFileInfo::exists(store));
    }
}

// The same learners' scores and texts in the SQL tables (SQLite), merged
// from their files (a merge takes the courses, not the visits): the scores,
// the tables and the report readers come out as with the files.
TEST_F(Installation, SqlStoreGivesTheSameSummaries)
{
    QFile config(installation.configPath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(config.readAll());
    config.close();
    text.replace(QStringLiteral("database=\"0\""), QStringLiteral("database=\"1\""));
    // The relative data source is made absolute under the installation folder, so the merge below
    // and the document open the same file.
    text.replace(QStringLiteral("Data Source=results.db"),
                 QStringLiteral("Data Source=%1/results.db").arg(installation.folder()));
    ASSERT_TRUE(TestSupport::writeFile(installation.configPath(), text.toUtf8()));
    {
        // Inside a block so the merging objects are destroyed before the document opens the same
        // store.
        CTessalyConfig loaded;
        ASSERT_TRUE(loaded.Load(installation.configPath()));
        CUserDataSql sql;
        ASSERT_TRUE(sql.Open(loaded));
        for (const char16_t* login : {u"anna", u"ben", u"dora"}) {
            CUser user;
            user.m_strLoginName = QString::fromUtf16(login);
            sql.SetUser(user);
            ASSERT_TRUE(sql.MergeUserFile(installation.userFile(user.m_strLoginName)));
        }
    }
    // The files are gone: only the tables can give the figures now.
    ASSERT_TRUE(QDir(installation.folder() + QStringLiteral("/users")).removeRecursively());

    // With the users folder removed, any figure found from here on must come from the tables.
    CReporterData data;
    ASSERT_TRUE(data.LoadConfiguration(installation.configPath()));
    ASSERT_TRUE(data.UsesSql());
    // carl was not merged, yet reports data once the SQL store is used.
    EXPECT_TRUE(data.HasData(data.Users().FindByLogin(QStringLiteral("carl"))));
    ASSERT_NE(data.FindScore(QStringLiteral("anna"), QStringLiteral("E1")), nullptr);
    EXPECT_EQ(data.FindScore(QStringLiteral("anna"), QStringLiteral("E1"))->points, 7);
    data.SetCourseMode(false);
    CResultTableBuilder builder(data);
    const ResultTable table = builder.Build(ContentItem::UsersHeading, data.FindGroup(QStringLiteral("G1")), nullptr);
    bool sawAnna = false;
    for (const auto& cells : table.rows) {
        if (cells.at(0).user != data.Users().FindByLogin(QStringLiteral("anna")))
            continue;
        sawAnna = true;
        EXPECT_EQ(cells.at(0).bar.first, 700u);
        // Column 3 shows the percentage padded to six characters, as PercentText does.
        EXPECT_EQ(cells.at(3).text, QStringLiteral("   70%"));
    }
    EXPECT_TRUE(sawAnna);
    data.SetCurrentUser(data.Users().FindByLogin(QStringLiteral("anna")));
    data.SetCurrentContent(data.Exams().FindByName(QStringLiteral("E1")));
    // The stored "e1.qadb" is no file here: the exam's own database is named.
    const QString results = data.GetResultQA(QString(), QString());
    EXPECT_TRUE(results.contains(QStringLiteral("ident=\"e2\""))) << results.toStdString();
    // The result names the exam's own database under the installation's exams folder instead of
    // the bare stored file name.
    EXPECT_TRUE(results.contains(QStringLiteral("/exams/E1/e1.qadb"))) << results.toStdString();
    EXPECT_EQ(data.ReadDataText(QStringLiteral("Notes")), QStringLiteral("anna's notes"));
}

} // namespace
