// ctest-label: editorapp
#include "editor/course/recent_projects.h"

#include "model/course/manifest.h"
#include "model/course/project_info.h"

#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using CourseTest::writeFile;

namespace {

TEST(RecentProjectsTest, TitleFolderOrNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& name : {u"a"_s, u"b"_s})
        ASSERT_TRUE(QDir(folder.path()).mkpath(name));

    // Three cases are built: a manifest that stores a project title, a manifest that stores none,
    // and a file named imsmanifest.xml whose root is not a manifest.
    CManifest titled;
    ASSERT_TRUE(titled.CreateNew());
    CProjectInfo info;
    info.m_title = u"Chemistry"_s;
    // The title is written into the manifest through CProjectInfo before the manifest is saved to
    // disk.
    ASSERT_TRUE(info.Save(titled));
    const QString titledPath = folder.filePath(u"a/imsmanifest.xml"_s);
    ASSERT_TRUE(titled.Save(titledPath));

    CManifest untitled;
    ASSERT_TRUE(untitled.CreateNew());
    const QString untitledPath = folder.filePath(u"b/imsmanifest.xml"_s);
    ASSERT_TRUE(untitled.Save(untitledPath));

    const QString otherRoot = folder.filePath(u"c/imsmanifest.xml"_s);
    ASSERT_TRUE(writeFile(otherRoot, "<config/>"));

    // A stored title is preferred. An untitled manifest falls back to the folder that holds it.
    EXPECT_EQ(RecentProjectTitle(titledPath), std::optional<QString>(u"Chemistry"_s));
    EXPECT_EQ(RecentProjectTitle(untitledPath), std::optional<QString>(folder.filePath(u"b"_s)));
    // Anything that is not a readable manifest yields no entry, including a foreign root, a
    // missing file, a folder or an empty path.
    EXPECT_EQ(RecentProjectTitle(otherRoot), std::nullopt);
    EXPECT_EQ(RecentProjectTitle(folder.filePath(u"gone/imsmanifest.xml"_s)), std::nullopt);
    EXPECT_EQ(RecentProjectTitle(folder.path()), std::nullopt) << "a folder is no manifest";
    EXPECT_EQ(RecentProjectTitle(QString()), std::nullopt);
}

} // namespace
