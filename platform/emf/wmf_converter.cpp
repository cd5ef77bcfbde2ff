/*
 * Converts a Windows metafile into an enhanced metafile record by record. ConvertWmfToEmf walks
 * the input with WmfReader and hands each record to WmfTranslator::translate, which checks the
 * record's parameters, writes the matching records through an EmfWriter and returns a status. The
 * first status other than Converted ends the conversion with that record's offset and function,
 * and the output stays empty. The translator keeps its own copy of window and viewport state, with
 * a stack for save and restore, to grow the bounds of the result in its own units. It also keeps
 * an object table that mirrors the metafile's, and the character set of the selected font for
 * decoding text; finish() is called only after a clean walk and turns the gathered bounds into the
 * frame of the header.
 */
#include "platform/emf/wmf_converter.h"

#include "platform/emf/emf_writer.h"
#include "platform/emf/wmf_reader.h"
#include "platform/winapi/code_page.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Emf {

namespace {

using Status = WmfConversion::Status;

// Bits of the ExtTextOut options word that are tested below; no other bit is looked at.
constexpr uint16_t kEtoOpaque = 0x0002;
constexpr uint16_t kEtoClipped = 0x0004;
constexpr uint16_t kEtoGlyphIndex = 0x0010;
// Only escapes with this function are accepted, and they write nothing.
constexpr uint16_t kEscapeComment = 0x000F;
// An enhanced metafile counts its handles in 16 bits, the metafile included.
constexpr uint32_t kMaxWmfObjects = 0xFFFE;

// The code page a font's character set gives its 8-bit text.
uint32_t wmfCodePageOfCharset(uint8_t charset)
{
    switch (charset) {
    case 128: return 932;  // Shift JIS
    case 129: return 949;  // Hangul
    case 134: return 936;  // GB 2312
    case 136: return 950;  // Big5
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 163: return 1258; // Vietnamese
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 204: return 1251; // Cyrillic
    case 222: return 874;  // Thai
    case 238: return 1250; // Central European
    default: return 1252;
    }
}

// Decodes 8-bit text with the code page of the given character set; when WinApi::multiByteToWide
// reports failure, each byte becomes the Latin-1 character of the same value.
QString wmfDecodeText(const QByteArray& bytes, uint8_t charset)
{
    bool ok = false;
    const QString text = WinApi::multiByteToWide(wmfCodePageOfCharset(charset), bytes, &ok);
    return ok ? text : QString::fromLatin1(bytes);
}

// Rounds to the nearest integer and then clamps to the int32 range, so 2.5 gives 3 and 5e9 gives
// 2147483647; used wherever scaling may leave that range.
int32_t wmfClamp(double v)
{
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(std::round(v), lo, hi));
}

// Window and viewport as the translated records set them, for the bounds of
// the result in its own units.
struct WmfMapping
{
    // The defaults give the identity mapping, so points map to themselves until an origin or
    // extent record arrives.
    WinApi::POINT windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
    bool windowExtSet = false;
    bool viewportExtSet = false;

    // Maps window units to viewport units: a window origin of 100 and extent of 200 with a
    // viewport extent of 400 maps x 150 to (150 - 100) * 400 / 200 = 100. The work is done in
    // double and clamped, so large extents cannot overflow, and a zero window extent is refused
    // before it gets here.
    QPoint map(int32_t x, int32_t y) const
    {
        return QPoint(wmfClamp((double(x) - windowOrg.x) * viewportExt.x / windowExt.x + viewportOrg.x),
                      wmfClamp((double(y) - windowOrg.y) * viewportExt.y / windowExt.y + viewportOrg.y));
    }
};

// One entry of the object table; charset is only set for fonts, so that selecting one can change
// the code page of the text.
struct WmfSlot
{
    bool used = false;
    bool font = false;
    uint8_t charset = 0;
};

class WmfTranslator
{
public:
    // The table is capped at kMaxWmfObjects entries, while m_objects keeps the declared count,
    // which newSlot uses to tell a limit from damage.
    explicit WmfTranslator(uint16_t objects) : m_slots(std::min<uint32_t>(objects, kMaxWmfObjects)), m_objects(objects)
    {
        // A device context starts with the white brush; a player of enhanced
        // metafiles may start with another.
        m_w.Ints(EMR_SELECTOBJECT, {kStockFlag | WHITE_BRUSH});
    }

    Status translate(const WmfRecord& r);
    QByteArray finish();

private:
    void include(int32_t x, int32_t y);
    void includeWindow();
    WinApi::RECT rectAt(const WmfRecord& r, uint64_t at) const
    {
        // bottom, right, top, left
        return {r.i16(at + 6), r.i16(at + 4), r.i16(at + 2), r.i16(at)};
    }
    std::vector<WinApi::POINT> pointsAt(const WmfRecord& r, uint64_t at, uint64_t count) const;
    static WinApi::RECT boundsOf(const std::vector<WinApi::POINT>& points);
    Status newSlot(uint32_t* index);
    Status text(int32_t x, int32_t y, const QByteArray& bytes);

    EmfWriter m_w;
    WmfMapping m_map;
    // Mapping stack for META_SAVEDC and META_RESTOREDC, kept in step with the saves written to the
    // output.
    std::vector<WmfMapping> m_saved;
    std::vector<WmfSlot> m_slots;
    uint32_t m_objects = 0;
    // Character set of the last selected font; it is 0 until then, which falls to code page 1252
    // through the default case.
    uint8_t m_charset = 0;
};

// Grows the bounds by the mapped point as a one-unit square, and by the whole window once its
// extent is set.
void WmfTranslator::include(int32_t x, int32_t y)
{
    m_w.IncludeBounds(QRect(m_map.map(x, y), QSize(1, 1)));
    includeWindow();
}

// Without a window extent the window has no size, so nothing is added. Otherwise both corners are
// mapped and then ordered, because a negative extent maps the far corner above or left of the
// origin.
void WmfTranslator::includeWindow()
{
    if (!m_map.windowExtSet)
        return;
    const WinApi::POINT o = m_map.windowOrg, e = m_map.windowExt;
    const QPoint a = m_map.map(o.x, o.y);
    // The far corner is summed in 64 bits and clamped before it is mapped.
    const QPoint b = m_map.map(int32_t(std::clamp<int64_t>(int64_t(o.x) + e.x, INT32_MIN, INT32_MAX)),
                               int32_t(std::clamp<int64_t>(int64_t(o.y) + e.y, INT32_MIN, INT32_MAX)));
    m_w.IncludeBounds(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                            QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
}

// Callers check with fits() that all count points lie in the record before calling, and that check
// also bounds the reserve.
std::vector<WinApi::POINT> WmfTranslator::pointsAt(const WmfRecord& r, uint64_t at, uint64_t count) const
{
    std::vector<WinApi::POINT> points;
    points.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i)
        points.push_back({r.i16(at + 4 * i), r.i16(at + 4 * i + 2)});
    return points;
}

WinApi::RECT WmfTranslator::boundsOf(const std::vector<WinApi::POINT>& points)
{
    // No points give an all-zero rectangle.
    if (points.empty())
        return {};
    WinApi::RECT b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const auto& p : points) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

Status WmfTranslator::newSlot(uint32_t* index)
{
    // An object takes the lowest free index of the table.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].used) {
            *index = uint32_t(i);
            return Status::Converted;
        }
    }
    // A full table means the metafile creates more objects than its header declares, which is
    // Damaged. It is a Limit instead when the header declared more than the cap, because then the
    // table was cut short.
    return m_objects > kMaxWmfObjects ? Status::Limit : Status::Damaged;
}

// Decodes the text with the current font's charset and grows the bounds by the start point only,
// because the drawn size of the text is not measured here.
Status WmfTranslator::text(int32_t x, int32_t y, const QByteArray& bytes)
{
    const QString text = wmfDecodeText(bytes, m_charset);
    m_w.TextOut({x, y}, text, {}, {x, y, x, y});
    include(x, y);
    return Status::Converted;
}

Status WmfTranslator::translate(const WmfRecord& r)
{
    // Both helpers copy the first parameter, zero-extended, into one 32-bit value of the given
    // record type; a record too short for it is Damaged.
    auto state16 = [&](uint32_t type) {
        if (!r.fits(0, 2))
            return Status::Damaged;
        m_w.Ints(type, {r.u16(0)});
        return Status::Converted;
    };
    auto state32 = [&](uint32_t type) {
        if (!r.fits(0, 4))
            return Status::Damaged;
        m_w.Ints(type, {r.u32(0)});
        return Status::Converted;
    };
    // y then x, as the records hold them.
    auto pointOf = [&]() { return WinApi::POINT{r.i16(2), r.i16(0)}; };

    switch (r.function) {
    // The end record writes nothing; the reader ends the walk after it, and finish() closes the
    // output.
    case META_EOF:
    case META_SETRELABS: // does nothing on any device
        return Status::Converted;
    case META_SETBKMODE: return state16(EMR_SETBKMODE);
    case META_SETMAPMODE: return state16(EMR_SETMAPMODE);
    case META_SETROP2: return state16(EMR_SETROP2);
    case META_SETPOLYFILLMODE: return state16(EMR_SETPOLYFILLMODE);
    case META_SETSTRETCHBLTMODE: return state16(EMR_SETSTRETCHBLTMODE);
    case META_SETTEXTALIGN: return state16(EMR_SETTEXTALIGN);
    case META_SETLAYOUT: return state16(EMR_SETLAYOUT);
    case META_SETMAPPERFLAGS: return state32(EMR_SETMAPPERFLAGS);
    case META_SETBKCOLOR: return state32(EMR_SETBKCOLOR);
    case META_SETTEXTCOLOR: return state32(EMR_SETTEXTCOLOR);
    // The local mapping follows every origin and extent change, so later bounds use the same
    // mapping that the written records set.
    case META_SETWINDOWORG: case META_SETVIEWPORTORG: case META_SETWINDOWEXT: case META_SETVIEWPORTEXT: {
        if (!r.fits(0, 4))
            return Status::Damaged;
        const WinApi::POINT p = pointOf();
        switch (r.function) {
        case META_SETWINDOWORG:
            m_map.windowOrg = p;
            m_w.PointRecord(EMR_SETWINDOWORGEX, p);
            break;
        case META_SETVIEWPORTORG:
            m_map.viewportOrg = p;
            m_w.PointRecord(EMR_SETVIEWPORTORGEX, p);
            break;
        case META_SETWINDOWEXT:
            // A zero extent is refused, because map() divides by the window extent.
            if (p.x == 0 || p.y == 0)
                return Status::Damaged;
            m_map.windowExt = p;
            m_map.windowExtSet = true;
            m_w.PointRecord(EMR_SETWINDOWEXTEX, p);
            // Until a viewport extent is set, the viewport takes the magnitude of the window
            // extent while the window keeps its sign. For example, a window extent of (-100, 50)
            // gives a viewport of (100, 50), and x maps to -(x - origin).
            if (!m_map.viewportExtSet) {
                m_map.viewportExt = {std::abs(p.x), std::abs(p.y)};
                m_w.PointRecord(EMR_SETVIEWPORTEXTEX, m_map.viewportExt);
            }
            break;
        default:
            // A zero viewport extent would collapse every point onto the viewport origin.
            if (p.x == 0 || p.y == 0)
                return Status::Damaged;
            m_map.viewportExt = p;
            m_map.viewportExtSet = true;
            m_w.PointRecord(EMR_SETVIEWPORTEXTEX, p);
            break;
        }
        return Status::Converted;
    }
    case META_MOVETO: case META_LINETO: {
        if (!r.fits(0, 4))
            return Status::Damaged;
        const WinApi::POINT p = pointOf();
        m_w.PointRecord(r.function == META_MOVETO ? EMR_MOVETOEX : EMR_LINETO, p);
        include(p.x, p.y);
        return Status::Converted;
    }
    case META_SAVEDC:
        // Saving deeper than kMaxWmfSaveDepth levels is a Limit, which bounds the mapping stack.
        if (m_saved.size() >= size_t(kMaxWmfSaveDepth))
            return Status::Limit;
        m_saved.push_back(m_map);
        m_w.Ints(EMR_SAVEDC, {});
        return Status::Converted;
    case META_RESTOREDC: {
        if (!r.fits(0, 2))
            return Status::Damaged;
        // A negative level counts back from the newest save, and a positive one counts from 1 at
        // the oldest. With three saves, -1 restores index 2 and 1 restores index 0; the restored
        // state and every save after it are dropped. Level 0, or one beyond the stack, is Damaged.
        const int16_t level = r.i16(0);
        const int64_t size = int64_t(m_saved.size());
        const int64_t index = level < 0 ? size + level : int64_t(level) - 1;
        if (index < 0 || index >= size)
            return Status::Damaged;
        m_map = m_saved[size_t(index)];
        m_saved.resize(size_t(index));
        // The level is sign-extended to 32 bits, so a relative level stays negative in the output.
        m_w.Ints(EMR_RESTOREDC, {uint32_t(int32_t(level))});
        return Status::Converted;
    }
    // All three records carry the same four-value rectangle; only the two drawings grow the
    // bounds, since a clip changes nothing that is drawn.
    case META_RECTANGLE: case META_ELLIPSE: case META_INTERSECTCLIPRECT: {
        if (!r.fits(0, 8))
            return Status::Damaged;
        const WinApi::RECT box = rectAt(r, 0);
        m_w.RectRecord(r.function == META_RECTANGLE ? EMR_RECTANGLE
                       : r.function == META_ELLIPSE ? EMR_ELLIPSE
                                                    : EMR_INTERSECTCLIPRECT,
                       box);
        if (r.function != META_INTERSECTCLIPRECT) {
            include(box.left, box.top);
            include(box.right, box.bottom);
        }
        return Status::Converted;
    }
    case META_ARC: {
        if (!r.fits(0, 16))
            return Status::Damaged;
        // The parameters hold the end point, then the start point, then the box, each point y
        // first; the output wants the box, then start, then end. Negative values pass through the
        // unsigned cast as their two's-complement bit pattern.
        const WinApi::RECT box = rectAt(r, 8);
        const WinApi::POINT end{r.i16(2), r.i16(0)}, start{r.i16(6), r.i16(4)};
        m_w.Ints(EMR_ARC, {uint32_t(box.left), uint32_t(box.top), uint32_t(box.right), uint32_t(box.bottom),
                           uint32_t(start.x), uint32_t(start.y), uint32_t(end.x), uint32_t(end.y)});
        include(box.left, box.top);
        include(box.right, box.bottom);
        return Status::Converted;
    }
    case META_POLYGON: case META_POLYLINE: {
        if (!r.fits(0, 2))
            return Status::Damaged;
        // A negative count is Damaged; otherwise all the points, four bytes each, must fit after
        // the count before any of them is read.
        const int16_t count = r.i16(0);
        if (count < 0 || !r.fits(2, uint64_t(count) * 4))
            return Status::Damaged;
        const auto points = pointsAt(r, 2, uint64_t(count));
        if (r.function == META_POLYGON)
            m_w.Poly(EMR_POLYGON, EMR_POLYGON16, points, boundsOf(points));
        else
            m_w.Poly(EMR_POLYLINE, EMR_POLYLINE16, points, boundsOf(points));
        for (const auto& p : points)
            include(p.x, p.y);
        return Status::Converted;
    }
    case META_POLYPOLYGON: {
        if (!r.fits(0, 2))
            return Status::Damaged;
        // Polygon counts are unsigned, so there can be up to 65535 polygons of 65535 points each.
        // The 64-bit total cannot overflow, and the fits() check on it comes before any point is
        // read.
        const uint64_t polygons = r.u16(0);
        if (!r.fits(2, polygons * 2))
            return Status::Damaged;
        std::vector<uint32_t> counts;
        uint64_t total = 0;
        for (uint64_t i = 0; i < polygons; ++i) {
            counts.push_back(r.u16(2 + 2 * i));
            total += counts.back();
        }
        // The points follow the array of counts.
        const uint64_t at = 2 + polygons * 2;
        if (!r.fits(at, total * 4))
            return Status::Damaged;
        const auto points = pointsAt(r, at, total);
        m_w.PolyPoly(EMR_POLYPOLYGON, EMR_POLYPOLYGON16, counts, points, boundsOf(points));
        for (const auto& p : points)
            include(p.x, p.y);
        return Status::Converted;
    }
    case META_TEXTOUT: {
        if (!r.fits(0, 2))
            return Status::Damaged;
        const int16_t length = r.i16(0);
        // The string is padded to an even number of bytes: a length of 5 takes 6 bytes, so y is
        // read at 2 + 6 and x at 2 + 8. The max() keeps a negative length out of the sum until the
        // check below rejects it.
        const uint64_t padded = (uint64_t(std::max<int16_t>(length, 0)) + 1) & ~uint64_t(1);
        if (length < 0 || !r.fits(2, padded + 4))
            return Status::Damaged;
        // Offsets on the raw bytes count from the start of the record, so 6 skips the head and 2
        // skips the length word.
        const QByteArray bytes(r.bytes.data() + 6 + 2, length);
        return text(r.i16(2 + padded + 2), r.i16(2 + padded), bytes);
    }
    case META_EXTTEXTOUT: {
        if (!r.fits(0, 8))
            return Status::Damaged;
        // The layout is y, x, length and options, then an 8-byte clip rectangle when kEtoClipped
        // is set, then the string; nothing after the string is read.
        const int16_t length = r.i16(4);
        const uint16_t options = r.u16(6);
        // An opaque cell is drawing the text record of the result does not
        // carry, and glyph indexes are no text. The clip rectangle is left
        // out: the text is drawn whole.
        if (options & (kEtoOpaque | kEtoGlyphIndex))
            return Status::Untranslated;
        const uint64_t at = options & kEtoClipped ? 16 : 8;
        if (length < 0 || !r.fits(at, uint64_t(length)))
            return Status::Damaged;
        const QByteArray bytes(r.bytes.data() + 6 + at, length);
        return text(r.i16(2), r.i16(0), bytes);
    }
    case META_CREATEPENINDIRECT: {
        // The ten bytes hold the style, the width (its second value is replaced by 0 here) and the
        // colour at offset 6.
        if (!r.fits(0, 10))
            return Status::Damaged;
        uint32_t index = 0;
        if (const Status s = newSlot(&index); s != Status::Converted)
            return s;
        m_slots[index] = {true, false, 0};
        m_w.CreatePen(index + 1, {r.u16(0), {r.i16(2), 0}, r.u32(6)});
        return Status::Converted;
    }
    case META_CREATEBRUSHINDIRECT: {
        if (!r.fits(0, 8))
            return Status::Damaged;
        const uint16_t style = r.u16(0);
        // Pattern brushes, bitmap brushes and any other style stop the conversion as Untranslated.
        if (style != BS_SOLID && style != BS_NULL && style != BS_HATCHED)
            return Status::Untranslated;
        uint32_t index = 0;
        if (const Status s = newSlot(&index); s != Status::Converted)
            return s;
        m_slots[index] = {true, false, 0};
        // Style, then the colour at offset 2 and the hatch at offset 6.
        m_w.CreateBrush(index + 1, {style, r.u32(2), r.u16(6)});
        return Status::Converted;
    }
    case META_CREATEFONTINDIRECT: {
        if (!r.fits(0, 18))
            return Status::Damaged;
        uint32_t index = 0;
        if (const Status s = newSlot(&index); s != Status::Converted)
            return s;
        WinApi::LOGFONT font;
        font.lfHeight = r.i16(0);
        font.lfWidth = r.i16(2);
        font.lfEscapement = r.i16(4);
        font.lfOrientation = r.i16(6);
        font.lfWeight = r.i16(8);
        font.lfItalic = r.u8(10);
        font.lfUnderline = r.u8(11);
        font.lfStrikeOut = r.u8(12);
        font.lfCharSet = r.u8(13);
        font.lfOutPrecision = r.u8(14);
        font.lfClipPrecision = r.u8(15);
        font.lfQuality = r.u8(16);
        font.lfPitchAndFamily = r.u8(17);
        QByteArray face;
        // The face name is read up to its first zero byte, 32 bytes or the end of the record,
        // whichever comes first, and is then decoded with the font's own charset.
        for (uint64_t at = 18; at < 18 + 32 && r.fits(at, 1) && r.u8(at) != 0; ++at)
            face.append(char(r.u8(at)));
        WinApi::setFaceName(font, wmfDecodeText(face, font.lfCharSet));
        // The charset is stored so that selecting this font later switches how text is decoded.
        m_slots[index] = {true, true, font.lfCharSet};
        m_w.CreateFont(index + 1, font);
        return Status::Converted;
    }
    case META_SELECTOBJECT: case META_DELETEOBJECT: {
        if (!r.fits(0, 2))
            return Status::Damaged;
        const uint16_t index = r.u16(0);
        // The index is checked against the capped table, so an index beyond the cap is Damaged
        // even if the header declared it.
        if (index >= m_slots.size())
            return Status::Damaged;
        WmfSlot& slot = m_slots[index];
        if (r.function == META_SELECTOBJECT) {
            if (!slot.used)
                return Status::Damaged;
            // Only fonts change m_charset; selecting a pen or brush leaves it as it was.
            if (slot.font)
                m_charset = slot.charset;
            m_w.Ints(EMR_SELECTOBJECT, {uint32_t(index) + 1});
        } else if (slot.used) {
            slot = WmfSlot();
            m_w.Ints(EMR_DELETEOBJECT, {uint32_t(index) + 1});
        }
        return Status::Converted;
    }
    case META_ESCAPE:
        if (!r.fits(0, 2))
            return Status::Damaged;
        return r.u16(0) == kEscapeComment ? Status::Converted : Status::Untranslated;
    default:
        // Every other function, such as META_BITBLT or META_STRETCHDIB, is Untranslated and ends
        // the conversion.
        return Status::Untranslated;
    }
}

QByteArray WmfTranslator::finish()
{
    // The frame in hundredths of a millimetre at 96 pixels per inch.
    const WinApi::RECT b = m_w.Bounds();
    // For example, 96 pixels become 2540 hundredths of a millimetre; the result is clamped because
    // the scaling can leave the int32 range.
    auto frame = [](int32_t v) { return wmfClamp(double(v) * 2540.0 / 96.0); };
    return m_w.Finish({frame(b.left), frame(b.top), frame(b.right), frame(b.bottom)}, {1920, 1080}, {508, 286},
                      QString());
}

} // namespace

QString WmfConversion::describe() const
{
    // The function is written as four hex digits with leading zeros and the offset in decimal.
    const QString record = QStringLiteral("record 0x%1 at offset %2").arg(function, 4, 16, QLatin1Char('0')).arg(offset);
    switch (status) {
    case Status::Converted: return QStringLiteral("converted");
    case Status::NotWmf: return QStringLiteral("not a Windows metafile");
    case Status::Damaged: return QStringLiteral("damaged at %1").arg(record);
    case Status::Untranslated: return QStringLiteral("%1 is not converted").arg(record);
    case Status::Limit: return QStringLiteral("%1 goes beyond the converter's limits").arg(record);
    }
    // Only reached for a status value outside the enum.
    return {};
}

WmfConversion ConvertWmfToEmf(const QByteArray& wmf)
{
    WmfConversion out;
    WmfReader reader(wmf);
    // Without a header, the default status NotWmf and an empty emf are returned.
    if (!reader.ReadHeader())
        return out;
    WmfTranslator translator(reader.GetHeader().objects);
    WmfRecord r;
    while (reader.Next(&r)) {
        const Status status = translator.translate(r);
        // The first record that is not converted ends the conversion; emf stays empty, so a
        // partial picture is never returned.
        if (status != Status::Converted) {
            out.status = status;
            out.offset = r.offset;
            out.function = r.function;
            return out;
        }
    }
    // The walk can also stop when the data runs out or at a record that does not fit. The offset
    // is then where the reader stopped, and the function stays 0.
    if (reader.IsDamaged()) {
        out.status = Status::Damaged;
        out.offset = uint32_t(reader.Position());
        return out;
    }
    out.status = Status::Converted;
    out.emf = translator.finish();
    return out;
}

} // namespace Emf
