// The off-screen back end of HtmlDocument: libxml2's HTML parser, without
// network access, with the page text decoded here (so the parser never
// guesses an encoding) and serialised by our own writer (so the markup keeps
// the page's spelling of entities such as &nbsp; and nothing is added to it).

#include "platform/html/html_charset.h"
#include "platform/html/html_dom.h"
#include "platform/html/html_dom_backend.h"
#include "platform/libxml/node_link.h"
#include "platform/libxml/xml_chars.h"
#include "platform/winapi/code_page.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

using Node = HtmlDomBackend::Node;

// Page files larger than this are refused rather than parsed; texts given
// directly are cut off at the parser's own limit.
constexpr qint64 kMaxPageBytes = 64 * 1024 * 1024;
constexpr qsizetype kMaxParserInput = 256 * 1024 * 1024;

constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

const xmlChar* toXml(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

// The index after the ">" that ends the tag starting at "<" (quoted
// attribute values may hold ">"), or the text's end.
qsizetype tagEnd(const QString& text, qsizetype at)
{
    QChar quote;
    QChar previous;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
                previous = c;
            }
            continue;
        }
        if ((c == u'"' || c == u'\'') && previous == u'=')
            quote = c;
        else if (c == u'>')
            return i + 1;
        if (!c.isSpace())
            previous = c;
    }
    return text.size();
}

// The content of TEXTAREA and TITLE is text in which "<" starts no tag;
// libxml2 reads tags there, so such a "<" is written as a reference first.
// Only real start tags count: the same letters in a comment, an attribute
// value or a script leave the page as it is.
QString protectTextContent(const QString& text)
{
    QString out;
    qsizetype copied = 0;
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        if (QStringView(text).mid(at, 4) == u"<!--") {
            const qsizetype close = text.indexOf(QStringLiteral("-->"), at + 4);
            if (close < 0)
                break;
            at = close + 3;
            continue;
        }
        qsizetype nameEnd = at + 1;
        while (nameEnd < text.size() && text.at(nameEnd).unicode() < 128 && text.at(nameEnd).isLetterOrNumber())
            ++nameEnd;
        const QString name = text.mid(at + 1, nameEnd - at - 1).toLower();
        const bool endOrDeclaration = nameEnd < text.size()
            && (text.at(nameEnd) == u'/' || text.at(nameEnd) == u'!' || text.at(nameEnd) == u'?');
        if (name.isEmpty() && !endOrDeclaration) {
            ++at;
            continue;
        }
        const qsizetype contentStart = tagEnd(text, at);
        const bool raw = name == u"script" || name == u"style";
        if (!raw && name != u"textarea" && name != u"title") {
            at = contentStart;
            continue;
        }
        qsizetype contentEnd = text.indexOf(QStringLiteral("</") + name, contentStart, Qt::CaseInsensitive);
        if (contentEnd < 0)
            contentEnd = text.size();
        if (!raw) {
            if (out.isEmpty())
                out.reserve(text.size() + text.size() / 8);
            out += QStringView(text).mid(copied, contentStart - copied);
            for (qsizetype i = contentStart; i < contentEnd; ++i) {
                if (text.at(i) == u'<')
                    out += QLatin1String("&lt;");
                else
                    out += text.at(i);
            }
            copied = contentEnd;
        }
        at = contentEnd;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

// Text as the tree holds it: UTF-8, where a lone surrogate, which no
// encoding holds, is U+FFFD rather than the "?" of a plain conversion.
QByteArray utf8(const QString& text)
{
    return LibXml::ReplaceLoneSurrogates(text).toUtf8();
}

// Text for the parser: NUL characters would end its input early.
QByteArray parserInput(QString text)
{
    text.replace(QChar(0), QChar(0xFFFD));
    return utf8(protectTextContent(text));
}

bool isVisibleType(xmlElementType type)
{
    return type == XML_ELEMENT_NODE || type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE
        || type == XML_COMMENT_NODE;
}

bool isVoidElement(const QString& lowerName)
{
    static const QStringList kVoid = {
        QStringLiteral("area"),  QStringLiteral("base"),     QStringLiteral("basefont"), QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("embed"),    QStringLiteral("frame"),    QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"),    QStringLiteral("isindex"),  QStringLiteral("keygen"),
        QStringLiteral("link"),  QStringLiteral("meta"),     QStringLiteral("param"),    QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"),
    };
    return kVoid.contains(lowerName);
}

bool isRawTextElement(const xmlNode* node)
{
    if (!node || node->type != XML_ELEMENT_NODE || !node->name)
        return false;
    const QString name = fromXml(node->name).toLower();
    return name == u"script" || name == u"style" || name == u"xmp" || name == u"plaintext";
}

// Names the writer can put into markup unchanged.
bool isValidName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':';
        const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!letter && !(i > 0 && other))
            return false;
    }
    return true;
}

void appendEscaped(QString& out, const QString& text, bool attribute)
{
    out.reserve(out.size() + text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += u"&amp;"; break;
        case '<':
            if (attribute)
                out += c;
            else
                out += u"&lt;";
            break;
        case '>':
            if (attribute)
                out += c;
            else
                out += u"&gt;";
            break;
        case '"':
            if (attribute)
                out += u"&quot;";
            else
                out += c;
            break;
        case 0x00A0: out += u"&nbsp;"; break;
        default: out += c;
        }
    }
}

QString attributeValue(const xmlAttr* attr)
{
    QString value;
    for (const xmlNode* child = attr->children; child; child = child->next) {
        if (child->content)
            value += fromXml(child->content);
    }
    return value;
}

void writeNode(const xmlNode* node, QString& out);

void writeChildren(const xmlNode* node, QString& out)
{
    for (const xmlNode* child = node->children; child; child = child->next)
        writeNode(child, out);
}

void writeNode(const xmlNode* node, QString& out)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        const QString name = fromXml(node->name);
        out += u'<';
        out += name;
        for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
            out += u' ';
            const QString attrName = fromXml(attr->name);
            out += attrName;
            // The parser stores a minimised boolean attribute ("checked") with
            // its name as value; it is written back minimised.
            const QString value = attributeValue(attr);
            if (htmlIsBooleanAttr(attr->name) && value.compare(attrName, Qt::CaseInsensitive) == 0)
                continue;
            if (attr->children) {
                out += u"=\"";
                appendEscaped(out, value, true);
                out += u'"';
            }
        }
        out += u'>';
        if (isVoidElement(name.toLower()) && !node->children)
            return;
        writeChildren(node, out);
        out += u"</";
        out += name;
        out += u'>';
        return;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        if (isRawTextElement(node->parent))
            out += fromXml(node->content);
        else
            appendEscaped(out, fromXml(node->content), false);
        return;
    case XML_COMMENT_NODE:
        out += u"<!--";
        out += fromXml(node->content);
        out += u"-->";
        return;
    case XML_DTD_NODE: {
        const auto* dtd = reinterpret_cast<const xmlDtd*>(node);
        out += u"<!DOCTYPE ";
        out += fromXml(dtd->name);
        // An identifier holding one kind of quote is written in the other.
        const auto quoted = [](const QString& identifier) {
            const QChar quote = identifier.contains(u'"') ? u'\'' : u'"';
            return QStringLiteral(" ") + quote + identifier + quote;
        };
        if (dtd->ExternalID) {
            out += QStringLiteral(" PUBLIC") + quoted(fromXml(dtd->ExternalID));
            if (dtd->SystemID)
                out += quoted(fromXml(dtd->SystemID));
        } else if (dtd->SystemID) {
            out += QStringLiteral(" SYSTEM") + quoted(fromXml(dtd->SystemID));
        }
        out += u">\n";
        return;
    }
    case XML_PI_NODE:
        out += QStringLiteral("<?") + fromXml(node->name);
        if (node->content)
            out += u' ' + fromXml(node->content);
        out += u'>';
        return;
    case XML_ENTITY_REF_NODE:
        out += u'&' + fromXml(node->name) + u';';
        return;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        writeChildren(node, out);
        return;
    default:
        return;
    }
}

class LibXmlHtmlBackend final : public HtmlDomBackend
{
public:
    LibXmlHtmlBackend(xmlDocPtr doc, QString charset, QString baseUrl, QString filePath, QString source)
        : m_doc(doc)
        , m_charset(std::move(charset))
        , m_baseUrl(std::move(baseUrl))
        , m_filePath(std::move(filePath))
        , m_source(std::move(source))
    {
    }

    ~LibXmlHtmlBackend() override
    {
        // Detached subtrees are not part of the document; free each whose
        // root is still detached. Roots are found before anything is freed.
        std::vector<xmlNodePtr> roots;
        std::unordered_set<xmlNodePtr> seen;
        for (xmlNodePtr node : m_loose) {
            if (!node->parent && seen.insert(node).second)
                roots.push_back(node);
        }
        for (xmlNodePtr node : roots)
            xmlFreeNode(node);
        xmlFreeDoc(m_doc);
    }

    static xmlNodePtr ptr(Node node) { return reinterpret_cast<xmlNodePtr>(node); }
    static Node key(const void* node) { return reinterpret_cast<Node>(node); }

    Node documentNode() const override { return key(m_doc); }

    HtmlNodeType nodeType(Node node) const override
    {
        switch (ptr(node)->type) {
        case XML_ELEMENT_NODE: return HtmlNodeType::Element;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE: return HtmlNodeType::Text;
        case XML_COMMENT_NODE: return HtmlNodeType::Comment;
        case XML_DOCUMENT_NODE:
        case XML_HTML_DOCUMENT_NODE: return HtmlNodeType::Document;
        default: return HtmlNodeType::Invalid;
        }
    }

    QString tagName(Node node) const override
    {
        const xmlNodePtr n = ptr(node);
        return n->type == XML_ELEMENT_NODE ? fromXml(n->name).toUpper() : QString();
    }

    Node parent(Node node) const override { return key(ptr(node)->parent); }

    static xmlNodePtr visibleForward(xmlNodePtr node)
    {
        while (node && !isVisibleType(node->type))
            node = node->next;
        return node;
    }

    static xmlNodePtr visibleBackward(xmlNodePtr node)
    {
        while (node && !isVisibleType(node->type))
            node = node->prev;
        return node;
    }

    Node firstChild(Node node) const override { return key(visibleForward(ptr(node)->children)); }
    Node lastChild(Node node) const override { return key(visibleBackward(ptr(node)->last)); }
    Node nextSibling(Node node) const override
    {
        return ptr(node)->parent ? key(visibleForward(ptr(node)->next)) : 0;
    }
    Node previousSibling(Node node) const override
    {
        return ptr(node)->parent ? key(visibleBackward(ptr(node)->prev)) : 0;
    }

    static xmlAttrPtr findAttribute(xmlNodePtr node, const QString& name)
    {
        if (node->type != XML_ELEMENT_NODE)
            return nullptr;
        for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
            if (fromXml(attr->name).compare(name, Qt::CaseInsensitive) == 0)
                return attr;
        }
        return nullptr;
    }

    std::optional<QString> attribute(Node node, const QString& name) const override
    {
        const xmlAttrPtr attr = findAttribute(ptr(node), name);
        if (!attr)
            return std::nullopt;
        return attributeValue(attr);
    }

    QStringList attributeNames(Node node) const override
    {
        QStringList names;
        if (ptr(node)->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr attr = ptr(node)->properties; attr; attr = attr->next)
                names.append(fromXml(attr->name));
        }
        return names;
    }

    bool setAttribute(Node node, const QString& name, const QString& value) override
    {
        const xmlNodePtr n = ptr(node);
        if (n->type != XML_ELEMENT_NODE || !isValidName(name))
            return false;
        const xmlAttrPtr existing = findAttribute(n, name);
        const QByteArray attrName = existing ? QByteArray(reinterpret_cast<const char*>(existing->name))
                                             : name.toLower().toUtf8();
        lookupAttributeChanging(node, name);
        // xmlSetProp takes the value as text, not as markup.
        const bool set = xmlSetProp(n, toXml(attrName), toXml(utf8(value))) != nullptr;
        lookupAttributeChanged(node, name);
        return set;
    }

    bool removeAttribute(Node node, const QString& name) override
    {
        const xmlAttrPtr attr = findAttribute(ptr(node), name);
        if (!attr)
            return false;
        lookupAttributeChanging(node, name);
        const bool removed = xmlRemoveProp(attr) == 0;
        lookupAttributeChanged(node, name);
        return removed;
    }

    QString nodeData(Node node) const override
    {
        const xmlNodePtr n = ptr(node);
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE || n->type == XML_COMMENT_NODE)
            return fromXml(n->content);
        return {};
    }

    bool setNodeData(Node node, const QString& data) override
    {
        const xmlNodePtr n = ptr(node);
        if (n->type != XML_TEXT_NODE && n->type != XML_CDATA_SECTION_NODE && n->type != XML_COMMENT_NODE)
            return false;
        xmlNodeSetContent(n, toXml(utf8(data)));
        return true;
    }

    QString innerHtml(Node node) const override
    {
        const xmlNodePtr n = ptr(node);
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE || n->type == XML_COMMENT_NODE)
            return {};
        QString out;
        writeChildren(n, out);
        return out;
    }

    QString outerHtml(Node node) const override
    {
        QString out;
        writeNode(ptr(node), out);
        return out;
    }

    QList<Node> parseFragment(Node context, const QString& html) override
    {
        Q_UNUSED(context);
        // The markup is parsed inside a wrapper element of a scratch document
        // (no implied html and body, no document type); what the parser put
        // into the wrapper, and any top-level nodes after it (when the markup
        // closed the wrapper early), is copied into this document.
        const QByteArray input = "<div>" + parserInput(html).left(kMaxParserInput) + "</div>";
        xmlDocPtr scratch = htmlReadMemory(input.constData(), static_cast<int>(input.size()), nullptr, "UTF-8",
                                           kParseOptions | HTML_PARSE_NOIMPLIED | HTML_PARSE_NODEFDTD);
        QList<Node> nodes;
        if (!scratch)
            return nodes;
        std::vector<xmlNodePtr> sources;
        bool wrapperSeen = false;
        for (xmlNodePtr top = scratch->children; top; top = top->next) {
            if (!wrapperSeen && top->type == XML_ELEMENT_NODE) {
                wrapperSeen = true;
                for (xmlNodePtr child = top->children; child; child = child->next)
                    sources.push_back(child);
            } else if (isVisibleType(top->type)) {
                sources.push_back(top);
            }
        }
        for (xmlNodePtr source : sources) {
            if (!isVisibleType(source->type))
                continue;
            if (xmlNodePtr copy = xmlDocCopyNode(source, m_doc, 1)) {
                m_loose.push_back(copy);
                nodes.append(key(copy));
            }
        }
        xmlFreeDoc(scratch);
        return nodes;
    }

    Node createElement(const QString& tag) override
    {
        if (!isValidName(tag))
            return 0;
        return loose(xmlNewDocNode(m_doc, nullptr, toXml(tag.toLower().toUtf8()), nullptr));
    }

    Node createText(const QString& text) override { return loose(xmlNewDocText(m_doc, toXml(utf8(text)))); }

    Node createComment(const QString& text) override
    {
        return loose(xmlNewDocComment(m_doc, toXml(utf8(text))));
    }

    bool insertBefore(Node parentKey, Node childKey, Node referenceKey) override
    {
        const xmlNodePtr parent = ptr(parentKey);
        const xmlNodePtr child = ptr(childKey);
        const xmlNodePtr reference = ptr(referenceKey);
        if (!parent || !child || child == reference)
            return child && child == reference;
        if (parent->type != XML_ELEMENT_NODE && parent != reinterpret_cast<xmlNodePtr>(m_doc))
            return false;
        if (!isVisibleType(child->type) || child->doc != m_doc)
            return false;
        if (reference && reference->parent != parent)
            return false;
        for (xmlNodePtr up = parent; up; up = up->parent) {
            if (up == child)
                return false;
        }
        if (parent == reinterpret_cast<xmlNodePtr>(m_doc) && child->type == XML_ELEMENT_NODE
            && xmlDocGetRootElement(m_doc) && xmlDocGetRootElement(m_doc) != child)
            return false;
        if (!child->parent) {
            forget(child);
        } else {
            lookupRemoving(childKey);
            xmlUnlinkNode(child);
        }
        // Linked by hand, so no text node under a handle is merged away.
        if (reference)
            LibXml::linkBefore(reference, child);
        else
            LibXml::linkLast(parent, child);
        lookupInserted(childKey);
        return true;
    }

    bool detach(Node node) override
    {
        const xmlNodePtr n = ptr(node);
        if (!n || !n->parent || n == reinterpret_cast<xmlNodePtr>(m_doc))
            return false;
        lookupRemoving(node);
        xmlUnlinkNode(n);
        m_loose.push_back(n);
        return true;
    }

    QString charset() const override { return m_charset; }
    void setCharsetName(const QString& charset) override { m_charset = charset; }
    QString baseUrl() const override { return m_baseUrl; }
    QString filePath() const override { return m_filePath; }
    QString sourceText() const override { return m_source; }

    QString serialize() const override
    {
        QString out;
        writeNode(reinterpret_cast<xmlNodePtr>(m_doc), out);
        return out;
    }

private:
    Node loose(xmlNodePtr node)
    {
        if (node)
            m_loose.push_back(node);
        return key(node);
    }

    void forget(xmlNodePtr node)
    {
        m_loose.erase(std::remove(m_loose.begin(), m_loose.end(), node), m_loose.end());
    }

    xmlDocPtr m_doc;
    // Nodes made or taken out of the tree by us; freed with the back end
    // unless they are back in a tree by then.
    std::vector<xmlNodePtr> m_loose;
    QString m_charset;
    QString m_baseUrl;
    QString m_filePath;
    QString m_source;
};

bool isElementNamed(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && node->name
        && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Moves the children of `from` to the end of `to`, in order.
void moveChildren(xmlNodePtr from, xmlNodePtr to)
{
    while (xmlNodePtr child = from->children) {
        xmlUnlinkNode(child);
        // xmlAddChild may merge the node into a neighbouring text node and
        // free it; it is not used again.
        if (!xmlAddChild(to, child))
            xmlFreeNode(child);
    }
}

// Content after "</html>" (tracking scripts appended to pages, often) comes
// out of the parser as a second HTML element, beside the root or inside it.
// Browsers read such content into the body; so does this, or the first
// save would write an HTML element inside another and the next load move
// the content again.
void moveStrayContentIntoBody(xmlDocPtr doc)
{
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root)
        return;
    std::vector<xmlNodePtr> strays;
    for (xmlNodePtr node = root->next; node; node = node->next) {
        if (isElementNamed(node, "html"))
            strays.push_back(node);
    }
    for (xmlNodePtr node = root->children; node; node = node->next) {
        if (isElementNamed(node, "html"))
            strays.push_back(node);
    }
    if (strays.empty())
        return;
    xmlNodePtr body = nullptr;
    for (xmlNodePtr node = root->children; node && !body; node = node->next) {
        if (isElementNamed(node, "body"))
            body = node;
    }
    if (!body)
        body = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("body"), nullptr);
    for (xmlNodePtr stray : strays) {
        xmlUnlinkNode(stray);
        // A HEAD or BODY of its own gives its content; anything else moves whole.
        for (xmlNodePtr node = stray->children; node;) {
            xmlNodePtr next = node->next;
            if (isElementNamed(node, "head") || isElementNamed(node, "body")) {
                moveChildren(node, body);
                xmlUnlinkNode(node);
                xmlFreeNode(node);
            } else {
                xmlUnlinkNode(node);
                if (!xmlAddChild(body, node))
                    xmlFreeNode(node);
            }
            node = next;
        }
        xmlFreeNode(stray);
    }
}

bool isHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether the word (ASCII) stands at the position, in any case.
bool wordAt(const QByteArray& input, qsizetype at, const char* word)
{
    const qsizetype length = qsizetype(qstrlen(word));
    return at + length <= input.size() && qstrnicmp(input.constData() + at, word, length) == 0;
}

// The system identifier of the document type declaration at "<!", read as
// written; none when the declaration has no closed one.
std::optional<QByteArray> systemLiteralAt(const QByteArray& input, qsizetype at)
{
    const qsizetype end = input.size();
    auto skipSpace = [&] {
        while (at < end && isHtmlSpace(input[at]))
            ++at;
    };
    auto keyword = [&](const char* word) {
        if (!wordAt(input, at, word))
            return false;
        at += qsizetype(qstrlen(word));
        return true;
    };
    auto literal = [&]() -> std::optional<QByteArray> {
        if (at >= end || (input[at] != '"' && input[at] != '\''))
            return std::nullopt;
        const qsizetype close = input.indexOf(input[at], at + 1);
        if (close < 0)
            return std::nullopt;
        const QByteArray value = input.mid(at + 1, close - at - 1);
        at = close + 1;
        return value;
    };
    at += 9; // "<!DOCTYPE"
    skipSpace();
    while (at < end && !isHtmlSpace(input[at]) && input[at] != '>')
        ++at;
    skipSpace();
    if (keyword("PUBLIC")) {
        skipSpace();
        if (!literal())
            return std::nullopt;
        skipSpace();
        return literal();
    }
    if (keyword("SYSTEM")) {
        skipSpace();
        return literal();
    }
    return std::nullopt;
}

// libxml2's HTML parser keeps as many bytes of a system identifier as the
// identifier has characters, so one with characters beyond ASCII loses its
// tail (and each save of the page cut it further). The identifier is read
// again from the parser's input: the declaration whose identifier begins
// with the parser's bytes and has as many characters as the parser kept
// bytes (the first such one; two declarations that would both fit cannot be
// told apart).
void restoreSystemIdentifier(xmlDocPtr doc, const QByteArray& input)
{
    xmlDtdPtr dtd = doc->intSubset;
    if (!dtd || !dtd->SystemID)
        return;
    const QByteArrayView kept(reinterpret_cast<const char*>(dtd->SystemID));
    std::optional<QByteArray> whole;
    for (qsizetype at = 0; (at = input.indexOf("<!", at)) >= 0; at += 2) {
        if (!wordAt(input, at + 2, "DOCTYPE"))
            continue;
        const std::optional<QByteArray> literal = systemLiteralAt(input, at);
        if (!literal || literal->size() <= kept.size() || !literal->startsWith(kept))
            continue;
        const qsizetype characters
            = std::count_if(literal->begin(), literal->end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; });
        if (characters == kept.size()) {
            whole = literal;
            break;
        }
    }
    if (!whole)
        return;
    xmlFree(const_cast<xmlChar*>(dtd->SystemID));
    dtd->SystemID = xmlStrdup(toXml(*whole));
}

// A parsed page, or a new empty one when the text gives no tree at all.
xmlDocPtr parsePage(const QString& text)
{
    const QByteArray input = parserInput(text).left(kMaxParserInput);
    xmlDocPtr doc = nullptr;
    if (!input.trimmed().isEmpty())
        doc = htmlReadMemory(input.constData(), static_cast<int>(input.size()), nullptr, "UTF-8",
                             kParseOptions | HTML_PARSE_NODEFDTD);
    if (doc)
        restoreSystemIdentifier(doc, input);
    if (doc && xmlDocGetRootElement(doc)) {
        moveStrayContentIntoBody(doc);
        return doc;
    }
    if (doc)
        xmlFreeDoc(doc);
    doc = htmlNewDocNoDtD(nullptr, nullptr);
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("html"), nullptr);
    xmlDocSetRootElement(doc, root);
    xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("head"), nullptr);
    xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("body"), nullptr);
    return doc;
}

HtmlDocument makeDocument(const QString& text, const QString& charset, const QString& baseUrl,
                          const QString& filePath)
{
    xmlDocPtr doc = parsePage(text);
    return HtmlDocument(std::make_shared<LibXmlHtmlBackend>(doc, charset, baseUrl, filePath, text));
}

} // namespace

HtmlDocument HtmlDocument::create()
{
    return makeDocument(QString(), QStringLiteral("utf-8"), QString(), QString());
}

HtmlDocument HtmlDocument::fromText(const QString& html, const QString& baseUrl)
{
    QString charset = HtmlCharset::declaredCharset(html.left(8192).toUtf8());
    if (charset.isEmpty())
        charset = QStringLiteral("utf-8");
    return makeDocument(html, charset, baseUrl, QString());
}

namespace {

HtmlDocument documentFromBytes(const QByteArray& bytes, const QString& baseUrl, const QString& filePath,
                               uint32_t fallbackCodePage, HtmlResult* result)
{
    const WinApi::ByteOrderMark mark = WinApi::detectByteOrderMark(bytes.left(4));
    QString charset;
    uint32_t codePage = fallbackCodePage;
    if (mark.found()) {
        codePage = mark.codePage;
        charset = WinApi::charsetOfCodePage(codePage);
    } else {
        charset = HtmlCharset::declaredCharset(bytes);
        const uint32_t declared = HtmlCharset::codePageOfLabel(charset);
        if (declared == WinApi::CodePage::Utf16LE || declared == WinApi::CodePage::Utf16BE) {
            // A declaration that could be read as ASCII shows the bytes are
            // no UTF-16 (such a page starts with its byte-order mark); as
            // browsers do, the page is read, and written again, as UTF-8.
            codePage = WinApi::CodePage::Utf8;
            charset = WinApi::charsetOfCodePage(codePage);
        } else if (declared) {
            codePage = declared;
        } else if (charset.isEmpty()) {
            charset = WinApi::charsetOfCodePage(fallbackCodePage);
        }
        // A declared charset that is not known keeps its name; the page is
        // then read and written in the fallback code page.
    }
    if (!WinApi::isCodePageSupported(codePage))
        codePage = WinApi::CodePage::Ansi;
    bool clean = true;
    const QString text = WinApi::multiByteToWide(codePage, bytes.mid(mark.length), &clean);
    if (result) {
        *result = clean ? HtmlResult::success()
                        : HtmlResult{true, QStringLiteral("Bytes that are not valid in the page's charset were replaced"), -1};
    }
    return makeDocument(text, charset, baseUrl, filePath);
}

} // namespace

HtmlDocument HtmlDocument::fromBytes(const QByteArray& bytes, const QString& baseUrl, uint32_t fallbackCodePage,
                                     HtmlResult* result)
{
    return documentFromBytes(bytes, baseUrl, QString(), fallbackCodePage, result);
}

HtmlDocument HtmlDocument::load(const QString& path, HtmlResult* result)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (result)
            *result = HtmlResult::failure(QStringLiteral("The page file does not exist: ") + path);
        return {};
    }
    if (info.size() > kMaxPageBytes) {
        if (result)
            *result = HtmlResult::failure(QStringLiteral("The page file is too large: ") + path);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (result)
            *result = HtmlResult::failure(file.errorString());
        return {};
    }
    const QByteArray bytes = file.read(kMaxPageBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxPageBytes) {
        if (result)
            *result = HtmlResult::failure(file.error() != QFileDevice::NoError
                                              ? file.errorString()
                                              : QStringLiteral("The page file is too large: ") + path);
        return {};
    }
    const QString absolute = info.absoluteFilePath();
    return documentFromBytes(bytes, QUrl::fromLocalFile(absolute).toString(), absolute, 0, result);
}
