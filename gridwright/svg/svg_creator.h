#pragma once

// Writes SVG the way a program draws on a device context: a drawing state
// (CSvgDc) and a stack of saved states, and one SVG element per drawing call
// in a document made from a template (a custom resource of type 301 holding
// an "svg" root with "defs", a "style" in it, and the drawing layer, the
// root's first "g").
//
// Coordinates are logical; the state maps them. Style rules collect in the
// writer and go into the style element with FlushStyles.

#include "framework/xml/xml_dom.h"
#include "gridwright/svg/svg_dc.h"

#include <QHash>
#include <QString>

#include <vector>

class CSvgCreator
{
public:
    CSvgCreator();
    virtual ~CSvgCreator();

    // Open groups (save and clip groups together) nested deeper than this
    // are refused: SVG readers refuse documents nested much deeper.
    static constexpr int kMaxGroupDepth = 200;

    // Loads the template from the custom resource of that name (type 301;
    // the name compared without regard to case). Throws
    // std::invalid_argument when the resource is missing, does not parse or
    // lacks the root, "defs", its "style" or a "g".
    void LoadTemplate(const QString& resourceName);
    // The same with the template's text.
    void LoadTemplateText(const QString& xml);

    CSvgDc& Dc() { return m_dc; }
    const CSvgDc& Dc() const { return m_dc; }
    const XmlDocument& GetDocument() const { return m_doc; }

    void SelectPen(const WinApi::LOGPEN& pen) { m_dc.m_pen = pen; }
    void SelectBrush(const WinApi::LOGBRUSH& brush) { m_dc.m_brush = brush; }

    // The class of later polylines; empty for none.
    void SetPolylineClass(const QString& name) { m_polylineClass = name; }

    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QString& className = QString());
    void AddLineClass(const QString& name);
    void AddStyleRule(const QString& text);
    void TextOut(int32_t x, int32_t y, const QString& text);
    void TextWithClass(int32_t x, int32_t y, const QString& text, const QString& className);
    void AddTextClass(const QString& name);
    void Circle(int32_t cx, int32_t cy, int32_t r);
    // Narrows the clip rectangle and opens a clipped group; false (nothing
    // done) when groups are nested kMaxGroupDepth deep already.
    bool IntersectClipRect(const WinApi::RECT& rect);
    // Appends ".br%d { fill }" to the style element's text; the class number.
    int32_t AddBrushClass(const WinApi::LOGBRUSH& brush);
    XmlElement BeginGroup(const QString& id, const XmlElement& parent);
    void FlushStyles();
    void FillRect(const WinApi::RECT& rect, WinApi::COLORREF color);
    void PolygonWithClass(int32_t classNumber, const std::vector<WinApi::POINT>& points);
    void Polygon(const std::vector<WinApi::POINT>& points);
    void Polyline(const std::vector<WinApi::POINT>& points);

    // The document as XML text.
    QString GetXml() const;

    // ---- Used by the metafile player.
    // The stroke text of the current pen, width through the transform.
    QString StrokeText() const;
    // The fill text of a brush; a hatched brush defines its pattern now.
    QString FillText(const WinApi::LOGBRUSH& brush);
    // "%d,%d %d,%d ..." of the points after transform and mapping.
    QString PointsText(const std::vector<WinApi::POINT>& points) const;
    // An element in the SVG namespace appended to the parent (the current
    // group when none is given).
    XmlElement AppendElement(const QString& name, const XmlElement& parent = XmlElement());
    static void SetAttribute(const XmlElement& element, const QString& name, const QString& value);
    static void SetAttribute(const XmlElement& element, const QString& name, int32_t value);

    // Saves the state in a new group numbered by the count of saves; false
    // (nothing done) at the depth limit.
    bool SaveState();
    // level below 0 counts from the top; false for a level outside the stack.
    // The restored state's group becomes current when there is one of that id.
    bool RestoreState(int32_t level);
    const XmlElement& GetCurrentGroup() const { return m_currentGroup; }
    XmlElement GetRoot() const { return m_root; }
    XmlElement GetStyleElement() const { return m_style; }
    int GetGroupDepth() const { return m_depth; }

private:
    struct Group
    {
        XmlElement element;
        int depth = 0;
    };
    void useTemplate(const XmlDocument& doc);
    void makeCurrent(const XmlElement& group, int depth);
    void definePattern(int32_t number, const WinApi::LOGBRUSH& brush);

    XmlDocument m_doc;
    QString m_namespace;
    XmlElement m_root;
    XmlElement m_defs;
    XmlElement m_style;
    XmlElement m_currentGroup;
    int m_depth = 0;
    // Groups by id: the layer and the save groups, which have unique ids.
    QHash<QString, Group> m_groups;
    QString m_rules;
    QString m_polylineClass;
    int32_t m_clipGroups = 0;
    int32_t m_brushClasses = 0;
    int32_t m_patterns = 0;
    int32_t m_saves = 0;
    CSvgDc m_dc;
    std::vector<CSvgDc> m_saved;
};
