/*
 * Implements a DOM-style node and document interface over libxml2 trees, reporting outcomes as
 * XmlHr codes instead of throwing. XmlNode and XmlDocument both hold a shared XmlDocumentData,
 * reached through XmlDomAccess. That data owns the libxml2 document, every node created or removed
 * but not in the tree (orphans), each tree replaced by a load (retired) and one reusable query
 * context, and frees them all when its last holder drops it. Loads parse into a new tree, record
 * the first parse error and swap the tree in. Saves serialise each top-level node followed by CRLF
 * and then apply the document's chosen line break.
 */
#include "framework/xml/xml_dom.h"

#include "framework/core/save_file.h"
#include "framework/xml/xml_line_break.h"
#include "framework/xml/xml_dom_p.h"
#include "framework/xml/xml_walks.h"
#include "framework/xml/xml_query.h"
#include "platform/libxml/node_link.h"
#include "platform/libxml/xml_chars.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QScopeGuard>
#include <QVarLengthArray>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <limits>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace {

using Access = XmlDomAccess;

// Larger files are refused before they are read into memory.
constexpr qint64 kMaxDocumentBytes = qint64(1) << 30;

// Asks libxml2 to drop redundant namespace declarations while it reconciles
// an inserted subtree (the library's option value; not in its headers).
constexpr int kReconcileRemoveRedundant = 1;

// Views the bytes as libxml2's character type without copying. The array must outlive every use of
// the pointer, which is why callers keep named QByteArray locals instead of passing temporaries.
const xmlChar* X(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

// Character data as stored in the tree: only characters XML 1.0 allows, so
// that whatever is written loads again.
QByteArray charData(const QString& text)
{
    return LibXml::ToXmlChars(text).toUtf8();
}

QString fromXml(const xmlChar* s)
{
    // A null libxml2 string becomes a null QString, so absent names, prefixes and contents read as
    // empty.
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

QString takeXml(xmlChar* s)
{
    // For strings that libxml2 hands over, such as xmlNodeGetContent results: the copy is made
    // first and the original is freed here, so callers must not free it again.
    QString out = fromXml(s);
    xmlFree(s);
    return out;
}

// Installed on query contexts so that query errors are not reported by libxml2 itself; runQuery
// turns them into BadQuery instead.
void silentStructuredError(void*, xmlErrorPtr) {}

XmlNodeType typeOf(xmlNodePtr n)
{
    // Both document type kinds map to DocumentType; any other kind, including namespace
    // declarations, gives Invalid.
    if (!n)
        return XmlNodeType::Invalid;
    switch (n->type) {
    case XML_ELEMENT_NODE: return XmlNodeType::Element;
    case XML_ATTRIBUTE_NODE: return XmlNodeType::Attribute;
    case XML_TEXT_NODE: return XmlNodeType::Text;
    case XML_CDATA_SECTION_NODE: return XmlNodeType::CDataSection;
    case XML_ENTITY_REF_NODE: return XmlNodeType::EntityReference;
    case XML_ENTITY_NODE: return XmlNodeType::Entity;
    case XML_PI_NODE: return XmlNodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return XmlNodeType::Comment;
    case XML_DOCUMENT_NODE: return XmlNodeType::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return XmlNodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE: return XmlNodeType::DocumentFragment;
    case XML_NOTATION_NODE: return XmlNodeType::Notation;
    default: return XmlNodeType::Invalid;
    }
}

QString qualifiedName(xmlNodePtr n)
{
    // Only elements and attributes carry a bound namespace, whose prefix libxml2 keeps apart from
    // the name, so it is joined back: prefix "x" and name "item" give "x:item". A name created
    // with a prefix that was never bound still holds the colon in the name itself.
    const QString local = fromXml(n->name);
    if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
        return fromXml(n->ns->prefix) + u':' + local;
    return local;
}

bool isContainer(xmlNodePtr n)
{
    return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE;
}

bool hasNavigableChildren(xmlNodePtr n)
{
    // Attributes count as well because their value is held as text children.
    return isContainer(n) || n->type == XML_ATTRIBUTE_NODE;
}

bool validQName(const QString& name)
{
    const QByteArray u8 = name.toUtf8();
    // xmlValidateQName returns 0 for a valid name; the empty name is refused before that.
    return !name.isEmpty() && xmlValidateQName(X(u8), 0) == 0;
}

void splitQName(const QString& qname, QString* prefix, QString* local)
{
    // Splits at the first colon: "a:b" gives "a" and "b", "a" gives an empty prefix and "a", and
    // ":b" gives an empty prefix and "b".
    const qsizetype colon = qname.indexOf(u':');
    if (colon < 0) {
        prefix->clear();
        *local = qname;
    } else {
        *prefix = qname.left(colon);
        *local = qname.mid(colon + 1);
    }
}

// Appends the attribute at the end of the element's list. Its own links are cleared first so none
// of them points into a list it belonged to before; the attribute must already be out of any other
// list.
void linkAttribute(xmlNodePtr element, xmlAttrPtr attr)
{
    attr->parent = element;
    attr->next = nullptr;
    attr->prev = nullptr;
    if (!element->properties) {
        element->properties = attr;
        return;
    }
    xmlAttrPtr last = element->properties;
    while (last->next)
        last = last->next;
    last->next = attr;
    attr->prev = last;
}

// A removed subtree gets its own declarations for the namespaces it uses, so
// it never points at declarations of the tree it left.
void detach(XmlDocumentData& d, xmlNodePtr n)
{
    // The node is kept in orphans so that the document data frees it later and XmlNode handles to
    // it stay usable; it can be inserted again.
    xmlUnlinkNode(n);
    d.orphans.insert(n);
    if (n->type == XML_ELEMENT_NODE)
        xmlDOMWrapReconcileNamespaces(nullptr, n, 0);
}

// Elements and attributes created by a prefixed name take the namespace
// that prefix has where they were inserted.
void resolvePrefixes(xmlDocPtr doc, xmlNodePtr n)
{
    // Only a name without a namespace that still contains a prefix is rewritten; an unknown prefix
    // or an empty local part leaves the name as written.
    auto resolve = [doc](xmlNodePtr target, xmlNodePtr scope) {
        if (target->ns || !target->name)
            return;
        const QString name = fromXml(target->name);
        QString prefix, local;
        splitQName(name, &prefix, &local);
        if (prefix.isEmpty() || local.isEmpty())
            return;
        const QByteArray p = prefix.toUtf8();
        xmlNsPtr ns = xmlSearchNs(doc, scope, X(p));
        if (!ns)
            return;
        const QByteArray l = local.toUtf8();
        xmlNodeSetName(target, X(l));
        target->ns = ns;
    };
    if (n->type != XML_ELEMENT_NODE)
        return;
    // The element and each of its attributes are resolved in the element's own scope, then every
    // child element is handled the same way.
    resolve(n, n);
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        resolve(reinterpret_cast<xmlNodePtr>(a), n);
    for (xmlNodePtr c = n->children; c; c = c->next)
        resolvePrefixes(doc, c);
}

// Prefixes are bound before reconciling, so the reconcile step sees the namespaces the names now
// use and drops declarations the new ancestors already make.
void afterInsert(xmlDocPtr doc, xmlNodePtr n)
{
    if (n->type != XML_ELEMENT_NODE)
        return;
    resolvePrefixes(doc, n);
    xmlDOMWrapReconcileNamespaces(nullptr, n, kReconcileRemoveRedundant);
}

bool isAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr n)
{
    // Follows parent links upward from n; true when candidate is n itself or one of its ancestors.
    for (xmlNodePtr p = n; p; p = p->parent) {
        if (p == candidate)
            return true;
    }
    return false;
}

// The except node lets an existing root element be moved within its document without counting
// against itself.
bool documentHasElement(xmlNodePtr docNode, xmlNodePtr except)
{
    for (xmlNodePtr c = docNode->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE && c != except)
            return true;
    }
    return false;
}

HRESULT checkChildFor(xmlNodePtr parent, xmlNodePtr child)
{
    // An attribute's value is made of text.
    if (parent->type == XML_ATTRIBUTE_NODE)
        return child->type == XML_TEXT_NODE ? XmlHr::Ok : XmlHr::HierarchyRequest;
    // A document takes one element and no character data; elements and other containers take
    // element, text, CDATA, entity reference, comment and processing instruction children. Every
    // other kind is refused.
    switch (child->type) {
    case XML_ELEMENT_NODE:
        if (parent->type == XML_DOCUMENT_NODE && documentHasElement(parent, child))
            return XmlHr::HierarchyRequest;
        break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
        if (parent->type == XML_DOCUMENT_NODE)
            return XmlHr::HierarchyRequest;
        break;
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
        break;
    default:
        return XmlHr::HierarchyRequest;
    }
    // Refuses cycles: a node can never go below itself or one of its own descendants.
    return isAncestorOrSelf(child, parent) ? XmlHr::HierarchyRequest : XmlHr::Ok;
}

// libxml2 writes characters beyond ASCII in attributes as references when a
// document has no encoding; its text is UTF-8 in memory, so say so.
void ensureEncoding(xmlDocPtr doc)
{
    if (doc && !doc->encoding)
        doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

// Attributes are written by hand as name="value" with &, < and " escaped. Other nodes go through a
// libxml2 save context without a declaration. An empty result means that the buffer, the context
// or the save failed, and serialize treats empty parts as failures.
QByteArray serializeNode(xmlNodePtr n, const char* encoding)
{
    ensureEncoding(n->doc);
    if (n->type == XML_ATTRIBUTE_NODE) {
        QString value = takeXml(xmlNodeGetContent(n));
        value.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'"', QStringLiteral("&quot;"));
        return (qualifiedName(n) + QStringLiteral("=\"") + value + u'"').toUtf8();
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return {};
    QByteArray out;
    xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buffer, encoding, XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (ctxt) {
        xmlSaveTree(ctxt, n);
        if (xmlSaveClose(ctxt) >= 0)
            out = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    }
    xmlBufferFree(buffer);
    return out;
}

// Every line break of the serialised text written as the one given. A CR
// of the content is serialised as a character reference, so every raw CR
// belongs to a line break; no encoding written here uses the bytes of CR and
// LF inside another character.
void applyLineBreak(QByteArray& bytes, const QByteArray& lineBreak)
{
    // An empty line break keeps the bytes as libxml2 wrote them. For "\r\n": "a\r\nb\n" first
    // becomes "a\nb\n" and then "a\r\nb\r\n", so existing CRLFs are never doubled.
    if (lineBreak.isEmpty())
        return;
    bytes.replace("\r\n", "\n");
    if (lineBreak != "\n")
        bytes.replace("\n", lineBreak);
}

// The encoding named by a leading <?xml ...?> instruction, empty without one.
QString declaredEncoding(xmlDocPtr doc)
{
    // Only the first processing instruction is looked at, and other node kinds before it are
    // passed over. If that instruction is not "xml", the result is empty. For data version="1.0"
    // encoding='ISO-8859-1' the result is ISO-8859-1.
    for (xmlNodePtr c = doc->children; c; c = c->next) {
        if (c->type != XML_PI_NODE)
            continue;
        if (fromXml(c->name) != u"xml")
            return {};
        const QString data = fromXml(c->content);
        const qsizetype at = data.indexOf(QStringLiteral("encoding"));
        if (at < 0)
            return {};
        qsizetype i = data.indexOf(u'=', at);
        if (i < 0)
            return {};
        ++i;
        while (i < data.size() && data[i].isSpace())
            ++i;
        if (i >= data.size() || (data[i] != u'"' && data[i] != u'\''))
            return {};
        const qsizetype close = data.indexOf(data[i], i + 1);
        return close < 0 ? QString() : data.mid(i + 1, close - i - 1);
    }
    return {};
}

bool isUtf16Name(const QString& encoding)
{
    // The comparison ignores case, so "UTF-16" and "utf-16" both match.
    const QString e = encoding.toLower();
    return e == u"utf-16" || e == u"utf-16le" || e == u"ucs-2" || e == u"unicode";
}

// Whether the input starts with an XML declaration (after a byte-order mark).
bool startsWithDeclaration(const QByteArray& bytes)
{
    // At most 8 characters are read, after a UTF-16LE, UTF-16BE or UTF-8 byte-order mark, or as
    // UTF-16LE when the first two bytes are '<' and NUL. They must be "<?xml" followed by white
    // space: "<?xml version" passes and "<?xml-stylesheet" does not.
    QString head;
    if (bytes.startsWith("\xFF\xFE"))
        head = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  std::min<qsizetype>(8, (bytes.size() - 2) / 2));
    else if (bytes.startsWith("\xFE\xFF")) {
        for (qsizetype i = 2; i + 1 < bytes.size() && head.size() < 8; i += 2)
            head += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    } else if (bytes.startsWith("\xEF\xBB\xBF"))
        head = QString::fromLatin1(bytes.mid(3, 8));
    else if (bytes.size() >= 4 && bytes[0] == '<' && bytes[1] == '\0')
        head = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  std::min<qsizetype>(8, bytes.size() / 2));
    else
        head = QString::fromLatin1(bytes.left(8));
    return head.size() >= 6 && head.startsWith(QStringLiteral("<?xml")) && head[5].isSpace();
}

// libxml2 keeps the declaration as document properties; the suite's DOM shows
// it as the first node, an "xml" processing instruction, as files have it.
void addDeclarationNode(xmlDocPtr doc, QString data)
{
    // Without data, the declaration is rebuilt from the document properties. Version 1.0, encoding
    // UTF-8 and standalone -1 give version="1.0" encoding="UTF-8"; standalone is written only for
    // 1 and 0.
    if (data.isEmpty()) {
        data = QStringLiteral("version=\"%1\"").arg(doc->version ? fromXml(doc->version) : QStringLiteral("1.0"));
        if (doc->encoding)
            data += QStringLiteral(" encoding=\"%1\"").arg(fromXml(doc->encoding));
        if (doc->standalone == 1)
            data += QStringLiteral(" standalone=\"yes\"");
        else if (doc->standalone == 0)
            data += QStringLiteral(" standalone=\"no\"");
    }
    const QByteArray u8 = data.toUtf8();
    xmlNodePtr pi = xmlNewDocPI(doc, BAD_CAST "xml", X(u8));
    if (!pi)
        return;
    xmlNodePtr docNode = reinterpret_cast<xmlNodePtr>(doc);
    // Linked before the first child so that it is always the document's first node.
    if (docNode->children)
        LibXml::linkBefore(docNode->children, pi);
    else
        LibXml::linkLast(docNode, pi);
}

// Keeps the first error of a parse: the one that stopped it.
void recordFirstError(void* userData, xmlErrorPtr error)
{
    // parseInto sets userData to the context and _private to its XmlParseError. Only errors at
    // XML_ERR_ERROR or above are kept, and only while no code is stored. The code is
    // ParseErrorBase plus the low 12 bits of libxml2's number, so number 5 gives 0xC00CE005.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto* first = static_cast<XmlParseError*>(ctxt->_private);
    if (!first || first->errorCode != 0 || !error || error->level < XML_ERR_ERROR)
        return;
    first->errorCode = static_cast<int32_t>(XmlHr::ParseErrorBase + uint32_t(error->code & 0xFFF));
    first->reason = error->message ? QString::fromUtf8(error->message).trimmed() : QString();
    // The parser refuses elements nested beyond its limit with an internal
    // error whose text names a parser option; a person is told the cause.
    if (error->code == XML_ERR_INTERNAL_ERROR && ctxt && unsigned(ctxt->nameNr) > xmlParserMaxDepth)
        first->reason = QStringLiteral("Elements are nested deeper than %1 levels.").arg(xmlParserMaxDepth);
    // libxml2 reports the column of the error in int2.
    first->line = error->line;
    first->linepos = error->int2;
}

// The line is counted from 1 and split at LF; trimming also removes a CR left before it. Zero,
// negative or too large line numbers give empty text.
QString lineOf(const QByteArray& bytes, int line)
{
    if (line <= 0)
        return {};
    const QList<QByteArray> lines = bytes.split('\n');
    if (line > lines.size())
        return {};
    return QString::fromUtf8(lines[line - 1]).trimmed();
}

// Used only when the save file could not be opened: a missing folder gives PathNotFound, and any
// other cause gives AccessDenied.
HRESULT saveErrorFor(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists() || !folder.isDir())
        return XmlHr::PathNotFound;
    return XmlHr::AccessDenied;
}

} // namespace

// An orphan with a parent is either inside another orphan's subtree or was inserted again, and is
// freed with that tree. Retired trees go next, then the current document, then the query context.
XmlDocumentData::~XmlDocumentData()
{
    // Roots first: freeing one frees what hangs below it.
    std::vector<xmlNodePtr> roots;
    for (xmlNodePtr n : orphans) {
        if (!n->parent)
            roots.push_back(n);
    }
    for (xmlNodePtr n : roots)
        xmlFreeNode(n);
    for (xmlDocPtr d : retired)
        xmlFreeDoc(d);
    if (doc)
        xmlFreeDoc(doc);
    if (queryContext)
        xmlXPathFreeContext(queryContext);
}

// ---------------------------------------------------------------- XmlNode

bool XmlNode::operator==(const XmlNode& other) const
{
    // Compares node identity, not content: two handles are equal only when they point at the same
    // libxml2 node, and two null handles are equal.
    return Access::ptr(*this) == Access::ptr(other);
}

XmlNodeType XmlNode::nodeType() const
{
    return typeOf(Access::ptr(*this));
}

QString XmlNode::nodeName() const
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return {};
    // Unnamed kinds get the DOM's fixed names; elements, attributes, processing instructions and
    // the rest use their qualified name.
    switch (n->type) {
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    case XML_DOCUMENT_FRAG_NODE: return QStringLiteral("#document-fragment");
    default: return qualifiedName(n);
    }
}

QString XmlNode::prefix() const
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n || (n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE))
        return {};
    // A bound namespace gives its prefix; a name whose prefix was never bound still has it before
    // the colon.
    if (n->ns)
        return fromXml(n->ns->prefix);
    const QString name = fromXml(n->name);
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? QString() : name.left(colon);
}

QString XmlNode::namespaceURI() const
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n || (n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE) || !n->ns)
        return {};
    return fromXml(n->ns->href);
}

QVariant XmlNode::nodeValue() const
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return {};
    // Only attributes and the text-like kinds have a value; elements, documents and the others
    // give a null variant.
    switch (n->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return takeXml(xmlNodeGetContent(n));
    default:
        return {};
    }
}

QString XmlNode::text() const
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return {};
    // For elements and documents libxml2 concatenates the text of all descendants.
    return takeXml(xmlNodeGetContent(n));
}

HRESULT XmlNode::setText(const QString& text)
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return XmlHr::Pointer;
    XmlDocumentData& d = *m_doc;
    const QByteArray u8 = charData(text);
    // Elements and fragments lose every child (each kept as an orphan) and get one text node
    // unless the text is empty. An attribute always gets a text node, even an empty one. Text-like
    // nodes change their content in place; other kinds fail.
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
        while (n->children)
            detach(d, n->children);
        if (!text.isEmpty()) {
            xmlNodePtr t = xmlNewDocText(n->doc, X(u8));
            if (!t)
                return XmlHr::Fail;
            LibXml::linkLast(n, t);
        }
        return XmlHr::Ok;
    }
    case XML_ATTRIBUTE_NODE: {
        while (n->children)
            detach(d, n->children);
        xmlNodePtr t = xmlNewDocText(n->doc, X(u8));
        if (!t)
            return XmlHr::Fail;
        LibXml::linkLast(n, t);
        return XmlHr::Ok;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        xmlNodeSetContentLen(n, X(u8), int(u8.size()));
        return XmlHr::Ok;
    default:
        return XmlHr::Fail;
    }
}

QString XmlNode::xml() const
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return {};
    // A document is written as its top-level nodes, each followed by CRLF (the last one too).
    // Unlike serialize, the output is always UTF-8 and the document's line break is not applied.
    if (n->type == XML_DOCUMENT_NODE) {
        QString out;
        for (xmlNodePtr c = n->children; c; c = c->next)
            out += QString::fromUtf8(serializeNode(c, "UTF-8")) + QStringLiteral("\r\n");
        return out;
    }
    return QString::fromUtf8(serializeNode(n, "UTF-8"));
}

XmlNode XmlNode::parentNode() const
{
    xmlNodePtr n = Access::ptr(*this);
    // An attribute has an owner element, not a parent.
    if (!n || n->type == XML_ATTRIBUTE_NODE)
        return {};
    return Access::make(m_doc, n->parent);
}

XmlNode XmlNode::firstChild() const
{
    xmlNodePtr n = Access::ptr(*this);
    // Nodes without navigable children, such as text or comments, give a null node instead of
    // exposing libxml2's child pointers.
    return (n && hasNavigableChildren(n)) ? Access::make(m_doc, n->children) : XmlNode();
}

XmlNode XmlNode::lastChild() const
{
    xmlNodePtr n = Access::ptr(*this);
    return (n && hasNavigableChildren(n)) ? Access::make(m_doc, n->last) : XmlNode();
}

XmlNode XmlNode::nextSibling() const
{
    xmlNodePtr n = Access::ptr(*this);
    // Attributes and documents have no siblings in this interface, even where libxml2 links them.
    if (!n || n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE)
        return {};
    return Access::make(m_doc, n->next);
}

XmlNode XmlNode::previousSibling() const
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n || n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE)
        return {};
    return Access::make(m_doc, n->prev);
}

bool XmlNode::hasChildNodes() const
{
    xmlNodePtr n = Access::ptr(*this);
    return n && hasNavigableChildren(n) && n->children;
}

XmlNodeList XmlNode::childNodes() const
{
    std::vector<XmlNode> nodes;
    // A snapshot taken now: later inserts or removals do not change the returned list.
    for (XmlNode c = firstChild(); c; c = c.nextSibling())
        nodes.push_back(c);
    return XmlNodeList(std::move(nodes));
}

XmlNamedNodeMap XmlNode::attributes() const
{
    return isElement() ? XmlNamedNodeMap(*this) : XmlNamedNodeMap();
}

XmlDocument XmlNode::ownerDocument() const
{
    return m_doc ? Access::makeDocument(m_doc) : XmlDocument();
}

HRESULT XmlNode::appendChild(const XmlNode& child, XmlNode* result)
{
    // A null reference node means the child goes after the last existing child.
    return insertBefore(child, XmlNode(), result);
}

HRESULT XmlNode::insertBefore(const XmlNode& child, const XmlNode& reference, XmlNode* result)
{
    // The result is cleared first so that it is null on every failure path.
    if (result)
        *result = XmlNode();
    xmlNodePtr parent = Access::ptr(*this);
    xmlNodePtr c = Access::ptr(child);
    if (!parent || !c)
        return XmlHr::InvalidArg;
    if (!hasNavigableChildren(parent))
        return XmlHr::Fail;
    xmlNodePtr ref = Access::ptr(reference);
    // The reference must be a direct child of this node and not an attribute.
    if (ref && (ref->parent != parent || ref->type == XML_ATTRIBUTE_NODE))
        return XmlHr::InvalidArg;
    // A node made by another document is refused; it must be created in this one or cloned there
    // first.
    if (c->doc != parent->doc)
        return XmlHr::HierarchyRequest;
    XmlDocumentData& d = *m_doc;

    std::vector<xmlNodePtr> moving;
    // For a fragment its children move and the fragment itself stays behind, empty.
    if (c->type == XML_DOCUMENT_FRAG_NODE) {
        for (xmlNodePtr k = c->children; k; k = k->next)
            moving.push_back(k);
    } else {
        moving.push_back(c);
    }
    // Every node is checked before any is moved, so a refused insert leaves both trees unchanged.
    // elementSeen catches a fragment bringing two elements into a document, which
    // documentHasElement cannot see, because it checks only the current children.
    bool elementSeen = false;
    for (xmlNodePtr m : moving) {
        const HRESULT hr = checkChildFor(parent, m);
        if (XmlHr::Failed(hr))
            return hr;
        if (parent->type == XML_DOCUMENT_NODE && m->type == XML_ELEMENT_NODE) {
            if (elementSeen)
                return XmlHr::HierarchyRequest;
            elementSeen = true;
        }
    }
    for (xmlNodePtr m : moving) {
        // Inserting a node before itself leaves it where it is.
        if (m == ref)
            continue;
        if (m->parent)
            xmlUnlinkNode(m);
        if (ref)
            LibXml::linkBefore(ref, m);
        else
            LibXml::linkLast(parent, m);
        // Each moved element gets its prefixes bound and its namespace declarations reconciled in
        // its new place.
        afterInsert(parent->doc, m);
    }
    // The emptied fragment is tracked so that it is freed with the document data; result still
    // names the fragment.
    if (c->type == XML_DOCUMENT_FRAG_NODE)
        d.orphans.insert(c);
    if (result)
        *result = child;
    return XmlHr::Ok;
}

HRESULT XmlNode::removeChild(const XmlNode& child, XmlNode* result)
{
    if (result)
        *result = XmlNode();
    xmlNodePtr parent = Access::ptr(*this);
    xmlNodePtr c = Access::ptr(child);
    if (!parent || !c)
        return XmlHr::InvalidArg;
    // Only direct children can be removed; attributes go through removeAttribute. The removed node
    // stays usable through result.
    if (c->parent != parent || c->type == XML_ATTRIBUTE_NODE)
        return XmlHr::InvalidArg;
    detach(*m_doc, c);
    if (result)
        *result = child;
    return XmlHr::Ok;
}

HRESULT XmlNode::cloneNode(bool deep, XmlNode* result) const
{
    *result = XmlNode();
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return XmlHr::Pointer;
    // A document clone gets its own document data with the same async, white-space and
    // query-language settings; its URL, line break and parse error start empty.
    if (n->type == XML_DOCUMENT_NODE) {
        auto data = std::make_shared<XmlDocumentData>();
        data->doc = xmlCopyDoc(reinterpret_cast<xmlDocPtr>(n), deep ? 1 : 0);
        if (!data->doc)
            return XmlHr::Fail;
        data->async = m_doc->async;
        data->preserveWhiteSpace = m_doc->preserveWhiteSpace;
        data->xpath = m_doc->xpath;
        *result = Access::makeDocument(data);
        return XmlHr::Ok;
    }
    if (n->type == XML_DTD_NODE || n->type == XML_ENTITY_REF_NODE) {
        // Copies of these would share declarations of the source document.
        return XmlHr::Fail;
    }
    // A shallow copy uses libxml2 mode 2, which keeps attributes and namespaces but no children.
    // The copy is an orphan until inserted.
    xmlNodePtr copy = xmlDocCopyNode(n, n->doc, deep ? 1 : 2);
    if (!copy)
        return XmlHr::Fail;
    m_doc->orphans.insert(copy);
    *result = Access::make(m_doc, copy);
    return XmlHr::Ok;
}

namespace {

HRESULT runQuery(const std::shared_ptr<XmlDocumentData>& d, xmlNodePtr context, const QString& query,
                 std::vector<XmlNode>* out)
{
    QString expression = query;
    // In XSLPattern mode the query is rewritten by XmlQueryNamesAsWritten first; if it cannot be
    // translated, the result is BadQuery.
    if (!d->xpath) {
        const auto translated = XmlQueryNamesAsWritten(query);
        if (!translated)
            return XmlHr::BadQuery;
        expression = *translated;
    }
    // The document's own context when no other query holds it, set to this
    // query's document and node as a new one would be.
    const bool shared = !d->queryContextTaken.exchange(true);
    if (shared && !d->queryContext) {
        d->queryContext = xmlXPathNewContext(context->doc);
        if (d->queryContext)
            d->queryContext->error = silentStructuredError;
    }
    xmlXPathContextPtr ctx = shared ? d->queryContext : xmlXPathNewContext(context->doc);
    const auto release = qScopeGuard([&] {
        if (!shared) {
            if (ctx)
                xmlXPathFreeContext(ctx);
        } else {
            d->queryContextTaken = false;
        }
    });
    if (!ctx)
        return XmlHr::Fail;
    // These fields are set on every use because the shared context keeps whatever the previous
    // query left, and a load may have replaced the document since it was made.
    ctx->doc = context->doc;
    ctx->node = context;
    ctx->contextSize = -1;
    ctx->proximityPosition = -1;
    ctx->error = silentStructuredError;
    const QByteArray u8 = expression.toUtf8();
    xmlXPathObjectPtr result = xmlXPathEvalExpression(X(u8), ctx);
    HRESULT hr = XmlHr::Ok;
    // A query that yields a number, string or boolean counts as BadQuery. Namespace nodes are
    // skipped because they are not ordinary libxml2 nodes.
    if (!result || result->type != XPATH_NODESET) {
        hr = XmlHr::BadQuery;
    } else if (result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = result->nodesetval->nodeTab[i];
            if (n && n->type != XML_NAMESPACE_DECL)
                out->push_back(Access::make(d, n));
        }
    }
    if (result)
        xmlXPathFreeObject(result);
    return hr;
}

} // namespace

namespace {

// The qualified name as written (see qualifiedName) compared in UTF-8.
bool qualifiedNameIs(xmlNodePtr n, QByteArrayView wanted)
{
    // With prefix "x" and local "item", "x:item" matches: its size is 1 + 1 + 4, it starts with
    // "x", has ':' at index 1 and ends with "item".
    const QByteArrayView local(reinterpret_cast<const char*>(n->name));
    if (n->ns && n->ns->prefix) {
        const QByteArrayView prefix(reinterpret_cast<const char*>(n->ns->prefix));
        return wanted.size() == prefix.size() + 1 + local.size() && wanted.startsWith(prefix)
            && wanted.at(prefix.size()) == ':' && wanted.endsWith(local);
    }
    return wanted == local;
}

// A name from code as the UTF-8 that libxml2 stores: converted on the stack
// when it is short ASCII, as the names code asks for are, so that walks and
// attribute reads over thousands of elements allocate nothing for it.
class StackUtf8Name
{
public:
    // A single character at or above 0x80 switches to a full UTF-8 conversion. The view points
    // into either m_ascii or m_converted, which is why copying is deleted: a copy's view would
    // point into the source object.
    explicit StackUtf8Name(const QString& name) : m_ascii(name.size())
    {
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t c = name.at(i).unicode();
            if (c >= 0x80) {
                m_converted = name.toUtf8();
                m_view = m_converted;
                return;
            }
            m_ascii[i] = char(c);
        }
        m_view = QByteArrayView(m_ascii.constData(), m_ascii.size());
    }
    StackUtf8Name(const StackUtf8Name&) = delete;
    StackUtf8Name& operator=(const StackUtf8Name&) = delete;
    QByteArrayView view() const { return m_view; }

private:
    QVarLengthArray<char, 64> m_ascii;
    QByteArray m_converted;
    QByteArrayView m_view;
};

// Depth-first over the elements below `parent` in document order; `visit`
// sees each one named `name` (under a parent named `parentName`, when given)
// and returns true to stop the walk there. Returns whether it was stopped.
template <typename Visit>
bool walkElementsNamed(xmlNodePtr parent, bool parentMatches, QByteArrayView name, QByteArrayView parentName,
                       Visit& visit)
{
    // parentMatches tells whether this parent passes the parent-name filter, so a child counts
    // only when its direct parent is named parentName. Each element is visited before its
    // descendants, in document order.
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (parentMatches && qualifiedNameIs(child, name) && visit(child))
            return true;
        if (walkElementsNamed(child, parentName.isEmpty() || qualifiedNameIs(child, parentName), name, parentName,
                              visit))
            return true;
    }
    return false;
}

template <typename Visit>
void walkElementsNamedBelow(const XmlNode& node, const QString& name, const QString& parentName, Visit& visit)
{
    xmlNodePtr n = Access::ptr(node);
    if (!n || !isContainer(n))
        return;
    const StackUtf8Name wanted(name);
    const StackUtf8Name wantedParent(parentName);
    // The start node counts as a matching parent only when no parent name is given or it is an
    // element with that name; a start document or fragment never matches a given parent name.
    const bool matches
        = wantedParent.view().isEmpty() || (n->type == XML_ELEMENT_NODE && qualifiedNameIs(n, wantedParent.view()));
    walkElementsNamed(n, matches, wanted.view(), wantedParent.view(), visit);
}

} // namespace

std::vector<XmlNode> XmlElementsNamed(const XmlNode& node, const QString& name, const QString& parentName)
{
    std::vector<XmlNode> elements;
    const std::shared_ptr<XmlDocumentData>& d = Access::data(node);
    // Returning false keeps the walk going, so every matching element is collected.
    auto collect = [&](xmlNodePtr element) {
        elements.push_back(Access::make(d, element));
        return false;
    };
    walkElementsNamedBelow(node, name, parentName, collect);
    return elements;
}

std::vector<XmlNode> XmlChildElementsNamed(const XmlNode& node, const QString& name)
{
    std::vector<XmlNode> elements;
    xmlNodePtr n = Access::ptr(node);
    if (!n || !isContainer(n))
        return elements;
    const std::shared_ptr<XmlDocumentData>& d = Access::data(node);
    const StackUtf8Name wanted(name);
    // Only direct children are compared, with no recursion.
    for (xmlNodePtr child = n->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && qualifiedNameIs(child, wanted.view()))
            elements.push_back(Access::make(d, child));
    }
    return elements;
}

XmlNode XmlFirstElementNamed(const XmlNode& node, const QString& name, const QString& parentName,
                             const std::function<bool(const XmlNode&)>& accept)
{
    XmlNode found;
    const std::shared_ptr<XmlDocumentData>& d = Access::data(node);
    // A candidate the filter rejects lets the walk continue; the first one it accepts stops it.
    // The result is a null node when none is accepted.
    auto first = [&](xmlNodePtr element) {
        XmlNode candidate = Access::make(d, element);
        if (!accept(candidate))
            return false;
        found = std::move(candidate);
        return true;
    };
    walkElementsNamedBelow(node, name, parentName, first);
    return found;
}

bool XmlHasChildElementWithLocalName(const XmlNode& node, const QString& localName)
{
    xmlNodePtr n = Access::ptr(node);
    if (!n || !isContainer(n))
        return false;
    const QByteArray wanted = localName.toUtf8();
    for (xmlNodePtr child = n->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            // A name whose prefix is bound is stored without it; one with an
            // unbound prefix keeps it in the name.
            QByteArrayView local(reinterpret_cast<const char*>(child->name));
            // Only the local part is compared, so "x:item" and "item" both match "item".
            if (const qsizetype colon = local.lastIndexOf(':'); colon >= 0)
                local = local.sliced(colon + 1);
            if (local == QByteArrayView(wanted))
                return true;
        }
    }
    return false;
}

HRESULT XmlNode::selectSingleNode(const QString& query, XmlNode* result) const
{
    *result = XmlNode();
    XmlNodeList list;
    const HRESULT hr = selectNodes(query, &list);
    if (XmlHr::Failed(hr))
        return hr;
    *result = list.item(0);
    // No match is not a failure: the result is null and the code is False, a success code.
    return result->isNull() ? XmlHr::False : XmlHr::Ok;
}

HRESULT XmlNode::selectNodes(const QString& query, XmlNodeList* result) const
{
    *result = XmlNodeList();
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return XmlHr::Pointer;
    std::vector<XmlNode> nodes;
    // A null node gives Pointer; a failed query leaves the result empty.
    const HRESULT hr = runQuery(m_doc, n, query, &nodes);
    if (XmlHr::Failed(hr))
        return hr;
    *result = XmlNodeList(std::move(nodes));
    return XmlHr::Ok;
}

namespace {

// Compares the stored UTF-8 names with the name converted once: attribute
// reads are the inner loop of walking large documents.
xmlAttrPtr findAttribute(xmlNodePtr element, const QString& name)
{
    const StackUtf8Name utf8(name);
    const QByteArrayView wanted = utf8.view();
    // Compares against the qualified name as written and returns the first attribute that matches.
    for (xmlAttrPtr a = element->properties; a; a = a->next) {
        const QByteArrayView local(reinterpret_cast<const char*>(a->name));
        if (a->ns && a->ns->prefix) {
            const QByteArrayView prefix(reinterpret_cast<const char*>(a->ns->prefix));
            if (wanted.size() == prefix.size() + 1 + local.size() && wanted.startsWith(prefix)
                && wanted.at(prefix.size()) == ':' && wanted.endsWith(local))
                return a;
        } else if (QByteArrayView(wanted) == local) {
            return a;
        }
    }
    return nullptr;
}

// "xmlns" gives an empty prefix, "xmlns:p" gives "p"; nullopt for others.
std::optional<QString> declarationPrefix(const QString& name)
{
    // "xmlns:" with nothing after it is not a declaration name.
    if (name == u"xmlns")
        return QString();
    if (name.startsWith(QStringLiteral("xmlns:")) && name.size() > 6)
        return name.mid(6);
    return std::nullopt;
}

xmlNsPtr findDeclaration(xmlNodePtr element, const QString& prefix)
{
    // Only this element's own declarations are searched, not inherited ones. A default declaration
    // has a null prefix, which compares equal to an empty prefix.
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
        if (fromXml(ns->prefix) == prefix)
            return ns;
    }
    return nullptr;
}

bool usesNamespace(xmlNodePtr n, xmlNsPtr ns)
{
    // Searches the node, its attributes and every element below it for a use of the namespace.
    if (n->ns == ns)
        return true;
    if (n->type == XML_ELEMENT_NODE) {
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            if (a->ns == ns)
                return true;
        }
    }
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE && usesNamespace(c, ns))
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> XmlNode::attribute(const QString& name) const
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n || n->type != XML_ELEMENT_NODE)
        return std::nullopt;
    // xmlns names read the element's own declarations; one inherited from an ancestor gives
    // nullopt.
    if (const auto prefix = declarationPrefix(name)) {
        xmlNsPtr ns = findDeclaration(n, *prefix);
        if (!ns)
            return std::nullopt;
        return fromXml(ns->href);
    }
    xmlAttrPtr a = findAttribute(n, name);
    if (!a)
        return std::nullopt;
    // A value written as plain text is its one text node: read in place.
    if (const xmlNodePtr text = a->children; text && !text->next && text->type == XML_TEXT_NODE)
        return fromXml(text->content);
    // Values made of several nodes, such as entity references, are concatenated by libxml2.
    return takeXml(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
}

HRESULT XmlNode::setAttribute(const QString& name, const QString& value)
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return XmlHr::Pointer;
    if (n->type != XML_ELEMENT_NODE || !validQName(name))
        return XmlHr::Fail;
    const QByteArray v = charData(value);
    // An existing declaration gets the new URI in place; otherwise a new one is added to the
    // element.
    if (const auto prefix = declarationPrefix(name)) {
        const QByteArray p = prefix->toUtf8();
        if (xmlNsPtr ns = findDeclaration(n, *prefix)) {
            xmlFree(const_cast<xmlChar*>(ns->href));
            ns->href = xmlStrdup(X(v));
            return XmlHr::Ok;
        }
        return xmlNewNs(n, X(v), prefix->isEmpty() ? nullptr : X(p)) ? XmlHr::Ok : XmlHr::Fail;
    }
    // An existing attribute keeps its place; its old text nodes are detached and one new text node
    // holds the value.
    if (xmlAttrPtr a = findAttribute(n, name)) {
        xmlNodePtr attr = reinterpret_cast<xmlNodePtr>(a);
        while (attr->children)
            detach(*m_doc, attr->children);
        xmlNodePtr t = xmlNewDocText(n->doc, X(v));
        if (!t)
            return XmlHr::Fail;
        LibXml::linkLast(attr, t);
        return XmlHr::Ok;
    }
    QString prefix, local;
    splitQName(name, &prefix, &local);
    xmlNsPtr ns = nullptr;
    if (!prefix.isEmpty()) {
        const QByteArray p = prefix.toUtf8();
        ns = xmlSearchNs(n->doc, n, X(p));
    }
    // A prefix bound in scope gives a namespaced attribute with the local name; an unbound one
    // keeps the full name with its colon.
    const QByteArray attrName = (ns ? local : name).toUtf8();
    return xmlNewNsProp(n, ns, X(attrName), X(v)) ? XmlHr::Ok : XmlHr::Fail;
}

HRESULT XmlNode::removeAttribute(const QString& name)
{
    xmlNodePtr n = Access::ptr(*this);
    if (!n)
        return XmlHr::Pointer;
    if (n->type != XML_ELEMENT_NODE)
        return XmlHr::Fail;
    // False means there was nothing to remove; a declaration still used by the element, its
    // attributes or its descendants makes the call fail.
    if (const auto prefix = declarationPrefix(name)) {
        xmlNsPtr ns = findDeclaration(n, *prefix);
        if (!ns)
            return XmlHr::False;
        // A declaration still in use cannot go: the names would dangle.
        if (usesNamespace(n, ns))
            return XmlHr::Fail;
        // The declaration is known to be in the list, so this walk always reaches it before
        // unlinking it.
        xmlNsPtr* link = &n->nsDef;
        while (*link != ns)
            link = &(*link)->next;
        *link = ns->next;
        ns->next = nullptr;
        xmlFreeNs(ns);
        return XmlHr::Ok;
    }
    xmlAttrPtr a = findAttribute(n, name);
    if (!a)
        return XmlHr::False;
    // The removed attribute is kept as an orphan, so handles to it stay usable.
    detach(*m_doc, reinterpret_cast<xmlNodePtr>(a));
    return XmlHr::Ok;
}

std::vector<std::pair<QString, QString>> XmlNode::namespaceDeclarations() const
{
    std::vector<std::pair<QString, QString>> out;
    xmlNodePtr n = Access::ptr(*this);
    if (!n || n->type != XML_ELEMENT_NODE)
        return out;
    // Written as attribute-style names in declaration order: the default namespace as "xmlns",
    // others as "xmlns:p".
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
        const QString name = ns->prefix ? QStringLiteral("xmlns:") + fromXml(ns->prefix) : QStringLiteral("xmlns");
        out.emplace_back(name, fromXml(ns->href));
    }
    return out;
}

bool XmlNode::specified() const
{
    // True for any attribute node; defaulted and written attributes are not told apart.
    return nodeType() == XmlNodeType::Attribute;
}

// ---------------------------------------------------------------- lists and maps

XmlNodeList::XmlNodeList(std::vector<XmlNode> nodes)
    : m_nodes(std::make_shared<const std::vector<XmlNode>>(std::move(nodes)))
{
}

int32_t XmlNodeList::length() const
{
    // Copies of a list share one immutable vector; a default list has none and reads as empty.
    return m_nodes ? int32_t(m_nodes->size()) : 0;
}

XmlNode XmlNodeList::item(int32_t index) const
{
    if (!m_nodes || index < 0 || std::size_t(index) >= m_nodes->size())
        return {};
    return (*m_nodes)[std::size_t(index)];
}

int32_t XmlNamedNodeMap::length() const
{
    // Counted afresh on each call by walking the attribute list, so it reflects later changes.
    xmlNodePtr n = Access::ptr(m_element);
    int32_t count = 0;
    if (n) {
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            ++count;
    }
    return count;
}

XmlNode XmlNamedNodeMap::item(int32_t index) const
{
    xmlNodePtr n = Access::ptr(m_element);
    if (!n || index < 0)
        return {};
    xmlAttrPtr a = n->properties;
    // An index past the end walks off the list and gives a null node.
    for (int32_t i = 0; a && i < index; ++i)
        a = a->next;
    return Access::make(Access::data(m_element), reinterpret_cast<xmlNodePtr>(a));
}

XmlNode XmlNamedNodeMap::getNamedItem(const QString& name) const
{
    xmlNodePtr n = Access::ptr(m_element);
    if (!n)
        return {};
    // Looks up by qualified name as written; not found gives a null node.
    return Access::make(Access::data(m_element), reinterpret_cast<xmlNodePtr>(findAttribute(n, name)));
}

HRESULT XmlNamedNodeMap::setNamedItem(const XmlNode& attribute, XmlNode* result)
{
    if (result)
        *result = XmlNode();
    xmlNodePtr n = Access::ptr(m_element);
    xmlNodePtr a = Access::ptr(attribute);
    if (!n || !a)
        return XmlHr::InvalidArg;
    if (a->type != XML_ATTRIBUTE_NODE || a->doc != n->doc)
        return XmlHr::HierarchyRequest;
    // An attribute must be free or already on this element; one already here is returned
    // unchanged.
    if (a->parent && a->parent != n)
        return XmlHr::HierarchyRequest; // still owned by another element
    if (a->parent == n) {
        if (result)
            *result = attribute;
        return XmlHr::Ok;
    }
    const QString name = qualifiedName(a);
    // A declaration name is copied as a namespace declaration through setAttribute; the given
    // attribute node itself is not linked.
    if (declarationPrefix(name)) {
        // A namespace declaration travels as a declaration, not an attribute.
        const HRESULT hr = m_element.setAttribute(name, attribute.text());
        if (result && !XmlHr::Failed(hr))
            *result = attribute;
        return hr;
    }
    // An attribute of the same name is replaced: the old one is detached and kept as an orphan.
    if (xmlAttrPtr old = findAttribute(n, name))
        detach(*Access::data(m_element), reinterpret_cast<xmlNodePtr>(old));
    linkAttribute(n, reinterpret_cast<xmlAttrPtr>(a));
    // Binds the new attribute's prefix in this element's scope; the element and its subtree are
    // walked again.
    resolvePrefixes(n->doc, n);
    if (result)
        *result = attribute;
    return XmlHr::Ok;
}

// ---------------------------------------------------------------- XmlDocument

XmlDocument XmlDocument::create()
{
    auto data = std::make_shared<XmlDocumentData>();
    // A new document has version 1.0, no nodes and no declaration node.
    data->doc = xmlNewDoc(BAD_CAST "1.0");
    if (!data->doc)
        return {};
    return Access::makeDocument(data);
}

HRESULT XmlDocument::load(const QString& pathOrUrl, bool* parsed)
{
    *parsed = false;
    if (!m_doc)
        return XmlHr::Pointer;
    QString path = pathOrUrl;
    const QUrl url(pathOrUrl);
    // A scheme of one letter is not taken as a URL, so such input is read as a path.
    if (url.isValid() && url.scheme().size() > 1) {
        if (!url.isLocalFile()) {
            // Documents come from local files only.
            XmlParseError error;
            error.errorCode = XmlHr::AccessDenied;
            error.reason = QStringLiteral("Only local files can be opened.");
            error.url = pathOrUrl;
            m_doc->parseError = error;
            return XmlHr::Ok;
        }
        path = url.toLocalFile();
    }
    // Backslashes are turned into slashes only when the path as given does not exist.
    if (!QFileInfo::exists(path) && path.contains(u'\\'))
        path = QString(path).replace(u'\\', u'/');
    // A document written in place whose write was cut off is finished from
    // its safety copy before it is read.
    FinishInterruptedSave(path);

    QFile file(path);
    XmlParseError error;
    error.url = pathOrUrl;
    if (!file.open(QIODevice::ReadOnly)) {
        // FileNotFound only when opening failed and the file is absent; every other failure to
        // open gives AccessDenied.
        error.errorCode = file.error() == QFileDevice::OpenError && !file.exists() ? XmlHr::FileNotFound
                                                                                  : XmlHr::AccessDenied;
        error.reason = file.errorString();
    } else if (file.size() > kMaxDocumentBytes) {
        error.errorCode = XmlHr::Fail;
        error.reason = QStringLiteral("The file is too large.");
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            error.errorCode = XmlHr::Fail;
            error.reason = file.errorString();
        } else {
            return loadBytes(bytes, pathOrUrl, parsed);
        }
    }
    // The document is left empty, as after any failed load.
    m_doc->retired.push_back(m_doc->doc);
    m_doc->doc = xmlNewDoc(BAD_CAST "1.0");
    m_doc->parseError = error;
    m_doc->url.clear();
    return XmlHr::Ok;
}

namespace {

// Always returns Ok, so callers rely on parsed and the stored parse error. The error record sits
// on the stack and is reachable through the context only during this call.
HRESULT parseInto(XmlDocumentData& d, const QByteArray& bytes, const QString& url, const char* encoding,
                  bool declaration, const QString& declarationData, bool* parsed)
{
    *parsed = false;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return XmlHr::Fail;
    XmlParseError error;
    error.url = url;
    ctxt->_private = &error;
    ctxt->userData = ctxt;
    ctxt->sax->serror = recordFirstError;
    // No network, no external document types, no entity substitution.
    int options = XML_PARSE_NONET;
    if (!d.preserveWhiteSpace)
        options |= XML_PARSE_NOBLANKS;
    const QByteArray u8url = url.toUtf8();
    xmlDocPtr doc = nullptr;
    // Input too long for libxml2's int length is not parsed and falls through to the
    // empty-document error.
    if (bytes.size() <= std::numeric_limits<int>::max())
        doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), url.isEmpty() ? nullptr : u8url.constData(),
                                encoding, options);
    // Success needs both libxml2's well-formed flag and no recorded error, so a tree libxml2
    // returns after errors is dropped.
    if (doc && ctxt->wellFormed && error.errorCode == 0) {
        *parsed = true;
        if (declaration)
            addDeclarationNode(doc, declarationData);
        error = XmlParseError();
    } else {
        if (doc)
            xmlFreeDoc(doc);
        doc = nullptr;
        // Failures with nothing recorded, such as empty input, get the empty-document code.
        if (error.errorCode == 0) {
            error.errorCode = static_cast<int32_t>(XmlHr::ParseErrorBase + uint32_t(XML_ERR_DOCUMENT_EMPTY));
            error.reason = QStringLiteral("The document is empty.");
        }
        error.srcText = lineOf(bytes, error.line);
    }
    xmlFreeParserCtxt(ctxt);
    // The previous tree is retired and replaced, with an empty document on failure; the URL is
    // kept only after a successful parse.
    d.retired.push_back(d.doc);
    d.doc = doc ? doc : xmlNewDoc(BAD_CAST "1.0");
    d.parseError = error;
    d.url = *parsed ? url : QString();
    return XmlHr::Ok;
}

} // namespace

HRESULT XmlDocument::loadXML(const QString& text, bool* parsed)
{
    *parsed = false;
    if (!m_doc)
        return XmlHr::Pointer;
    // The text is already characters: the encoding its declaration names
    // does not apply. The declaration is kept as written and blanked out for
    // the parser, so line numbers stay.
    QString body = text;
    QString declarationData;
    // For `<?xml version="1.0"?><a/>` the "?>" is at index 19, so the data is version="1.0" and
    // indices 0 to 20 become spaces. Line feeds inside are kept, so line numbers stay.
    const bool declaration = startsWithDeclaration(text.toUtf8().left(16));
    if (declaration) {
        const qsizetype end = text.indexOf(QStringLiteral("?>"));
        if (end > 0) {
            declarationData = text.mid(5, end - 5).trimmed();
            for (qsizetype i = 0; i < end + 2; ++i) {
                if (body[i] != u'\n')
                    body[i] = u' ';
            }
        }
    }
    // UTF-8 is forced because the bytes come from the QString, whatever the declaration names.
    return parseInto(*m_doc, body.toUtf8(), QString(), "UTF-8", declaration, declarationData, parsed);
}

HRESULT XmlDocument::loadBytes(const QByteArray& bytes, const QString& url, bool* parsed)
{
    *parsed = false;
    if (!m_doc)
        return XmlHr::Pointer;
    // No encoding is passed, so libxml2 detects it from the bytes; the declaration node is rebuilt
    // from the parsed properties.
    return parseInto(*m_doc, bytes, url, nullptr, startsWithDeclaration(bytes), QString(), parsed);
}

HRESULT XmlDocument::serialize(QByteArray* bytes) const
{
    bytes->clear();
    if (!m_doc)
        return XmlHr::Pointer;
    xmlNodePtr docNode = reinterpret_cast<xmlNodePtr>(m_doc->doc);
    const QString encoding = declaredEncoding(m_doc->doc);
    // No declared encoding gives UTF-8 without a byte-order mark. A UTF-16 name gives UTF-16LE
    // with the FF FE mark, converted from the UTF-8 after the line breaks are applied.
    if (encoding.isEmpty() || isUtf16Name(encoding)) {
        QByteArray u8;
        for (xmlNodePtr c = docNode->children; c; c = c->next)
            u8 += serializeNode(c, "UTF-8") + "\r\n";
        applyLineBreak(u8, m_doc->lineBreak);
        if (encoding.isEmpty()) {
            *bytes = u8;
        } else {
            const QString text = QString::fromUtf8(u8);
            *bytes = QByteArray("\xFF\xFE", 2);
            // Characters outside the BMP are two QChars and so come out as their two UTF-16 code
            // units.
            for (QChar c : text) {
                const char16_t u = c.unicode();
                bytes->append(char(u & 0xFF));
                bytes->append(char(u >> 8));
            }
        }
        return XmlHr::Ok;
    }
    // An encoding libxml2 has no handler for fails before anything is written; so does any
    // top-level node that serialises to nothing.
    if (!xmlFindCharEncodingHandler(encoding.toLatin1().constData()))
        return XmlHr::Fail;
    const QByteArray name = encoding.toLatin1();
    for (xmlNodePtr c = docNode->children; c; c = c->next) {
        const QByteArray part = serializeNode(c, name.constData());
        if (part.isEmpty())
            return XmlHr::Fail;
        *bytes += part + "\r\n";
    }
    applyLineBreak(*bytes, m_doc->lineBreak);
    return XmlHr::Ok;
}

HRESULT XmlDocument::saveToDevice(QIODevice& device) const
{
    QByteArray bytes;
    const HRESULT hr = serialize(&bytes);
    if (XmlHr::Failed(hr))
        return hr;
    // A short write counts as WriteFault.
    if (device.write(bytes) != bytes.size())
        return XmlHr::WriteFault;
    return XmlHr::Ok;
}

HRESULT XmlDocument::save(const QString& path, SafeSave::Error* why) const
{
    QByteArray bytes;
    const HRESULT hr = serialize(&bytes);
    if (XmlHr::Failed(hr))
        return hr;
    SafeSave::SaveFile file(path);
    const bool opened = OpenSaveFile(file);
    // Writing happens only when the file opened, and committing only when every byte was written.
    const bool saved = opened && file.write(bytes) == bytes.size() && CommitSaveFile(file);
    if (!saved)
        file.commit(); // discards the new bytes; the old file stays
    // why receives the save file's error state whether or not the save worked.
    if (why)
        *why = file.saveError();
    if (!opened)
        return saveErrorFor(path);
    return saved ? XmlHr::Ok : XmlHr::WriteFault;
}

HRESULT XmlDocument::createElement(const QString& name, XmlNode* result)
{
    *result = XmlNode();
    if (!m_doc)
        return XmlHr::Pointer;
    // The element has no namespace; a prefixed name keeps its colon until insertion binds the
    // prefix in the new parent's scope.
    if (!validQName(name))
        return XmlHr::Fail;
    const QByteArray u8 = name.toUtf8();
    xmlNodePtr n = xmlNewDocNode(m_doc->doc, nullptr, X(u8), nullptr);
    if (!n)
        return XmlHr::Fail;
    m_doc->orphans.insert(n);
    *result = Access::make(m_doc, n);
    return XmlHr::Ok;
}

HRESULT XmlDocument::createNode(XmlNodeType type, const QString& name, const QString& namespaceURI,
                                XmlNode* result)
{
    *result = XmlNode();
    if (!m_doc)
        return XmlHr::Pointer;
    // Text, CDATA, comment and processing-instruction nodes start empty. Namespace URIs are
    // honoured only for elements; an attribute is created from its name alone.
    switch (type) {
    case XmlNodeType::Element: {
        if (namespaceURI.isEmpty())
            return createElement(name, result);
        if (!validQName(name))
            return XmlHr::Fail;
        QString prefix, local;
        splitQName(name, &prefix, &local);
        const QByteArray l = local.toUtf8();
        const QByteArray p = prefix.toUtf8();
        const QByteArray uri = namespaceURI.toUtf8();
        xmlNodePtr n = xmlNewDocNode(m_doc->doc, nullptr, X(l), nullptr);
        if (!n)
            return XmlHr::Fail;
        m_doc->orphans.insert(n);
        // Declared on the element itself; insertion drops it again where
        // the new parent declares the same.
        xmlNsPtr ns = xmlNewNs(n, X(uri), prefix.isEmpty() ? nullptr : X(p));
        if (!ns)
            return XmlHr::Fail;
        xmlSetNs(n, ns);
        *result = Access::make(m_doc, n);
        return XmlHr::Ok;
    }
    case XmlNodeType::Attribute: return createAttribute(name, result);
    case XmlNodeType::Text: return createTextNode(QString(), result);
    case XmlNodeType::CDataSection: return createCDATASection(QString(), result);
    case XmlNodeType::Comment: return createComment(QString(), result);
    case XmlNodeType::ProcessingInstruction: return createProcessingInstruction(name, QString(), result);
    case XmlNodeType::DocumentFragment: return createDocumentFragment(result);
    default: return XmlHr::InvalidArg;
    }
}

namespace {

// A null node from libxml2 means failure; a new node is tracked as an orphan so that it is freed
// if it is never inserted.
HRESULT adopt(const std::shared_ptr<XmlDocumentData>& d, xmlNodePtr n, XmlNode* result)
{
    if (!n)
        return XmlHr::Fail;
    d->orphans.insert(n);
    *result = Access::make(d, n);
    return XmlHr::Ok;
}

} // namespace

HRESULT XmlDocument::createAttribute(const QString& name, XmlNode* result)
{
    *result = XmlNode();
    if (!m_doc)
        return XmlHr::Pointer;
    if (!validQName(name))
        return XmlHr::Fail;
    const QByteArray u8 = name.toUtf8();
    // The attribute has no namespace and no value yet.
    return adopt(m_doc, reinterpret_cast<xmlNodePtr>(xmlNewDocProp(m_doc->doc, X(u8), nullptr)), result);
}

HRESULT XmlDocument::createTextNode(const QString& text, XmlNode* result)
{
    *result = XmlNode();
    if (!m_doc)
        return XmlHr::Pointer;
    const QByteArray u8 = charData(text);
    return adopt(m_doc, xmlNewDocText(m_doc->doc, X(u8)), result);
}

HRESULT XmlDocument::createCDATASection(const QString& text, XmlNode* result)
{
    *result = XmlNode();
    if (!m_doc)
        return XmlHr::Pointer;
    const QByteArray u8 = charData(text);
    return adopt(m_doc, xmlNewCDataBlock(m_doc->doc, X(u8), int(u8.size())), result);
}

HRESULT XmlDocument::createComment(const QString& text, XmlNode* result)
{
    *result = XmlNode();
    if (!m_doc)
        return XmlHr::Pointer;
    const QByteArray u8 = charData(text);
    return adopt(m_doc, xmlNewDocComment(m_doc->doc, X(u8)), result);
}

HRESULT XmlDocument::createProcessingInstruction(const QString& target, const QString& data, XmlNode* result)
{
    *result = XmlNode();
    if (!m_doc)
        return XmlHr::Pointer;
    const QByteArray t = target.toUtf8();
    // The target must be a name without a colon and cannot be empty.
    if (target.isEmpty() || xmlValidateNCName(X(t), 0) != 0)
        return XmlHr::Fail;
    const QByteArray u8 = charData(data);
    return adopt(m_doc, xmlNewDocPI(m_doc->doc, X(t), X(u8)), result);
}

HRESULT XmlDocument::createDocumentFragment(XmlNode* result)
{
    *result = XmlNode();
    if (!m_doc)
        return XmlHr::Pointer;
    return adopt(m_doc, xmlNewDocFragment(m_doc->doc), result);
}

XmlNode XmlDocument::documentElement() const
{
    if (!m_doc)
        return {};
    // A document without a root element gives a null node.
    return Access::make(m_doc, xmlDocGetRootElement(m_doc->doc));
}

QString XmlDocument::url() const
{
    return m_doc ? m_doc->url : QString();
}

bool XmlDocument::async() const
{
    return m_doc && m_doc->async;
}

void XmlDocument::setAsync(bool on)
{
    if (m_doc)
        m_doc->async = on;
}

bool XmlDocument::preserveWhiteSpace() const
{
    return m_doc && m_doc->preserveWhiteSpace;
}

void XmlDocument::setPreserveWhiteSpace(bool on)
{
    if (m_doc)
        m_doc->preserveWhiteSpace = on;
}

QByteArray XmlGetLineBreak(const XmlDocument& document)
{
    const std::shared_ptr<XmlDocumentData>& data = Access::data(document);
    // An empty line break means serialize leaves libxml2's line ends as they are.
    return data ? data->lineBreak : QByteArray();
}

void XmlSetLineBreak(const XmlDocument& document, const QByteArray& lineBreak)
{
    if (const std::shared_ptr<XmlDocumentData>& data = Access::data(document))
        data->lineBreak = lineBreak;
}

QByteArray XmlFileLineBreak(const QString& filePath)
{
    // Reads at most the first 64 KiB and decodes it by its byte-order mark, UTF-8 without one. The
    // first LF decides: "a\r\nb" gives "\r\n", "a\nb" gives "\n", and text with no LF gives empty.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(64 * 1024);
    const auto encoding = QStringConverter::encodingForData(head);
    const QString text = QStringDecoder(encoding.value_or(QStringConverter::Utf8)).decode(head);
    const qsizetype end = text.indexOf(u'\n');
    if (end < 0)
        return {};
    return end > 0 && text[end - 1] == u'\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

HRESULT XmlDocument::setProperty(const QString& name, const QVariant& value)
{
    if (!m_doc)
        return XmlHr::Pointer;
    // Only SelectionLanguage is known. XPath queries run as written and XSLPattern queries are
    // translated first in runQuery; any other name or value gives InvalidArg and keeps the
    // setting.
    if (name != u"SelectionLanguage")
        return XmlHr::InvalidArg;
    const QString language = value.toString();
    if (language == u"XPath")
        m_doc->xpath = true;
    else if (language == u"XSLPattern")
        m_doc->xpath = false;
    else
        return XmlHr::InvalidArg;
    return XmlHr::Ok;
}

QVariant XmlDocument::property(const QString& name) const
{
    if (!m_doc || name != u"SelectionLanguage")
        return {};
    return m_doc->xpath ? QStringLiteral("XPath") : QStringLiteral("XSLPattern");
}

XmlParseError XmlDocument::parseError() const
{
    return m_doc ? m_doc->parseError : XmlParseError();
}

QStringList XmlDocument::namespaces() const
{
    QStringList uris;
    if (!m_doc)
        return uris;
    // A depth-first walk with an explicit stack, so deep documents do not recurse. Children are
    // pushed in reverse so that they are popped in document order.
    std::vector<xmlNodePtr> stack{reinterpret_cast<xmlNodePtr>(m_doc->doc)};
    while (!stack.empty()) {
        xmlNodePtr n = stack.back();
        stack.pop_back();
        if (n->type == XML_ELEMENT_NODE) {
            for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
                const QString uri = fromXml(ns->href);
                // Only declared namespaces are listed, each URI once, in the order first met.
                if (!uris.contains(uri))
                    uris << uri;
            }
        }
        if (!isContainer(n))
            continue;
        std::vector<xmlNodePtr> children;
        for (xmlNodePtr c = n->children; c; c = c->next)
            children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return uris;
}
