// ctest-label: config
// The record classes of the configuration file: reading, sort rules,
// registrations and the writers' placement in the document.
#include "framework/xml/xml_helpers.h"
#include "model/config/config_path.h"
#include "model/config/content_array.h"
#include "model/config/user.h"
#include "model/config/user_group.h"
#include "platform/msi/installed_component.h"
#include "platform/registry/registry.h"
#include "tests/model/config/settings_fixture.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Loads the text into a fresh document. A parse failure counts as a nonfatal test failure, but the
// document is still returned, so the test goes on and its later expectations fail as well.
XmlDocument parse(const QString& text)
{
    XmlDocument document;
    EXPECT_TRUE(XmlLoadText(document, text));
    return document;
}

// Lists m_strName of each entry in the array's own iteration order. One comparison then checks
// both the sort and which duplicates the loader kept. Any array that iterates over pointers to
// records with m_strName fits.
template <typename Array>
QStringList namesOf(const Array& array)
{
    QStringList out;
    for (const auto* entry : array)
        out << entry->m_strName;
    return out;
}

// Returns the Name attribute of every node the XPath query matches, in document order; this is how
// the writer tests see where an element was placed.
QStringList attributeList(const XmlDocument& document, const QString& query)
{
    QStringList out;
    const XmlNodeList nodes = XmlSelectNodes(document, query);
    for (int32_t i = 0; i < XmlGetLength(nodes); ++i)
        out << XmlGetAttribute(XmlGetItem(nodes, i), QStringLiteral("Name"));
    return out;
}

TEST(ConfigRecords, CoursesSortByCodeUnitsAndDropDuplicatesExamsKeepDocumentOrder)
{
    const XmlDocument document = parse(QStringLiteral(
        "<Config><Courses><Course Name='b' Toolset='7'/><Course Name='A'/><Course Name='a' Title='first'/>"
        "<Course Name='a' Title='second'/></Courses>"
        "<Tests><Test Name='z'/><Test Name='y'/><Test Name='z'/></Tests></Config>"));
    // The document order is b, A, a, a. The expected A, a, b shows that courses sort by code
    // units, upper case before lower case. The second 'a' is dropped and the first, titled
    // 'first', stays.
    CCourseArray courses;
    EXPECT_TRUE(courses.LoadXml(document));
    EXPECT_EQ(namesOf(courses), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(courses[1]->m_strTitle, QStringLiteral("first"));
    // A course without a Toolset attribute reads as -1, while 'b' carries Toolset='7'.
    EXPECT_EQ(courses[0]->m_nToolset, -1);
    EXPECT_EQ(courses[2]->m_nToolset, 7);
    // Lookup ignores case although the sort does not: "B" finds the course named "b", and a name
    // not present gives nullptr.
    EXPECT_EQ(courses.FindByName(QStringLiteral("B")), courses[2]);
    EXPECT_EQ(courses.FindByName(QStringLiteral("x")), nullptr);

    CExamArray exams;
    EXPECT_TRUE(exams.LoadXml(document));
    // Exams are neither sorted nor thinned out: z, y, z come back as written.
    EXPECT_EQ(namesOf(exams), (QStringList{QStringLiteral("z"), QStringLiteral("y"), QStringLiteral("z")}));

    // Clone keeps the dynamic type, CCourse here, and the toolset, and takes only the new name.
    std::unique_ptr<CContent> clone = courses[2]->Clone(QStringLiteral("copy"));
    ASSERT_NE(dynamic_cast<CCourse*>(clone.get()), nullptr);
    EXPECT_EQ(clone->m_strName, QStringLiteral("copy"));
    EXPECT_EQ(clone->m_nToolset, 7);
}

TEST(ConfigRecords, GroupsSortIgnoringCaseButRefuseOnlyExactDuplicates)
{
    const XmlDocument document = parse(QStringLiteral(
        "<Config><Groups><Group Name='b'/><Group Name='A' TestMode='true' Teamwork='1' NoGroupSelect='false'>"
        "<RegCourses><RegCourse Name='x'/><Other Name='y'/><RegCourse Name='x'/></RegCourses>"
        "<RegTests><RegTest Name='t'/></RegTests></Group><Group Name='a' TestMode='0'/><Group Name='b'/>"
        "</Groups></Config>"));
    CUserGroupArray groups;
    EXPECT_TRUE(groups.LoadXml(document));
    // The document order is b, A, a, b. Groups compare ignoring case, yet "A" and "a" are both
    // kept; only the second, exactly equal "b" is refused.
    EXPECT_EQ(namesOf(groups), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
    const CUserGroup* a = groups[0];
    // TestMode='true' and Teamwork='1' both read as true and NoGroupSelect='false' as false. The
    // later 'a' with TestMode='0' reads false.
    EXPECT_TRUE(a->m_bTestMode);
    EXPECT_TRUE(a->m_bTeamwork);
    EXPECT_FALSE(a->m_bNoGroupSelect);
    // Every child of RegCourses counts, each name once.
    EXPECT_EQ(a->m_arrRegCourses, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(a->m_arrRegTests, QStringList{QStringLiteral("t")});
    EXPECT_FALSE(groups[1]->m_bTestMode);
}

TEST(ConfigRecords, UsersSortByLoginIgnoringCase)
{
    const XmlDocument document = parse(QStringLiteral(
        "<Config><Users><User LoginName='b' LastName='Z'/><User LoginName='B' LastName='A'/>"
        "<User LoginName='a' LastName='M'/></Users></Config>"));
    CUserArray users;
    // With false the users sort by login ignoring case. 'b' and 'B' count as one login, so two
    // records remain, and the one kept is the 'b' read first.
    EXPECT_TRUE(users.LoadXml(document, false));
    EXPECT_EQ(users.GetSize(), 2);
    EXPECT_EQ(users[0]->m_strLoginName, QStringLiteral("a"));
    EXPECT_EQ(users[1]->m_strLoginName, QStringLiteral("b"));

    // By last name there is no duplicate test while a later last name is greater.
    CUserArray byLast;
    // Traced: bZ goes in first, BA has the smaller last name A and goes before it, and aM lands
    // between them. All three stay although b and B are the same login ignoring case.
    EXPECT_TRUE(byLast.LoadXml(document, true));
    QStringList logins;
    for (const CUser* user : byLast)
        logins << user->m_strLoginName + user->m_strLastName;
    EXPECT_EQ(logins, (QStringList{QStringLiteral("BA"), QStringLiteral("aM"), QStringLiteral("bZ")}));
}

TEST(ConfigRecords, RegistrationKeepsOrderAndUnregisteringTakesTheExactName)
{
    CUserGroupArray groups;
    auto* g = new CUserGroup;
    g->m_strName = QStringLiteral("G");
    g->m_arrRegCourses = QStringList{QStringLiteral("b"), QStringLiteral("d")};
    // InsertSorted returns the index the group landed at, 0 in an empty array. g is then read
    // through this pointer to check what the array's registrations did.
    ASSERT_EQ(groups.InsertSorted(g), 0);

    // The group is found only by its exact name: "g" does not reach group "G", and the call
    // returns false.
    EXPECT_FALSE(groups.RegisterCourse(QStringLiteral("c"), QStringLiteral("g")));
    EXPECT_TRUE(groups.RegisterCourse(QStringLiteral("c"), QStringLiteral("G")));
    // Registering "c" a second time still returns true but adds no second entry, as the four-name
    // list below shows.
    EXPECT_TRUE(groups.RegisterCourse(QStringLiteral("c"), QStringLiteral("G")));
    // New names go into their sorted place, so "a" lands ahead of "b" rather than at the end.
    EXPECT_TRUE(groups.RegisterCourse(QStringLiteral("a"), QStringLiteral("G")));
    EXPECT_EQ(g->m_arrRegCourses,
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_TRUE(groups.RegisterExam(QStringLiteral("t"), QStringLiteral("G")));
    EXPECT_EQ(g->m_arrRegTests, QStringList{QStringLiteral("t")});

    // UnregisterCourse takes no group name and matches the course name exactly: "B" leaves all
    // four entries, while "b" removes one.
    groups.UnregisterCourse(QStringLiteral("B"));
    EXPECT_EQ(g->m_arrRegCourses.size(), 4);
    groups.UnregisterCourse(QStringLiteral("b"));
    EXPECT_EQ(g->m_arrRegCourses, (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
}

TEST(ConfigRecords, CourseWriterPlacesNewCoursesByNameAndUpdatesInPlace)
{
    const XmlDocument document = parse(QStringLiteral(
        "<Config><Courses><Course Name='a' Extra='kept'/><Course Name='z'/></Courses></Config>"));
    CCourse course;
    course.m_strName = QStringLiteral("m");
    course.m_strTitle = QStringLiteral("T");
    course.m_nToolset = 4;
    EXPECT_TRUE(course.SaveXml(document));
    // The new course "m" is inserted between "a" and "z", its place by name, rather than appended
    // after "z".
    EXPECT_EQ(attributeList(document, QStringLiteral("/Config/Courses/Course")),
              (QStringList{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("z")}));
    const XmlNode written = course.SelectNode(document, QStringLiteral("m"));
    // Integers are written as attribute text, Toolset 4 as "4".
    EXPECT_EQ(XmlGetAttribute(written, QStringLiteral("Toolset")), QStringLiteral("4"));
    EXPECT_EQ(XmlGetAttribute(written, QStringLiteral("Title")), QStringLiteral("T"));

    CCourse existing;
    existing.m_strName = QStringLiteral("a");
    existing.m_strTitle = QStringLiteral("new");
    EXPECT_TRUE(existing.SaveXml(document));
    // Saving a course whose name already exists rewrites that element where it stands. The order
    // stays a, m, z, and the unknown Extra attribute survives next to the new Title.
    EXPECT_EQ(attributeList(document, QStringLiteral("/Config/Courses/Course")),
              (QStringList{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("z")}));
    const XmlNode updated = existing.SelectNode(document, QStringLiteral("a"));
    EXPECT_EQ(XmlGetAttribute(updated, QStringLiteral("Title")), QStringLiteral("new"));
    EXPECT_EQ(XmlGetAttribute(updated, QStringLiteral("Extra")), QStringLiteral("kept"));

    // A configuration without a course list gets one; one without a root refuses.
    const XmlDocument bare = parse(QStringLiteral("<Config/>"));
    EXPECT_TRUE(course.SaveXml(bare));
    EXPECT_EQ(attributeList(bare, QStringLiteral("/Config/Courses/Course")), QStringList{QStringLiteral("m")});
    // A document whose root is not Config makes the writer throw CComException instead of
    // returning false.
    EXPECT_THROW(course.SaveXml(parse(QStringLiteral("<Other/>"))), CComException);
}

TEST(ConfigRecords, GroupWriterMovesTheGroupToTheEnd)
{
    const XmlDocument document = parse(QStringLiteral(
        "<Config><Groups><Group Name='it&apos;s'/><Group Name='b'/></Groups></Config>"));
    CUserGroup group;
    // Loading by name works for a name holding an apostrophe, which is stored in the document as
    // &apos;.
    ASSERT_TRUE(group.LoadByName(document, QStringLiteral("it's")));
    group.m_bTestMode = true;
    group.m_arrRegCourses = QStringList{QStringLiteral("c1")};
    EXPECT_TRUE(group.SaveXml(document));
    // Saving moves the group's element behind every other group, so "it's" now follows b although
    // it came first.
    EXPECT_EQ(attributeList(document, QStringLiteral("/Config/Groups/Group")),
              (QStringList{QStringLiteral("b"), QStringLiteral("it's")}));
    const XmlNode written = XmlSelectSingleNode(document, QStringLiteral("/Config/Groups/Group[2]"));
    // Booleans are written as "1" and "0". Teamwork was never set and is written as "0".
    EXPECT_EQ(XmlGetAttribute(written, QStringLiteral("TestMode")), QStringLiteral("1"));
    EXPECT_EQ(XmlGetAttribute(written, QStringLiteral("Teamwork")), QStringLiteral("0"));
    EXPECT_EQ(attributeList(document, QStringLiteral("/Config/Groups/Group[2]/RegCourses/RegCourse")),
              QStringList{QStringLiteral("c1")});
}

// ---------------------------------------------------------------- locations

class ConfigLocation : public ::testing::Test
{
protected:
    void registerConfigFile(const QString& path)
    {
        // An ASSERT inside this void helper ends only the helper on failure, not the calling test.
        ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, ConfigPath::SettingsKey(),
                                     ConfigPath::ConfigFileValue(), Registry::Value::fromString(path)),
                  Registry::Status::Ok);
    }
    void installComponent(const QString& folder)
    {
        // Writes the folder as the installed path of the configuration component in the machine
        // hive; GetConfigComponentPath reads it back.
        ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, Msi::InstalledComponentKey(ConfigPath::ConfigComponent()),
                                     Msi::InstalledComponentPathValue(), Registry::Value::fromString(folder)),
                  Registry::Status::Ok);
    }

    // Each test starts on its own registry, so the empty path expected at the start of the
    // location test does not depend on values left by other tests.
    TestSupport::ScopedRegistry m_registry;
    QTemporaryDir m_dir;
};

TEST_F(ConfigLocation, RegisteredFileThenInstalledComponentThenNothing)
{
    // With neither a registered file nor an installed component, the path is empty.
    EXPECT_EQ(GetTessalyConfigPath(), QString());

    const QString component = m_dir.filePath(QStringLiteral("installed")) + u'/';
    installComponent(component);
    EXPECT_EQ(GetConfigComponentPath(), component);
    // The component folder, given here with a trailing slash, gets "Tessaly.config" appended.
    EXPECT_EQ(GetTessalyConfigPath(), component + QStringLiteral("Tessaly.config"));

    // A registered file that is missing falls back to the component.
    registerConfigFile(m_dir.filePath(QStringLiteral("missing.config")));
    EXPECT_EQ(GetTessalyConfigPath(), component + QStringLiteral("Tessaly.config"));

    const QString registered = m_dir.filePath(QStringLiteral("site.config"));
    ASSERT_TRUE(ConfigTest::WriteFile(registered, QStringLiteral("<Config/>")));
    registerConfigFile(QString(registered).replace(u'/', u'\\'));
    // The registered value may use backslashes. Once the file exists it wins over the component
    // and comes back with forward slashes.
    EXPECT_EQ(GetTessalyConfigPath(), registered);

    installComponent(QString());
    // Clearing the component value makes its path empty again.
    EXPECT_EQ(GetConfigComponentPath(), QString());
}

TEST_F(ConfigLocation, LocationsExpandTheConfigFolderAndTheEnvironment)
{
    const QString registered = m_dir.filePath(QStringLiteral("Tessaly.config"));
    ASSERT_TRUE(ConfigTest::WriteFile(registered, QStringLiteral("<Config/>")));
    registerConfigFile(registered);
    qputenv("TESSALY_TEST_BOOKS", "/srv/books");

    CCourse course;
    course.m_strLocation = QStringLiteral("%CONFIG%\\Intro\\");
    // %CONFIG% stands for the folder of the registered configuration file. Backslashes become
    // slashes, and a location ending in a separator gets imsmanifest.xml appended.
    EXPECT_EQ(course.GetManifestPath(), m_dir.path() + QStringLiteral("/Intro/imsmanifest.xml"));
    course.m_strLocation = QStringLiteral("%TESSALY_TEST_BOOKS%/x/%tessaly_test_books%/imsmanifest.xml");
    // Environment names match with their case: %TESSALY_TEST_BOOKS% becomes /srv/books, while the
    // lower-case spelling is left as written. A location that already names the file is kept
    // whole.
    EXPECT_EQ(course.GetManifestPath(), QStringLiteral("/srv/books/x/%tessaly_test_books%/imsmanifest.xml"));

    // Whether the manifest exists is asked once.
    course.m_strLocation = QStringLiteral("%CONFIG%/Intro/");
    EXPECT_FALSE(course.ManifestExists());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Intro")));
    ASSERT_TRUE(ConfigTest::WriteFile(m_dir.filePath(QStringLiteral("Intro/imsmanifest.xml")), QStringLiteral("<m/>")));
    // This object keeps its first answer, false, even after the manifest is written, while a new
    // CCourse on the same location sees the file.
    EXPECT_FALSE(course.ManifestExists());
    CCourse fresh;
    fresh.m_strLocation = course.m_strLocation;
    EXPECT_TRUE(fresh.ManifestExists());

    CCourseArray array;
    // An index into an empty array gives an empty path.
    EXPECT_EQ(array.GetManifestPath(0), QString());
    qunsetenv("TESSALY_TEST_BOOKS");
}

} // namespace
