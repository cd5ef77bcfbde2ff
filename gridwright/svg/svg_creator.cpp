/*
 * Builds the SVG document one element per drawing call, each appended to the current group with
 * its coordinates run through the CSvgDc state. A template must be loaded first: useTemplate
 * checks its root, defs, style and first group, then makes that group current at depth 0.
 * SaveState and IntersectClipRect open nested groups and make them current, both stopping at
 * kMaxGroupDepth, while RestoreState returns to a saved state's group. Rules from AddLineClass,
 * AddTextClass and AddStyleRule wait in m_rules until FlushStyles, but AddBrushClass and hatched
 * fills write into the document at once.
 */
#include "gridwright/svg/svg_creator.h"

#include "framework/xml/xml_helpers.h"
#include "gridwright/svg/svg_coordinate.h"
#include "gridwright/svg/svg_style.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Only direct children are searched; without a match the result is a null element.
XmlElement svgFirstChildElement(const XmlNode& parent, const QString& name)
{
    for (XmlNode n = parent.firstChild(); n; n = n.nextSibling())
        if (n.isElement() && n.nodeName() == name)
            return n;
    return XmlElement();
}

// The number a group's id stands for: the number after "gc" for a clip
// group, else the id read as a number (0 when it is none).
int32_t svgGroupNumber(const XmlElement& group)
{
    const QString id = XmlGetAttribute(group, QStringLiteral("id"));
    // "gc12" gives 12 and "7" gives 7.
    return id.startsWith(u"gc") ? id.mid(2).toInt() : id.toInt();
}

} // namespace

CSvgCreator::CSvgCreator() = default;
CSvgCreator::~CSvgCreator() = default;

void CSvgCreator::LoadTemplate(const QString& resourceName)
{
    XmlDocument doc;
    // Any failure to load becomes an exception before the current document or state is touched.
    if (!XmlLoadTextPreserveSpace(doc, resourceName, QStringLiteral("301")))
        throw std::invalid_argument("SVG template cannot be loaded");
    useTemplate(doc);
}

void CSvgCreator::LoadTemplateText(const QString& xml)
{
    XmlDocument doc;
    if (!XmlLoadText(doc, xml))
        throw std::invalid_argument("SVG template cannot be loaded");
    useTemplate(doc);
}

void CSvgCreator::useTemplate(const XmlDocument& doc)
{
    const XmlElement root = doc.documentElement();
    // defs is looked up only under a root named svg; the layer is the root's first g child,
    // whatever its id.
    const XmlElement defs = root && root.nodeName() == u"svg" ? svgFirstChildElement(root, QStringLiteral("defs"))
                                                               : XmlElement();
    const XmlElement style = defs ? svgFirstChildElement(defs, QStringLiteral("style")) : XmlElement();
    const XmlElement layer = root ? svgFirstChildElement(root, QStringLiteral("g")) : XmlElement();
    // All elements are found before any member is assigned, so a template that fails these checks
    // leaves the previous document in place.
    if (!style || !layer)
        throw std::invalid_argument("SVG template lacks its defs, style or layer");
    m_doc = doc;
    m_root = root;
    // Kept so that AppendElement creates every later element in the template root's namespace.
    m_namespace = root.namespaceURI();
    m_defs = defs;
    m_style = style;
    // Groups of an earlier template are dropped; only the layer is registered, at depth 0, under
    // its own id.
    m_groups.clear();
    m_groups.insert(XmlGetAttribute(layer, QStringLiteral("id")), Group{layer, 0});
    makeCurrent(layer, 0);
}

void CSvgCreator::makeCurrent(const XmlElement& group, int depth)
{
    m_currentGroup = group;
    m_depth = depth;
}

XmlElement CSvgCreator::AppendElement(const QString& name, const XmlElement& parent)
{
    const XmlNode element = XmlCreateNode(m_doc, int32_t(XmlNodeType::Element), name, m_namespace);
    // A null parent means the current group, so drawing lands in whichever group SaveState,
    // IntersectClipRect, BeginGroup or RestoreState made current last.
    return XmlAppendChild(parent ? parent : m_currentGroup, element);
}

void CSvgCreator::SetAttribute(const XmlElement& element, const QString& name, const QString& value)
{
    XmlSetAttribute(element, name, value);
}

void CSvgCreator::SetAttribute(const XmlElement& element, const QString& name, int32_t value)
{
    XmlSetAttribute(element, name, QString::number(value));
}

QString CSvgCreator::StrokeText() const
{
    return FormatSvgStroke(m_dc.m_pen, m_dc.PenWidth());
}

QString CSvgCreator::FillText(const WinApi::LOGBRUSH& brush)
{
    // Brush style 0 gives an opaque fill of the brush colour, style 2 a pattern fill, and any
    // other style no fill.
    switch (brush.lbStyle) {
    case 0:
        return QStringLiteral("fill:%1;fill-opacity:1;").arg(FormatSvgColor(brush.lbColor));
    case 2: {
        // Each call takes a new number, so the same hatched brush used twice defines two patterns,
        // pat0 and pat1.
        const int32_t number = m_patterns++;
        definePattern(number, brush);
        return QStringLiteral("fill:url(#pat%1);").arg(number);
    }
    default:
        return QStringLiteral("fill:none;");
    }
}

void CSvgCreator::definePattern(int32_t number, const WinApi::LOGBRUSH& brush)
{
    // An 8 by 8 tile in user space, placed in defs so that fills can refer to it by id.
    const XmlElement pattern = AppendElement(QStringLiteral("pattern"), m_defs);
    SetAttribute(pattern, QStringLiteral("id"), QStringLiteral("pat%1").arg(number));
    SetAttribute(pattern, QStringLiteral("patternUnits"), QStringLiteral("userSpaceOnUse"));
    SetAttribute(pattern, QStringLiteral("x"), 0);
    SetAttribute(pattern, QStringLiteral("y"), 0);
    SetAttribute(pattern, QStringLiteral("width"), 8);
    SetAttribute(pattern, QStringLiteral("height"), 8);
    // Only with background mode 2 is the tile first filled with the background colour; otherwise
    // the gaps between hatch lines stay transparent.
    if (m_dc.m_bkMode == 2) {
        const XmlElement back = AppendElement(QStringLiteral("rect"), pattern);
        SetAttribute(back, QStringLiteral("x"), 0);
        SetAttribute(back, QStringLiteral("y"), 0);
        SetAttribute(back, QStringLiteral("width"), 8);
        SetAttribute(back, QStringLiteral("height"), 8);
        SetAttribute(back, QStringLiteral("style"),
                     QStringLiteral("fill:%1;fill-opacity:1;stroke:none;").arg(FormatSvgColor(m_dc.m_bkColor)));
    }
    struct Stroke { int x1, y1, x2, y2; };
    std::vector<Stroke> strokes;
    const Stroke horizontal{0, 4, 8, 4}, vertical{4, 0, 4, 8}, forward{0, 0, 8, 8}, backward{0, 8, 8, 0};
    // Hatch 0 to 3 draw one line, across the middle, down the middle or one of the diagonals; 4
    // draws both middle lines, 5 both diagonals, and any other value no line.
    switch (brush.lbHatch) {
    case 0: strokes = {horizontal}; break;
    case 1: strokes = {vertical}; break;
    case 2: strokes = {forward}; break;
    case 3: strokes = {backward}; break;
    case 4: strokes = {horizontal, vertical}; break;
    case 5: strokes = {forward, backward}; break;
    default: break;
    }
    // Hatch lines take the brush colour, not the pen's.
    const QString style = QStringLiteral("stroke:%1;").arg(FormatSvgColor(brush.lbColor));
    for (const Stroke& s : strokes) {
        const XmlElement line = AppendElement(QStringLiteral("line"), pattern);
        SetAttribute(line, QStringLiteral("x1"), s.x1);
        SetAttribute(line, QStringLiteral("y1"), s.y1);
        SetAttribute(line, QStringLiteral("x2"), s.x2);
        SetAttribute(line, QStringLiteral("y2"), s.y2);
        SetAttribute(line, QStringLiteral("style"), style);
    }
}

QString CSvgCreator::PointsText(const std::vector<WinApi::POINT>& points) const
{
    QString text;
    // About twelve characters per point are reserved up front; the text still grows past that when
    // needed.
    text.reserve(qsizetype(points.size()) * 12);
    for (size_t i = 0; i < points.size(); ++i) {
        // Each point goes through the matrix and the mapping before it is written as x,y, pairs
        // separated by single spaces.
        const WinApi::POINT p = m_dc.TransformPoint(points[i]);
        if (i > 0)
            text += u' ';
        text += QString::number(p.x);
        text += u',';
        text += QString::number(p.y);
    }
    return text;
}

void CSvgCreator::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QString& className)
{
    const XmlElement line = AppendElement(QStringLiteral("line"));
    // Line ends are mapped but do not go through the matrix, unlike polygon and polyline points.
    SetAttribute(line, QStringLiteral("x1"), m_dc.MapX(x1));
    SetAttribute(line, QStringLiteral("y1"), m_dc.MapY(y1));
    SetAttribute(line, QStringLiteral("x2"), m_dc.MapX(x2));
    SetAttribute(line, QStringLiteral("y2"), m_dc.MapY(y2));
    // A class name replaces the inline stroke, so the line takes its look from a rule such as one
    // from AddLineClass.
    if (!className.isEmpty())
        SetAttribute(line, QStringLiteral("class"), className);
    else
        SetAttribute(line, QStringLiteral("style"), StrokeText());
}

void CSvgCreator::AddLineClass(const QString& name)
{
    // The rule takes the pen selected now and is written into the document only by FlushStyles.
    m_rules += QStringLiteral("line.%1 {%2}\n").arg(name, StrokeText());
}

void CSvgCreator::AddStyleRule(const QString& text)
{
    // Rules after the first are separated by an empty line, and each ends with a newline.
    if (!m_rules.isEmpty())
        m_rules += u'\n';
    m_rules += text;
    m_rules += u'\n';
}

void CSvgCreator::TextOut(int32_t x, int32_t y, const QString& text)
{
    const WinApi::LOGFONT& font = m_dc.m_font;
    const int32_t height = std::abs(font.lfHeight);
    int32_t X = m_dc.MapX(x), Y = m_dc.MapY(y);
    // SVG places the baseline: text aligned at its top moves down by the
    // font height (sideways when the font is turned).
    if (m_dc.m_textAlign <= 7) {
        // For example, a position mapped to Y = 100 with a 16-high font gives y = 116.
        Y = SvgClampCoordinate(double(Y) + height);
        if (font.lfOrientation != 0)
            X = SvgClampCoordinate(double(X) + height);
    }
    const XmlElement element = AppendElement(QStringLiteral("text"));
    XmlSetText(element, text);
    SetAttribute(element, QStringLiteral("x"), X);
    SetAttribute(element, QStringLiteral("y"), Y);
    // The size is the absolute font height, with pt appended when the state's m_bPoints is set.
    SetAttribute(element, QStringLiteral("font-size"),
                 m_dc.m_bPoints ? QStringLiteral("%1pt").arg(height) : QString::number(height));
    SetAttribute(element, QStringLiteral("font-weight"), font.lfWeight);
    SetAttribute(element, QStringLiteral("font-family"), WinApi::faceName(font));
    // Only the low three alignment bits choose the anchor: 6 centres, 2 ends the text at the
    // point, and any other value keeps SVG's default start.
    const uint32_t horizontal = m_dc.m_textAlign & 7;
    if (horizontal == 6)
        SetAttribute(element, QStringLiteral("text-anchor"), QStringLiteral("middle"));
    else if (horizontal == 2)
        SetAttribute(element, QStringLiteral("text-anchor"), QStringLiteral("end"));
    if (font.lfOrientation != 0)
        SetAttribute(element, QStringLiteral("transform"),
                     QStringLiteral("rotate(%1,%2,%3)").arg(-font.lfOrientation / 10).arg(X).arg(Y));
    // A colour of 0 writes no fill attribute, which leaves SVG's default fill.
    if (m_dc.m_textColor != 0)
        SetAttribute(element, QStringLiteral("fill"), FormatSvgColor(m_dc.m_textColor));
}

void CSvgCreator::TextWithClass(int32_t x, int32_t y, const QString& text, const QString& className)
{
    const XmlElement element = AppendElement(QStringLiteral("text"));
    XmlSetText(element, text);
    // Coordinates are written as given, without mapping, and the class supplies font and colour.
    SetAttribute(element, QStringLiteral("x"), x);
    SetAttribute(element, QStringLiteral("y"), y);
    SetAttribute(element, QStringLiteral("class"), className);
}

void CSvgCreator::AddTextClass(const QString& name)
{
    const WinApi::LOGFONT& font = m_dc.m_font;
    QString rule = QStringLiteral("text.%1 {").arg(name);
    // Unlike TextOut, the family goes through FormatSvgFontFamily and the fill is always written,
    // even for colour 0.
    rule += QStringLiteral("font-size:%1%2;").arg(std::abs(font.lfHeight)).arg(m_dc.m_bPoints ? u"pt" : u"");
    rule += QStringLiteral("font-weight:%1;").arg(font.lfWeight);
    rule += QStringLiteral("font-family:%1;").arg(FormatSvgFontFamily(WinApi::faceName(font)));
    const uint32_t horizontal = m_dc.m_textAlign & 7;
    if (horizontal == 6)
        rule += QStringLiteral("text-anchor:middle;");
    else if (horizontal == 2)
        rule += QStringLiteral("text-anchor:end;");
    rule += QStringLiteral("fill:%1;").arg(FormatSvgColor(m_dc.m_textColor));
    rule += QStringLiteral("}\n");
    m_rules += rule;
}

void CSvgCreator::Circle(int32_t cx, int32_t cy, int32_t r)
{
    const XmlElement circle = AppendElement(QStringLiteral("circle"));
    SetAttribute(circle, QStringLiteral("cx"), m_dc.MapX(cx));
    SetAttribute(circle, QStringLiteral("cy"), m_dc.MapY(cy));
    // The radius is mapped through the x extents only and made positive, because a negative extent
    // ratio gives a negative length.
    SetAttribute(circle, QStringLiteral("r"), std::abs(m_dc.MapWidth(r)));
    SetAttribute(circle, QStringLiteral("style"), FillText(m_dc.m_brush) + StrokeText());
}

bool CSvgCreator::IntersectClipRect(const WinApi::RECT& rect)
{
    // The refusal comes before any change, so the clip rectangle and the current group stay as
    // they were.
    if (m_depth >= kMaxGroupDepth)
        return false;
    WinApi::RECT r{m_dc.MapX(rect.left), m_dc.MapY(rect.top), m_dc.MapX(rect.right), m_dc.MapY(rect.bottom)};
    // A negative extent can flip the sides during mapping; the swaps restore left <= right and top
    // <= bottom.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    // Intersecting {0,0,100,100} with a clip of {50,50,200,200} leaves {50,50,100,100}.
    if (!CSvgDc::IsEmpty(m_dc.m_clip)) {
        const WinApi::RECT& c = m_dc.m_clip;
        r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right), std::min(r.bottom, c.bottom)};
        // An empty intersection collapses to zero size at its own left and top, so the clip path
        // is still written.
        if (CSvgDc::IsEmpty(r))
            r = {r.left, r.top, r.left, r.top}; // nothing left to draw in
    }
    // The state's clip is replaced, so restoring an earlier saved state widens it again.
    m_dc.m_clip = r;

    // Clip groups take ids gc0, gc1, ... and clip paths clipgc0, ...; they are not registered in
    // m_groups.
    const QString id = QStringLiteral("gc%1").arg(m_clipGroups++);
    const XmlElement group = AppendElement(QStringLiteral("g"));
    SetAttribute(group, QStringLiteral("id"), id);
    const XmlElement clipPath = AppendElement(QStringLiteral("clipPath"), m_defs);
    SetAttribute(clipPath, QStringLiteral("id"), QStringLiteral("clip") + id);
    const XmlElement box = AppendElement(QStringLiteral("rect"), clipPath);
    SetAttribute(box, QStringLiteral("style"), QStringLiteral("stroke:none; fill:none;"));
    SetAttribute(box, QStringLiteral("width"), r.right - r.left);
    SetAttribute(box, QStringLiteral("height"), r.bottom - r.top);
    SetAttribute(box, QStringLiteral("x"), r.left);
    SetAttribute(box, QStringLiteral("y"), r.top);
    SetAttribute(group, QStringLiteral("clip-path"), QStringLiteral("url(#clip%1)").arg(id));
    makeCurrent(group, m_depth + 1);
    return true;
}

int32_t CSvgCreator::AddBrushClass(const WinApi::LOGBRUSH& brush)
{
    // The class goes into the style element at once rather than into m_rules, so it is present
    // without FlushStyles.
    const int32_t number = m_brushClasses++;
    const QString rule = QStringLiteral(".br%1 { %2 }\n").arg(number).arg(FillText(brush));
    XmlSetText(m_style, XmlGetText(m_style) + rule);
    return number;
}

XmlElement CSvgCreator::BeginGroup(const QString& id, const XmlElement& parent)
{
    const XmlElement group = AppendElement(QStringLiteral("g"), parent);
    SetAttribute(group, QStringLiteral("id"), id);
    // A parent registered in m_groups sets the depth to its own depth plus one; any other parent
    // counts from the current depth. The new group itself is not registered.
    int depth = m_depth + 1;
    for (const Group& g : std::as_const(m_groups))
        if (g.element == parent)
            depth = g.depth + 1;
    makeCurrent(group, depth);
    return group;
}

void CSvgCreator::FlushStyles()
{
    // The rules follow the style element's existing text and are cleared, so a later flush writes
    // only newer rules.
    XmlSetText(m_style, XmlGetText(m_style) + m_rules);
    m_rules.clear();
}

void CSvgCreator::FillRect(const WinApi::RECT& rect, WinApi::COLORREF color)
{
    const XmlElement element = AppendElement(QStringLiteral("rect"));
    SetAttribute(element, QStringLiteral("style"),
                 QStringLiteral("fill:%1;fill-opacity:1;stroke:none;").arg(FormatSvgColor(color)));
    // The rectangle is used as given, without the state's mapping; width and height are right
    // minus left and bottom minus top.
    SetAttribute(element, QStringLiteral("width"), rect.right - rect.left);
    SetAttribute(element, QStringLiteral("height"), rect.bottom - rect.top);
    SetAttribute(element, QStringLiteral("x"), rect.left);
    SetAttribute(element, QStringLiteral("y"), rect.top);
}

void CSvgCreator::PolygonWithClass(int32_t classNumber, const std::vector<WinApi::POINT>& points)
{
    const XmlElement element = AppendElement(QStringLiteral("polygon"));
    SetAttribute(element, QStringLiteral("points"), PointsText(points));
    // br<n> names a rule from AddBrushClass, whose returned number is passed in here.
    SetAttribute(element, QStringLiteral("class"), QStringLiteral("br%1").arg(classNumber));
}

void CSvgCreator::Polygon(const std::vector<WinApi::POINT>& points)
{
    const XmlElement element = AppendElement(QStringLiteral("polygon"));
    SetAttribute(element, QStringLiteral("points"), PointsText(points));
    // A hatched current brush adds a new pattern on each call.
    SetAttribute(element, QStringLiteral("style"), FillText(m_dc.m_brush) + StrokeText());
}

void CSvgCreator::Polyline(const std::vector<WinApi::POINT>& points)
{
    // Fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    const XmlElement element = AppendElement(QStringLiteral("polyline"));
    SetAttribute(element, QStringLiteral("points"), PointsText(points));
    // With no polyline class, fill is turned off so that the open shape is only stroked with the
    // current pen.
    if (!m_polylineClass.isEmpty()) {
        SetAttribute(element, QStringLiteral("class"), m_polylineClass);
    } else {
        SetAttribute(element, QStringLiteral("fill"), QStringLiteral("none"));
        SetAttribute(element, QStringLiteral("style"), StrokeText());
    }
}

QString CSvgCreator::GetXml() const
{
    return XmlGetXml(m_doc);
}

bool CSvgCreator::SaveState()
{
    // The refusal comes before anything is pushed, so the stack and the current group stay
    // unchanged.
    if (m_depth >= kMaxGroupDepth)
        return false;
    // The saved state records the group current before this save, so RestoreState returns drawing
    // to that group.
    m_dc.m_nGroup = svgGroupNumber(m_currentGroup);
    m_saved.push_back(m_dc);
    // Save groups take ids 1, 2, 3, ... from the count of saves, which restoring never lowers, so
    // each id is new.
    const QString id = QString::number(++m_saves);
    const XmlElement group = AppendElement(QStringLiteral("g"));
    SetAttribute(group, QStringLiteral("id"), id);
    makeCurrent(group, m_depth + 1);
    // Registered after makeCurrent, so the stored depth is the new group's own depth.
    m_groups.insert(id, Group{group, m_depth});
    return true;
}

bool CSvgCreator::RestoreState(int32_t level)
{
    const int64_t size = int64_t(m_saved.size());
    // Positive levels count from the bottom starting at 1, negative ones from the top: with three
    // saved states, -1 restores the third and 1 the first, and 0 is refused.
    const int64_t index = level < 0 ? size + level : int64_t(level) - 1;
    if (index < 0 || index >= size)
        return false;
    m_dc = m_saved[size_t(index)];
    // The restored state and every state above it leave the stack.
    m_saved.resize(size_t(index));
    // When no group is registered under the restored number, the state is restored but the current
    // group stays.
    const auto it = m_groups.constFind(QString::number(m_dc.m_nGroup));
    if (it != m_groups.constEnd())
        makeCurrent(it->element, it->depth);
    return true;
}
