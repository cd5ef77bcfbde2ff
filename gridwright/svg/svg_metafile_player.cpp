/*
 * Plays an enhanced metafile's records one at a time into the SVG writer, turning drawing records
 * into SVG elements and state records into changes of the writer's device-context state. Play
 * resets the tables, seeds the stock black pen and brush as entries 0 and 1, sets the viewBox from
 * the header bounds, then hands each record to playRecord, flushing the pending polyline before
 * any record that does not continue it. Pens, brushes and fonts are kept once each in m_objects,
 * and m_slots maps the metafile's handle indices onto those entries, so several handles can share
 * one entry. After the last record, styleText writes one class rule per entry into the style
 * element.
 */
#include "gridwright/svg/svg_metafile_player.h"

#include "framework/xml/xml_helpers.h"
#include "gridwright/svg/svg_coordinate.h"
#include "gridwright/svg/svg_style.h"
#include "platform/emf/emf_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Emf;

namespace {

// The XFORM fields go into QTransform in the order m11, m12, m21, m22, dx, dy, so a point maps as
// x' = x·eM11 + y·eM21 + eDx and y' = x·eM12 + y·eM22 + eDy, the row-vector convention both use.
QTransform svgMatrixOf(const XFORM& x)
{
    return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}

} // namespace

bool SvgRecordSetsUnusedState(uint32_t type)
{
    // A linear search over this small fixed table; a record found here is not counted in leftOut.
    static constexpr uint32_t kUnusedState[] = {
        EMR_SETMAPMODE,        EMR_SETSTRETCHBLTMODE, EMR_SETROP2,          EMR_SETMITERLIMIT,
        EMR_SETBRUSHORGEX,     EMR_SETCOLORADJUSTMENT, EMR_SETICMMODE,      EMR_CREATECOLORSPACE,
        EMR_SETCOLORSPACE,     EMR_DELETECOLORSPACE,  EMR_SETICMPROFILEA,   EMR_SETICMPROFILEW,
        EMR_COLORMATCHTOTARGETW, EMR_CREATECOLORSPACEW, EMR_SETLAYOUT,
    };
    return std::find(std::begin(kUnusedState), std::end(kUnusedState), type) != std::end(kUnusedState);
}

// Pens and fonts are compared whole, brushes by style, colour and hatch only. An equal object
// returns its existing index, so it shares one style class number.
int CSvgMetafilePlayer::entryFor(const Object& object)
{
    for (size_t i = 0; i < m_objects.size(); ++i) {
        const Object& o = m_objects[i];
        if (o.kind != object.kind)
            continue;
        if ((o.kind == 1 && o.pen == object.pen) || (o.kind == 3 && o.font == object.font)
            || (o.kind == 2 && o.brush.lbStyle == object.brush.lbStyle && o.brush.lbColor == object.brush.lbColor
                && o.brush.lbHatch == object.brush.lbHatch))
            return int(i);
    }
    // The capacity check comes after the search, so an object already in the table is still found
    // when the table is full.
    if (m_objects.size() >= size_t(kMaxObjects))
        return -1;
    Object added = object;
    // The number counts within the kind: the first pen is 0 and the third pen is 2, whatever
    // brushes or fonts come between them.
    added.number = object.kind == 1 ? m_pens++ : object.kind == 2 ? m_brushes++ : m_fonts++;
    m_objects.push_back(added);
    return int(m_objects.size() - 1);
}

void CSvgMetafilePlayer::selectEntry(int entry)
{
    // The caller must pass a valid index into m_objects. Any kind other than 1 or 2 is taken as a
    // font.
    const Object& o = m_objects[size_t(entry)];
    CSvgDc& dc = m_svg.Dc();
    if (o.kind == 1) {
        dc.m_pen = o.pen;
        dc.m_penEntry = entry;
    } else if (o.kind == 2) {
        dc.m_brush = o.brush;
        dc.m_brushEntry = entry;
    } else {
        dc.SelectFont(o.font, false);
        dc.m_fontEntry = entry;
    }
}

bool CSvgMetafilePlayer::selectStock(uint32_t index)
{
    Object o;
    // The stock flag is stripped off. DC_BRUSH is taken as white and DC_PEN as the black pen.
    const uint32_t stock = index & ~kStockFlag;
    auto solid = [](WinApi::COLORREF c) { return WinApi::LOGBRUSH{BS_SOLID, c, 0}; };
    switch (stock) {
    case WHITE_BRUSH: case DC_BRUSH: o.kind = 2; o.brush = solid(WinApi::Rgb(255, 255, 255)); break;
    case LTGRAY_BRUSH: o.kind = 2; o.brush = solid(WinApi::Rgb(192, 192, 192)); break;
    case GRAY_BRUSH: o.kind = 2; o.brush = solid(WinApi::Rgb(128, 128, 128)); break;
    case DKGRAY_BRUSH: o.kind = 2; o.brush = solid(WinApi::Rgb(64, 64, 64)); break;
    case BLACK_BRUSH: o.kind = 2; o.brush = CSvgDc::BlackBrush(); break;
    case NULL_BRUSH: o.kind = 2; o.brush = {BS_NULL, 0, 0}; break;
    case WHITE_PEN: o.kind = 1; o.pen = {PS_SOLID, {0, 0}, WinApi::Rgb(255, 255, 255)}; break;
    case BLACK_PEN: case DC_PEN: o.kind = 1; o.pen = CSvgDc::BlackPen(); break;
    case NULL_PEN: o.kind = 1; o.pen = {PS_NULL, {0, 0}, 0}; break;
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case ANSI_VAR_FONT: case SYSTEM_FONT: case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT: case DEFAULT_GUI_FONT:
        o.kind = 3;
        o.font = CSvgDc::DefaultFont();
        break;
    case DEFAULT_PALETTE:
        return true; // palettes draw nothing
    default:
        return false;
    }
    // Going through entryFor makes the stock black pen and brush resolve to entries 0 and 1, which
    // Play created.
    const int entry = entryFor(o);
    if (entry < 0)
        return false;
    selectEntry(entry);
    return true;
}

void CSvgMetafilePlayer::flushPolyline()
{
    // A lone MoveTo leaves one point, which draws nothing; the list is cleared in either case.
    if (m_pending.size() >= 2)
        m_svg.Polyline(m_pending);
    m_pending.clear();
}

void CSvgMetafilePlayer::arc(const WinApi::RECT& box, WinApi::POINT start, WinApi::POINT end)
{
    const CSvgDc& dc = m_svg.Dc();
    // The box corners are mapped first, so the centre and radii are in output units. Example: a
    // box mapped to 0,0 and 100,50 gives cx 50, cy 25, rx 50 and ry 25.
    const double left = dc.MapX(box.left), top = dc.MapY(box.top);
    const double right = dc.MapX(box.right), bottom = dc.MapY(box.bottom);
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const int32_t rx = SvgClampCoordinate(std::abs(right - left) / 2);
    const int32_t ry = SvgClampCoordinate(std::abs(bottom - top) / 2);
    const QString stroke = m_svg.StrokeText();
    // Equal start and end points draw the whole ellipse, written as a circle when the radii are
    // equal.
    if (start == end) {
        const bool circle = rx == ry;
        const XmlElement e = m_svg.AppendElement(circle ? QStringLiteral("circle") : QStringLiteral("ellipse"));
        CSvgCreator::SetAttribute(e, QStringLiteral("cx"), SvgClampCoordinate(cx));
        CSvgCreator::SetAttribute(e, QStringLiteral("cy"), SvgClampCoordinate(cy));
        if (circle) {
            CSvgCreator::SetAttribute(e, QStringLiteral("r"), rx);
        } else {
            CSvgCreator::SetAttribute(e, QStringLiteral("rx"), rx);
            CSvgCreator::SetAttribute(e, QStringLiteral("ry"), ry);
        }
        CSvgCreator::SetAttribute(e, QStringLiteral("fill"), QStringLiteral("none"));
        CSvgCreator::SetAttribute(e, QStringLiteral("style"), stroke);
        return;
    }
    // The arc runs from where the radial through the start point meets the
    // ellipse to where the one through the end point does.
    auto onEllipse = [&](WinApi::POINT p, double* angle) {
        *angle = std::atan2(double(dc.MapY(p.y)) - cy, double(dc.MapX(p.x)) - cx);
        // The point on the ellipse is taken at the radial's angle as the ellipse's parameter, with
        // the same angle kept for the sweep.
        return QPointF(cx + rx * std::cos(*angle), cy + ry * std::sin(*angle));
    };
    double a0, a1;
    const QPointF p0 = onEllipse(start, &a0), p1 = onEllipse(end, &a1);
    // Counter-clockwise on the screen is a falling angle with y downwards.
    const bool counterClockwise = m_arcDirection == 1;
    // The sweep is brought into (0, 2π]. Example: a0 = 0, a1 = π/2, with a direction other than 1,
    // gives a sweep of π/2, a large-arc flag of 0 and a sweep flag of 1.
    double sweep = counterClockwise ? a0 - a1 : a1 - a0;
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    const XmlElement e = m_svg.AppendElement(QStringLiteral("path"));
    // The large-arc flag is 1 beyond half a turn; the sweep flag is 1 for clockwise, which is the
    // rising-angle direction when y points down.
    CSvgCreator::SetAttribute(e, QStringLiteral("d"),
                              QStringLiteral("M %1,%2 A %3,%4 0 %5 %6 %7,%8")
                                  .arg(SvgClampCoordinate(p0.x()))
                                  .arg(SvgClampCoordinate(p0.y()))
                                  .arg(rx)
                                  .arg(ry)
                                  .arg(sweep > std::numbers::pi ? 1 : 0)
                                  .arg(counterClockwise ? 0 : 1)
                                  .arg(SvgClampCoordinate(p1.x()))
                                  .arg(SvgClampCoordinate(p1.y())));
    CSvgCreator::SetAttribute(e, QStringLiteral("fill"), QStringLiteral("none"));
    CSvgCreator::SetAttribute(e, QStringLiteral("style"), stroke);
}

bool CSvgMetafilePlayer::playRecord(const Record& r, bool* skipped)
{
    CSvgDc& dc = m_svg.Dc();
    // Handle 0 is never valid, and the upper bound is the header's handle count, which sized
    // m_slots, so m_slots[index] stays in range.
    auto validIndex = [this](uint32_t index) { return index != 0 && index < m_handles; };
    // A bad index only skips the record. A full table returns false and ends the playing. Reusing
    // a handle overwrites its slot.
    auto createObject = [&](uint32_t index, const Object& o) {
        if (!validIndex(index)) {
            *skipped = true;
            return true;
        }
        const int entry = entryFor(o);
        if (entry < 0)
            return false;
        m_slots[index] = entry;
        return true;
    };
    switch (r.type) {
    // These records change nothing the SVG shows, so they are neither skipped nor counted.
    case EMR_EOF: case EMR_SELECTPALETTE: case EMR_GDICOMMENT: case EMR_SETMAPPERFLAGS: case EMR_SETPOLYFILLMODE:
        return true;
    case EMR_SETWINDOWEXTEX:
        *skipped = !dc.SetWindowExt(r.i32(8), r.i32(12));
        return true;
    case EMR_SETWINDOWORGEX: dc.m_windowOrg = r.point(8); return true;
    case EMR_SETVIEWPORTEXTEX: dc.m_viewportExt = r.point(8); return true;
    case EMR_SETVIEWPORTORGEX: dc.m_viewportOrg = r.point(8); return true;
    case EMR_SETARCDIRECTION: m_arcDirection = r.u32(8); return true;
    case EMR_SETBKMODE: dc.m_bkMode = r.i32(8); return true;
    case EMR_SETBKCOLOR: dc.m_bkColor = r.u32(8); return true;
    case EMR_SETTEXTCOLOR: dc.m_textColor = r.u32(8); return true;
    case EMR_SETTEXTALIGN: dc.m_textAlign = r.u32(8); return true;
    // A MoveTo only starts a new list when it is empty. Play has already flushed before a MoveTo
    // unless it lands on the current position.
    case EMR_MOVETOEX:
        m_position = r.point(8);
        if (m_pending.empty())
            m_pending.push_back(m_position);
        return true;
    case EMR_LINETO:
        // Example: MoveTo(0,0), LineTo(10,0), LineTo(10,10) build one polyline of three points.
        if (m_pending.empty())
            m_pending.push_back(m_position);
        m_position = r.point(8);
        m_pending.push_back(m_position);
        return true;
    case EMR_POLYGON: case EMR_POLYGON16: case EMR_POLYLINE: case EMR_POLYLINE16: case EMR_POLYBEZIER16: {
        const auto points = DecodePoints(r);
        // An empty result means the decoder found the counts did not fit the record.
        if (!points) {
            *skipped = true;
            return true;
        }
        if (r.type == EMR_POLYGON || r.type == EMR_POLYGON16) {
            m_svg.Polygon(*points);
        } else if (r.type == EMR_POLYBEZIER16) {
            if (points->empty())
                return true;
            QString d;
            // The first point is M, and every third point after it starts a C. For seven points
            // this gives M p0 C p1 p2 p3 C p4 p5 p6.
            for (size_t i = 0; i < points->size(); ++i) {
                const WinApi::POINT p = dc.TransformPoint((*points)[i]);
                if (i == 0)
                    d += QStringLiteral("M%1,%2 ").arg(p.x).arg(p.y);
                else
                    d += QStringLiteral("%1%2,%3 ").arg(i % 3 == 1 ? u"C" : u"").arg(p.x).arg(p.y);
            }
            const XmlElement path = m_svg.AppendElement(QStringLiteral("path"));
            CSvgCreator::SetAttribute(path, QStringLiteral("d"), d);
            CSvgCreator::SetAttribute(path, QStringLiteral("style"), m_svg.StrokeText() + QStringLiteral("fill:none;"));
        } else {
            m_svg.Polyline(*points);
        }
        return true;
    }
    case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: {
        const auto poly = DecodePolyPoly(r);
        if (!poly) {
            *skipped = true;
            return true;
        }
        // Each count takes the next run of points from the flat list, in order.
        size_t at = 0;
        for (uint32_t count : poly->counts) {
            m_svg.Polygon(std::vector<WinApi::POINT>(poly->points.begin() + qsizetype(at),
                                                     poly->points.begin() + qsizetype(at + count)));
            at += count;
        }
        return true;
    }
    case EMR_RECTANGLE: {
        const WinApi::RECT b = r.rect(8);
        // Reversed corners still give a positive size. Example: a left of 30 and a right of 10
        // give x 10 and width 20. The class names come from the entry numbers that styleText
        // defines.
        const int32_t left = dc.MapX(b.left), top = dc.MapY(b.top), right = dc.MapX(b.right), bottom = dc.MapY(b.bottom);
        const XmlElement rect = m_svg.AppendElement(QStringLiteral("rect"));
        CSvgCreator::SetAttribute(rect, QStringLiteral("class"),
                                  QStringLiteral("br%1 pn%2")
                                      .arg(m_objects[size_t(dc.m_brushEntry)].number)
                                      .arg(m_objects[size_t(dc.m_penEntry)].number));
        CSvgCreator::SetAttribute(rect, QStringLiteral("width"), SvgClampCoordinate(std::abs(double(right) - left)));
        CSvgCreator::SetAttribute(rect, QStringLiteral("height"), SvgClampCoordinate(std::abs(double(bottom) - top)));
        CSvgCreator::SetAttribute(rect, QStringLiteral("x"), std::min(left, right));
        CSvgCreator::SetAttribute(rect, QStringLiteral("y"), std::min(top, bottom));
        return true;
    }
    case EMR_ELLIPSE: {
        const WinApi::RECT b = r.rect(8);
        const double left = dc.MapX(b.left), top = dc.MapY(b.top), right = dc.MapX(b.right), bottom = dc.MapY(b.bottom);
        const XmlElement e = m_svg.AppendElement(QStringLiteral("ellipse"));
        CSvgCreator::SetAttribute(e, QStringLiteral("cx"), SvgClampCoordinate((left + right) / 2));
        CSvgCreator::SetAttribute(e, QStringLiteral("cy"), SvgClampCoordinate((top + bottom) / 2));
        CSvgCreator::SetAttribute(e, QStringLiteral("rx"), SvgClampCoordinate(std::abs(right - left) / 2));
        CSvgCreator::SetAttribute(e, QStringLiteral("ry"), SvgClampCoordinate(std::abs(bottom - top) / 2));
        CSvgCreator::SetAttribute(e, QStringLiteral("style"), m_svg.FillText(dc.m_brush) + m_svg.StrokeText());
        return true;
    }
    case EMR_ARC:
        // The box is at offset 8, the start point at 24 and the end point at 32.
        arc(r.rect(8), r.point(24), r.point(32));
        return true;
    case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW: {
        const auto text = DecodeText(r);
        if (!text) {
            *skipped = true;
            return true;
        }
        if (dc.m_bkMode == OPAQUE && !text->text.isEmpty()) {
            // The text's cell, filled with the background colour behind it.
            const int32_t height = std::abs(dc.m_font.lfHeight);
            // The cell is estimated from the font height. Example: a height of 20 and five
            // characters give a width of 60, and TA_CENTER at x 100 puts the left edge at 70.
            const int32_t width = SvgClampCoordinate(double(height) * 0.6 * double(text->text.size()));
            const int32_t x = dc.MapX(text->reference.x), y = dc.MapY(text->reference.y);
            const uint32_t horizontal = dc.m_textAlign & 6;
            const int32_t left = horizontal == TA_CENTER ? x - width / 2 : horizontal == TA_RIGHT ? x - width : x;
            const int32_t top = dc.m_textAlign & TA_BASELINE ? y - height : dc.m_textAlign & TA_BOTTOM ? y - height : y;
            m_svg.FillRect({left, top, SvgClampCoordinate(double(left) + width), SvgClampCoordinate(double(top) + height)},
                           dc.m_bkColor);
        }
        // The reference point goes to the writer unmapped.
        m_svg.TextOut(text->reference.x, text->reference.y, text->text);
        return true;
    }
    case EMR_CREATEPEN: case EMR_EXTCREATEPEN: {
        const CreatedPen pen = DecodeCreatePen(r);
        Object o;
        o.kind = 1;
        o.pen = pen.pen;
        // The pen decode has no failure case; only the handle index is checked, in createObject.
        return createObject(pen.index, o);
    }
    case EMR_CREATEBRUSHINDIRECT: case EMR_CREATEMONOBRUSH: {
        const auto brush = DecodeCreateBrush(r);
        if (!brush) {
            *skipped = true;
            return true;
        }
        Object o;
        o.kind = 2;
        o.brush = brush->brush;
        return createObject(brush->index, o);
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        const CreatedFont font = DecodeCreateFont(r);
        Object o;
        o.kind = 3;
        o.font = font.font;
        return createObject(font.index, o);
    }
    case EMR_SELECTOBJECT: {
        const uint32_t index = r.u32(8);
        if (index & kStockFlag) {
            *skipped = !selectStock(index);
            return true;
        }
        // A handle must be valid and hold an object that has not been deleted.
        if (!validIndex(index) || m_slots[index] < 0) {
            *skipped = true;
            return true;
        }
        selectEntry(m_slots[index]);
        return true;
    }
    case EMR_DELETEOBJECT: {
        const uint32_t index = r.u32(8);
        if (index & kStockFlag)
            return true;
        if (!validIndex(index)) {
            *skipped = true;
            return true;
        }
        // Emptying the slot leaves any other handle that shares the same entry untouched.
        const int entry = m_slots[index];
        m_slots[index] = -1;
        if (entry >= 0) {
            // The deleted object was current: the stock one takes its place.
            const int kind = m_objects[size_t(entry)].kind;
            if (kind == 1 && dc.m_penEntry == entry)
                selectEntry(0);
            else if (kind == 2 && dc.m_brushEntry == entry)
                selectEntry(1);
            else if (kind == 3 && dc.m_fontEntry == entry) {
                dc.SelectFont(CSvgDc::DefaultFont(), false);
                dc.m_fontEntry = -1;
            }
        }
        return true;
    }
    case EMR_SAVEDC:
        // A failed save ends the playing.
        return m_svg.SaveState();
    case EMR_RESTOREDC:
        *skipped = !m_svg.RestoreState(r.i32(8));
        return true;
    case EMR_SETWORLDTRANSFORM:
        *skipped = !dc.SetMatrix(svgMatrixOf(DecodeXform(r)));
        return true;
    case EMR_MODIFYWORLDTRANSFORM: {
        const QTransform x = svgMatrixOf(DecodeXform(r));
        // The mode sits at offset 32, after the transform.
        switch (r.u32(32)) {
        case MWT_IDENTITY: *skipped = !dc.SetMatrix(QTransform()); break;
        // Left: the record's transform applies first, then the current one.
        case MWT_LEFTMULTIPLY: *skipped = !dc.SetMatrix(x * dc.m_matrix); break;
        // Right: the current transform applies first, then the record's one.
        case MWT_RIGHTMULTIPLY: *skipped = !dc.SetMatrix(dc.m_matrix * x); break;
        case MWT_SET: *skipped = !dc.SetMatrix(x); break;
        default: *skipped = true; break;
        }
        return true;
    }
    case EMR_INTERSECTCLIPRECT:
        return m_svg.IntersectClipRect(r.rect(8));
    case EMR_EXTSELECTCLIPRGN:
        // Only a copy record whose value at offset 8 is zero is understood; it removes the clip.
        if (r.u32(12) == RGN_COPY && r.u32(8) == 0)
            dc.m_clip = {};
        else
            ++m_leftOut; // a region clips what follows: not drawn as the picture is
        return true;
    default:
        // Any record not played is counted as left out, unless it sets only unused state.
        if (!SvgRecordSetsUnusedState(r.type))
            ++m_leftOut;
        return true;
    }
}

// One rule per entry, in entry order. The pen width is the unmapped absolute x width, and the font
// size is the absolute lfHeight.
QString CSvgMetafilePlayer::styleText()
{
    QString text;
    for (const Object& o : m_objects) {
        if (o.kind == 1) {
            text += QStringLiteral(".pn%1 { %2 }\n").arg(o.number).arg(FormatSvgStroke(o.pen, std::abs(o.pen.lopnWidth.x)));
        } else if (o.kind == 2) {
            text += QStringLiteral(".br%1 { %2 }\n").arg(o.number).arg(m_svg.FillText(o.brush));
        } else {
            text += QStringLiteral(".fnt%1 { font-size:%2px;font-weight:%3;font-family:%4 }\n")
                        .arg(o.number)
                        .arg(std::abs(o.font.lfHeight))
                        .arg(o.font.lfWeight)
                        .arg(FormatSvgFontFamily(WinApi::faceName(o.font)));
        }
    }
    return text;
}

SvgPlayResult CSvgMetafilePlayer::Play(const QByteArray& metafile)
{
    SvgPlayResult result;
    EmfReader reader(metafile);
    // A bad header leaves played false and damaged true.
    if (!reader.ReadHeader()) {
        result.damaged = true;
        return result;
    }
    result.played = true;
    const Header& header = reader.GetHeader();
    m_handles = header.handles;
    // Every slot starts out empty; m_slots has the header's handle count.
    m_slots.assign(m_handles, -1);
    m_objects.clear();
    m_pens = m_brushes = m_fonts = 0;
    m_leftOut = 0;
    Object pen, brush;
    pen.kind = 1;
    pen.pen = CSvgDc::BlackPen();
    brush.kind = 2;
    brush.brush = CSvgDc::BlackBrush();
    // These become entries 0 and 1, which CSvgDc's initial m_penEntry and m_brushEntry, the rect
    // class lookups and the DELETEOBJECT fallback all expect.
    entryFor(pen);
    entryFor(brush);
    auto extent = [](int32_t from, int32_t to) {
        // A reversed bound gives 0. Example: a left of 10 and a right of 4 give a width of 0.
        return SvgClampCoordinate(std::max(0.0, double(to) - double(from)));
    };
    CSvgCreator::SetAttribute(m_svg.GetRoot(), QStringLiteral("viewBox"),
                              QStringLiteral("%1,%2,%3,%4")
                                  .arg(header.bounds.left)
                                  .arg(header.bounds.top)
                                  .arg(extent(header.bounds.left, header.bounds.right))
                                  .arg(extent(header.bounds.top, header.bounds.bottom)));
    Record r;
    while (reader.Next(&r)) {
        // Flushing first writes the pending polyline before this record's own output, so the
        // drawing order is kept.
        const bool continues = r.type == EMR_LINETO || (r.type == EMR_MOVETOEX && r.point(8) == m_position);
        if (!continues)
            flushPolyline();
        bool skipped = false;
        // Playing stops, but the elements already written stay.
        if (!playRecord(r, &skipped)) {
            result.damaged = true;
            break;
        }
        result.damaged |= skipped;
    }
    flushPolyline();
    // The reader's own damage is folded in as well.
    result.damaged |= reader.IsDamaged();
    result.leftOut = m_leftOut;
    // The style is written last, because only now are all the entries known.
    XmlSetText(m_svg.GetStyleElement(), styleText());
    return result;
}

SvgConversion ConvertEnhMetaFileToSvg(const QByteArray& metafile, const QString& templateName)
{
    CSvgCreator svg;
    // The template is loaded before playing; the SVG text is returned even when the picture is
    // damaged.
    svg.LoadTemplate(templateName);
    CSvgMetafilePlayer player(svg);
    SvgConversion out;
    out.result = player.Play(metafile);
    out.svg = svg.GetXml();
    return out;
}
