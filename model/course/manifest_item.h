#pragma once

// One "item" element of a course manifest: a page entry of a table of
// contents. A value type over a node handle; copies refer to the same element.

#include "framework/xml/xml_dom.h"

#include <QString>

#include <cstdint>

// Identifiers and references of a manifest are xs:ID and xs:IDREF values,
// whose surrounding blanks (space, tab, line ends) do not count: the value
// as compared.
QString ManifestIdentifier(const QString& value);
// An XPath step predicate that selects elements whose identifier attribute
// (identifier, identifierref, ...) names the identifier, blanks aside.
QString IdentifierPredicate(const QString& attribute, const QString& identifier);

class CManifestItem
{
public:
    CManifestItem() = default;
    explicit CManifestItem(const XmlElement& element) : m_element(element) {}

    const XmlElement& GetElement() const { return m_element; }
    bool IsNull() const { return m_element.isNull(); }

    QString GetIdentifier() const;
    QString GetParameters() const;
    // The text of the "title" child; empty without one.
    QString GetTitle() const;
    // A non-empty title replaces (or creates) the "title" child; an empty one
    // removes it.
    void SetTitle(const QString& title);

    // Absent "isvisible" means visible; hidden is stored as "0".
    bool IsVisible() const;
    void SetVisible(bool visible);

    // The page of the item's resource: its "xml:base" followed by its
    // "href"; empty without a reference or resource.
    QString GetHref() const;
    // The same without "xml:base".
    QString GetResourceHref() const;
    // Points the item at a page. Without a reference an empty href does
    // nothing and any other href gets a new resource. With a reference the
    // existing resource takes the href as given; an empty href drops the
    // item's reference, and the resource too when no other item uses it.
    void SetHref(const QString& href);

    // The number in "metadata/icon" (or "metadata/toolset") when present,
    // else in the family attribute; the default when neither is a number.
    uint32_t GetIcon(uint32_t defaultValue) const;
    uint32_t GetToolset(uint32_t defaultValue) const;
    // Icon 10, the plain page, is stored as no icon.
    void SetIcon(int32_t icon);
    // name: "icon" or "toolset"; -1 removes the entry. Written as the family
    // attribute when the document declares the family's namespace, else as
    // "metadata/<name>" with the number in "id".
    void SetMetadata(const QString& name, int32_t value);

private:
    uint32_t metadataNumber(const QString& name, uint32_t defaultValue) const;
    XmlNode findResource() const;

    XmlElement m_element;
};
