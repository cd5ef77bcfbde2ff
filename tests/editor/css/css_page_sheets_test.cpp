// ctest-label: cssedit
// A page's style sheets: which elements count, how a linked file is found and
// read, and writing back in its own encoding, atomically, inside the project.
#include "editor/css/css_page_sheets.h"
#include "tests/support/test_environment.h"

#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

// Defining PrintTo in Qt's namespace lets gtest find it by argument-dependent lookup, so a failed
// QString comparison prints as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The page offers six candidates in order: a sheet link with a mixed-case rel and a %20 in its
// href, an icon link, a style element, a remote URL, a path leaving the project and a missing
// file; the icon link is the one the sheet list leaves out.
const char kPage[] =
    "<html><head>\n"
    "<link rel=\"StyleSheet\" href=\"css/main%20sheet.css\">\n"
    "<link rel=\"icon\" href=\"x.ico\">\n"
    "<style>p { color: red }</style>\n"
    "<link rel=\"stylesheet\" href=\"http://example.invalid/x.css\">\n"
    "<link rel=\"stylesheet\" href=\"../../outside.css\">\n"
    "<link rel=\"stylesheet\" href=\"missing.css\">\n"
    "</head><body><p>a</p></body></html>";

// Returning a marker instead of empty bytes on failure keeps a missing file from matching an
// expected empty content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class CssPageSheetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The project sits two folders deep so that "../../outside.css", taken from the pages
        // folder, lands on course/outside.css, a real file outside the project.
        m_project = m_dir.filePath(QStringLiteral("course/project"));
        m_sheetPath = m_project + QStringLiteral("/pages/css/main sheet.css");
        // The single non-ASCII byte in this text makes the sheet detect as Windows-1252, as the
        // first test expects.
        ASSERT_TRUE(TestSupport::writeFile(m_sheetPath, QByteArray("h1 { color: blue } /* caf\xE9 */\n")));
        ASSERT_TRUE(TestSupport::writeFile(m_dir.filePath(QStringLiteral("course/outside.css")), QByteArray("b { }")));
        m_page = HtmlDocument::fromText(QString::fromLatin1(kPage));
        // Linked hrefs resolve against the folder of this page path.
        m_sheets.Load(m_page, m_project + QStringLiteral("/pages/page.htm"));
    }
    // Clearing faults in TearDown as well means a test that stops early cannot leave an injected
    // fault for the next test.
    void TearDown() override { SafeSave::Testing::ClearFaults(); }

    CssPageSheet& sheet(size_t i) { return *m_sheets.sheets().at(i); }

    QTemporaryDir m_dir;
    QString m_project;
    QString m_sheetPath;
    HtmlDocument m_page;
    CssPageSheets m_sheets;
};

TEST_F(CssPageSheetsTest, SheetsInDocumentOrder)
{
    // The five entries by index: 0 is the linked main sheet, 1 the style element, 2 the remote
    // URL, 3 the outside file and 4 the missing file.
    ASSERT_EQ(m_sheets.sheets().size(), 5u);
    EXPECT_EQ(sheet(0).kind, CssPageSheet::LinkedFile);
    EXPECT_EQ(sheet(0).path, m_sheetPath); // "%20" decoded
    EXPECT_TRUE(sheet(0).readable);
    EXPECT_EQ(sheet(0).encoding.kind, CssSheetEncoding::Windows1252);
    EXPECT_EQ(sheet(0).sheet.cssText(), QStringLiteral("h1 { color: blue } /* café */\n"));
    EXPECT_EQ(sheet(1).kind, CssPageSheet::StyleElement);
    EXPECT_EQ(sheet(1).sheet.rules().size(), 1u);
    // A remote sheet gets no path and is not read.
    EXPECT_TRUE(sheet(2).path.isEmpty());
    EXPECT_FALSE(sheet(2).readable);
    // Reading is not confined to the project; only writing is.
    EXPECT_TRUE(sheet(3).readable);
    // A missing file loads as an empty, unreadable sheet, yet a change to it is still written, as
    // the next test shows.
    EXPECT_FALSE(sheet(4).readable);
    EXPECT_TRUE(sheet(4).sheet.cssText().isEmpty());
}

TEST_F(CssPageSheetsTest, WritesChangedSheetsInsideTheProjectOnly)
{
    // One change per sheet: 0 and 4 are inside the project, 3 is outside it and 2 has no path.
    sheet(0).sheet.rules()[0]->style().setProperty(QStringLiteral("color"), QStringLiteral("green"));
    sheet(3).sheet.insertRule(QStringLiteral("i"), QStringLiteral("color: red"));
    sheet(2).sheet.insertRule(QStringLiteral("i"), QStringLiteral("color: red"));
    sheet(4).sheet.insertRule(QStringLiteral("u"), QStringLiteral("color: red"));

    const CssPageSheets::WriteResult result = m_sheets.WriteLinkedSheets(m_project);
    EXPECT_TRUE(result.failed.isEmpty());
    // The outside file and the pathless remote sheet are both reported under outside and neither
    // is written.
    EXPECT_EQ(result.outside.size(), 2);
    EXPECT_TRUE(result.writtenAsUtf8.isEmpty());
    // Still 1252, only the changed declaration different.
    EXPECT_EQ(ReadAll(m_sheetPath), QByteArray("h1 { color: green } /* caf\xE9 */\n"));
    EXPECT_EQ(ReadAll(m_dir.filePath(QStringLiteral("course/outside.css"))), QByteArray("b { }"));
    // The missing file is created holding only the inserted rule, serialized with a trailing
    // newline.
    EXPECT_EQ(ReadAll(m_project + QStringLiteral("/pages/missing.css")), QByteArray("u { color: red }\n"));
    // Nothing changed since: nothing written again.
    EXPECT_TRUE(m_sheets.WriteLinkedSheets(m_project).failed.isEmpty());
}

TEST_F(CssPageSheetsTest, TextBeyondTheCodePageIsWrittenAsUtf8WithMark)
{
    // The new value holds a character Windows-1252 cannot encode, which forces the whole file to
    // UTF-8.
    sheet(0).sheet.rules()[0]->style().setProperty(QStringLiteral("content"), QStringLiteral("\"\u2192\""));
    const CssPageSheets::WriteResult result = m_sheets.WriteLinkedSheets(m_project);
    // The report names the file by its file name, not its full path.
    EXPECT_EQ(result.writtenAsUtf8, QStringList{QStringLiteral("main sheet.css")});
    // The mark is prepended and the comment's non-ASCII byte becomes a two-byte sequence, so the
    // whole file changes and not just the declaration; the added declaration ends with its own
    // semicolon.
    EXPECT_EQ(ReadAll(m_sheetPath), QByteArray("\xEF\xBB\xBFh1 { color: blue; content: \"\xE2\x86\x92\"; } /* caf\xC3\xA9 */\n"));

    CssPageSheets again;
    // A fresh load must read the UTF-8 file back to the same text, so the mark is honoured when
    // reading.
    again.Load(m_page, m_project + QStringLiteral("/pages/page.htm"));
    EXPECT_EQ(again.sheets()[0]->sheet.cssText(), sheet(0).sheet.cssText());
}

TEST_F(CssPageSheetsTest, AFailedWriteIsReportedAndLeavesTheFile)
{
    sheet(0).sheet.rules()[0]->style().setProperty(QStringLiteral("color"), QStringLiteral("green"));
    sheet(4).sheet.insertRule(QStringLiteral("u"), QStringLiteral("color: red"));
    // The injected ENOSPC makes both pending writes fail: the in-project sheet and the missing
    // file.
    SafeSave::Testing::InjectWriteFault(ENOSPC, 5);
    const CssPageSheets::WriteResult result = m_sheets.WriteLinkedSheets(m_project);
    SafeSave::Testing::ClearFaults();
    ASSERT_EQ(result.failed.size(), 2);
    // Each failure entry begins with the file name and a colon, followed by the reason.
    EXPECT_TRUE(result.failed[0].startsWith(u"main sheet.css: "));
    // A failed write leaves the old bytes in place.
    EXPECT_EQ(ReadAll(m_sheetPath), QByteArray("h1 { color: blue } /* caf\xE9 */\n"));

    // A sheet whose path is now a folder fails alone; the other is written.
    ASSERT_TRUE(QFile::remove(m_sheetPath));
    // Changes that failed to write stay pending, so the next call tries both sheets again: the
    // folder blocks one, and the missing file is now written.
    ASSERT_TRUE(QDir().mkpath(m_sheetPath));
    const CssPageSheets::WriteResult second = m_sheets.WriteLinkedSheets(m_project);
    ASSERT_EQ(second.failed.size(), 1);
    EXPECT_TRUE(second.failed[0].startsWith(u"main sheet.css: "));
    EXPECT_EQ(ReadAll(m_project + QStringLiteral("/pages/missing.css")), QByteArray("u { color: red }\n"));
}

TEST_F(CssPageSheetsTest, APageWithoutAFileReadsAndWritesNoLinkedFile)
{
    // With the working folder set to pages, a pathless Load that fell back to it would find the
    // main sheet; the empty path below shows that it does not.
    ASSERT_TRUE(QDir::setCurrent(m_project + QStringLiteral("/pages")));
    CssPageSheets sheets;
    sheets.Load(m_page, QString());
    ASSERT_EQ(sheets.sheets().size(), 5u);
    CssPageSheet& linked = *sheets.sheets()[0];
    EXPECT_TRUE(linked.path.isEmpty());
    EXPECT_FALSE(linked.readable);
    linked.sheet.insertRule(QStringLiteral("u"), QStringLiteral("color: red"));
    // A linked sheet with no path counts as outside, and the file on disk keeps its original
    // bytes.
    EXPECT_EQ(sheets.WriteLinkedSheets(m_project).outside.size(), 1);
    EXPECT_EQ(ReadAll(m_sheetPath), QByteArray("h1 { color: blue } /* caf\xE9 */\n"));
}

TEST_F(CssPageSheetsTest, StyleElementsTakeTheirTextAndRevert)
{
    CssStyleRule* rule = sheet(1).sheet.rules()[0];
    rule->style().setProperty(QStringLiteral("color"), QStringLiteral("blue"));
    // ApplyStyleElements returns true when it put new text into a style element; a second call
    // with nothing changed since returns false.
    EXPECT_TRUE(m_sheets.ApplyStyleElements());
    EXPECT_EQ(sheet(1).element.textContent(), u"p { color: blue }");
    EXPECT_FALSE(m_sheets.ApplyStyleElements());
    // Revert restores the element's text from load time and leaves the linked sheet unchanged.
    m_sheets.Revert();
    EXPECT_EQ(sheet(1).element.textContent(), u"p { color: red }");
    EXPECT_FALSE(sheet(0).changed());
}

TEST(CssSheetEncodingTest, DetectsAndRoundTrips)
{
    // Each case pairs bytes with the encoding Detect must report and whether it found a byte order
    // mark; a @charset rule outranks bytes that would read as UTF-8, and empty input is UTF-8
    // without a mark.
    const struct
    {
        QByteArray bytes;
        CssSheetEncoding::Kind kind;
        bool mark;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF" "a{}"), CssSheetEncoding::Utf8, true},
        {QByteArray("\xFF\xFE" "a\0{\0}\0", 8), CssSheetEncoding::Utf16LittleEndian, true},
        {QByteArray("\xFE\xFF\0a\0{\0}", 8), CssSheetEncoding::Utf16BigEndian, true},
        {QByteArray("@charset \"windows-1252\"; a{content:\"\xC3\xA9\"}"), CssSheetEncoding::Windows1252, false},
        {QByteArray("a{content:\"\xC3\xA9\"}"), CssSheetEncoding::Utf8, false},
        {QByteArray("a{content:\"\xE9\x81\x8D\x9D\"}"), CssSheetEncoding::Windows1252, false},
        {QByteArray(), CssSheetEncoding::Utf8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const CssSheetEncoding encoding = CssSheetEncoding::Detect(c.bytes);
        EXPECT_EQ(encoding.kind, c.kind);
        EXPECT_EQ(encoding.byteOrderMark, c.mark);
        // fellBack starts true so the check proves that encode clears it, not merely that it
        // leaves it alone.
        bool fellBack = true;
        // Decoding and then encoding must give back the exact bytes, mark included.
        EXPECT_EQ(encoding.encode(encoding.decode(c.bytes), &fellBack), c.bytes);
        EXPECT_FALSE(fellBack);
    }
}

} // namespace
