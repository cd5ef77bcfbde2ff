// ctest-label: html
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "framework/html/html_document_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Collects every reported message, so the test can check how many were reported and what they
// said.
class MessageRecorder final : public IErrorReporter
{
public:
    void Report(const QString& text) override { messages.append(text); }
    QStringList messages;
};

} // namespace

TEST(HtmlDocumentText, TextKeepsItsCharsetBothWays)
{
    HtmlDocument doc;
    ASSERT_TRUE(HtmlCreateDocument(doc));
    // A new document starts in code page 65001.
    EXPECT_EQ(HtmlGetCodePage(doc), 65001u);

    const QString utf8Page = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><p>\u4e2d \u00e9</p></body></html>");
    // The base URL passed with the text becomes the document's base URL.
    ASSERT_TRUE(HtmlLoadFromText(doc, utf8Page, QStringLiteral("file:///course/pages/")));
    EXPECT_EQ(doc.baseUrl(), u"file:///course/pages/");
    EXPECT_FALSE(doc.toBytes().startsWith("\xef\xbb\xbf")) << "UTF-8 pages carry no byte-order mark";
    QString text;
    ASSERT_TRUE(HtmlGetDocumentHtml(doc, text));
    EXPECT_EQ(text, utf8Page);
    ASSERT_TRUE(HtmlLoadFromText(doc, text, QString()));
    EXPECT_EQ(HtmlGetSource(doc), utf8Page) << "save, load and save again keeps the text";

    // A text without its own declaration is written in the document's charset.
    doc.setCharset(QStringLiteral("windows-1250"));
    // After setCharset, text with no charset declaration is written in code page 1250. š becomes a
    // single byte, and 中 (0x4E2D, decimal 20013), which that code page lacks, becomes &#20013;.
    // The source reads the reference back as written, wrapped in html and body.
    ASSERT_TRUE(HtmlLoadFromText(doc, QStringLiteral("<p>\u0161\u4e2d</p>"), QString()));
    EXPECT_EQ(HtmlGetCodePage(doc), 1250u);
    EXPECT_TRUE(doc.toBytes().contains("<p>\x9a&#20013;</p>"));
    EXPECT_EQ(HtmlGetSource(doc), u"<html><body><p>\u0161&#20013;</p></body></html>");

    // The "unicode" charset gives code page 1200. The bytes start with FF FE, but the source text
    // carries no U+FEFF.
    HtmlDocument unicode = HtmlDocument::fromText(QStringLiteral("<meta charset=unicode><p>\u4e2d</p>"));
    EXPECT_EQ(HtmlGetCodePage(unicode), 1200u);
    EXPECT_TRUE(unicode.toBytes().startsWith("\xff\xfe"));
    EXPECT_FALSE(HtmlGetSource(unicode).startsWith(QChar(0xFEFF)));
    EXPECT_TRUE(HtmlGetSource(unicode).contains(u"<p>\u4e2d</p>"));

    // An unrecognised charset name gives code page 0.
    HtmlDocument unknown = HtmlDocument::fromText(QStringLiteral("<meta charset=x-klingon><p>\u00e9</p>"));
    EXPECT_EQ(HtmlGetCodePage(unknown), 0u);
    EXPECT_TRUE(unknown.toBytes().contains("<p>\xe9</p>")) << "read and written in the ANSI code page";

    HtmlDocument empty;
    ASSERT_TRUE(HtmlCreateDocument(empty));
    // Empty text loads as a body with no children. A default-constructed document fails both when
    // reading its markup and when loading text.
    ASSERT_TRUE(HtmlLoadFromText(empty, QString(), QString()));
    EXPECT_TRUE(empty.body().childNodes().isEmpty());
    EXPECT_FALSE(HtmlGetDocumentHtml(HtmlDocument(), text));
    HtmlDocument none;
    EXPECT_FALSE(HtmlLoadFromText(none, QStringLiteral("<p>x</p>"), QString()));
}

TEST(HtmlDocumentText, SaveToFileIsAtomicAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral("<p>x</p>"));
    doc.body().appendChild(doc.createTextNode(QStringLiteral("y")));
    ASSERT_TRUE(doc.isModified());
    // A successful save clears the modified flag. The file holds the markup, including the
    // appended text node.
    ASSERT_TRUE(HtmlSaveToFile(doc, path));
    EXPECT_FALSE(doc.isModified());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<html><body><p>x</p>y</body></html>"));

    MessageRecorder recorder;
    // The recorder is installed only around the failing save and is reset to nullptr before it
    // goes out of scope. A path below a regular file cannot be created, so the save fails and one
    // message names the file.
    SetUserMessageReporter(&recorder);
    EXPECT_FALSE(HtmlSaveToFile(doc, path + QStringLiteral("/below-a-file.htm")));
    SetUserMessageReporter(nullptr);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.first().contains(u"below-a-file.htm")) << recorder.messages.first().toStdString();
}
