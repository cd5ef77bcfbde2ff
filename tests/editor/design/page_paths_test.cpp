// ctest-label: designedit
#include "editor/design/page_paths.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Registers itself as the user-message reporter for its lifetime and collects every reported text.
// The destructor unregisters it, so no later report reaches a destroyed recorder.
class MessageRecorder final : public IErrorReporter
{
public:
    MessageRecorder() { SetUserMessageReporter(this); }
    ~MessageRecorder() { SetUserMessageReporter(nullptr); }
    void Report(const QString& text) override { texts << text; }
    QStringList texts;
};

// The folder is normalised to exactly one trailing slash, and the path becomes relative to it. A
// leading "./", ".\" or "\" is dropped, and ".html" is added when the file name has no extension.
// A dot in a folder name ("d.x") does not count as one, and existing backslashes are kept.
TEST(PagePathsTest, PagePathBecomesRelativeWithAnExtension)
{
    const struct
    {
        const char* folder;
        const char* path;
        const char* result;
    } cases[] = {
        {"/course/", "/course/pages/page1", "pages/page1.html"},
        {"/course//", "/course/pages/page1.htm", "pages/page1.htm"},
        {"/course", "/other/a.html", "../other/a.html"},
        {"/course", "./pages/b", "pages/b.html"},
        {"/course", ".\\pages\\b.html", "pages\\b.html"},
        {"/course", "\\b", "b.html"},
        {"/course", "../up/c", "../up/c.html"},
        {"/course", "d.x/e", "d.x/e.html"},
    };
    for (const auto& c : cases) {
        // A fresh recorder per case, so each case checks only its own messages.
        MessageRecorder messages;
        QString folder = QString::fromLatin1(c.folder);
        QString path = QString::fromLatin1(c.path);
        EXPECT_TRUE(MakePagePathRelative(folder, path)) << c.path;
        EXPECT_EQ(path, QString::fromLatin1(c.result)) << c.path;
        EXPECT_EQ(folder, u"/course/"_s) << c.path;
        EXPECT_TRUE(messages.texts.isEmpty()) << c.path;
    }
}

TEST(PagePathsTest, AnAbsolutePathThatCannotBeRelativeIsReported)
{
    MessageRecorder messages;
    // With a relative folder, an absolute path cannot be made relative. The call fails, keeps the
    // path, clears the folder and reports exactly one message.
    QString folder = u"course/"_s;
    QString path = u"/elsewhere/page"_s;
    EXPECT_FALSE(MakePagePathRelative(folder, path));
    EXPECT_EQ(path, u"/elsewhere/page"_s);
    EXPECT_TRUE(folder.isEmpty());
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST(PagePathsTest, CssUrlsStoreSlashesAndShowSystemSeparators)
{
    // Stored CSS urls always use forward slashes; an empty path gives an empty string, not
    // "url()".
    EXPECT_EQ(CssUrlFromPath(u"images\\back.png"_s), u"url(images/back.png)"_s);
    EXPECT_EQ(CssUrlFromPath(u"images/back.png"_s), u"url(images/back.png)"_s);
    EXPECT_TRUE(CssUrlFromPath(QString()).isEmpty());

    // Reading a url gives system separators whichever slash was stored.
    EXPECT_EQ(PathFromCssUrl(u"url(images/back.png)"_s), QDir::toNativeSeparators(u"images/back.png"_s));
    EXPECT_EQ(PathFromCssUrl(u"url(images\\back.png)"_s), QDir::toNativeSeparators(u"images/back.png"_s))
        << "stored backslashes are read as before";
    // An empty url gives an empty path, while text without the closing parenthesis is returned
    // unchanged.
    EXPECT_EQ(PathFromCssUrl(u"url()"_s), QString());
    EXPECT_EQ(PathFromCssUrl(u"url("_s), u"url("_s);
    EXPECT_EQ(CssUrlFromPath(PathFromCssUrl(u"url(a\\b.png)"_s)), u"url(a/b.png)"_s);
}

} // namespace
