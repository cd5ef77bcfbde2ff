/*
 * Builds property rows from an XML description held in m_description, loaded from a resource, a
 * text, a file or a node handed over. BuildFromPath selects the "item" children under a path and
 * BuildItems turns them into top-level rows; LoadItems fills a group with its own children, and
 * both follow reference items to other paths. EnterReference and LeaveReference keep a chain and a
 * depth that stop loops and deep nesting; each outermost build clears them when it returns or
 * throws. UpdateAllValues later passes every row through the change notifier.
 */
#include "controls/propgrid/xml_property_grid.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/grid_property_action.h"
#include "controls/propgrid/grid_property_check.h"
#include "controls/propgrid/grid_property_color.h"
#include "controls/propgrid/grid_property_double.h"
#include "controls/propgrid/grid_property_file.h"
#include "controls/propgrid/grid_property_font.h"
#include "controls/propgrid/grid_property_list.h"
#include "controls/propgrid/property_change_notifier.h"
#include "framework/graphics/log_font.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_query.h"

#include <QApplication>
#include <QDebug>

#include <functional>

namespace {

// Type attribute values are read as unsigned, so a reference is -2 and a group -1 as they appear
// in the XML.
constexpr uint32_t kReference = uint32_t(-2);
constexpr uint32_t kGroup = uint32_t(-1);

uint32_t ItemType(const XmlNode& item)
{
    // An item without a "type" attribute reads as 0, which CreateProperty turns into an integer
    // row.
    return XmlGetAttributeUInt(item, QStringLiteral("type"), 0);
}

bool IsItem(const XmlNode& node)
{
    return node.isElement() && XmlGetNodeName(node) == QLatin1String("item");
}

} // namespace

CXmlPropertyGrid::CXmlPropertyGrid(QWidget* parent) : CMFCPropertyGridCtrl(parent) {}

bool CXmlPropertyGrid::LoadDescription(const QString& resourceName)
{
    m_strCurrentPath.clear();
    XmlDocument doc;
    XmlCreateDocument(doc);
    XmlSetAsync(doc, false);
    // A failed load clears the description, so HasDescription is false and BuildFromPath returns
    // false until another description loads.
    if (!XmlLoadTextPreserveSpace(doc, resourceName, QStringLiteral("301"))) {
        XmlShowParseError(doc, 0);
        m_description = XmlNode();
        return false;
    }
    m_description = doc;
    return true;
}

bool CXmlPropertyGrid::LoadDescriptionText(const QString& text)
{
    m_strCurrentPath.clear();
    XmlDocument doc;
    // Unlike the resource and file loaders, a failure here shows no parser error.
    if (!XmlLoadText(doc, text)) {
        m_description = XmlNode();
        return false;
    }
    m_description = doc;
    return true;
}

bool CXmlPropertyGrid::LoadDescriptionFile(const QString& path)
{
    m_strCurrentPath.clear();
    XmlDocument doc;
    XmlCreateDocument(doc);
    XmlSetAsync(doc, false);
    if (!XmlLoadFile(doc, path, false)) {
        XmlShowParseError(doc, 0);
        m_description = XmlNode();
        return false;
    }
    m_description = doc;
    return true;
}

bool CXmlPropertyGrid::BuildFromNode(const XmlNode& node, const QString& path, bool append)
{
    // Another description makes the shown path meaningless, so the same path
    // text in the new description is built again.
    if (!(node == m_description))
        m_strCurrentPath.clear();
    // Held by reference, so changes made to the node elsewhere show in later builds.
    m_description = node;
    return BuildFromPath(path, append);
}

XmlElement CXmlPropertyGrid::DescriptionRoot() const
{
    if (m_description.isNull())
        return {};
    // Captions are looked up from the document element whether the description is a whole document
    // or an element inside one.
    return XmlGetDocumentElement(XmlGetOwnerDocument(m_description));
}

QString CXmlPropertyGrid::ResolveText(const QString& text) const
{
    if (!text.startsWith(u'#') || m_description.isNull())
        return text;
    // A "#12" caption, for example, looks for strings/item with id 12 and shows its "name"
    // attribute; an unknown id keeps "#12" as it is. Only group captions go through here;
    // CreateProperty uses the name attribute unchanged.
    const XmlNode found = XmlSelectSingleNode(DescriptionRoot(),
                                              QStringLiteral("strings/item[@id=%1]").arg(XmlQuoteLiteral(text.mid(1))));
    return found.isNull() ? text : XmlGetAttribute(found, QStringLiteral("name"));
}

void CXmlPropertyGrid::ResetContent()
{
    RemoveAll();
    m_strCurrentPath.clear();
    AdjustLayout();
    viewport()->update();
}

bool CXmlPropertyGrid::EnterReference(const QString& path)
{
    // A description is an editable file: a reference back into the chain being
    // expanded, or one nested too deep, is skipped instead of recursing.
    if (m_referenceChain.contains(path)) {
        qWarning().noquote() << "Property description: reference loop at" << path << "skipped";
        // The reference is skipped and the build goes on with the next item.
        return false;
    }
    if (m_nReferenceDepth >= kMaxReferenceDepth) {
        qWarning().noquote() << "Property description: references nested deeper than" << kMaxReferenceDepth << "at"
                             << path << "skipped";
        return false;
    }
    // Each successful call must be paired with LeaveReference, which pops the path and lowers the
    // depth.
    m_referenceChain << path;
    ++m_nReferenceDepth;
    return true;
}

void CXmlPropertyGrid::LeaveReference()
{
    m_referenceChain.removeLast();
    --m_nReferenceDepth;
}

bool CXmlPropertyGrid::BuildFromPath(const QString& path, bool append)
{
    // An empty path clears the grid and counts as success.
    if (path.isEmpty()) {
        ResetContent();
        return true;
    }
    if (m_description.isNull())
        return false;
    // Path "root/general", for example, selects "root/general/item" relative to the description.
    const QString formed = path + QStringLiteral("/item");
    // The same path as the last build returns without rebuilding, even with append; BuildFromNode
    // clears the path first when the description changed.
    if (formed == m_strCurrentPath)
        return true;
    // Without append the old rows are deleted; with append the new rows follow them.
    if (!append) {
        RemoveAll();
        m_strCurrentPath.clear();
    }
    m_strCurrentPath = formed;
    // The path being built is part of the chain, so a reference back to it
    // is a loop. A failed conversion ends the build; the chain is reset then.
    const bool outermost = m_referenceChain.isEmpty() && m_nReferenceDepth == 0;
    struct ChainReset
    {
        CXmlPropertyGrid* grid;
        bool active;
        ~ChainReset()
        {
            // Runs on return and when CreateProperty rethrows, so a failed build does not leave
            // stale paths that would block the next build.
            if (active) {
                grid->m_referenceChain.clear();
                grid->m_nReferenceDepth = 0;
            }
        }
    } reset{this, outermost};
    if (outermost)
        m_referenceChain << path;
    // The matched nodes are copied into a vector so BuildItems takes the same input as LoadElement
    // gives it.
    const XmlNodeList found = XmlSelectNodes(m_description, formed);
    std::vector<XmlNode> items;
    const int count = XmlGetLength(found);
    items.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        items.push_back(XmlGetItem(found, i));
    BuildItems(items);
    // Rows were added without layout, so layout runs once for the whole build.
    AdjustLayout();
    return true;
}

void CXmlPropertyGrid::BuildItems(const std::vector<XmlNode>& items)
{
    for (const XmlNode& item : items) {
        // Text, comments and other elements among the nodes are ignored.
        if (!IsItem(item))
            continue;
        const uint32_t type = ItemType(item);
        if (type == kGroup) {
            // Top-level groups get data 0; groups inside other groups read their "data" attribute
            // in LoadItems.
            auto* group = new CGridProperty(ResolveText(XmlGetAttribute(item, QStringLiteral("name"))), 0, false);
            AddProperty(group, false, false);
            LoadItems(group, item);
            // Set after the children are loaded; a missing "expand" attribute means expanded.
            group->m_bExpanded = XmlGetAttributeUInt(item, QStringLiteral("expand"), 1) != 0;
        } else if (type == kReference) {
            const QString path = XmlGetAttribute(item, QStringLiteral("name"));
            if (EnterReference(path)) {
                // The referenced path's items are appended at top level after the rows already
                // built.
                BuildFromPath(path, true);
                LeaveReference();
            }
        } else if (CGridProperty* property = CreateProperty(item)) {
            // A null result (an unknown type with no custom row) adds nothing.
            AddProperty(property, false, false);
        }
    }
}

void CXmlPropertyGrid::LoadElement(const XmlNode& element)
{
    // A null element clears the grid.
    if (element.isNull()) {
        ResetContent();
        return;
    }
    struct ChainReset
    {
        CXmlPropertyGrid* grid;
        ~ChainReset()
        {
            // Clears unconditionally, since a load from an element always starts a fresh chain.
            grid->m_referenceChain.clear();
            grid->m_nReferenceDepth = 0;
        }
    } reset{this};
    std::vector<XmlNode> items;
    // All child nodes are passed; BuildItems keeps only "item" elements. The current path is left
    // as it was.
    for (XmlNode child = XmlGetFirstChild(element); !child.isNull(); child = XmlGetNextSibling(child))
        items.push_back(child);
    BuildItems(items);
    AdjustLayout();
}

void CXmlPropertyGrid::LoadItems(CGridProperty* group, const XmlNode& node)
{
    for (XmlNode item = XmlGetFirstChild(node); !item.isNull(); item = XmlGetNextSibling(item)) {
        if (!IsItem(item))
            continue;
        const uint32_t type = ItemType(item);
        if (type == kGroup) {
            auto* sub = new CGridProperty(ResolveText(XmlGetAttribute(item, QStringLiteral("name"))),
                                          XmlGetAttributeUInt(item, QStringLiteral("data"), 0), false);
            group->AddSubItem(sub);
            LoadItems(sub, item);
            sub->m_bExpanded = XmlGetAttributeUInt(item, QStringLiteral("expand"), 1) != 0;
        } else if (type == kReference) {
            // Without a description there is nothing to resolve the path against.
            if (m_description.isNull())
                continue;
            const QString path = XmlGetAttribute(item, QStringLiteral("name"));
            // Only the first node matching the path is used.
            const XmlNode target = XmlSelectSingleNode(m_description, path);
            // A missing target is skipped before the chain is touched, so it gives no warning.
            if (target.isNull() || !EnterReference(path))
                continue;
            // The target's items are added straight into this group, not under a group of their
            // own.
            LoadItems(group, target);
            LeaveReference();
        } else if (CGridProperty* property = CreateProperty(item)) {
            group->AddSubItem(property);
        }
    }
}

CGridProperty* CXmlPropertyGrid::CreateCustomProperty(const XmlNode&)
{
    // The base grid knows no further types, so items of other types are dropped unless a derived
    // grid creates them.
    return nullptr;
}

CGridProperty* CXmlPropertyGrid::CreateProperty(const XmlNode& item)
{
    const uint32_t type = ItemType(item);
    const QString name = XmlGetAttribute(item, QStringLiteral("name"));
    // The "ld" child's text becomes the row description; "value" gives the starting text for the
    // types that take one.
    const XmlNode ld = XmlSelectSingleNode(item, QStringLiteral("ld"));
    const QString description = ld.isNull() ? QString() : XmlGetText(ld);
    const XmlNode valueNode = XmlSelectSingleNode(item, QStringLiteral("value"));
    const QString value = valueNode.isNull() ? QString() : XmlGetText(valueNode);

    CGridProperty* property = nullptr;
    switch (type) {
    case 0: {
        property = new CGridProperty(name, CPropVariant::Int(0), description);
        const XmlNode spin = XmlSelectSingleNode(item, QStringLiteral("spin"));
        // A missing "min" or "max" attribute reads as 0.
        if (!spin.isNull())
            property->EnableSpinControl(true, int32_t(XmlGetAttributeUInt(spin, QStringLiteral("min"), 0)),
                                        int32_t(XmlGetAttributeUInt(spin, QStringLiteral("max"), 0)));
        break;
    }
    case 1: property = new CGridPropertyBool(name, false, description); break;
    case 2: property = new CGridProperty(name, CPropVariant::Text(value), description); break;
    case 3:
    case 4: {
        // Types 3 and 4 both make a color row; they differ only in the third argument, true for 4.
        auto* color = new CGridPropertyColor(name, 0, type == 4, description);
        color->EnableOtherButton(QStringLiteral("Other..."), true);
        property = color;
        break;
    }
    case 5: property = new CGridPropertyList(name, description); break;
    case 6: property = new CGridPropertyCheck(name, false, description); break;
    case 7: property = new CGridPropertyDouble(name, 0.0, description); break;
    case 8: {
        // Starts from the application font with its face name replaced.
        WinApi::LOGFONT font = QFontToLogFont(QApplication::font());
        WinApi::setFaceName(font, u"Arial");
        property = new CGridPropertyFont(name, font, CF_EFFECTS | CF_SCREENFONTS, description);
        break;
    }
    case 9: property = new CGridProperty(name, CPropVariant::Int(0), description); break;
    case 10: property = new CGridPropertyAction(name, value, description); break;
    case 11:
        property = new CGridProperty(name, CPropVariant::Text(value), description, 0,
                                     XmlGetAttribute(item, QStringLiteral("mask")),
                                     XmlGetAttribute(item, QStringLiteral("template")));
        break;
    case 12: {
        auto* file = new CGridPropertyFile(name, value, description);
        file->SetFilter(XmlGetAttribute(item, QStringLiteral("filter")));
        property = file;
        break;
    }
    default: property = CreateCustomProperty(item); break;
    }
    if (property) {
        // The row belongs to no grid yet, so it is deleted here before the error goes on to the
        // caller.
        try {
            property->LoadFromXml(item);
        } catch (...) {
            delete property;
            throw;
        }
    }
    return property;
}

void CXmlPropertyGrid::UpdateAllValues()
{
    IPropertyChangeNotifier* notifier = GetChangeNotifier();
    // With no notifier, not even the changed flags are cleared.
    if (!notifier)
        return;
    // A std::function is used so the lambda can call itself for sub-items, visiting each parent
    // before its children.
    std::function<void(CGridProperty*)> visit = [&](CGridProperty* row) {
        // The flag is cleared before the exchange, so a change the exchange itself reports can
        // still set it.
        row->SetChanged(false);
        notifier->DoPropertyExchange(row);
        for (CGridProperty* sub : row->m_lstSubItems)
            visit(sub);
    };
    for (CGridProperty* row : Properties())
        visit(row);
    viewport()->update();
}
