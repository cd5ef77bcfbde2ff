#pragma once

// Moves the members of a record to and from one element with one routine for
// both directions: in save direction each call writes the variable in a fixed
// text form, in load direction it reads the variable back with fixed defaults
// for what is missing. Attribute exchanges work on the current element;
// lookups by path start at the base node.

#include "framework/xml/xml_dom.h"

#include <QString>
#include <QVariant>

#include <cstdint>

class CXmlExchange
{
public:
    CXmlExchange(const XmlNode& node, bool saving);
    // An exchange in the same direction that starts on the other's current node.
    static CXmlExchange CXmlExchangeNested(const CXmlExchange& other);

    bool IsSaving() const { return m_bSaving; }
    bool IsLoading() const { return !m_bSaving; }
    const XmlNode& GetNode() const { return m_node; }
    const XmlNode& GetCurrentNode() const { return m_current; }
    const XmlElement& GetElement() const { return m_element; }

    // Selects the path below the base node and makes it current. Missing in
    // save direction: an element named by the path is appended to the base
    // node. False when there is no current node afterwards.
    bool EnterChild(const QString& path);
    // Appends a new element to the base node and makes it current.
    void CreateChild(const QString& name);

    // An empty text removes the attribute on save and loads when missing.
    void ExchangeText(const QString& name, QString& text);
    // "%d"; loads the leading decimal digits, 0 when missing.
    void ExchangeInt(const QString& name, int32_t& value);
    void ExchangeUInt(const QString& name, uint32_t& value, uint32_t defaultValue);
    void ExchangeWord(const QString& name, uint16_t& value);
    // "1"/"0"; loads true for a non-zero number.
    void ExchangeBool(const QString& name, bool& flag);
    // "Yes"/"No"; loads true for "yes" in any letter case.
    void ExchangeYesNo(const QString& name, bool& flag);

    // The text of the child the path selects below the base node. Save: a
    // non-empty text creates the child when missing (in the base node's
    // namespace unless the name has a prefix); an empty text removes it.
    void ExchangeChildText(const QString& path, QString& text);
    // A value equal to the default is saved by removing the child; load reads
    // the leading number with automatic base, the default when empty.
    void ExchangeChildInt(const QString& path, int32_t& value, int32_t defaultValue);
    // An attribute of the child the path selects; nothing without the child.
    void ExchangeChildAttribute(const QString& path, const QString& attributeName, QString& text);
    // The text of the current node.
    void ExchangeNodeText(QString& text);

    // Values of any type. The type the value has on entry decides, in both
    // directions: an int is a number, everything else travels as text and is
    // converted back to that type on load. An int attribute is always
    // written ("0" too) and read as leading decimal digits, 0 when missing;
    // an int child goes when the number is 0 and is read with automatic base
    // ("0x10" is 16). Text that is empty removes the attribute or child. A
    // value without a text form throws before anything is written.
    void ExchangeVariant(const QString& name, QVariant& value);
    void ExchangeChildVariant(const QString& path, QVariant& value);

private:
    void setCurrent(const XmlNode& node);

    bool m_bSaving;
    XmlNode m_node;
    XmlNode m_current;
    XmlElement m_element;
};
