// ctest-label: framework
#include "framework/xml/xml_transform.h"

#include "framework/xml/xml_helpers.h"

#include <QFile>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

XmlDocument parse(const QString& text)
{
    XmlDocument doc;
    EXPECT_TRUE(XmlLoadText(doc, text)) << qPrintable(text);
    return doc;
}

// An HTML stylesheet that turns each i element into a p, with the class taken from i's c attribute
// through an attribute value template and the text from the element itself.
const QString kListSheet = QStringLiteral(
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:output method='html'/>"
    "<xsl:template match='/'><html><body><xsl:apply-templates select='//i'/></body></html></xsl:template>"
    "<xsl:template match='i'><p class='{@c}'><xsl:value-of select='.'/></p></xsl:template>"
    "</xsl:stylesheet>");

TEST(XmlTransform, RendersTheSourceWithTheStylesheetsOutputMethod)
{
    // The text holds an escaped ampersand and a non-ASCII character to check how each comes out.
    const XmlDocument source = parse(QStringLiteral("<r><i c='a'>x &amp; \u00e9</i><i c='b'>2</i></r>"));
    const XmlDocument sheet = parse(kListSheet);
    QString html;
    XmlParseError error;
    ASSERT_TRUE(XmlTransformNode(source, sheet, &html, &error)) << qPrintable(error.reason);
    // A successful transform leaves the error code at 0.
    EXPECT_EQ(error.errorCode, 0);
    // HTML output: no XML declaration, escaped text, non-ASCII kept as text.
    EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"a\">x &amp; \u00e9</p>\n<p class=\"b\">2</p>")))
        << qPrintable(html);
    EXPECT_FALSE(html.contains(QStringLiteral("<?xml")));
    // The stylesheet document is not consumed: it transforms again.
    QString again;
    // The error argument is optional and left out here.
    ASSERT_TRUE(XmlTransformNode(source, sheet, &again));
    EXPECT_EQ(again, html);
}

TEST(XmlTransform, RefusesWhatIsNoStylesheetWithLibxsltsMessage)
{
    const XmlDocument source = parse(QStringLiteral("<r/>"));
    struct Case
    {
        const char* name;
        QString sheet;
    };
    // Each sheet must fail: a wrong XSLT namespace, a document with no stylesheet at all, and an
    // xsl:value-of with no select.
    const Case cases[] = {
        // The 1998 working-draft dialect is no XSLT.
        {"old dialect", QStringLiteral("<xsl:stylesheet xmlns:xsl='http://www.w3.org/TR/WD-xsl'>\n"
                                       "<xsl:template match='/'><xsl:apply-templates/></xsl:template>\n"
                                       "</xsl:stylesheet>")},
        {"plain document", QStringLiteral("<html><body/></html>")},
        {"value-of without select", QStringLiteral("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
                                               "<xsl:template match='/'>\n<xsl:value-of/></xsl:template>\n"
                                               "</xsl:stylesheet>")},
    };
    for (const Case& c : cases) {
        // Seeded so the test can see a failed transform clear the output.
        QString output = QStringLiteral("left over");
        XmlParseError error;
        EXPECT_FALSE(XmlTransformNode(source, parse(c.sheet), &output, &error)) << c.name;
        EXPECT_TRUE(output.isEmpty()) << c.name;
        EXPECT_NE(error.errorCode, 0) << c.name;
        EXPECT_FALSE(error.reason.isEmpty()) << c.name;
    }
    // From a file, the message names the file and the line, and the error keeps both.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bad.xsl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cases[2].sheet.toUtf8());
    file.close();
    XmlDocument sheet;
    // The sheet is well-formed XML, so loading succeeds; only compiling it as a stylesheet fails.
    ASSERT_TRUE(XmlLoadFile(sheet, path, false));
    XmlParseError error;
    // The output pointer may be null when only the error is wanted.
    EXPECT_FALSE(XmlTransformNode(source, sheet, nullptr, &error));
    EXPECT_TRUE(error.reason.contains(QStringLiteral("select is missing"))) << qPrintable(error.reason);
    EXPECT_EQ(error.line, 3) << qPrintable(error.reason);
    EXPECT_FALSE(error.url.isEmpty());
    // An empty document is no stylesheet either.
    EXPECT_FALSE(XmlTransformNode(source, XmlDocument(), nullptr, &error));
}

TEST(XmlTransform, StylesheetsCannotWriteFilesOrReachTheNetwork)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("sub/written.txt"));
    const XmlDocument source = parse(QStringLiteral("<r/>"));
    // A version 1.1 sheet that uses xsl:document to write into a subfolder that does not exist
    // yet.
    const QString writer = QStringLiteral(
        "<xsl:stylesheet version='1.1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><xsl:document href='%1' method='text'>secret</xsl:document>done</xsl:template>"
        "</xsl:stylesheet>").arg(QUrl::fromLocalFile(target).toString());
    XmlParseError error;
    // The transform fails, and neither the file nor its folder is created.
    EXPECT_FALSE(XmlTransformNode(source, parse(writer), nullptr, &error));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sub"))));

    // A text-output sheet that asks document() to read from a loopback address.
    const QString reader = QStringLiteral(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:output method='text'/>"
        "<xsl:template match='/'>[<xsl:value-of select=\"document('http://127.0.0.1:9/x.xml')\"/>]</xsl:template>"
        "</xsl:stylesheet>");
    QString output;
    // The read is refused before any connection; the transform reports it.
    EXPECT_FALSE(XmlTransformNode(source, parse(reader), &output, &error));
    EXPECT_FALSE(error.reason.isEmpty());
}

} // namespace
