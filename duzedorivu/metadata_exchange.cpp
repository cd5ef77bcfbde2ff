/*
 * Moves one property row's value between the row and a node's metadata element. For text rows, the
 * row id picks the child element or attribute through kTextPlaces. Severity is handled apart, as a
 * list row's option data. Unchanged rows read from the XML; changed rows write into it and create
 * the missing elements.
 */
#include "duzedorivu/metadata_exchange.h"

#include "controls/propgrid/grid_property_list.h"
#include "controls/propgrid/property_change_notifier.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "model/questions/layout_merge.h"

namespace {

const QString kMetadata = QStringLiteral("metadata");

// Returns the first direct child element of that name, skipping non-element nodes; null when there
// is none.
XmlElement ChildElement(const XmlNode& parent, const QString& name)
{
    for (XmlNode child = XmlGetFirstChild(parent); !child.isNull(); child = XmlGetNextSibling(child))
        if (child.isElement() && XmlGetNodeName(child) == name)
            return child;
    return {};
}

XmlElement AppendElement(const XmlNode& parent, const QString& name)
{
    return XmlAppendChild(parent, XmlCreateElement(XmlGetOwnerDocument(parent), name));
}

// Where a text id keeps its text: a child element or an attribute.
struct TextPlace
{
    uint32_t id;
    const char* name;
    bool element;
};

// Severity is absent here: its value is a list option's data rather than text.
constexpr TextPlace kTextPlaces[] = {
    {MetadataId::Author, "author", true},      {MetadataId::Comment, "comment", true},
    {MetadataId::System, "system", false},     {MetadataId::Category, "category", false},
    {MetadataId::Type, "type", false},         {MetadataId::Toolset, "toolset", false},
};

} // namespace

void ExchangeMetadata(CDatabaseQA& database, CGridProperty* property, const XmlNode& node)
{
    if (!property || node.isNull())
        return;
    const uint32_t id = property->GetData();
    const TextPlace* place = nullptr;
    for (const TextPlace& p : kTextPlaces)
        if (p.id == id)
            place = &p;
    auto* list = dynamic_cast<CGridPropertyList*>(property);
    // From here on, list is used only when place is null, and this check makes list non-null in
    // that case.
    if (!place && !(id == MetadataId::Severity && list))
        return;

    XmlElement metadata = ChildElement(node, kMetadata);
    if (!property->IsChanged()) {
        if (metadata.isNull())
            return;
        if (!place) {
            // A missing or unreadable severity keeps the row as it is.
            constexpr uint32_t kNone = uint32_t(-1);
            const uint32_t severity = XmlGetAttributeUInt(metadata, QStringLiteral("severity"), kNone);
            if (severity != kNone)
                list->SelectByData(int32_t(severity));
            return;
        }
        const QString name = QString::fromLatin1(place->name);
        QString text = place->element ? XmlGetText(ChildElement(metadata, name)) : XmlGetAttribute(metadata, name);
        // A missing child or attribute yields empty text here.
        DDX_PropertyString(property, id, text);
        return;
    }

    if (metadata.isNull()) {
        // On a line of its own in a question laid out one child a line.
        metadata = XmlCreateElement(XmlGetOwnerDocument(node), kMetadata);
        InsertKeepingLayout(node, metadata, XmlNode());
    }
    if (!place) {
        // No option chosen leaves no severity rather than a huge number.
        const int32_t data = list->GetSelectedData();
        if (data < 0)
            XmlRemoveAttribute(metadata, QStringLiteral("severity"));
        else
            XmlSetAttribute(metadata, QStringLiteral("severity"), QString::number(uint32_t(data)));
    } else {
        QString text;
        // The row is changed, so this call takes the row's text into text.
        DDX_PropertyString(property, id, text);
        const QString name = QString::fromLatin1(place->name);
        if (place->element) {
            XmlElement child = ChildElement(metadata, name);
            if (child.isNull())
                child = AppendElement(metadata, name);
            XmlSetText(child, text);
        } else {
            XmlSetAttribute(metadata, name, text);
        }
    }
    // Set for every changed row that gets this far, even when the text written equals what was
    // there.
    database.modified = true;
}
