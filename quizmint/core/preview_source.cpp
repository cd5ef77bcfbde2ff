/*
 * Builds formatter source for previewing pool questions. A question's source is followed by a
 * properties table. Each line of that table comes from a /Config/metadata item, with its value
 * read from the question's metadata and any "#id" text replaced by its string from
 * /Config/strings. GetRowSource and GetPoolEntrySource both start from kHead and choose between
 * one question with its properties and a list of entries.
 */
#include "quizmint/core/preview_source.h"

#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "model/questions/qa_source.h"

#include <stdexcept>

namespace {
// The value given for every property when the question has no metadata element.
const QString kNoMetadata = QStringLiteral("<nbsp>").repeated(8);
const QString kName = QStringLiteral("name");

// The "name" of "/Config/strings/item[@id=...]" for a "#id" text; other
// texts stay as they are.
QString resolveString(const XmlNode& strings, const QString& text)
{
    if (!text.startsWith(u'#'))
        return text;
    return XmlGetAttribute(XmlSelectByAttribute(strings, QStringLiteral("item"), QStringLiteral("id"), text.mid(1)),
                           kName);
}

// A path attribute wins over the type and selects a node below the metadata whose text is the
// value. Otherwise, type 0 reads attr from the element and type 1 from the metadata. Type 2
// indexes the enum list by the metadata's number, and all ones gives empty. Any other type picks
// the enum whose data equals that number.
QString propertyValue(const XmlNode& property, uint32_t type, const XmlNode& element, const XmlNode& metadata)
{
    if (metadata.isNull())
        return kNoMetadata;
    const QString path = XmlGetAttribute(property, QStringLiteral("path"));
    if (!path.isEmpty())
        return XmlGetText(XmlSelectSingleNode(metadata, path));
    const QString attribute = XmlGetAttribute(property, QStringLiteral("attr"));
    switch (type) {
    case 0:
        return XmlGetAttribute(element, attribute);
    case 1:
        return XmlGetAttribute(metadata, attribute);
    default:
        break;
    }
    const uint32_t n = XmlGetAttributeUInt(metadata, attribute, 0);
    const XmlNodeList enums = XmlSelectNodes(property, QStringLiteral("enum"));
    if (type == 2)
        return n == 0xFFFFFFFFu ? QString() : XmlGetText(XmlGetItem(enums, int32_t(std::min<uint32_t>(n, INT32_MAX))));
    for (int32_t i = 0; i < XmlGetLength(enums); ++i) {
        const XmlNode entry = XmlGetItem(enums, i);
        // The presence check keeps enums without a data attribute from matching when n is 0.
        if (entry.attribute(QStringLiteral("data")) && XmlGetAttributeUInt(entry, QStringLiteral("data"), 0) == n)
            return XmlGetText(entry);
    }
    return {};
}

void appendQuestion(const CDatabaseQA& pool, const XmlNode& element, const QString& ident,
                    const XmlDocument& config, QString& source)
{
    source += QStringLiteral("@qmQuestion\r\n");
    pool.AppendItemSourceById(source, ident);
    source += QmPreview::GetPropertiesSource(element, config);
}
} // namespace

namespace QmPreview {

QString GetPropertiesSource(const XmlNode& element, const XmlDocument& config)
{
    if (config.isNull())
        return {};
    QString text = QStringLiteral("@qmProperties\r\n\r\n");
    const XmlNode metadata = XmlSelectSingleNode(element, QStringLiteral("metadata"));
    const XmlNode strings = XmlSelectSingleNode(config, QStringLiteral("/Config/strings"));
    const XmlNodeList properties = XmlSelectNodes(config, QStringLiteral("/Config/metadata/item"));
    for (int32_t i = 0; i < XmlGetLength(properties); ++i) {
        XmlNode property = XmlGetItem(properties, i);
        uint32_t type = XmlGetAttributeUInt(property, QStringLiteral("type"), 0);
        if (type == uint32_t(-2)) {
            // The name is a path into the configuration; what it selects
            // stands for the property. A path that selects nothing, or is no
            // valid expression, leaves the line out.
            property = XmlSelectSingleNode(config, XmlGetAttribute(property, kName));
            if (property.isNull())
                continue;
            type = XmlGetAttributeUInt(property, QStringLiteral("type"), 0);
        }
        const QString value = resolveString(strings, propertyValue(property, type, element, metadata));
        QString label = XmlGetAttribute(property, kName);
        // The resolved label is written back into the configuration node, so later calls find the
        // plain name and skip the lookup.
        if (label.startsWith(u'#')) {
            label = resolveString(strings, label);
            XmlSetAttribute(property, kName, label);
        }
        text += QStringLiteral("@qmPropTab ") + QaSource::Text(label, QaSource::Place::AfterTag)
                + QStringLiteral(" | ") + QaSource::Text(value, QaSource::Place::AfterTag) + QStringLiteral("\r\n");
    }
    return text + QStringLiteral("\r\n");
}

QString GetRowSource(const CDatabaseQA& pool, const QStringList& idents, const XmlDocument& config)
{
    // An empty list throws std::invalid_argument instead of returning a bare kHead.
    if (idents.isEmpty())
        throw std::invalid_argument("The exam row has no question.");
    QString source = kHead;
    // One ident gives the question with its properties; two or more give each entry's source in
    // list order, without properties.
    if (idents.size() == 1) {
        appendQuestion(pool, pool.SelectItem(idents.first()), idents.first(), config, source);
        return source;
    }
    for (const QString& ident : idents)
        pool.AppendEntrySourceById(ident, source);
    return source;
}

bool GetPoolEntrySource(const CDatabaseQA& pool, const QString& ident, const XmlDocument& config, QString& source)
{
    const XmlNode element = pool.SelectItem(ident);
    if (element.isNull())
        return false;
    source = kHead;
    // An element whose type is 0 or missing goes through AppendItemsSource; any other type is
    // shown as one question with properties.
    if (XmlGetAttributeUInt(element, QStringLiteral("type"), 0) != 0)
        appendQuestion(pool, element, ident, config, source);
    else
        pool.AppendItemsSource(element, source);
    return true;
}

} // namespace QmPreview
