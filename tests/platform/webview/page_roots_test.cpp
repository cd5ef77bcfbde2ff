// ctest-label: webview
#include "platform/webview/page_roots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(TestSupport::writeFile(path, bytes)) << path.toStdString();
}

class PageRootsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(dir.filePath(QStringLiteral("course/Page.html")), "<p>inside</p>");
        writeFile(dir.filePath(QStringLiteral("course/img/a.png")), "png");
        writeFile(dir.filePath(QStringLiteral("secret.txt")), "outside");
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("secret.txt")), dir.filePath(QStringLiteral("course/link.txt"))));
        ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("course/up"))));
        root = PageRoots::instance().addFolder(dir.filePath(QStringLiteral("course")));
    }
    QUrl at(const QString& encodedPath) const
    {
        return QUrl(root.toString(QUrl::RemovePath) + encodedPath, QUrl::StrictMode);
    }

    QTemporaryDir dir;
    QUrl root;
};

TEST_F(PageRootsTest, ServesFilesInsideTheRootAndNothingOutside)
{
    // Served: an exact name, a name in other case, a file in a sub-folder.
    for (const char* path : {"/Page.html", "/page.HTML", "/img/a.png", "/IMG/A.PNG"}) {
        const PageReply reply = PageRoots::instance().resolve(at(QString::fromLatin1(path)));
        EXPECT_TRUE(reply.ok) << path;
    }
    EXPECT_EQ(PageRoots::instance().resolve(at(QStringLiteral("/Page.html"))).mimeType, "text/html");

    const QString longPath = u'/' + QString(PageRoots::kMaxPathLength, u'a');
    for (const QString& path : {QStringLiteral("/../secret.txt"), QStringLiteral("/%2e%2e/secret.txt"),
                                QStringLiteral("/%2E%2E%2Fsecret.txt"), QStringLiteral("/img/%2e%2e%2f%2e%2e%2fsecret.txt"),
                                QStringLiteral("/..%5csecret.txt"), QStringLiteral("/img%5c..%5c..%5csecret.txt"),
                                QStringLiteral("/Page.html%00.png"), QStringLiteral("/link.txt"),
                                QStringLiteral("/up/secret.txt"), QStringLiteral("/img"), longPath,
                                QStringLiteral("/missing.html")}) {
        const PageReply reply = PageRoots::instance().resolve(at(path));
        EXPECT_FALSE(reply.ok) << path.left(60).toStdString();
        EXPECT_NE(reply.bytes, QByteArray("outside")) << path.left(60).toStdString();
    }
}

TEST_F(PageRootsTest, RootsAreSeparateOriginsAndOverridesStayInside)
{
    EXPECT_EQ(PageRoots::instance().addFolder(dir.filePath(QStringLiteral("course"))), root);
    const QUrl memory = PageRoots::instance().addMemoryRoot();
    EXPECT_NE(memory.host(), root.host());

    QUrl page = memory;
    page.setPath(QStringLiteral("/page.html"));
    EXPECT_FALSE(PageRoots::instance().resolve(page).ok);
    ASSERT_TRUE(PageRoots::instance().setOverride(page, "<p>memory</p>", "text/html;charset=utf-8"));
    const PageReply reply = PageRoots::instance().resolve(page);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.bytes, "<p>memory</p>");
    EXPECT_EQ(reply.mimeType, "text/html;charset=utf-8");
    // Another root does not see it.
    QUrl elsewhere = root;
    elsewhere.setPath(QStringLiteral("/page.html"));
    elsewhere.setHost(PageRoots::instance().addMemoryRoot().host());
    EXPECT_FALSE(PageRoots::instance().resolve(elsewhere).ok);
    // An override over a file of a folder root wins; none outside a root.
    QUrl inside = root;
    inside.setPath(QStringLiteral("/Page.html"));
    ASSERT_TRUE(PageRoots::instance().setOverride(inside, "<p>new</p>", "text/html"));
    EXPECT_EQ(PageRoots::instance().resolve(inside).bytes, "<p>new</p>");
    PageRoots::instance().removeOverride(inside);
    EXPECT_EQ(PageRoots::instance().resolve(inside).bytes, "<p>inside</p>");
    EXPECT_FALSE(PageRoots::instance().setOverride(QUrl(QStringLiteral("tsypage://unknownhost/x.html")), "x", "text/html"));
    EXPECT_FALSE(PageRoots::instance().setOverride(at(QStringLiteral("/%2e%2e/x.html")), "x", "text/html"));
}

TEST_F(PageRootsTest, LocalPathsAndAddressesMapBothWays)
{
    const QString page = dir.filePath(QStringLiteral("course/img/a.png"));
    const QUrl url = PageRoots::instance().urlOfLocalFile(page, false);
    EXPECT_EQ(url.host(), root.host());
    EXPECT_EQ(url.path(), QStringLiteral("/img/a.png"));
    EXPECT_EQ(PageRoots::instance().localPathOf(url), QFileInfo(page).canonicalFilePath());
    // A file outside every root gets a root only when that is allowed.
    EXPECT_TRUE(PageRoots::instance().urlOfLocalFile(dir.filePath(QStringLiteral("secret.txt")), false).isEmpty());
    const QUrl added = PageRoots::instance().urlOfLocalFile(dir.filePath(QStringLiteral("secret.txt")), true);
    EXPECT_NE(added.host(), root.host());
    EXPECT_EQ(PageRoots::instance().resolve(added).bytes, "outside");
}

} // namespace
