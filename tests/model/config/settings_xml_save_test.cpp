// ctest-label: config
// Saving the configuration file through the file back end while other
// programs save it too.
#include "framework/xml/xml_helpers.h"
#include "model/config/tessaly_settings_xml.h"
#include "platform/save/safe_save.h"
#include "tests/model/config/settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shows the caches, which Quizmint's additions hand out by reference.
class ExposedSettingsXml : public CTessalySettingsXml
{
public:
    // The subclass reaches the protected caches. Returning references lets a test check later that
    // a save refilled the same objects and did not replace them.
    CCourseArray& Courses() { return m_arrCourses; }
    CUserGroupArray& Groups() { return m_arrGroups; }
};

// Collects m_strName of each entry in array order.
QStringList names(const CContentArray& entries)
{
    QStringList out;
    for (const CContent* entry : entries)
        out << entry->m_strName;
    return out;
}

// Each test starts from a fresh copy of the fixture's configuration with database "0", so the file
// back end is the one under test.
class SettingsXmlSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("Tessaly.config"));
        ASSERT_TRUE(ConfigTest::WriteFile(m_path, ConfigTest::SeededBackEnd::ConfigText(QStringLiteral("0"), QString())));
    }

    // The courses and G1's registrations as a fresh back end reads them from the file.
    QString onDisk()
    {
        // A fresh back end reads only what the file holds, never this test's unsaved caches.
        // Without a group name GetGroupCourses lists every course; for example, the seed gives
        // "A,a,b,c,solo G1:A,b".
        CTessalySettingsXml fresh;
        EXPECT_TRUE(fresh.LoadConfig(m_path));
        CCourseArray courses;
        fresh.GetGroupCourses(courses);
        CCourseArray g1;
        fresh.GetGroupCourses(g1, QStringLiteral("G1"));
        return names(courses).join(u',') + QStringLiteral(" G1:") + names(g1).join(u',');
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(SettingsXmlSave, ChangesReachTheFileOnlyWithSave)
{
    CTessalySettingsXml settings;
    ASSERT_TRUE(settings.LoadConfig(m_path));
    EXPECT_TRUE(settings.SaveCourse(QStringLiteral("new"), QStringLiteral("N"), QStringLiteral("L"), 1, QStringLiteral("/n/")));
    EXPECT_TRUE(settings.AddGroupCourse(QStringLiteral("new"), QStringLiteral("G1")));
    // Before Save the file still shows the seed.
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,c,solo G1:A,b"));
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,c,new,solo G1:A,b,new"));
    // After Close, Save has nothing to write and must return false.
    settings.Close();
    EXPECT_FALSE(settings.Save());
}

TEST_F(SettingsXmlSave, CoursesSavedAfterTheCacheWasFilledSurviveARemoval)
{
    CTessalySettingsXml settings;
    ASSERT_TRUE(settings.LoadConfig(m_path));
    // The failed removal is made only for its side effect of loading the caches, so the course
    // saved next must be added to a cache that is already filled.
    EXPECT_FALSE(settings.RemoveCourse(QStringLiteral("none"))); // fills the caches
    EXPECT_TRUE(settings.SaveCourse(QStringLiteral("late"), QStringLiteral("L"), QStringLiteral("G"), 1, QStringLiteral("/l/")));
    // "SOLO" removes the course stored as "solo", so names match here without regard to case.
    EXPECT_TRUE(settings.RemoveCourse(QStringLiteral("SOLO")));
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,c,late G1:A,b"));
}

// Both programs start from the same file. Mine adds "mine", registers it for G1 and removes "c".
// The other adds "theirs", registers it and removes "solo", then saves first. Mine's save must
// merge all six changes.
TEST_F(SettingsXmlSave, ChangesOfAnotherProgramAreKeptAndTheCachesRefilledInPlace)
{
    ExposedSettingsXml mine;
    ASSERT_TRUE(mine.LoadConfig(m_path));
    ASSERT_TRUE(mine.SaveCourse(QStringLiteral("mine"), QStringLiteral("M"), QStringLiteral("G"), 1, QStringLiteral("/m/")));
    ASSERT_TRUE(mine.AddGroupCourse(QStringLiteral("mine"), QStringLiteral("G1")));
    ASSERT_TRUE(mine.RemoveCourse(QStringLiteral("c")));
    CCourseArray& courses = mine.Courses();
    CUserGroupArray& groups = mine.Groups();

    // Another program saves in between.
    CTessalySettingsXml other;
    ASSERT_TRUE(other.LoadConfig(m_path));
    ASSERT_TRUE(other.SaveCourse(QStringLiteral("theirs"), QStringLiteral("T"), QStringLiteral("G"), 2, QStringLiteral("/t/")));
    ASSERT_TRUE(other.AddGroupCourse(QStringLiteral("theirs"), QStringLiteral("G1")));
    ASSERT_TRUE(other.RemoveCourse(QStringLiteral("solo")));
    ASSERT_TRUE(other.Save());

    ConfigTest::MessageRecorder recorder;
    EXPECT_TRUE(mine.Save());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,mine,theirs G1:A,b,mine,theirs"));
    // The reference taken before the save still addresses the live cache, so the refill happened
    // in place.
    EXPECT_EQ(&courses, &mine.Courses());
    EXPECT_EQ(names(courses), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"),
                                           QStringLiteral("mine"), QStringLiteral("theirs")}));
    ASSERT_NE(groups.FindByName(QStringLiteral("G1")), nullptr);
    // The raw registration list keeps the file's order, b before A, which differs from the A,b
    // order that GetGroupCourses gave in onDisk.
    EXPECT_EQ(groups.FindByName(QStringLiteral("G1"))->m_arrRegCourses,
              (QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("mine"), QStringLiteral("theirs")}));

    // The journal was written: a later save after yet another change replays nothing twice.
    ASSERT_TRUE(other.LoadConfig(m_path));
    ASSERT_TRUE(other.SaveCourse(QStringLiteral("third"), QStringLiteral("3"), QStringLiteral("G"), 3, QStringLiteral("/3/")));
    ASSERT_TRUE(other.Save());
    EXPECT_TRUE(mine.Save());
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,mine,theirs,third G1:A,b,mine,theirs"));
}

// Mine registers "solo" for G1 while the G1 element is deleted from the file directly. Replaying
// that registration has no group to go to, so the save must be refused.
TEST_F(SettingsXmlSave, AChangeThatCannotBeReplayedRefusesTheSave)
{
    ExposedSettingsXml mine;
    ASSERT_TRUE(mine.LoadConfig(m_path));
    ASSERT_TRUE(mine.AddGroupCourse(QStringLiteral("solo"), QStringLiteral("G1")));

    // Another program drops the group meanwhile.
    XmlDocument theirs;
    ASSERT_TRUE(XmlLoadFile(theirs, m_path, false));
    const XmlNode group = XmlSelectSingleNode(theirs, QStringLiteral("/Config/Groups/Group[@Name='G1']"));
    XmlRemoveChild(XmlGetParentNode(group), group);
    ASSERT_TRUE(XmlSave(theirs, m_path));
    // The bytes written by the other program are kept so the check after the refused save can
    // compare the file exactly.
    const QString written = ConfigTest::ReadFile(m_path);

    ConfigTest::MessageRecorder recorder;
    EXPECT_FALSE(mine.Save());
    EXPECT_EQ(recorder.messages,
              QStringList{QStringLiteral("The configuration file %1 was changed by another program. Your changes "
                                         "could not be merged and were not saved.")
                              .arg(m_path)});
    // The refused save must leave the file byte for byte as the other program wrote it.
    EXPECT_EQ(ConfigTest::ReadFile(m_path), written);
    // Nothing of this program's state was lost.
    ASSERT_NE(mine.Groups().FindByName(QStringLiteral("G1")), nullptr);
    EXPECT_TRUE(mine.Groups().FindByName(QStringLiteral("G1"))->m_arrRegCourses.contains(QStringLiteral("solo")));
    CCourseArray g1;
    mine.GetGroupCourses(g1, QStringLiteral("G1"));
    // The local caches still hold the registration that could not be saved.
    EXPECT_EQ(names(g1), (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("solo")}));
}

TEST_F(SettingsXmlSave, TheFileKeepsItsModeAndGroup)
{
    // A group other than the process's own that the process may give the file.
    gid_t target = 0;
    // As root any group can be given. The test uses "nogroup", or 65534 when that name is unknown.
    if (::geteuid() == 0) {
        const group* nogroup = ::getgrnam("nogroup");
        target = nogroup ? nogroup->gr_gid : 65534;
    } else {
        // Without root, the target is a supplementary group other than the effective one; the last
        // such group wins. When getgroups fails or none differs, target stays 0 and the chown
        // below is skipped.
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count; ++i) {
            if (groups[i] != ::getegid())
                target = groups[i];
        }
    }
    const QByteArray file = QFile::encodeName(m_path);
    // A mode of 0640 is set explicitly so that the save is seen to carry the mode over and not
    // fall back to a default.
    ASSERT_EQ(::chmod(file.constData(), 0640), 0);
    if (target != 0) {
        ASSERT_EQ(::chown(file.constData(), uid_t(-1), target), 0);
    }
    struct stat before{};
    ASSERT_EQ(::stat(file.constData(), &before), 0);

    CTessalySettingsXml settings;
    ASSERT_TRUE(settings.LoadConfig(m_path));
    ASSERT_TRUE(settings.SaveCourse(QStringLiteral("x"), QString(), QString(), -1, QString()));
    ASSERT_TRUE(settings.Save());
    struct stat after{};
    ASSERT_EQ(::stat(file.constData(), &after), 0);
    // A new inode shows that the file was replaced, not rewritten in place. Mode, group and owner
    // must still match the old file.
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was not replaced";
    // The mask keeps the permission bits together with the setuid, setgid and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_uid, before.st_uid);
    // Only the file and its lock file remain.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Tessaly.config"), QStringLiteral("Tessaly.config.lock")}));
}

// A save that cannot be made keeps the old file, which loads as before, and
// says why; one written in place (a folder that takes no new file) loads with
// the new content.
TEST_F(SettingsXmlSave, AFailedSaveKeepsTheFileAndSaysWhy)
{
    struct Case
    {
        const char* name;
        int createErrno;
        SafeSave::Reason reason;
    };
    // EMFILE and ENOSPC fail the save with their reason. With EACCES the file cannot be created,
    // but the save succeeds by writing in place and reports Reason::None.
    const Case cases[] = {
        {"no free inode", ENOSPC, SafeSave::Reason::DiskFull},
        {"too many open files", EMFILE, SafeSave::Reason::TooManyOpenFiles},
        {"folder takes no new file", EACCES, SafeSave::Reason::None},
    };
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // XDG_STATE_HOME points into the temporary folder for the loop, so whatever the save keeps
    // under that location stays in the test's folder. The old value is put back after the loop.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("state"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is read again each round, because the successful in-place case changes the
        // file.
        const QString before = onDisk();
        CTessalySettingsXml settings;
        ASSERT_TRUE(settings.LoadConfig(m_path));
        ASSERT_TRUE(settings.SaveCourse(QStringLiteral("late"), QStringLiteral("L"), QString(), 1, QString()));
        // Only the first fault value is set: the errno with which creating the new file fails.
        SafeSave::Testing::InjectFaults({c.createErrno, 0, 0});
        const bool saved = settings.Save();
        // The faults are cleared right after the save, so onDisk's load below does not meet them.
        SafeSave::Testing::ClearFaults();
        EXPECT_EQ(saved, c.reason == SafeSave::Reason::None);
        EXPECT_EQ(settings.GetLastSaveError().reason, c.reason);
        // Only the prefix is compared, because the G1 part follows the course list.
        if (saved)
            EXPECT_TRUE(onDisk().startsWith(QStringLiteral("A,a,b,c,late,solo")));
        else
            EXPECT_EQ(onDisk(), before);
    }
    qputenv("XDG_STATE_HOME", state);
}

// The names of the elements the query selects, in document order.
QStringList namesIn(const XmlNode& doc, const QString& query, const QString& attribute = QStringLiteral("Name"))
{
    // Collects the given attribute, Name by default, of each selected node in document order.
    QStringList out;
    const XmlNodeList nodes = XmlSelectNodes(doc, query);
    for (int32_t i = 0; i < XmlGetLength(nodes); ++i)
        out << XmlGetAttribute(XmlGetItem(nodes, i), attribute);
    return out;
}

// Registering courses and exams for a group that is not the last one, and
// removing a registered course, leave every list in the order the file has;
// a group's own attributes stay as written.
TEST_F(SettingsXmlSave, RegistrationsKeepTheOrderOfTheFile)
{
    CTessalySettingsXml settings;
    ASSERT_TRUE(settings.LoadConfig(m_path));
    ASSERT_TRUE(settings.SaveExam(QStringLiteral("e3"), QStringLiteral("Exam 3"), QStringLiteral("/exams/e3/")));
    ASSERT_TRUE(settings.AddGroupExam(QStringLiteral("e3"), QStringLiteral("G1")));
    ASSERT_TRUE(settings.SaveCourse(QStringLiteral("b2"), QStringLiteral("B2"), QString(), 1, QStringLiteral("/b2/")));
    ASSERT_TRUE(settings.AddGroupCourse(QStringLiteral("b2"), QStringLiteral("G1")));
    // Registering a course that is already there still returns true and adds no second entry; the
    // list of G1 below holds A once.
    ASSERT_TRUE(settings.AddGroupCourse(QStringLiteral("A"), QStringLiteral("G1"))); // already there
    ASSERT_TRUE(settings.AddGroupCourse(QStringLiteral("b"), QStringLiteral("g0")));
    ASSERT_TRUE(settings.RemoveCourse(QStringLiteral("c")));
    ASSERT_TRUE(settings.Save());

    XmlDocument doc;
    ASSERT_TRUE(XmlLoadFile(doc, m_path, false));
    EXPECT_EQ(namesIn(doc, QStringLiteral("/Config/Groups/Group")),
              (QStringList{QStringLiteral("G1"), QStringLiteral("g0"), QStringLiteral("O'Neil")}));
    EXPECT_EQ(namesIn(doc, QStringLiteral("/Config/Users/User"), QStringLiteral("LoginName")),
              (QStringList{QStringLiteral("Bob"), QStringLiteral("zed"), QStringLiteral("amy"), QStringLiteral("bob")}));
    // The file's courses are not in name order: a new one goes before the
    // first greater name.
    EXPECT_EQ(namesIn(doc, QStringLiteral("/Config/Courses/Course")),
              (QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b2"),
                           QStringLiteral("solo")}));
    EXPECT_EQ(namesIn(doc, QStringLiteral("/Config/Tests/Test")),
              (QStringList{QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3")}));
    const XmlNode g1 = XmlSelectSingleNode(doc, QStringLiteral("/Config/Groups/Group[@Name='G1']"));
    EXPECT_EQ(XmlGetAttribute(g1, QStringLiteral("TestMode")), QStringLiteral("true"));
    // New registrations go to the end of the group's own lists, not into name order: e3 follows e2
    // and e1.
    EXPECT_EQ(namesIn(g1, QStringLiteral("RegCourses/*")),
              (QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("b2")}));
    EXPECT_EQ(namesIn(g1, QStringLiteral("RegTests/*")),
              (QStringList{QStringLiteral("e2"), QStringLiteral("e1"), QStringLiteral("e3")}));
    const XmlNode g0 = XmlSelectSingleNode(doc, QStringLiteral("/Config/Groups/Group[@Name='g0']"));
    EXPECT_EQ(namesIn(g0, QStringLiteral("RegCourses/*")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // A group without lists gets them, courses before exams.
    ASSERT_TRUE(settings.AddGroupExam(QStringLiteral("e1"), QStringLiteral("O'Neil")));
    ASSERT_TRUE(settings.AddGroupCourse(QStringLiteral("solo"), QStringLiteral("O'Neil")));
    // The XPath literal uses double quotes because the name contains an apostrophe.
    const XmlNode oneil = XmlSelectSingleNode(settings.GetDocument(), QStringLiteral("/Config/Groups/Group[@Name=\"O'Neil\"]"));
    // The exam was added first, yet RegCourses is placed before RegTests, and the group's
    // attributes stay unchanged.
    EXPECT_EQ(XmlGetXml(oneil), QStringLiteral("<Group Name=\"O'Neil\" Description=\"apostrophe\"><RegCourses><RegCourse "
                                               "Name=\"solo\"/></RegCourses><RegTests><RegTest Name=\"e1\"/></RegTests></Group>"));
}

// Courses in name order: new ones take their place, known ones are updated
// where they stand, also after the tree was changed behind the back end.
TEST_F(SettingsXmlSave, CoursesInNameOrderStaySo)
{
    // The file's courses are already in name order, and "c" carries an attribute the back end does
    // not write, which must survive an update.
    ASSERT_TRUE(ConfigTest::WriteFile(m_path, QStringLiteral("<Config><Courses><Course Name=\"A\"/><Course Name=\"c\" Extra=\"x\"/>"
                                                             "<Course Name=\"e\"/></Courses></Config>")));
    CTessalySettingsXml settings;
    ASSERT_TRUE(settings.LoadConfig(m_path));
    struct Case { const char* name; const char* title; const char* order; };
    // Each save puts the new name before the first greater one. "0" goes before A; "B" lands
    // between "A" and "b", which matches comparing character codes, capitals first. Saving "c"
    // again leaves it where it stands.
    const Case cases[] = {
        {"d", "D", "A,c,d,e"},
        {"0", "Zero", "0,A,c,d,e"},
        {"f", "F", "0,A,c,d,e,f"},
        {"b", "B", "0,A,b,c,d,e,f"},
        {"c", "C", "0,A,b,c,d,e,f"},
        {"B", "B", "0,A,B,b,c,d,e,f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(settings.SaveCourse(QString::fromUtf8(c.name), QString::fromUtf8(c.title), QString(), 1, QString()));
        EXPECT_EQ(namesIn(settings.GetDocument(), QStringLiteral("/Config/Courses/Course")).join(u','),
                  QString::fromUtf8(c.order));
    }
    const XmlNode updated = XmlSelectSingleNode(settings.GetDocument(), QStringLiteral("/Config/Courses/Course[@Name='c']"));
    EXPECT_EQ(XmlGetAttribute(updated, QStringLiteral("Title")), QStringLiteral("C"));
    EXPECT_EQ(XmlGetAttribute(updated, QStringLiteral("Extra")), QStringLiteral("x"));

    // Removed behind the back end's back: written anew, not into the removed element.
    XmlRemoveChild(XmlGetParentNode(updated), updated);
    // The course must be written as a new element at its sorted place, since the old one is no
    // longer in the document.
    ASSERT_TRUE(settings.SaveCourse(QStringLiteral("c"), QStringLiteral("Again"), QString(), 1, QString()));
    EXPECT_EQ(namesIn(settings.GetDocument(), QStringLiteral("/Config/Courses/Course")).join(u','),
              QStringLiteral("0,A,B,b,c,d,e,f"));
    ASSERT_TRUE(settings.Save());
    XmlDocument doc;
    ASSERT_TRUE(XmlLoadFile(doc, m_path, false));
    // A and e never had a title, so they read back empty.
    EXPECT_EQ(namesIn(doc, QStringLiteral("/Config/Courses/Course"), QStringLiteral("Title")).join(u','),
              QStringLiteral("Zero,,B,B,Again,D,,F"));
}

// A course name with a manual line break pasted into it is accepted, and
// the configuration file saved with it still loads for every program.
TEST_F(SettingsXmlSave, PastedControlCharactersKeepTheFileLoadable)
{
    CTessalySettingsXml settings;
    ASSERT_TRUE(settings.LoadConfig(m_path));
    // The name holds a vertical tab and the title holds a control character that XML 1.0 cannot
    // carry. The save must still produce a file that loads.
    ASSERT_TRUE(settings.SaveCourse(QStringLiteral("two\u000Blines"), QStringLiteral("T\u0001"), QString(), 1,
                                    QStringLiteral("/c/")));
    ASSERT_TRUE(settings.Save());
    // The vertical tab reads back as a line feed.
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,c,solo,two\nlines G1:A,b"));
}

} // namespace
