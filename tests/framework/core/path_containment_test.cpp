// ctest-label: course
#include "framework/core/path_containment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class PathContainmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("root/Pages/Img"))));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("outside"))));
        QFile file(path(QStringLiteral("root/Pages/Img/A.png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A link inside the root that leads out of it.
        ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("root/escape"))));
        // Links whose targets do not exist yet: a write through them lands there.
        ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/new.txt")), path(QStringLiteral("root/dangling"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("root/dangling")), path(QStringLiteral("root/chain"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("root/Pages/later.txt")), path(QStringLiteral("root/staysin"))));
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
};

TEST_F(PathContainmentTest, InsideChecksFollowLinksAndParentSteps)
{
    const QString root = path(QStringLiteral("root"));
    const struct
    {
        const char* path;
        bool inside;
        bool atOrInside;
    } cases[] = {
        {"root/Pages/Img/A.png", true, true},
        {"root/new/folder/file.txt", true, true},    // not there yet
        {"root/Pages/../../outside/x", false, false}, // parent steps
        {"root/Pages/..", false, true},               // parent steps back to the root
        {"root/escape/x.txt", false, false},          // through the link
        {"root/escape/..", false, true},              // cleaned before the link is followed
        {"root/dangling", false, false},              // a link to a file not there yet
        {"root/chain", false, false},                 // a link to that link
        {"root/staysin", true, true},                 // a dangling link that stays inside
        {"root", false, true},                        // the root itself
        {"root/", false, true},
        {"rootless/x", false, false},                 // a sibling sharing the prefix
        {"rootless", false, false},
    };
    for (const auto& c : cases) {
        const QString p = path(QString::fromUtf8(c.path));
        EXPECT_EQ(IsPathInsideFolder(p, root), c.inside) << c.path;
        EXPECT_EQ(IsPathAtOrInsideFolder(p, root), c.atOrInside) << c.path;
    }
    EXPECT_TRUE(IsPathInsideFolder(path(QStringLiteral("root/a")), root + u'/'));
    EXPECT_TRUE(IsPathAtOrInsideFolder(root, root + u'/'));
    // A root reached through a link is the place the link leads to.
    EXPECT_TRUE(IsPathAtOrInsideFolder(path(QStringLiteral("outside/x")), path(QStringLiteral("root/escape"))));
}

TEST_F(PathContainmentTest, ResolvesLetterCaseStepByStep)
{
    EXPECT_EQ(ResolvePathIgnoringCase(path(QStringLiteral("root/pages/img/a.PNG"))),
              path(QStringLiteral("root/Pages/Img/A.png")));
    const QString missing = path(QStringLiteral("root/pages/none.png"));
    EXPECT_EQ(ResolvePathIgnoringCase(missing), missing);
    EXPECT_EQ(RealPathLocation(path(QStringLiteral("root/escape/new/x"))),
              QDir(path(QStringLiteral("outside"))).canonicalPath() + QStringLiteral("/new/x"));
}

} // namespace
