// ctest-label: setup
#include "setup/core/rtf_reader.h"

#include "tests/platform/msi/test_packages.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace {

QByteArray Fixture()
{
    QFile file(TestSupport::dataPath(QStringLiteral("setup/readme.rtf")));
    // An unreadable data file yields an empty array, so the comparisons below fail instead of the
    // test crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The character format at the first occurrence of the text.
QTextCharFormat FormatOf(QTextDocument& document, const QString& text)
{
    // find selects the match. Moving to selectionStart()+1 collapses the selection, and charFormat
    // then reports the format of the character just before the cursor, which is the first
    // character of the match.
    QTextCursor cursor = document.find(text);
    // This uses EXPECT because a function returning a value cannot use ASSERT. A null cursor still
    // yields a default format.
    EXPECT_FALSE(cursor.isNull()) << text.toStdString();
    cursor.setPosition(cursor.selectionStart() + 1);
    return cursor.charFormat();
}

TEST(RtfReader, FixtureTextAndFormats)
{
    QTextDocument document;
    Rtf::ReadRtf(Fixture(), &document);
    // The expected text contains a euro sign and an umlaut, so the encoded characters in the data
    // file must be decoded.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Read me carefully and now.\nPrice: \u20ac 5 for K\u00e4se.\n"));
    EXPECT_EQ(FormatOf(document, QStringLiteral("carefully")).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(document, QStringLiteral("Read")).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatOf(document, QStringLiteral("now")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatOf(document, QStringLiteral("Price")).fontPointSize(), 10.0);
    EXPECT_NE(FormatOf(document, QStringLiteral(" 5 ")).foreground().color(), QColor(255, 0, 0));
}

// unrtf (its HTML output, read as text) gives the same lines.
TEST(RtfReader, AgreesWithUnrtf)
{
    QByteArray html;
    QString error;
    // The tool runs in the data folder, and its HTML is collected in html. A start failure fails
    // the test with the tool's error text.
    ASSERT_TRUE(TestPackages::RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"),
                                                                TestSupport::dataPath(QStringLiteral("setup/readme.rtf"))},
                                      TestSupport::dataPath(), &html, &error))
        << error.toStdString();
    // Lines are compared after collapsing whitespace. Empty lines and lines beginning with ### are
    // dropped on both sides.
    auto lines = [](const QString& text) {
        QStringList kept;
        for (const QString& line : text.split(u'\n')) {
            const QString simplified = line.simplified();
            if (!simplified.isEmpty() && !simplified.startsWith(QLatin1String("###")))
                kept.append(simplified);
        }
        return kept;
    };
    QTextDocument document;
    Rtf::ReadRtf(Fixture(), &document);
    EXPECT_EQ(lines(document.toPlainText()),
              lines(QTextDocumentFragment::fromHtml(QString::fromUtf8(html)).toPlainText()));
}

struct RtfCase
{
    const char* rtf;
    const char* text;
};

TEST(RtfReader, ControlWordsAndBrokenInput)
{
    const RtfCase cases[] = {
        {"{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},
        {"{\\rtf1 {\\*\\unknowndest hidden}shown}", "shown"},
        {"{\\rtf1 \\unknownword7 kept}", "kept"},
        {"{\\rtf1 \\uc2\\u8364\\'80\\'80x}", "\u20acx"},
        {"{\\rtf1 \\u-4064?}", "\uf020"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0}", "\u0414\u0430"},
        {"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", "\u3042"},
        {"{\\rtf1 \\{braces\\} and \\\\}", "{braces} and \\"},
        {"{\\rtf1 {\\info {\\title T}}{\\fonttbl{\\f0 Arial;}}body}", "body"},
        {"{\\rtf1 unclosed {\\b group", "unclosed group"},
        {"}}}{\\rtf1 x\\'zz}", "xzz"},
        {"", ""},
    };
    for (const RtfCase& c : cases) {
        QTextDocument document;
        Rtf::ReadRtf(QByteArray(c.rtf), &document);
        EXPECT_EQ(document.toPlainText().toStdString(), c.text) << c.rtf;
    }
    QTextDocument deep;
    // 100000 nested groups must not stop the reader from reaching the text.
    Rtf::ReadRtf(QByteArray(100000, '{') + "x", &deep);
    EXPECT_EQ(deep.toPlainText(), QStringLiteral("x"));
}

} // namespace
