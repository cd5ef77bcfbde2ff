// ctest-label: webview
#include "platform/webview/page_roots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// Exercises PageRoots, which maps local folders and in-memory texts to addresses on hosts of its
// own and answers a request for such an address with a PageReply. SetUp builds a course folder
// holding a page, an image, hidden files, and three symbolic links: one to a hidden file, one to a
// file outside, and one to the parent folder. It then registers the folder as a root, and at()
// builds addresses on that root's host from an already encoded path. The tests expect resolve to
// serve only regular, non-hidden files inside a root, matching names in any case. Texts, overrides
// and served pages set for one viewer answer only that viewer until it is released.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // A fatal ASSERT inside a void helper returns only from the helper, so the calling SetUp goes
    // on to its next step after a failed write.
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
        writeFile(dir.filePath(QStringLiteral("course/.hidden/secret.txt")), "outside");
        writeFile(dir.filePath(QStringLiteral("course/.profile.html")), "outside");
        // shown.txt is a visible name for a file in a hidden folder, link.txt points outside the
        // root, and up points at the parent folder; each must be refused when resolved.
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("course/.hidden/secret.txt")),
                                dir.filePath(QStringLiteral("course/shown.txt"))));
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("secret.txt")), dir.filePath(QStringLiteral("course/link.txt"))));
        ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("course/up"))));
        // The returned address is the root; adding the same folder again is expected to give this
        // same address back.
        root = PageRoots::instance().addFolder(dir.filePath(QStringLiteral("course")));
    }
    QUrl at(const QString& encodedPath) const
    {
        // Keeps the root's scheme and host and appends the path exactly as given. StrictMode stops
        // QUrl from repairing bad encodings, so the percent-encoded escapes below reach resolve as
        // written.
        return QUrl(root.toString(QUrl::RemovePath) + encodedPath, QUrl::StrictMode);
    }

    QTemporaryDir dir;
    QUrl root;
};

TEST_F(PageRootsTest, ServesFilesInsideTheRootAndNothingOutside)
{
    // Served: an exact name, a name in other case, a file in a sub-folder.
    for (const char* path : {"/Page.html", "/page.HTML", "/img/a.png", "/IMG/A.PNG"}) {
        // "/page.HTML" and "/IMG/A.PNG" must match the files on disk although their case differs.
        const PageReply reply = PageRoots::instance().resolve(at(QString::fromLatin1(path)));
        EXPECT_TRUE(reply.ok) << path;
    }
    // The reply also carries a type, and an .html page is expected to report text/html.
    EXPECT_EQ(PageRoots::instance().resolve(at(QStringLiteral("/Page.html"))).mimeType, "text/html");

    // kMaxPathLength letters after the slash, so the whole path is longer than the limit and must
    // be refused.
    const QString longPath = u'/' + QString(PageRoots::kMaxPathLength, u'a');
    // Each entry tries to leave the root or reach a refused file: dot-dot segments plain and
    // percent-encoded in either case, backslashes, an embedded NUL, links leading out or up, a
    // folder, an over-long path, hidden names in any case or behind a visible link, and a file
    // that does not exist.
    for (const QString& path : {QStringLiteral("/../secret.txt"), QStringLiteral("/%2e%2e/secret.txt"),
                                QStringLiteral("/%2E%2E%2Fsecret.txt"), QStringLiteral("/img/%2e%2e%2f%2e%2e%2fsecret.txt"),
                                QStringLiteral("/..%5csecret.txt"), QStringLiteral("/img%5c..%5c..%5csecret.txt"),
                                QStringLiteral("/Page.html%00.png"), QStringLiteral("/link.txt"),
                                QStringLiteral("/up/secret.txt"), QStringLiteral("/img"), longPath,
                                // Hidden files and folders, by name, encoded, or behind a link.
                                QStringLiteral("/.hidden/secret.txt"), QStringLiteral("/%2Ehidden/secret.txt"),
                                QStringLiteral("/.HIDDEN/SECRET.TXT"), QStringLiteral("/.profile.html"),
                                QStringLiteral("/shown.txt"),
                                QStringLiteral("/missing.html")}) {
        const PageReply reply = PageRoots::instance().resolve(at(path));
        EXPECT_FALSE(reply.ok) << path.left(60).toStdString();
        // Besides failing, no reply may carry the bytes of the files written as "outside".
        EXPECT_NE(reply.bytes, QByteArray("outside")) << path.left(60).toStdString();
    }
}

TEST_F(PageRootsTest, TextsInMemoryAnswerOnlyTheirView)
{
    PageRoots& roots = PageRoots::instance();
    // Adding the same folder a second time gives the root made in SetUp, not a new host.
    EXPECT_EQ(roots.addFolder(dir.filePath(QStringLiteral("course"))), root);
    // A memory root gets a host of its own, so its addresses never fall back to a folder's files.
    const QUrl memory = roots.addMemoryRoot();
    EXPECT_NE(memory.host(), root.host());
    // Texts and overrides are keyed by these viewer ids.
    const PageRoots::Viewer first = PageRoots::newViewer();
    const PageRoots::Viewer second = PageRoots::newViewer();

    QUrl page = memory;
    page.setPath(QStringLiteral("/page.html"));
    // Before any text is set, the memory address has nothing to serve.
    EXPECT_FALSE(roots.resolve(page, first).ok);
    ASSERT_TRUE(roots.setViewText(first, page, "<p>memory</p>", "text/html;charset=utf-8"));
    const PageReply reply = roots.resolve(page, first);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.bytes, "<p>memory</p>");
    EXPECT_EQ(reply.mimeType, "text/html;charset=utf-8");
    // Neither another view nor a request without a view sees it.
    EXPECT_FALSE(roots.resolve(page, second).ok);
    // resolve without a viewer sees no view's text, only folder files.
    EXPECT_FALSE(roots.resolve(page).ok);

    // A text over a file of a folder root wins for its view alone, and a
    // view's next text replaces its last.
    QUrl inside = root;
    inside.setPath(QStringLiteral("/Page.html"));
    // A second text for the same viewer replaces the first. The memory page stops answering for
    // it, and its text address becomes the folder page, while the second viewer still gets the
    // file.
    ASSERT_TRUE(roots.setViewText(first, inside, "<p>new</p>", "text/html"));
    EXPECT_EQ(roots.resolve(inside, first).bytes, "<p>new</p>");
    EXPECT_EQ(roots.resolve(inside, second).bytes, "<p>inside</p>");
    EXPECT_EQ(roots.viewTextUrl(first), inside);
    EXPECT_FALSE(roots.resolve(page, first).ok);
    // Releasing drops the viewer's text, so the same id falls back to the file and reports no text
    // address.
    roots.releaseViewer(first);
    EXPECT_EQ(roots.resolve(inside, first).bytes, "<p>inside</p>");
    EXPECT_TRUE(roots.viewTextUrl(first).isEmpty());

    // Refused cases: a host no root owns, a path that leaves the root, and viewer 0, which is
    // refused even for a valid address.
    EXPECT_FALSE(roots.setViewText(first, QUrl(QStringLiteral("tsypage://unknownhost/x.html")), "x", "text/html"));
    EXPECT_FALSE(roots.setViewText(first, at(QStringLiteral("/%2e%2e/x.html")), "x", "text/html"));
    EXPECT_FALSE(roots.setViewText(0, inside, "x", "text/html"));
}

TEST_F(PageRootsTest, OverridesStandBesideTheViewTextUntilRemoved)
{
    PageRoots& roots = PageRoots::instance();
    EXPECT_EQ(roots.addFolder(dir.filePath(QStringLiteral("course"))), root);
    const PageRoots::Viewer view = PageRoots::newViewer();
    const PageRoots::Viewer other = PageRoots::newViewer();
    const QUrl page = at(QStringLiteral("/Page.html"));
    const QUrl sheet = at(QStringLiteral("/img/a.png"));
    // An override is kept per viewer and per address and sits beside the view text. Setting a
    // second override on the same address replaces the first, and viewers without one, or requests
    // without a viewer, get the file.
    ASSERT_TRUE(roots.setViewText(view, page, "<p>text</p>", "text/html"));
    ASSERT_TRUE(roots.setOverride(view, sheet, "first", "image/png"));
    ASSERT_TRUE(roots.setOverride(view, sheet, "second", "image/png"));
    ASSERT_TRUE(roots.setOverride(other, page, "other", "text/html"));
    EXPECT_EQ(roots.resolve(page, view).bytes, "<p>text</p>");
    EXPECT_EQ(roots.resolve(sheet, view).bytes, "second");
    EXPECT_EQ(roots.resolve(sheet, other).bytes, "png");
    EXPECT_EQ(roots.resolve(sheet).bytes, "png");

    // removeOverride takes no viewer. Afterwards the image falls back to the file for view, while
    // the view text and the other viewer's override on the page remain.
    roots.removeOverride(sheet);
    EXPECT_EQ(roots.resolve(sheet, view).bytes, "png");
    EXPECT_EQ(roots.resolve(page, view).bytes, "<p>text</p>");
    EXPECT_EQ(roots.resolve(page, other).bytes, "other");
    // Releasing a viewer drops its overrides as well, so other falls back to the file.
    roots.releaseViewer(other);
    EXPECT_EQ(roots.resolve(page, other).bytes, "<p>inside</p>");
    roots.releaseViewer(view);

    // view is already released, but these refusals rest on the unknown host and the escaping path;
    // viewer 0 is refused for a good address too.
    EXPECT_FALSE(roots.setOverride(view, QUrl(QStringLiteral("tsypage://unknownhost/x.css")), "x", "text/css"));
    EXPECT_FALSE(roots.setOverride(view, at(QStringLiteral("/%2e%2e/x.css")), "x", "text/css"));
    EXPECT_FALSE(roots.setOverride(0, sheet, "x", "text/css"));
}

TEST_F(PageRootsTest, ServedPagesStayWithTheirViewWhileShown)
{
    PageRoots& roots = PageRoots::instance();
    const PageRoots::Viewer view = PageRoots::newViewer();
    const PageRoots::Viewer other = PageRoots::newViewer();
    const auto url = [&](int i) { return at(QStringLiteral("/frame%1.html").arg(i)); };
    // A page with more frames than any fixed count: all stay while shown.
    roots.beginServedPages(view);
    for (int i = 0; i < 40; ++i)
        roots.rememberServedPage(view, url(i), QByteArray::number(i));
    roots.rememberServedPage(other, url(0), "other");
    roots.keepServedPages(view, url(0));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(roots.servedPage(view, url(i)).value_or(QByteArray()), QByteArray::number(i)) << i;
    EXPECT_EQ(roots.servedPage(other, url(0)).value_or(QByteArray()), "other");

    // The next page: what the view showed before goes once it has loaded.
    roots.beginServedPages(view);
    roots.rememberServedPage(view, url(50), "next");
    roots.keepServedPages(view, url(50));
    // url(1) belonged to the set before the latest beginServedPages, so it is gone and the
    // optional is empty.
    EXPECT_FALSE(roots.servedPage(view, url(1)));
    EXPECT_EQ(roots.servedPage(view, url(50)).value_or(QByteArray()), "next");
    EXPECT_EQ(roots.servedPage(other, url(0)).value_or(QByteArray()), "other");
    // Releasing the viewer drops its served pages too.
    roots.releaseViewer(view);
    EXPECT_FALSE(roots.servedPage(view, url(50)));
    roots.releaseViewer(other);
}

TEST_F(PageRootsTest, LocalPathsAndAddressesMapBothWays)
{
    const QString page = dir.filePath(QStringLiteral("course/img/a.png"));
    // false forbids adding a root, so this succeeds only because the file lies inside the course
    // root.
    const QUrl url = PageRoots::instance().urlOfLocalFile(page, false);
    EXPECT_EQ(url.host(), root.host());
    EXPECT_EQ(url.path(), QStringLiteral("/img/a.png"));
    // Compared with the canonical path, which localPathOf is expected to return even when the
    // temporary folder is reached through a link.
    EXPECT_EQ(PageRoots::instance().localPathOf(url), QFileInfo(page).canonicalFilePath());
    // A file outside every root gets a root only when that is allowed.
    EXPECT_TRUE(PageRoots::instance().urlOfLocalFile(dir.filePath(QStringLiteral("secret.txt")), false).isEmpty());
    // true lets a new root be registered on a host of its own, and the outside file then resolves
    // through it.
    const QUrl added = PageRoots::instance().urlOfLocalFile(dir.filePath(QStringLiteral("secret.txt")), true);
    EXPECT_NE(added.host(), root.host());
    EXPECT_EQ(PageRoots::instance().resolve(added).bytes, "outside");
    // A hidden file, or one in a hidden folder, gets no address and no root of its own.
    for (const char* hidden : {"course/.hidden/secret.txt", "course/.profile.html"})
        EXPECT_TRUE(PageRoots::instance().urlOfLocalFile(dir.filePath(QString::fromLatin1(hidden)), true).isEmpty()) << hidden;
}

} // namespace
