#pragma once

// A small document object model over libxml2, shaped after the calls the
// suite makes: reference handles to documents and nodes, node lists that are
// snapshots, attribute maps, a parse-error record, and queries. Calls that can
// fail return an HRESULT (com_exception.h) and their result through an out
// parameter; the throwing convention lives one level up (xml_helpers.h).
//
// Handles are cheap to copy and keep their whole document alive, as counted
// references do: a node removed from the tree stays usable until the last
// handle to its document goes. libxml2 stays out of this header.

#include "framework/xml/com_exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QIODevice;
namespace SafeSave {
struct Error;
}
class XmlDocument;
class XmlNodeList;
class XmlNamedNodeMap;
struct XmlDocumentData;

// Node types in the numbering documents and callers use.
enum class XmlNodeType : int32_t {
    Invalid = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CDataSection = 4,
    EntityReference = 5,
    Entity = 6,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    DocumentType = 10,
    DocumentFragment = 11,
    Notation = 12,
};

class XmlNode
{
public:
    XmlNode() = default;

    bool isNull() const { return !m_doc; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const XmlNode& other) const;

    XmlNodeType nodeType() const;
    bool isElement() const { return nodeType() == XmlNodeType::Element; }
    // The node seen as an element: itself, or a null node for anything else.
    XmlNode asElement() const { return isElement() ? *this : XmlNode(); }

    // Qualified name as written ("p:name"), or "#text", "#comment",
    // "#cdata-section", "#document", "#document-fragment"; a processing
    // instruction's target.
    QString nodeName() const;
    QString prefix() const;
    QString namespaceURI() const;
    // Text for attributes, text, CDATA, comments and processing
    // instructions; an invalid QVariant for every other type.
    QVariant nodeValue() const;
    // The text content of the node and everything below it.
    QString text() const;
    HRESULT setText(const QString& text);
    // The node serialised as markup, its subtree included.
    QString xml() const;

    XmlNode parentNode() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    XmlNode previousSibling() const;
    bool hasChildNodes() const;
    XmlNodeList childNodes() const;
    // The attributes of an element; a null map for any other node.
    XmlNamedNodeMap attributes() const;
    // The document that owns the node (a document owns itself).
    XmlDocument ownerDocument() const;

    HRESULT appendChild(const XmlNode& child, XmlNode* result = nullptr);
    // A null reference appends.
    HRESULT insertBefore(const XmlNode& child, const XmlNode& reference, XmlNode* result = nullptr);
    HRESULT removeChild(const XmlNode& child, XmlNode* result = nullptr);
    HRESULT cloneNode(bool deep, XmlNode* result) const;

    // Queries in the document's selection language, relative to this node.
    // Nothing found is S_FALSE with a null node.
    HRESULT selectSingleNode(const QString& query, XmlNode* result) const;
    HRESULT selectNodes(const QString& query, XmlNodeList* result) const;

    // Element attributes by qualified name as written; "xmlns" and
    // "xmlns:p" address namespace declarations. Absent gives nullopt.
    std::optional<QString> attribute(const QString& name) const;
    HRESULT setAttribute(const QString& name, const QString& value);
    HRESULT removeAttribute(const QString& name);
    // The namespace declarations written on this element, as attribute
    // names ("xmlns", "xmlns:p") with their URIs, in order.
    std::vector<std::pair<QString, QString>> namespaceDeclarations() const;

    // Attributes: whether the value was written in the text (always, as
    // defaults from a document type are not added here).
    bool specified() const;

protected:
    friend struct XmlDomAccess;
    std::shared_ptr<XmlDocumentData> m_doc;
    void* m_node = nullptr; // null with a document: the document node itself
};

using XmlElement = XmlNode;

// A snapshot of nodes: later changes of the tree do not change it.
class XmlNodeList
{
public:
    XmlNodeList() = default;
    explicit XmlNodeList(std::vector<XmlNode> nodes);
    bool isNull() const { return !m_nodes; }
    int32_t length() const;
    // A null node beyond the end.
    XmlNode item(int32_t index) const;

private:
    std::shared_ptr<const std::vector<XmlNode>> m_nodes;
};

// Walks of the tree without a query or a copy of any name, for indexes over
// large documents. The elements below the node (itself excluded), in
// document order, whose qualified name as written is `name` and, when
// `parentName` is not empty, whose parent element's is `parentName`.
std::vector<XmlNode> XmlElementsNamed(const XmlNode& node, const QString& name, const QString& parentName = {});
// The same among the node's children only.
std::vector<XmlNode> XmlChildElementsNamed(const XmlNode& node, const QString& name);
// Whether a child element of the node has this local name, whatever its
// prefix or namespace: when none has, no query for such children finds one.
bool XmlHasChildElementWithLocalName(const XmlNode& node, const QString& localName);

// The attributes of one element, live.
class XmlNamedNodeMap
{
public:
    XmlNamedNodeMap() = default;
    explicit XmlNamedNodeMap(const XmlNode& element) : m_element(element) {}
    bool isNull() const { return m_element.isNull(); }
    int32_t length() const;
    XmlNode item(int32_t index) const;
    XmlNode getNamedItem(const QString& name) const;
    // Puts an attribute node of the same document on the element, in place
    // of one with the same name.
    HRESULT setNamedItem(const XmlNode& attribute, XmlNode* result = nullptr);

private:
    XmlNode m_element;
};

// Why the last load failed: code 0 when it succeeded.
struct XmlParseError
{
    int32_t errorCode = 0;
    QString reason;
    QString url;
    QString srcText;
    int32_t line = 0;
    int32_t linepos = 0;
    int64_t filepos = 0;
};

class XmlDocument : public XmlNode
{
public:
    XmlDocument() = default;

    // A new, empty document: the asynchronous flag on (loading is always
    // synchronous here; the flag is only kept), white space not preserved,
    // names in queries matched as written.
    static XmlDocument create();

    // Parsed without network access, without loading external document
    // types and without substituting external entities. Result S_OK with
    // *parsed telling whether the text was parsed; the parse error tells why
    // not.
    HRESULT load(const QString& pathOrUrl, bool* parsed);
    HRESULT loadXML(const QString& text, bool* parsed);
    HRESULT loadBytes(const QByteArray& bytes, const QString& url, bool* parsed);

    // Serialises the document in the encoding its declaration names (UTF-8
    // without one). saveToDevice writes to an open device; save replaces the
    // file atomically, keeping the old file's owner, group and mode, and
    // leaves the old file as it was when anything fails; *why, when given,
    // gets the save's reason for failing.
    HRESULT save(const QString& path, SafeSave::Error* why = nullptr) const;
    HRESULT saveToDevice(QIODevice& device) const;
    HRESULT serialize(QByteArray* bytes) const;

    HRESULT createElement(const QString& name, XmlNode* result);
    // Types element, attribute, text, CDATA, comment, processing
    // instruction and fragment; a namespace URI only for the first two.
    HRESULT createNode(XmlNodeType type, const QString& name, const QString& namespaceURI, XmlNode* result);
    HRESULT createAttribute(const QString& name, XmlNode* result);
    HRESULT createTextNode(const QString& text, XmlNode* result);
    HRESULT createCDATASection(const QString& text, XmlNode* result);
    HRESULT createComment(const QString& text, XmlNode* result);
    HRESULT createProcessingInstruction(const QString& target, const QString& data, XmlNode* result);
    HRESULT createDocumentFragment(XmlNode* result);

    XmlNode documentElement() const;
    QString url() const;

    bool async() const;
    void setAsync(bool on);
    bool preserveWhiteSpace() const;
    void setPreserveWhiteSpace(bool on);
    // "SelectionLanguage": "XPath" or "XSLPattern" (names as written, the
    // default). Any other name or value is E_INVALIDARG.
    HRESULT setProperty(const QString& name, const QVariant& value);
    QVariant property(const QString& name) const;

    XmlParseError parseError() const;
    // The namespace URIs declared in the document, in document order,
    // each once.
    QStringList namespaces() const;
};
