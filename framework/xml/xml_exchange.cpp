/*
 * Moves a record's members between variables and an XML element with the same code for loading and
 * saving. Each Exchange call checks m_bSaving once, then either reads with a default or writes,
 * and removes the value when it is empty. The constructor fixes the base node, and setCurrent
 * keeps the current node and its element view in step. EnterChild and CreateChild move the current
 * node, and attribute exchanges then act on it, while every path lookup still starts at the base
 * node. A variant takes the int route or the text route by the type it holds on entry.
 */
#include "framework/xml/xml_exchange.h"

#include "framework/core/variant_text.h"
#include "framework/xml/xml_helpers.h"
#include "platform/winapi/crt_number.h"

CXmlExchange::CXmlExchange(const XmlNode& node, bool saving)
    : m_bSaving(saving)
    , m_node(node)
{
    // Starting on the base node lets attribute exchanges work on it before any EnterChild or
    // CreateChild call.
    setCurrent(node);
}

CXmlExchange CXmlExchange::CXmlExchangeNested(const CXmlExchange& other)
{
    // The nested exchange uses the other's current node as its base, so its path lookups start
    // there: after EnterChild("Item"), they resolve below that Item.
    return CXmlExchange(other.m_current, other.m_bSaving);
}

void CXmlExchange::setCurrent(const XmlNode& node)
{
    m_current = node;
    m_element = node.asElement();
}

bool CXmlExchange::EnterChild(const QString& path)
{
    // The search starts at m_node, not m_current, so a second EnterChild selects below the base
    // again rather than below the first child.
    const XmlNode found = XmlSelectSingleNode(m_node, path);
    if (found) {
        setCurrent(found);
    } else if (m_bSaving) {
        // The whole path becomes the element name, so a missing child can only be created in the
        // right place when the path is a plain name.
        const XmlElement created = XmlCreateElement(XmlGetOwnerDocument(m_node), path);
        setCurrent(XmlAppendChild(m_node, created));
    } else {
        // On load with nothing found, the current node and element are left empty, and the false
        // return lets the caller skip the section.
        setCurrent(XmlNode());
    }
    return !m_current.isNull();
}

void CXmlExchange::CreateChild(const QString& name)
{
    // Always appends, even when a same-named element exists; this is how repeated elements are
    // written.
    const XmlElement created = XmlCreateElement(XmlGetOwnerDocument(m_node), name);
    setCurrent(XmlAppendChild(m_node, created));
}

void CXmlExchange::ExchangeText(const QString& name, QString& text)
{
    if (!m_bSaving) {
        // A missing attribute loads as empty text, the default passed here.
        text = XmlGetElementAttribute(m_element, name, QString());
    } else if (text.isEmpty()) {
        XmlRemoveElementAttribute(m_element, name);
    } else {
        XmlSetElementAttribute(m_element, name, text);
    }
}

void CXmlExchange::ExchangeInt(const QString& name, int32_t& value)
{
    if (m_bSaving)
        XmlSetElementAttributeInt(m_element, name, value);
    else
        value = XmlGetElementAttributeInt(m_element, name, 0);
}

void CXmlExchange::ExchangeUInt(const QString& name, uint32_t& value, uint32_t defaultValue)
{
    // The value is written as a signed number, so values above the int32 range appear negative.
    // Load casts the signed result back, so text written this way returns the same bit pattern.
    if (m_bSaving)
        XmlSetElementAttributeInt(m_element, name, static_cast<int32_t>(value));
    else
        value = static_cast<uint32_t>(XmlGetElementAttributeInt(m_element, name, static_cast<int32_t>(defaultValue)));
}

void CXmlExchange::ExchangeWord(const QString& name, uint16_t& value)
{
    // Load keeps only the low 16 bits of the number read: "70000" loads as 4464.
    if (m_bSaving)
        XmlSetElementAttributeInt(m_element, name, value);
    else
        value = static_cast<uint16_t>(XmlGetElementAttributeInt(m_element, name, 0) & 0xFFFF);
}

void CXmlExchange::ExchangeBool(const QString& name, bool& flag)
{
    // Load goes through the int reader, so any non-zero number, such as "2", loads as true.
    if (m_bSaving)
        XmlSetElementAttributeBool(m_element, name, flag);
    else
        flag = XmlGetElementAttributeInt(m_element, name, 0) != 0;
}

void CXmlExchange::ExchangeYesNo(const QString& name, bool& flag)
{
    if (m_bSaving) {
        XmlSetElementAttribute(m_element, name, flag ? QStringLiteral("Yes") : QStringLiteral("No"));
    } else {
        const QString text = XmlGetElementAttribute(m_element, name, QString());
        // Any other text, and a missing attribute (empty text), loads as false.
        flag = text.compare(u"yes", Qt::CaseInsensitive) == 0;
    }
}

void CXmlExchange::ExchangeChildText(const QString& path, QString& text)
{
    // The child is looked up from the base node in both directions, not from the current node.
    XmlNode child = XmlSelectSingleNode(m_node, path);
    if (!m_bSaving) {
        text = XmlGetText(child);
        return;
    }
    if (text.isEmpty()) {
        // Removal goes through the child's own parent, because the path may select a node deeper
        // than a direct child of the base.
        if (child)
            XmlRemoveChild(XmlGetParentNode(child), child);
        return;
    }
    if (child.isNull()) {
        const XmlDocument document = XmlGetOwnerDocument(m_node);
        // An unprefixed name is created with the base node's namespace URI, so the child shares
        // the parent's namespace. A prefixed name goes through createElement.
        const XmlNode created = path.contains(u':')
            ? XmlCreateElement(document, path)
            : XmlCreateNode(document, int32_t(XmlNodeType::Element), path, XmlGetNamespaceURI(m_node));
        // The new node is always appended to the base node, so a path that names a deeper node
        // would be created in a different place from where it is looked up.
        child = XmlAppendChild(m_node, created);
    }
    XmlSetText(child, text);
}

void CXmlExchange::ExchangeChildInt(const QString& path, int32_t& value, int32_t defaultValue)
{
    if (m_bSaving) {
        // With default 0 and value 0, the text is empty, so the child is removed. Load then finds
        // no text and restores 0.
        QString text = value == defaultValue ? QString() : QString::number(value);
        ExchangeChildText(path, text);
        return;
    }
    QString text;
    ExchangeChildText(path, text);
    if (text.isEmpty()) {
        value = defaultValue;
        return;
    }
    qsizetype end = 0;
    // end is not checked, so characters after the number are ignored.
    value = static_cast<int32_t>(WinApi::wcstoul(text, &end, 0));
}

void CXmlExchange::ExchangeChildAttribute(const QString& path, const QString& attributeName, QString& text)
{
    const XmlNode child = XmlSelectSingleNode(m_node, path);
    if (child.isNull())
        return;
    if (m_bSaving)
        XmlSetAttribute(child, attributeName, text);
    else
        text = XmlGetAttribute(child, attributeName, QString());
}

void CXmlExchange::ExchangeNodeText(QString& text)
{
    if (m_bSaving)
        XmlSetText(m_current, text);
    else
        text = XmlGetText(m_current);
}

namespace {

bool isNumber(const QVariant& value)
{
    // Only Int counts: uint, qlonglong and double all take the text route.
    return value.typeId() == QMetaType::Int;
}

// Loaded text back in the type the value had: whatever the conversion
// gives, as the value's readers expect that type.
QVariant asTypeOf(const QVariant& original, const QString& text)
{
    QVariant result(text);
    result.convert(original.metaType());
    return result;
}

} // namespace

void CXmlExchange::ExchangeVariant(const QString& name, QVariant& value)
{
    if (isNumber(value)) {
        int32_t number = value.toInt();
        ExchangeInt(name, number);
        // Both directions store the result back as an Int variant; on save this is the unchanged
        // number.
        value = QVariant(number);
        return;
    }
    if (m_bSaving) {
        QString text = VariantToString(value);
        ExchangeText(name, text);
        return;
    }
    QString text;
    ExchangeText(name, text);
    // The entry type drives the conversion: a value holding a double with attribute "2.25" loads
    // as the double 2.25.
    value = asTypeOf(value, text);
}

void CXmlExchange::ExchangeChildVariant(const QString& path, QVariant& value)
{
    if (isNumber(value)) {
        int32_t number = value.toInt();
        // Default 0, so a zero value removes the child on save and is restored when the child is
        // missing on load.
        ExchangeChildInt(path, number, 0);
        value = QVariant(number);
        return;
    }
    QString text;
    if (m_bSaving) {
        text = VariantToString(value);
        ExchangeChildText(path, text);
        return;
    }
    ExchangeChildText(path, text);
    value = asTypeOf(value, text);
}
