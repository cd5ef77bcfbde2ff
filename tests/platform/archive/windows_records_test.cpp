// ctest-label: platform
#include "platform/archive/archive.h"
#include "platform/archive/windows_records.h"
#include "platform/winapi/code_page.h"

#include <gtest/gtest.h>

using namespace WinApi;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The font that kFontHead encodes: height -12 is F4FFFFFF and weight 700 is BC020000. The italic,
// charset, output precision and clip precision bytes come from the fields set here.
LOGFONT arialBold()
{
    LOGFONT f;
    f.lfHeight = -12;
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfCharSet = 1;
    f.lfOutPrecision = 4;
    f.lfClipPrecision = 2;
    setFaceName(f, u"Arial");
    return f;
}

// Height, width, escapement, orientation, weight; italic .. pitch and family.
const char* const kFontHead = "F4FFFFFF 00000000 00000000 00000000 BC020000 01 00 00 01 04 02 00 00";

} // namespace

// In an archive, the 28 bytes of numeric fields (5 dwords and 8 bytes) are followed by the face
// name as a marked Unicode string of 5 units.
TEST(LogFont, ArchiveRecordCarriesTheFaceNameAsAString)
{
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        ar.SetWideFaceNames(false); // writers use the string form whatever the mode
        ar.WriteLogFont(arialBold());
    }
    EXPECT_EQ(bytes, hex(kFontHead) + hex("FF FEFF 05 4100 7200 6900 6100 6C00"));

    CArchive ar(bytes);
    EXPECT_EQ(ar.ReadLogFont(), arialBold());
}

// With wide face names off, ReadLogFont takes a fixed 32-byte field and decodes it in the code
// page. In the Western page C4 is Ä, and the name ends at the first zero.
TEST(LogFont, OlderFilesHoldA32ByteFaceNameInTheCodePage)
{
    const QByteArray field = hex("C4 72 69 61 6C") + QByteArray(27, '\0');
    CArchive ar(hex(kFontHead) + field + hex(kFontHead) + QByteArray(32, 'x'));
    ar.SetCodePage(CodePage::Western);
    ar.SetWideFaceNames(false);
    LOGFONT expected = arialBold();
    setFaceName(expected, u"\u00C4rial");
    EXPECT_EQ(ar.ReadLogFont(), expected);
    // A field without a terminator keeps the first 31 characters.
    EXPECT_EQ(faceName(ar.ReadLogFont()), QString(31, QLatin1Char('x')));
    // Each record used 28 + 32 bytes, so nothing is left.
    EXPECT_EQ(ar.BytesLeft(), 0);
}

// setFaceName keeps at most 31 characters, writes a zero at index 31 and clears what a longer
// earlier name left behind.
TEST(LogFont, FaceNamesAreCutToTheField)
{
    LOGFONT f;
    setFaceName(f, QString(40, QLatin1Char('n')));
    EXPECT_EQ(faceName(f), QString(31, QLatin1Char('n')));
    EXPECT_EQ(f.lfFaceName[31], u'\0');
    setFaceName(f, u"Ab");
    EXPECT_EQ(faceName(f), QStringLiteral("Ab"));
    EXPECT_EQ(f.lfFaceName[5], u'\0'); // the longer name's rest is cleared

    // A string face name longer than the field is cut the same way on reading.
    QByteArray bytes = hex(kFontHead) + hex("FF FEFF 28");
    for (int i = 0; i < 40; ++i)
        bytes += hex("7A00");
    CArchive ar(bytes);
    EXPECT_EQ(faceName(ar.ReadLogFont()), QString(31, QLatin1Char('z')));
}

TEST(WindowsRecords, RawBytesFollowTheRecordLayouts)
{
    const LOGFONT font = arialBold();
    // The raw LOGFONT is 28 bytes of fields, then the face name as 32 UTF-16 units (64 bytes).
    // That is 10 bytes for "Arial" plus 54 zero bytes, 92 in all, which is why 91 bytes are
    // refused below.
    const QByteArray fontBytes = hex(kFontHead) + hex("4100 7200 6900 6100 6C00") + QByteArray(54, '\0');

    WINDOWPLACEMENT placement;
    placement.showCmd = 1;
    placement.ptMinPosition = {-1, -1};
    placement.ptMaxPosition = {-1, -1};
    placement.rcNormalPosition = {10, 20, 300, 400};
    const QByteArray placementBytes =
        hex("2C000000 00000000 01000000 FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF 0A000000 14000000 2C010000 90010000");

    const LOGPEN pen{8, {1, 0}, 0x00FF0000};
    // The colour 0x00FF0000 is stored little-endian as 00 00 FF 00.
    const QByteArray penBytes = hex("08000000 01000000 00000000 0000FF00");
    const LOGBRUSH brush{0, 0x000000FF, 2};
    const QByteArray brushBytes = hex("00000000 FF000000 02000000");
    const RECT rect{1, -2, 3, 4};
    const QByteArray rectBytes = hex("01000000 FEFFFFFF 03000000 04000000");

    EXPECT_EQ(toBytes(font), fontBytes);
    EXPECT_EQ(toBytes(placement), placementBytes);
    EXPECT_EQ(toBytes(pen), penBytes);
    EXPECT_EQ(toBytes(brush), brushBytes);
    EXPECT_EQ(toBytes(rect), rectBytes);

    LOGFONT f;
    WINDOWPLACEMENT w;
    LOGPEN p;
    LOGBRUSH b;
    RECT r;
    ASSERT_TRUE(fromBytes(fontBytes, &f));
    ASSERT_TRUE(fromBytes(placementBytes, &w));
    ASSERT_TRUE(fromBytes(penBytes, &p));
    ASSERT_TRUE(fromBytes(brushBytes, &b));
    ASSERT_TRUE(fromBytes(rectBytes, &r));
    EXPECT_EQ(f, font);
    EXPECT_EQ(w, placement);
    EXPECT_EQ(p, pen);
    EXPECT_EQ(b, brush);
    EXPECT_EQ(r, rect);

    // A value of another size is refused and leaves the record alone.
    EXPECT_FALSE(fromBytes(fontBytes.left(91), &f));
    EXPECT_FALSE(fromBytes(placementBytes + '\0', &w));
    EXPECT_EQ(w, placement);

    // Inside an archive the records take the same bytes (LOGFONT aside).
    QByteArray archived;
    {
        CArchive ar(&archived);
        ar.WriteWindowPlacement(placement);
        ar.WriteLogPen(pen);
        ar.WriteLogBrush(brush);
        ar.WriteRect(rect);
    }
    // Apart from LOGFONT, the Write methods produce the same bytes as toBytes, back to back with
    // no prefix between records.
    EXPECT_EQ(archived, placementBytes + penBytes + brushBytes + rectBytes);
    CArchive ar(archived);
    EXPECT_EQ(ar.ReadWindowPlacement(), placement);
    EXPECT_EQ(ar.ReadLogPen(), pen);
    EXPECT_EQ(ar.ReadLogBrush(), brush);
    EXPECT_EQ(ar.ReadRect(), rect);
}
