// ctest-label: framework;dzoptions
// The clipboard's "HTML Format" block, byte for byte against blocks written
// by hand from its documented layout.
#include "framework/core/html_format_block.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(HtmlFormatBlock, HeaderOffsetsAndPayloadByteForByte)
{
    // <html><body><!--StartFragment--><b>x</b><!--EndFragment--></body></html>
    // is 72 bytes; "<!--StartFragment-->" ends at byte 32, "<!--EndFragment-->"
    // begins at byte 40.
    const QString html = u"<html><body><!--StartFragment--><b>x</b><!--EndFragment--></body></html>"_s;
    const QByteArray expected = QByteArray("Version:0.9\n"
                                           "StartHTML:0000000100\n"
                                           "EndHTML:0000000172\n"
                                           "StartFragment:0000000132\n"
                                           "EndFragment:0000000140\n")
        + html.toUtf8() + QByteArray(2, '\0');
    const QByteArray block = BuildHtmlFormatBlock(html);
    EXPECT_EQ(block, expected);
    EXPECT_EQ(block.size(), 72 + 102);
    EXPECT_EQ(block.at(99), '\n');
    EXPECT_EQ(HtmlFormatFragment(html), u"<b>x</b>"_s);
}

TEST(HtmlFormatBlock, NonAsciiTextIsCountedInUtf8Bytes)
{
    // "Ä" and "€" take 2 and 3 bytes: the fragment "Ä€" runs from byte 22
    // (behind "Ä<!--StartFragment-->") to byte 27 of the 45-byte text.
    const QString html = u"Ä<!--StartFragment-->Ä€<!--EndFragment-->"_s;
    const QByteArray block = BuildHtmlFormatBlock(html);
    EXPECT_EQ(block.left(100), QByteArray("Version:0.9\n"
                                          "StartHTML:0000000100\n"
                                          "EndHTML:0000000145\n"
                                          "StartFragment:0000000122\n"
                                          "EndFragment:0000000127\n"));
    EXPECT_EQ(block.mid(100, 45), html.toUtf8());
    EXPECT_EQ(block.size(), 147);
    EXPECT_EQ(block.mid(122, 5), u"Ä€"_s.toUtf8());
}

TEST(HtmlFormatBlock, WithoutBothMarkersTheWholeTextIsTheFragment)
{
    for (const QString& html : {u"<p>plain</p>"_s, u"<!--StartFragment--><p>no end</p>"_s,
                                u"<p>no start</p><!--EndFragment-->"_s}) {
        const QByteArray length = QByteArray::number(100 + html.toUtf8().size()).rightJustified(10, '0');
        const QByteArray block = BuildHtmlFormatBlock(html);
        EXPECT_EQ(block.left(100), "Version:0.9\nStartHTML:0000000100\nEndHTML:" + length
                                       + "\nStartFragment:0000000100\nEndFragment:" + length + '\n')
            << html.toStdString();
        EXPECT_EQ(HtmlFormatFragment(html), html);
    }
}
