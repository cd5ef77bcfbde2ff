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
    CCourseArray& Courses() { return m_arrCourses; }
    CUserGroupArray& Groups() { return m_arrGroups; }
};

QStringList names(const CContentArray& entries)
{
    QStringList out;
    for (const CContent* entry : entries)
        out << entry->m_strName;
    return out;
}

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
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,c,solo G1:A,b"));
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,c,new,solo G1:A,b,new"));
    settings.Close();
    EXPECT_FALSE(settings.Save());
}

TEST_F(SettingsXmlSave, CoursesSavedAfterTheCacheWasFilledSurviveARemoval)
{
    CTessalySettingsXml settings;
    ASSERT_TRUE(settings.LoadConfig(m_path));
    EXPECT_FALSE(settings.RemoveCourse(QStringLiteral("none"))); // fills the caches
    EXPECT_TRUE(settings.SaveCourse(QStringLiteral("late"), QStringLiteral("L"), QStringLiteral("G"), 1, QStringLiteral("/l/")));
    EXPECT_TRUE(settings.RemoveCourse(QStringLiteral("SOLO")));
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,c,late G1:A,b"));
}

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
    EXPECT_EQ(&courses, &mine.Courses());
    EXPECT_EQ(names(courses), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"),
                                           QStringLiteral("mine"), QStringLiteral("theirs")}));
    ASSERT_NE(groups.FindByName(QStringLiteral("G1")), nullptr);
    EXPECT_EQ(groups.FindByName(QStringLiteral("G1"))->m_arrRegCourses,
              (QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("mine"), QStringLiteral("theirs")}));

    // The journal was written: a later save after yet another change replays nothing twice.
    ASSERT_TRUE(other.LoadConfig(m_path));
    ASSERT_TRUE(other.SaveCourse(QStringLiteral("third"), QStringLiteral("3"), QStringLiteral("G"), 3, QStringLiteral("/3/")));
    ASSERT_TRUE(other.Save());
    EXPECT_TRUE(mine.Save());
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,mine,theirs,third G1:A,b,mine,theirs"));
}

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
    const QString written = ConfigTest::ReadFile(m_path);

    ConfigTest::MessageRecorder recorder;
    EXPECT_FALSE(mine.Save());
    EXPECT_EQ(recorder.messages,
              QStringList{QStringLiteral("The configuration file %1 was changed by another program. Your changes "
                                         "could not be merged and were not saved.")
                              .arg(m_path)});
    EXPECT_EQ(ConfigTest::ReadFile(m_path), written);
    // Nothing of this program's state was lost.
    ASSERT_NE(mine.Groups().FindByName(QStringLiteral("G1")), nullptr);
    EXPECT_TRUE(mine.Groups().FindByName(QStringLiteral("G1"))->m_arrRegCourses.contains(QStringLiteral("solo")));
    CCourseArray g1;
    mine.GetGroupCourses(g1, QStringLiteral("G1"));
    EXPECT_EQ(names(g1), (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("solo")}));
}

TEST_F(SettingsXmlSave, TheFileKeepsItsModeAndGroup)
{
    // A group other than the process's own that the process may give the file.
    gid_t target = 0;
    if (::geteuid() == 0) {
        const group* nogroup = ::getgrnam("nogroup");
        target = nogroup ? nogroup->gr_gid : 65534;
    } else {
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count; ++i) {
            if (groups[i] != ::getegid())
                target = groups[i];
        }
    }
    const QByteArray file = QFile::encodeName(m_path);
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
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was not replaced";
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
    const Case cases[] = {
        {"no free inode", ENOSPC, SafeSave::Reason::DiskFull},
        {"too many open files", EMFILE, SafeSave::Reason::TooManyOpenFiles},
        {"folder takes no new file", EACCES, SafeSave::Reason::None},
    };
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("state"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = onDisk();
        CTessalySettingsXml settings;
        ASSERT_TRUE(settings.LoadConfig(m_path));
        ASSERT_TRUE(settings.SaveCourse(QStringLiteral("late"), QStringLiteral("L"), QString(), 1, QString()));
        SafeSave::Testing::InjectFaults({c.createErrno, 0, 0});
        const bool saved = settings.Save();
        SafeSave::Testing::ClearFaults();
        EXPECT_EQ(saved, c.reason == SafeSave::Reason::None);
        EXPECT_EQ(settings.GetLastSaveError().reason, c.reason);
        if (saved)
            EXPECT_TRUE(onDisk().startsWith(QStringLiteral("A,a,b,c,late,solo")));
        else
            EXPECT_EQ(onDisk(), before);
    }
    qputenv("XDG_STATE_HOME", state);
}

// A course name with a manual line break pasted into it is accepted, and
// the configuration file saved with it still loads for every program.
TEST_F(SettingsXmlSave, PastedControlCharactersKeepTheFileLoadable)
{
    CTessalySettingsXml settings;
    ASSERT_TRUE(settings.LoadConfig(m_path));
    ASSERT_TRUE(settings.SaveCourse(QStringLiteral("two\u000Blines"), QStringLiteral("T\u0001"), QString(), 1,
                                    QStringLiteral("/c/")));
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(onDisk(), QStringLiteral("A,a,b,c,solo,two\nlines G1:A,b"));
}

} // namespace
