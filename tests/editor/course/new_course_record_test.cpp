// ctest-label: wizards
// The wizards' record: which registered courses it keeps, when it can
// register, and the course identifier it proposes.
#include "editor/course/new_course_record.h"
#include "tests/editor/course/fake_settings.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A fake back end with one course whose manifest exists and one whose
// manifest was deleted.
std::unique_ptr<FakeSettings> settingsWithCourses(const QTemporaryDir& dir)
{
    auto settings = std::make_unique<FakeSettings>();
    const QString there = dir.filePath(QStringLiteral("there/"));
    EXPECT_TRUE(TestSupport::writeFile(there + QStringLiteral("imsmanifest.xml"), "<manifest/>"));
    settings->courses = {{QStringLiteral("ENU_0000002A"), QStringLiteral("Present"), there},
                         {QStringLiteral("GONE"), QStringLiteral("Deleted"), dir.filePath(QStringLiteral("gone/"))}};
    return settings;
}

} // namespace

TEST(NewCourseRecord, StartsWithTheDefaultTitleAndNoToolset)
{
    CNewCourseRecord record;
    EXPECT_FALSE(record.m_projectInfo.m_title.isEmpty());
    EXPECT_EQ(record.m_projectInfo.m_toolset, -1);
    EXPECT_EQ(record.m_creationMode, CNewCourseRecord::CopyTemplates);
    EXPECT_EQ(record.m_projectType, CNewCourseRecord::NewCourse);
}

TEST(NewCourseRecord, KeepsOnlyCoursesWhoseManifestExistsAndProposesAFreeId)
{
    QTemporaryDir dir;
    CNewCourseRecord record;
    // The first tick gives an id that differs from a registered one only in
    // case; the record must form another.
    std::vector<uint32_t> ticks{0x2a, 0x2a, 0xbeef};
    size_t next = 0;
    ASSERT_TRUE(record.Initialize(true, true, settingsWithCourses(dir), [&] { return ticks[next++]; }));

    ASSERT_EQ(record.m_courses.GetSize(), 1);
    EXPECT_EQ(record.m_courses[0]->m_strTitle, QStringLiteral("Present"));
    EXPECT_TRUE(record.m_register);
    EXPECT_TRUE(record.m_courseId.endsWith(QStringLiteral("_0000BEEF"))) << record.m_courseId.toStdString();
    EXPECT_EQ(next, 3u);
    EXPECT_FALSE(record.IsCourseIdInUse(record.m_courseId));
    EXPECT_TRUE(record.IsCourseIdInUse(QStringLiteral("enu_0000002a")));
    EXPECT_FALSE(record.IsCourseIdInUse(QStringLiteral("GONE"))); // its manifest is gone: the id is free
}

TEST(NewCourseRecord, ReadOnlyMissingOrBrokenConfigurationsCannotRegister)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        bool loaded;
        bool writable;
        bool withSettings;
        bool listFails;
        bool initializes;
        bool keepsSettings;
    };
    const Case cases[] = {
        {"read-only", true, false, true, false, true, true},
        {"missing", false, false, false, false, true, false},
        {"course list unreadable", true, true, true, true, true, false},
        {"writable without a back end", true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewCourseRecord record;
        std::unique_ptr<FakeSettings> settings;
        bool closed = false;
        if (c.withSettings) {
            settings = settingsWithCourses(dir);
            settings->listFails = c.listFails;
            settings->closed = &closed;
        }
        EXPECT_EQ(record.Initialize(c.loaded, c.writable, std::move(settings), [] { return 1u; }), c.initializes);
        EXPECT_FALSE(record.m_register);
        EXPECT_FALSE(record.CanRegister());
        if (c.initializes && !c.writable) {
            EXPECT_TRUE(record.m_courseId.isEmpty());
        }
        EXPECT_EQ(record.GetSettings() != nullptr, c.keepsSettings);
        if (c.listFails) {
            EXPECT_TRUE(closed); // the back end that could not list was dropped
            EXPECT_EQ(record.m_courses.GetSize(), 0);
        }
    }
}

TEST(NewCourseRecord, AMissingConfigurationFileLoadsNothing)
{
    QTemporaryDir dir;
    CNewCourseRecord record;
    EXPECT_TRUE(record.LoadConfiguration(dir.filePath(QStringLiteral("Tessaly.config"))));
    EXPECT_FALSE(record.IsConfigLoaded());
    EXPECT_FALSE(record.m_register);
    EXPECT_TRUE(record.m_courseId.isEmpty());
}
