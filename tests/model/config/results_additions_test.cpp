// ctest-label: results
// What the results programs add to the configuration model: preparing a
// user for logging in, display names, placement of new entries, the user,
// exam and connection writers, the root attributes, the registration of the
// configuration file and the cached paths and counts of a course.
#include "framework/xml/xml_helpers.h"
#include "model/config/config_path.h"
#include "model/config/content_array.h"
#include "model/config/tessaly_config.h"
#include "model/config/tessaly_settings_sql.h"
#include "model/config/user.h"
#include "model/config/user_group.h"
#include "platform/registry/registry.h"
#include "tests/model/config/settings_fixture.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A copy of the fixture in a folder of its own, so "%CONFIG%" names that folder.
class ResultsConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Tessaly.config"));
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(QStringLiteral("results/Tessaly.config")), path));
        ASSERT_TRUE(config.Load(path));
    }
    QTemporaryDir dir;
    QString path;
    CTessalyConfig config;
};

// Element names, attributes (sorted) and child elements, white space left out.
QString canonical(const XmlNode& node)
{
    QStringList attributes;
    const XmlNamedNodeMap map = XmlGetAttributes(node);
    for (int32_t i = 0; i < map.length(); ++i)
        attributes << XmlGetNodeName(map.item(i)) + u'=' + XmlGetText(map.item(i));
    // Sorting makes the attribute order irrelevant. Children are appended in document order, so
    // their order still counts in the comparison.
    attributes.sort();
    QString text = u'<' + XmlGetNodeName(node) + u' ' + attributes.join(u' ') + u'>';
    const XmlNodeList children = XmlSelectNodes(node, QStringLiteral("*"));
    for (int32_t i = 0; i < XmlGetLength(children); ++i)
        text += canonical(XmlGetItem(children, i));
    // Own text is taken only from elements without child elements, and trimmed, so indentation
    // between children never counts.
    const QString own = XmlSelectNodes(node, QStringLiteral("*")).length() == 0 ? XmlGetText(node).trimmed() : QString();
    return text + own + QStringLiteral("</>");
}

// Running the expected text through the same parser and canonical form makes quote style and
// entities such as &amp; compare equal to the written document.
QString canonicalOf(const QString& xml)
{
    XmlDocument document;
    EXPECT_TRUE(XmlLoadText(document, xml)) << xml.toStdString();
    return canonical(XmlGetDocumentElement(document));
}

} // namespace

TEST_F(ResultsConfig, PrepareUserCompletesTheRecordFromUserAndGroup)
{
    const QString users = dir.path() + QStringLiteral("/users/");
    struct
    {
        const char* login;
        bool registered;
        const char* group;
        QString folder;
        bool testMode, groupSelect, teamwork;
    } cases[] = {
        {"o'brien", true, "Lab", QStringLiteral("/home/ob/"), false, false, false},
        {"JDOE", true, "ALL", users + QStringLiteral("jdoe\\"), false, true, false},
        {"tina", true, "Exam", users + QStringLiteral("tina\\"), true, false, false},
        {"tom", true, "Team", users + QStringLiteral("tom\\"), false, true, true},
        {"ghost", true, "Nowhere", users + QStringLiteral("ghost\\"), false, true, false},
        {"nobody", false, "ALL", users + QStringLiteral("nobody\\"), false, true, false},
    };
    for (const auto& c : cases) {
        CUser user;
        user.m_strLoginName = QString::fromUtf8(c.login);
        // PrepareUser returns whether the login is registered, but it fills in group, folder and
        // flags either way. "nobody" gets group ALL and a folder, and a group the configuration
        // lacks ("Nowhere") leaves ghost with the same flags an unregistered user gets.
        EXPECT_EQ(config.PrepareUser(user), c.registered) << c.login;
        EXPECT_EQ(user.m_strMemberOf, QString::fromUtf8(c.group)) << c.login;
        // A user's own UserPath is kept (o'brien keeps /home/ob/). Otherwise the folder is the
        // configuration's users folder followed by "jdoe\\", even for the login JDOE.
        EXPECT_EQ(user.m_strUserPath, c.folder) << c.login;
        EXPECT_EQ(user.m_bTestMode, c.testMode) << c.login;
        EXPECT_EQ(user.m_bGroupSelect, c.groupSelect) << c.login;
        EXPECT_EQ(user.m_bTeamwork, c.teamwork) << c.login;
    }
    config.m_strUserPath.clear();
    CUser user;
    user.m_strLoginName = QStringLiteral("jdoe");
    config.PrepareUser(user);
    // With the configuration's users folder cleared, no folder is derived for the user.
    EXPECT_TRUE(user.m_strUserPath.isEmpty());
}

TEST_F(ResultsConfig, AutomaticLoginByLoginMode)
{
    const passwd* account = getpwuid(geteuid());
    ASSERT_TRUE(account);
    for (const auto& [mode, expected] : {std::pair{0u, QString()}, std::pair{2u, QString::fromLocal8Bit(account->pw_name)},
                                         std::pair{100u, QString()}}) {
        config.m_nLogin = mode;
        // Mode 2 yields the effective user's account name from the password database; modes 0 and
        // 100 give no automatic login.
        EXPECT_EQ(config.GetAutoLogin(), expected) << mode;
    }
}

TEST(ResultsUsers, DisplayNameForEveryFlagCombination)
{
    struct
    {
        const char* last;
        const char* first;
        const char* names[8]; // flags 0 to 7
    } cases[] = {
        {"Doe", "John", {"[jdoe]", "Doe", "John", "Doe, John", "jdoe", "Doe [jdoe]", "John [jdoe]", "Doe, John [jdoe]"}},
        {"", "John", {"[jdoe]", "[jdoe]", "John", "John", "jdoe", "[jdoe]", "John [jdoe]", "John [jdoe]"}},
        {"", "", {"[jdoe]", "[jdoe]", "[jdoe]", "[jdoe]", "jdoe", "[jdoe]", "[jdoe]", "[jdoe]"}},
    };
    for (const auto& c : cases) {
        CUser user;
        user.m_strLoginName = QStringLiteral("jdoe");
        user.m_strLastName = QString::fromUtf8(c.last);
        user.m_strFirstName = QString::fromUtf8(c.first);
        // Bit 1 adds the last name, bit 2 the first name and bit 4 the login, so flags 3 give
        // "Doe, John" and flags 7 add " [jdoe]". Flags 4 alone give the bare login. Whenever no
        // name part is present the result falls back to "[jdoe]", so empty names give "[jdoe]" for
        // every flag value except 4.
        for (uint32_t flags = 0; flags < 8; ++flags)
            EXPECT_EQ(user.GetDisplayName(flags), QString::fromUtf8(c.names[flags])) << c.last << "/" << c.first << " " << flags;
    }
    CUserGroup group;
    group.m_strName = QStringLiteral("Lab");
    EXPECT_EQ(group.GetDisplayName(), QStringLiteral("Lab"));
    group.m_strDescription = QStringLiteral("Laboratory");
    // A group shows its name alone until it has a description, and "description (name)" after
    // that.
    EXPECT_EQ(group.GetDisplayName(), QStringLiteral("Laboratory (Lab)"));
}

TEST_F(ResultsConfig, NewEntriesTakeTheirPlaces)
{
    CUserArray users;
    users.LoadXml(config.m_doc, false);
    // AddUser returns -1 for a login already present ignoring case ("JDoe" against jdoe), and
    // otherwise the index the new user lands at.
    EXPECT_EQ(users.AddUser(QStringLiteral("JDoe")), -1);
    EXPECT_EQ(users.AddUser(QStringLiteral("kim")), 2); // ghost, jdoe, kim, O'Brien, ...
    EXPECT_EQ(users.FindByLogin(QStringLiteral("KIM")), users[2]);
    const qsizetype last = users.AddUser(QStringLiteral("zz"));
    // "zz" sorts behind every login, so its index is the last one.
    EXPECT_EQ(last, users.GetSize() - 1);

    CUserGroupArray groups;
    groups.LoadXml(config.m_doc);
    // A group name already in the list gives -1.
    EXPECT_EQ(groups.AddGroup(QStringLiteral("Lab")), -1);
    EXPECT_TRUE(groups.Contains(QStringLiteral("LAB")));
    EXPECT_FALSE(groups.Contains(QStringLiteral("lab")));
    CUserGroupArray fresh;
    EXPECT_EQ(fresh.AddGroup(QStringLiteral("LAB")), 0);
    EXPECT_EQ(fresh.AddGroup(QStringLiteral("Team")), 1);
    // Upper case sorts before lower case: "Lab" goes after "LAB".
    EXPECT_EQ(fresh.AddGroup(QStringLiteral("Lab")), 1);
    fresh.RemoveAtDelete(0);
    // Removing LAB at index 0 shifts Lab down to index 0.
    EXPECT_EQ(fresh[0]->m_strName, QStringLiteral("Lab"));

    CExamArray exams;
    exams.LoadXml(config.m_doc);
    EXPECT_EQ(exams.AddExam(QStringLiteral("old")), -1);
    // Exams compare exactly: "old" exists and gives -1, while "Old" is new and sorts before it by
    // code units, at index 0.
    EXPECT_EQ(exams.AddExam(QStringLiteral("Old")), 0);
    CCourseArray courses;
    EXPECT_EQ(courses.AddCourse(QStringLiteral("b")), 0);
    // "B" sorts ahead of "b" and pushes it to index 1, where the record is still a CCourse.
    EXPECT_EQ(courses.AddCourse(QStringLiteral("B")), 0);
    EXPECT_TRUE(dynamic_cast<CCourse*>(courses[1]));

    CUserGroup* lab = groups.FindByName(QStringLiteral("Lab"));
    ASSERT_TRUE(lab);
    for (const char* name : {"b", "B", "a", "b"})
        lab->RegisterCourse(QString::fromUtf8(name));
    // A group's own RegisterCourse keeps code-unit order and skips only exact duplicates: b, B, a,
    // b become B, a, b.
    EXPECT_EQ(lab->m_arrRegCourses, (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(lab->IsCourseRegistered(QStringLiteral("B")));
    EXPECT_FALSE(lab->IsExamRegistered(QStringLiteral("B")));
    lab->UnregisterCourse(QStringLiteral("A"));
    // Unregistering matches exactly: "A" removes nothing, and "a" removes the entry.
    lab->UnregisterCourse(QStringLiteral("a"));
    EXPECT_EQ(lab->m_arrRegCourses, (QStringList{QStringLiteral("B"), QStringLiteral("b")}));
    // The array finds the group by name and registers the exam there, so the pointer taken above
    // sees it.
    EXPECT_TRUE(groups.RegisterExam(QStringLiteral("x"), QStringLiteral("Lab")));
    EXPECT_TRUE(lab->IsExamRegistered(QStringLiteral("x")));
    lab->UnregisterExam(QStringLiteral("x"));
    EXPECT_FALSE(lab->IsExamRegistered(QStringLiteral("x")));
}

TEST_F(ResultsConfig, UserAndExamWritersRewriteTheirLists)
{
    CUserArray users;
    users.LoadXml(config.m_doc, false);
    users.AddUser(QStringLiteral("kim"));
    for (qsizetype i = 0; i < users.GetSize(); ++i) {
        if (users[i]->m_strLoginName == u"tina")
            users.RemoveAtDelete(i);
    }
    users.FindByLogin(QStringLiteral("jdoe"))->m_strFirstName = QStringLiteral("Johnny");
    EXPECT_TRUE(users.SaveXml(config));
    // The array writer rewrites the whole Users list. tina is gone, kim is there with empty
    // attributes and jdoe carries the new first name, each element with all five attributes.
    EXPECT_EQ(canonical(XmlSelectSingleNode(config.m_doc, QStringLiteral("/Config/Users"))),
              canonicalOf(QStringLiteral(
                  "<Users>"
                  "<User LoginName='ghost' FirstName='' LastName='' MemberOf='Nowhere' UserPath=''/>"
                  "<User LoginName='jdoe' FirstName='Johnny' LastName='Doe' MemberOf='' UserPath=''/>"
                  "<User LoginName='kim' FirstName='' LastName='' MemberOf='' UserPath=''/>"
                  "<User LoginName=\"O'Brien\" FirstName='Pat' LastName=\"O'Brien\" MemberOf='Lab' UserPath='/home/ob/'/>"
                  "<User LoginName='tom' FirstName='Tom' LastName='Team' MemberOf='Team' UserPath=''/>"
                  "</Users>")));

    // One user: its element (found ignoring case) is updated and moves to the end.
    CUser ghost;
    ghost.m_strLoginName = QStringLiteral("GHOST");
    ghost.m_strMemberOf = QStringLiteral("ALL");
    EXPECT_TRUE(ghost.SaveXml(config));
    const XmlNodeList written = XmlSelectNodes(config.m_doc, QStringLiteral("/Config/Users/User"));
    EXPECT_EQ(XmlGetLength(written), 5);
    // The single-user writer finds "ghost" ignoring case, rewrites it as GHOST and moves it to the
    // end, while the count stays 5.
    EXPECT_EQ(XmlGetAttribute(XmlGetItem(written, 4), QStringLiteral("LoginName")), QStringLiteral("GHOST"));

    CExamArray exams;
    exams.LoadXml(config.m_doc);
    exams.AddExam(QStringLiteral("new"));
    exams[0]->m_strTitle = QStringLiteral("New & fresh");
    EXPECT_TRUE(exams.SaveXml(config.m_doc));
    // The exam list is rewritten the same way, with the ampersand in the title escaped as &amp;.
    EXPECT_EQ(canonical(XmlSelectSingleNode(config.m_doc, QStringLiteral("/Config/Tests"))),
              canonicalOf(QStringLiteral("<Tests>"
                                         "<Test Name='new' Title='New &amp; fresh' Group='' Location='' Toolset='-1'/>"
                                         "<Test Name='old' Title='Old exam' Group='G' Location='/exams/old/' Toolset='1'/>"
                                         "</Tests>")));

    // Without the lists: users cannot be written, "Tests" is made.
    XmlDocument bare;
    ASSERT_TRUE(XmlLoadText(bare, QStringLiteral("<Config/>")));
    CTessalyConfig empty;
    empty.m_doc = bare;
    // A single user needs an existing Users list and fails on a bare Config, while the array
    // writer below still returns true.
    EXPECT_FALSE(ghost.SaveXml(empty));
    EXPECT_TRUE(users.SaveXml(empty));
    EXPECT_TRUE(exams.SaveXml(bare));
    // The exam writer makes Tests on the bare document and writes both exams into it.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(bare, QStringLiteral("/Config/Tests/Test"))), 2);
}

TEST_F(ResultsConfig, ConnectionsAndRootAttributes)
{
    std::vector<CConnection> connections;
    // Connections come back in document order, each with its name, its element text as
    // initialization string and its UserData flag.
    config.GetConnections(connections);
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].m_strName, QStringLiteral("Main"));
    EXPECT_FALSE(connections[0].m_bUserData);
    EXPECT_EQ(connections[1].m_strName, QStringLiteral("O'Brien"));
    EXPECT_EQ(connections[1].m_strInitString, QStringLiteral("Provider=SQLite;Data Source=o.db"));
    EXPECT_TRUE(connections[1].m_bUserData);

    connections[0].m_strInitString = QStringLiteral("Provider=SQLite;Data Source=a&b.db");
    // Index 1 selects the second connection, and both Name and Selected of Connections become its
    // name.
    config.SetConnections(connections, 1);
    config.m_strUserPath = QStringLiteral("/srv/users");
    EXPECT_TRUE(config.SaveAttributes(config.m_doc));
    // Saving twice still leaves one Connection per entry, as the comparison below shows.
    EXPECT_TRUE(config.SaveAttributes(config.m_doc));
    EXPECT_EQ(canonical(XmlSelectSingleNode(config.m_doc, QStringLiteral("/Config/Connections"))),
              canonicalOf(QStringLiteral("<Connections Name=\"O'Brien\" Selected=\"O'Brien\">"
                                         "<Connection Name='Main' UserData='0'>Provider=SQLite;Data Source=a&amp;b.db</Connection>"
                                         "<Connection Name=\"O'Brien\" UserData='1'>Provider=SQLite;Data Source=o.db</Connection>"
                                         "</Connections>")));
    const XmlNode root = XmlSelectSingleNode(config.m_doc, QStringLiteral("/Config"));
    // A user folder without a trailing separator is saved with a backslash appended; one ending in
    // "/" is saved unchanged.
    EXPECT_EQ(XmlGetAttribute(root, QStringLiteral("UserPath")), QStringLiteral("/srv/users\\"));
    config.m_strUserPath = QStringLiteral("/srv/other/");
    EXPECT_TRUE(config.SaveAttributes(config.m_doc));
    EXPECT_EQ(XmlGetAttribute(root, QStringLiteral("UserPath")), QStringLiteral("/srv/other/"));

    // A selection outside the list selects nothing.
    config.SetConnections({}, 0);
    EXPECT_TRUE(config.m_strSelectedConnection.isEmpty());
    // An index outside the list leaves no selection, and the Connection elements are gone from the
    // document with no further SaveAttributes.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(config.m_doc, QStringLiteral("//Connections/Connection"))), 0);

    XmlDocument other;
    ASSERT_TRUE(XmlLoadText(other, QStringLiteral("<Settings/>")));
    // A document whose root is not Config is refused with false.
    EXPECT_FALSE(config.SaveAttributes(other));
}

TEST_F(ResultsConfig, RegistrationIsReadBackFromAFreshMachineHive)
{
    TestSupport::ScopedRegistry registry;
    EXPECT_TRUE(WriteConfigFileRegistration(path));
    const std::optional<Registry::Value> value =
        Registry::value(Registry::Hive::LocalMachine, ConfigPath::SettingsKey(), ConfigPath::ConfigFileValue());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, path);
    // The file exists, so GetTessalyConfigPath returns the registered path itself.
    EXPECT_EQ(GetTessalyConfigPath(), path);

    // A machine hive that cannot be written.
    TestSupport::ScopedRegistry broken;
    // A folder made at the HKLM.reg path of the new registry makes writing the machine hive fail,
    // and WriteConfigFileRegistration reports false.
    ASSERT_TRUE(QDir().mkpath(broken.path() + QStringLiteral("/HKLM.reg")));
    EXPECT_FALSE(WriteConfigFileRegistration(path));
}

TEST(ResultsCourse, CachedPathsAndCounts)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/course/");
    const auto make = [](const QString& file, const QByteArray& content = {}) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        // An ASSERT in this lambda ends only the lambda, not the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    CCourse course;
    course.m_strLocation = folder;

    // Nothing there yet: the empty database path is kept, the report is searched again.
    QDir().mkpath(folder);
    EXPECT_TRUE(course.GetDatabasePath().isEmpty());
    EXPECT_TRUE(course.GetReportPath().isEmpty());
    // On an empty folder both paths are empty and the page count is 0.
    EXPECT_EQ(course.GetPageCount(), 0);
    make(folder + QStringLiteral("b/late.qadb"));
    make(folder + QStringLiteral("x/REPORT.html"));
    // This object keeps its empty database result, so late.qadb in b is not found. The report is
    // looked up again and found under x despite its upper-case name.
    EXPECT_TRUE(course.GetDatabasePath().isEmpty());
    EXPECT_EQ(course.GetReportPath(), folder + QStringLiteral("x/REPORT.html"));

    // Two databases in two subfolders: always the same one.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("A")));
    ASSERT_TRUE(QFile::copy(TestSupport::dataPath(QStringLiteral("results/scores.qadb")), folder + QStringLiteral("A/scores.qadb")));
    make(QStringLiteral("%1IMSmanifest.xml").arg(folder),
         "<manifest><organizations default='o2'><organization identifier='o1'><item/></organization>"
         "<organization identifier='o2'><item><item/><item/></item></organization></organizations></manifest>");
    for (int i = 0; i < 3; ++i) {
        CCourse again;
        again.m_strLocation = folder;
        EXPECT_EQ(again.GetDatabasePath(), folder + QStringLiteral("A/scores.qadb"));
        // The manifest named IMSmanifest.xml is found despite its case. Only the default
        // organization o2 is counted: its item and the two nested in it make 3 pages, and o1's
        // single item is left out.
        EXPECT_EQ(again.GetPageCount(), 3);
        ASSERT_TRUE(again.LoadMaxScores());
        // The sum and the per-question maxima come from the copied scores.qadb.
        EXPECT_EQ(again.m_nScoreSum, 12);
        EXPECT_EQ(again.m_mapMaxScore.value(QStringLiteral("Q1")), 4);
        EXPECT_EQ(again.m_mapMaxScore.size(), 6);
    }
}

namespace {

class SqlRegistrations : public ::testing::TestWithParam<ConfigTest::Kind>
{
};

int coursesSeenFrom(const QString& initialization, const QStringList& names)
{
    CDatabaseSql other;
    // Opens a second connection from the same initialization string, so it sees only what this
    // database has committed. Returns -1 when that connection cannot be opened.
    if (SqlHr::Failed(other.OpenFromInitializationString(initialization)))
        return -1;
    int seen = 0;
    for (const QString& name : names) {
        other.ForEachRow(QStringLiteral("SELECT * FROM Courses WHERE CourseID=?"), {name}, [&](const QSqlQuery&) {
            ++seen;
            return false;
        });
    }
    return seen;
}

} // namespace

TEST_P(SqlRegistrations, ChangesRunInOneTransactionAndFailUntoThemselves)
{
    ConfigTest::SeededBackEnd backEnd(GetParam());
    ASSERT_TRUE(backEnd.IsReady());
    auto& sql = dynamic_cast<CTessalySettingsSql&>(backEnd.Settings());
    // Dropping GroupExams makes AddGroupExam fail below on purpose.
    ASSERT_EQ(sql.GetDatabase().ExecuteCommand(QStringLiteral("DROP TABLE GroupExams")), SqlHr::Ok);
    ConfigTest::MessageRecorder recorder;

    EXPECT_TRUE(sql.SaveCourse(QStringLiteral("t1"), QStringLiteral("One"), QString(), 1, QString()));
    EXPECT_TRUE(sql.AddGroupCourse(QStringLiteral("t1"), QStringLiteral("G1")));
    EXPECT_FALSE(sql.AddGroupExam(QStringLiteral("e"), QStringLiteral("G1")));
    // The failure is reported as exactly one message.
    EXPECT_EQ(recorder.messages.size(), 1);
    // The failure undid only itself: later changes still work.
    EXPECT_TRUE(sql.SaveCourse(QStringLiteral("t2"), QStringLiteral("Two"), QString(), 1, QString()));
    // Saving t1 again updates its title, as the group lookup below shows.
    EXPECT_TRUE(sql.SaveCourse(QStringLiteral("t1"), QStringLiteral("One again"), QString(), 2, QString()));
    CCourseArray courses;
    ASSERT_TRUE(sql.GetGroupCourses(courses, QStringLiteral("G1")));
    ASSERT_TRUE(courses.FindByName(QStringLiteral("t1")));
    EXPECT_EQ(courses.FindByName(QStringLiteral("t1"))->m_strTitle, QStringLiteral("One again"));

    const QStringList names{QStringLiteral("t1"), QStringLiteral("t2")};
    // Until Save the other connection sees neither course, because every change so far sits in one
    // uncommitted transaction.
    EXPECT_EQ(coursesSeenFrom(backEnd.InitializationString(), names), 0);
    EXPECT_TRUE(sql.Save());
    // After Save both courses are visible, and Save recorded no further message.
    EXPECT_EQ(coursesSeenFrom(backEnd.InitializationString(), names), 2);
    EXPECT_EQ(recorder.messages.size(), 1);
}

// Runs the test once per back end and names each run after its kind.
INSTANTIATE_TEST_SUITE_P(Drivers, SqlRegistrations, ::testing::Values(ConfigTest::Kind::SQLite, ConfigTest::Kind::PostgreSQL),
                         [](const auto& info) { return ConfigTest::KindName(info.param); });

TEST(ResultsUsers, BlockPlacementGivesTheOrderOfTheOneByOneInsert)
{
    // Short names from a small alphabet in both cases: many equal ignoring
    // case, many equal last names, enough users for blocks to split.
    std::mt19937 random(35);
    const QString letters = QStringLiteral("aAbBcC");
    const auto name = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += letters.at(int(random() % letters.size()));
        return text;
    };
    for (const bool byLastName : {false, true}) {
        CUserArray oneByOne;
        CUserArray placed;
        CUserPlacement placement(placed, byLastName);
        for (int i = 0; i < 1500; ++i) {
            const QString login = name(1 + int(random() % 5));
            const QString last = name(int(random() % 3));
            auto user = std::make_unique<CUser>();
            user->m_strLoginName = login;
            user->m_strLastName = last;
            // The user goes into the array only when the insert returns an index. A refused
            // duplicate gives a negative result, and the unique_ptr then deletes it.
            if ((byLastName ? oneByOne.InsertSortedByLastName(user.get(), 0) : oneByOne.InsertSorted(user.get())) >= 0)
                user.release();
            auto copy = std::make_unique<CUser>();
            copy->m_strLoginName = login;
            copy->m_strLastName = last;
            // Every copy goes to the placement, which decides for itself which duplicates to
            // refuse.
            placement.Place(std::move(copy));
        }
        // The placed array is read only after Finish.
        placement.Finish();
        QStringList expected, actual;
        for (const CUser* user : oneByOne)
            expected << user->m_strLoginName + u'/' + user->m_strLastName;
        for (const CUser* user : placed)
            actual << user->m_strLoginName + u'/' + user->m_strLastName;
        EXPECT_GT(expected.size(), 250) << byLastName;
        ASSERT_EQ(actual.size(), expected.size()) << byLastName;
        // The comparison goes element by element, so the first mismatch stops the test and reports
        // its index.
        for (qsizetype i = 0; i < expected.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << byLastName << " at " << i;
    }
}
