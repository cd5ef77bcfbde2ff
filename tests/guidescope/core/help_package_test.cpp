// ctest-label: helpviewer
// The help package: which book a language request opens on which desktop,
// topic folders and page paths, lookups of names other programs send, and
// reopening.
#include "guidescope/core/help_package.h"
#include "tests/guidescope/core/help_package_fixture.h"

#include "framework/xml/xml_helpers.h"
#include "platform/winapi/lang_id.h"

#include <QProcessEnvironment>

using namespace Qt::Literals::StringLiterals;

namespace {

uint16_t DesktopLanguage(const char* lang)
{
    QProcessEnvironment env;
    env.insert(u"LANG"_s, QString::fromLatin1(lang));
    return WinApi::uiLanguageFromEnvironment(env);
}

QString BookLanguage(const CHelpPackage& package)
{
    return XmlGetAttribute(package.GetBook(), u"langid"_s);
}

using HelpPackageTest = HelpPackageFixture;

TEST_F(HelpPackageTest, BookChoice)
{
    const QString two = WriteTwoBooks();
    const QString noEnglish = Write(u"ds/Help.kvhlp"_s, R"(<root>
  <book langid="1031" subfolder="de"><topics/></book>
  <book langid="3082" subfolder="es"><topics/></book>
</root>)");
    const QString single = Write(u"one/Help.kvhlp"_s, R"(<root subfolder="pages">
  <topics><item file="A" title="A"/></topics>
  <book langid="1031"/>
</root>)");
    const QString broken = Write(u"bad/Help.kvhlp"_s, "<root><topics>");
    struct Case
    {
        QString path;
        QString request;
        const char* desktop;
        bool opens;
        QString book; // "langid" of the chosen book
    };
    const QList<Case> cases{
        {two, u"1033"_s, "de_DE.UTF-8", true, u"1033"_s},
        {two, u"3082"_s, "de_DE.UTF-8", true, u"1031"_s}, // the desktop's
        {two, u"3082"_s, "fr_FR.UTF-8", true, u"1033"_s}, // English at last
        {two, u"66567"_s, "en_US.UTF-8", true, u"1031"_s}, // its low 16 bits
        {two, u"xyz"_s, "de_DE.UTF-8", true, u"1031"_s},
        {noEnglish, u"1033"_s, "en_US.UTF-8", false, {}}, // never the first book
        {single, u"3082"_s, "fr_FR.UTF-8", true, {}},     // the root is the book
        {broken, u"1033"_s, "en_US.UTF-8", false, {}},
        {dir.filePath(u"missing.kvhlp"_s), u"1033"_s, "en_US.UTF-8", false, {}},
        {{}, u"1033"_s, "en_US.UTF-8", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.path + u' ' + c.request + u' ' + QString::fromLatin1(c.desktop)).toStdString());
        CHelpPackage package;
        package.SetThreadLanguage(DesktopLanguage(c.desktop));
        ASSERT_EQ(package.Open(c.path, c.request), c.opens);
        EXPECT_EQ(package.IsOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(BookLanguage(package), c.book);
            EXPECT_EQ(package.GetPackagePath(), c.path);
        }
    }

    // A failed open leaves nothing open.
    CHelpPackage package;
    ASSERT_TRUE(package.Open(two, u"1031"_s));
    EXPECT_FALSE(package.Open(broken, u"1031"_s));
    EXPECT_FALSE(package.IsOpen());
    EXPECT_TRUE(package.FindTopicByFile(u"Start"_s).isNull());
}

TEST_F(HelpPackageTest, TopicFoldersAndPagePaths)
{
    // "%s" in the subfolder takes each topic's "lang"; a "%" elsewhere, in
    // the folder's own name too, stays as written. A folder with a full stop
    // still gives the pages their extension.
    const QString path = Write(u"v1.2 100%s %d/Help.kvhlp"_s, R"(<root subfolder="%s\%d">
  <topics>
    <item file="A" lang="de" title="A"/>
    <item file="B" lang="en" title="B"/>
    <item file="Page.htm" title="C"/>
    <item file="it's" title="Apostrophe"/>
  </topics>
</root>)");
    CHelpPackage package;
    ASSERT_TRUE(package.Open(path, u"1033"_s));
    const QString folder = dir.filePath(u"v1.2 100%s %d/"_s);
    EXPECT_EQ(package.GetPackageFolder(), folder);
    EXPECT_EQ(package.GetTopicFolderPattern(), folder + u"%s/%d/"_s);
    EXPECT_EQ(package.GetTopicPath(u"A"_s), folder + u"de/%d/A.html"_s);
    EXPECT_EQ(package.GetTopicPath(u"B"_s), folder + u"en/%d/B.html"_s);
    EXPECT_EQ(package.GetTopicPath(u"Page.htm"_s), folder + u"/%d/Page.htm"_s);
    EXPECT_EQ(package.GetTopicPath(u"Missing"_s), QString());

    // Names from other programs' command lines are data, not queries.
    EXPECT_FALSE(package.FindTopicByFile(u"it's"_s).isNull());
    EXPECT_TRUE(package.FindTopicByFile(u"' or '1'='1"_s).isNull());
    EXPECT_TRUE(package.FindContextTopic(u"1']|//item[@file='A"_s).isNull());

    // A subfolder without "%s" ignores "lang".
    const QString plain = Write(u"plain/Help.kvhlp"_s, R"(<root subfolder="pages\">
  <topics><item file="A" lang="de" title="A"/></topics>
</root>)");
    ASSERT_TRUE(package.Open(plain, {}));
    EXPECT_EQ(package.GetTopicPath(u"A"_s), dir.filePath(u"plain/pages/A.html"_s));
}

TEST_F(HelpPackageTest, LookupsOfTopicsAndContexts)
{
    CHelpPackage package;
    ASSERT_TRUE(package.Open(WriteTwoBooks(), u"1031"_s));
    // The help client sends topics upper-cased: the exact name first, else
    // one that differs in case only; the page keeps the package's spelling.
    const XmlNode topic = package.FindTopicByFile(u"INTRO_PAGE"_s);
    ASSERT_FALSE(topic.isNull());
    EXPECT_EQ(XmlGetAttribute(topic, u"title"_s), u"Einführung"_s);
    EXPECT_EQ(package.GetTopicPath(u"INTRO_PAGE"_s), dir.filePath(u"two/de/Intro_Page.html"_s));

    EXPECT_EQ(XmlGetAttribute(package.FindContextTopic(u"17"_s), u"file"_s), u"Intro_Page"_s);
    // The context table serves every book; a topic the chosen book lacks is none.
    EXPECT_TRUE(package.FindContextTopic(u"18"_s).isNull());
    EXPECT_TRUE(package.FindContextTopic(u"99"_s).isNull());
    EXPECT_EQ(XmlGetAttribute(package.GetFirstContentItem(), u"file"_s), u"Start"_s);
}

TEST_F(HelpPackageTest, BooksOnOfferAndReopening)
{
    const QString path = WriteTwoBooks();
    CHelpPackage package;
    package.SetThreadLanguage(1033);
    ASSERT_TRUE(package.Open(path, u"1031"_s));
    int current = -1;
    const QList<CHelpPackage::BookEntry> entries = package.BookEntries(&current);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text, u"Titel (Deutsch)"_s);
    EXPECT_EQ(entries[0].language, 1031);
    EXPECT_EQ(entries[1].text, u"Title (English)"_s);
    EXPECT_EQ(current, 0);

    // Reopened without a language: the book chosen before, though the
    // desktop speaks English.
    ASSERT_TRUE(package.Open(path, {}));
    EXPECT_EQ(BookLanguage(package), u"1031"_s);
    ASSERT_TRUE(package.SelectBook(1));
    EXPECT_EQ(package.GetTopicPath(u"Start"_s), dir.filePath(u"two/en/Start.html"_s));
    ASSERT_TRUE(package.Open(path, {}));
    EXPECT_EQ(BookLanguage(package), u"1033"_s);
    EXPECT_FALSE(package.SelectBook(2));

    // One book: nothing to offer.
    ASSERT_TRUE(package.Open(Write(u"one/Help.kvhlp"_s, "<root><topics/></root>"), u"1031"_s));
    EXPECT_TRUE(package.BookEntries().isEmpty());
    EXPECT_FALSE(package.SelectBook(0));
}

} // namespace
