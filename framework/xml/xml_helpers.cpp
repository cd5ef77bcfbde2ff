/*
 * Wraps the document model with one function per operation, so callers get values instead of
 * result codes. Each wrapper checks its input handle and passes the call's code to CheckXmlResult,
 * with S_FALSE for a navigation or list item that finds nothing. On top of these sit helpers that
 * build elements and paths, load and save documents (showing messages to the person when a save
 * fails), format parse errors, and read and write attributes as typed values. The select, text,
 * length and unchecked wrappers skip the check and return an empty result instead. The typed
 * attribute readers fall back to the caller's default.
 */
#include "framework/xml/xml_helpers.h"

#include "framework/core/resource_text.h"
#include "framework/core/system_utilities.h"
#include "framework/core/user_message.h"
#include "framework/xml/xml_query.h"
#include "platform/resources/resource_lookup.h"
#include "platform/save/safe_save.h"
#include "platform/winapi/crt_number.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// String shown when a load failed and the caller gave no message of its own.
constexpr uint32_t kIdsFailedToOpenDocument = 61697;
// Strings of a failed save of a file the person chose.
constexpr uint32_t kIdsReadOnlyTarget = 61732;
constexpr uint32_t kIdsWriteFailed = 61734;

const XmlNode& need(const XmlNode& node)
{
    // A null handle is reported as XmlHr::Pointer through CheckXmlResult before any method is
    // called on it.
    if (node.isNull())
        CheckXmlResult(XmlHr::Pointer);
    return node;
}

template <typename T>
T keep(HRESULT hr, T value)
{
    // Getters that return a plain value report their code through the same path as the calls that
    // return one.
    CheckXmlResult(hr);
    return value;
}

// The node result of a navigation: S_FALSE when there is none.
XmlNode navigated(XmlNode node)
{
    CheckXmlResult(node ? XmlHr::Ok : XmlHr::False);
    return node;
}

XmlDocument& documentOf(const XmlDocument& document, XmlDocument& copy)
{
    // The copy is a handle sharing the same document data, so non-const calls on it act on the
    // caller's document. It lives in the caller's frame, so the returned reference stays valid for
    // the caller's statement.
    copy = document;
    if (copy.isNull())
        CheckXmlResult(XmlHr::Pointer);
    return copy;
}

// Fills "%s" and "%d" conversions of a message in order with the arguments
// as text ("%%" gives "%"); nothing else in the message is interpreted.
QString fillMessage(const QString& format, const QStringList& arguments)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A lone '%' at the very end is copied as it is.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        if (format[j] == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        // An 'l' length marker is skipped, so "%ls" takes an argument like "%s".
        if (format[j] == u'l' && j + 1 < format.size())
            ++j;
        const QChar conversion = format[j];
        if (conversion == u's' || conversion == u'S' || conversion == u'd' || conversion == u'i'
            || conversion == u'u') {
            // Placeholders beyond the argument count become empty text.
            out += next < arguments.size() ? arguments[next] : QString();
            ++next;
            i = j;
        } else {
            // Any other conversion, such as "%x" or "%5d", is left as literal text: only '%' is
            // written here, and the following characters are copied on the next iterations.
            out += c;
        }
    }
    return out;
}

XmlNode selectOrNone(const XmlNode& node, const QString& query)
{
    XmlNode found;
    if (node.isNull())
        return found;
    // The call's result code is not checked, unlike XmlSelectNodes; a null node gives an empty
    // result with no report.
    node.selectSingleNode(query, &found);
    return found;
}

} // namespace

// ---------------------------------------------------------------- one call per operation

XmlNode XmlAppendChild(const XmlNode& parent, const XmlNode& child)
{
    XmlNode p = need(parent);
    XmlNode result;
    // need checks only the parent; the returned node is whatever appendChild reports back.
    CheckXmlResult(p.appendChild(child, &result));
    return result;
}

XmlNode XmlInsertBefore(const XmlNode& parent, const XmlNode& child, const XmlNode& reference)
{
    XmlNode p = need(parent);
    XmlNode result;
    CheckXmlResult(p.insertBefore(child, reference, &result));
    return result;
}

XmlNode XmlRemoveChild(const XmlNode& parent, const XmlNode& child)
{
    XmlNode p = need(parent);
    XmlNode result;
    CheckXmlResult(p.removeChild(child, &result));
    return result;
}

XmlNode XmlCloneNode(const XmlNode& node, bool deep)
{
    XmlNode result;
    CheckXmlResult(need(node).cloneNode(deep, &result));
    return result;
}

XmlElement XmlCreateElement(const XmlDocument& document, const QString& name)
{
    XmlDocument d;
    XmlNode result;
    CheckXmlResult(documentOf(document, d).createElement(name, &result));
    return result;
}

XmlElement XmlNewElement(const XmlDocument& document, const QString& name)
{
    return XmlCreateElement(document, name);
}

XmlNode XmlCreateNode(const XmlDocument& document, int32_t type, const QString& name, const QString& namespaceURI)
{
    XmlDocument d;
    XmlNode result;
    CheckXmlResult(documentOf(document, d).createNode(static_cast<XmlNodeType>(type), name, namespaceURI, &result));
    return result;
}

XmlElement XmlGetDocumentElement(const XmlDocument& document)
{
    XmlDocument d;
    return navigated(documentOf(document, d).documentElement());
}

XmlDocument XmlGetOwnerDocument(const XmlNode& node)
{
    return keep(XmlHr::Ok, need(node).ownerDocument());
}

XmlNode XmlGetParentNode(const XmlNode& node)
{
    return navigated(need(node).parentNode());
}

XmlNode XmlGetFirstChild(const XmlNode& node)
{
    return navigated(need(node).firstChild());
}

XmlNode XmlGetLastChild(const XmlNode& node)
{
    return navigated(need(node).lastChild());
}

XmlNode XmlGetNextSibling(const XmlNode& node)
{
    return navigated(need(node).nextSibling());
}

XmlNode XmlGetPreviousSibling(const XmlNode& node)
{
    return navigated(need(node).previousSibling());
}

XmlNamedNodeMap XmlGetAttributes(const XmlNode& node)
{
    XmlNamedNodeMap map = need(node).attributes();
    // An absent attribute map is reported as S_FALSE, not as a failure.
    CheckXmlResult(map.isNull() ? XmlHr::False : XmlHr::Ok);
    return map;
}

bool XmlHasChildNodes(const XmlNode& node)
{
    const bool has = need(node).hasChildNodes();
    // The return code carries the answer too: S_FALSE when there are no children.
    return keep(has ? XmlHr::Ok : XmlHr::False, has);
}

QString XmlGetNodeName(const XmlNode& node)
{
    return keep(XmlHr::Ok, need(node).nodeName());
}

QString XmlGetPrefix(const XmlNode& node)
{
    return keep(XmlHr::Ok, need(node).prefix());
}

QString XmlGetNamespaceURI(const XmlNode& node)
{
    return keep(XmlHr::Ok, need(node).namespaceURI());
}

QString XmlGetXml(const XmlNode& node)
{
    return keep(XmlHr::Ok, need(node).xml());
}

QVariant XmlGetNodeValue(const XmlNode& node)
{
    return keep(XmlHr::Ok, need(node).nodeValue());
}

QString XmlGetText(const XmlNode& node)
{
    // No check or report: a null node simply has empty text, which ExchangeChildText relies on for
    // missing children.
    return node.isNull() ? QString() : node.text();
}

void XmlSetText(const XmlNode& node, const QString& text)
{
    XmlNode n = need(node);
    CheckXmlResult(n.setText(text));
}

XmlNode XmlGetItem(const XmlNodeList& list, int32_t index)
{
    if (list.isNull())
        CheckXmlResult(XmlHr::Pointer);
    // A null list is a pointer error; an index with no item gives S_FALSE and an empty node.
    return navigated(list.item(index));
}

int32_t XmlGetLength(const XmlNodeList& list)
{
    // A null list counts as empty, with no report.
    if (list.isNull())
        return 0;
    return keep(XmlHr::Ok, list.length());
}

XmlNode XmlSelectSingleNode(const XmlNode& node, const QString& query)
{
    return selectOrNone(node, query);
}

XmlNodeList XmlSelectNodes(const XmlNode& node, const QString& query)
{
    XmlNodeList result;
    CheckXmlResult(need(node).selectNodes(query, &result));
    return result;
}

QString XmlGetUrl(const XmlDocument& document)
{
    XmlDocument d;
    return keep(XmlHr::Ok, documentOf(document, d).url());
}

QStringList XmlGetNamespaces(const XmlDocument& document)
{
    XmlDocument d;
    return keep(XmlHr::Ok, documentOf(document, d).namespaces());
}

int32_t XmlGetNamespaceCount(const QStringList& namespaces)
{
    return keep(XmlHr::Ok, int32_t(namespaces.size()));
}

QString XmlGetNamespaceAt(const QStringList& namespaces, int32_t index)
{
    // The index must lie in [0, size); three namespaces allow 0 to 2.
    if (index < 0 || index >= namespaces.size())
        CheckXmlResult(XmlHr::InvalidArg);
    return keep(XmlHr::Ok, namespaces[index]);
}

void XmlSetAsync(const XmlDocument& document, bool async)
{
    XmlDocument d;
    documentOf(document, d).setAsync(async);
    CheckXmlResult(XmlHr::Ok);
}

void XmlSetPreserveWhiteSpace(const XmlDocument& document, bool preserve)
{
    XmlDocument d;
    documentOf(document, d).setPreserveWhiteSpace(preserve);
    CheckXmlResult(XmlHr::Ok);
}

void XmlSetProperty(const XmlDocument& document, const QString& name, const QVariant& value)
{
    XmlDocument d;
    CheckXmlResult(documentOf(document, d).setProperty(name, value));
}

XmlParseError XmlGetParseError(const XmlDocument& document)
{
    XmlDocument d;
    return keep(XmlHr::Ok, documentOf(document, d).parseError());
}

int32_t XmlGetParseErrorCode(const XmlParseError& error)
{
    return keep(XmlHr::Ok, error.errorCode);
}

QString XmlGetParseErrorReason(const XmlParseError& error)
{
    return keep(XmlHr::Ok, error.reason);
}

QString XmlGetParseErrorUrl(const XmlParseError& error)
{
    return keep(XmlHr::Ok, error.url);
}

// ---------------------------------------------------------------- building documents

XmlElement XmlAppendNewElement(const XmlNode& node, const QString& name)
{
    return XmlAppendChild(node, XmlNewElement(XmlGetOwnerDocument(node), name));
}

XmlNode XmlCreateProcessingInstruction(const XmlDocument& document, const QString& target, const QString& data)
{
    XmlDocument d;
    XmlNode result;
    CheckXmlResult(documentOf(document, d).createProcessingInstruction(target, data, &result));
    return result;
}

XmlNodeList XmlGetChildNodes(const XmlNode& node)
{
    return keep(XmlHr::Ok, need(node).childNodes());
}

XmlNode XmlSelectOrAppendChild(const XmlNode& node, const QString& name, bool create)
{
    const XmlNode found = selectOrNone(node, name);
    if (found || !create)
        return found;
    // The name serves as both the query and the new element's name, so it must be a plain element
    // name for a later lookup to find what was created.
    return XmlAppendNewElement(node, name);
}

XmlNode XmlInsertBeforeUnchecked(const XmlNode& parent, const XmlNode& child, const XmlNode& reference)
{
    XmlNode p = parent;
    XmlNode result;
    // Nothing goes through CheckXmlResult here: a null parent or a failed insert just gives an
    // empty node.
    if (p.isNull() || XmlHr::Failed(p.insertBefore(child, reference, &result)))
        return {};
    return result;
}

void XmlSetTextInt(const XmlNode& node, int32_t value)
{
    XmlSetText(node, QString::number(value));
}

// ---------------------------------------------------------------- documents

void XmlCreateDocument(XmlDocument& holder)
{
    XmlDocument created = XmlDocument::create();
    // The holder is left unchanged when creation fails.
    if (created.isNull())
        ThrowComException(static_cast<HRESULT>(0x8007000Eu)); // out of memory
    holder = created;
}

bool XmlLoadFile(XmlDocument& holder, const QString& path, bool async)
{
    if (holder.isNull()) {
        // Async is set only on a document made here; an existing holder keeps its settings.
        XmlCreateDocument(holder);
        XmlSetAsync(holder, async);
    }
    bool parsed = false;
    // A call that fails goes through CheckXmlResult, but text that does not parse only makes the
    // result false; the reason is then available from XmlGetParseError.
    CheckXmlResult(holder.load(path, &parsed));
    return parsed;
}

bool XmlLoadText(XmlDocument& holder, const QString& text)
{
    if (holder.isNull()) {
        XmlCreateDocument(holder);
        XmlSetAsync(holder, false);
    }
    bool parsed = false;
    const HRESULT hr = holder.loadXML(text, &parsed);
    // Unlike XmlLoadFile, a failing call is not passed to CheckXmlResult; it is folded into the
    // false return.
    return !XmlHr::Failed(hr) && parsed;
}

bool XmlLoadTextPreserveSpace(XmlDocument& holder, const QString& resourceName, const QString& resourceType)
{
    // Synchronous loading and kept whitespace apply only to a document made here; an existing
    // holder keeps its own whitespace setting.
    if (holder.isNull()) {
        XmlCreateDocument(holder);
        XmlSetAsync(holder, false);
        XmlSetPreserveWhiteSpace(holder, true);
    }
    CResourceText resource;
    resource.Load(resourceName, resourceType);
    const QString text = resource.GetText();
    return XmlLoadText(holder, text);
}

namespace {
// XmlSave, with the save helper's reason for a failure in *why.
bool saveDocument(const XmlDocument& holder, const QString& path, SafeSave::Error* why)
{
    // The code is stored directly instead of going through CheckXmlResult, so a failed save comes
    // back as false.
    g_hrLastXmlResult = holder.isNull() ? XmlHr::Pointer : holder.save(path, why);
    return g_hrLastXmlResult == XmlHr::Ok;
}
} // namespace

bool XmlSave(const XmlDocument& holder, const QString& path)
{
    return saveDocument(holder, path, nullptr);
}

bool XmlSaveUserFile(const XmlDocument& holder, const QString& path)
{
    const QFileInfo info(path);
    // The mode bits only: whether this process could write anyway (as root,
    // say) does not make the file writable.
    const QFileDevice::Permissions anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // A file that exists with no write bit is not attempted at all. A missing file counts as
    // writable, because saving creates it.
    const bool readOnly = info.exists() && (QFile::permissions(path) & anyWrite) == 0;
    SafeSave::Error why;
    if (!readOnly && saveDocument(holder, path, &why))
        return true;
    // A save that failed on a missing file is put with the read-only case, as the target could not
    // be written.
    const bool notWritable = readOnly || !info.exists();
    QString text = Resources::ResourceLookup::current().text(notWritable ? kIdsReadOnlyTarget : kIdsWriteFailed);
    if (text.isEmpty())
        text = notWritable ? QStringLiteral("Unable to write to %1, it is read-only or opened by someone else.")
                           : QStringLiteral("An unexpected error occurred while writing %1.");
    // The message is a resource string with "%1" for the path, falling back to the built-in text
    // when the resource is missing.
    text.replace(QStringLiteral("%1"), path);
    // The save helper's reason, as a sentence of its own ("No space left on
    // the disk (No space left on device)").
    if (why.failed()) {
        QString reason = why.text();
        reason[0] = reason[0].toUpper();
        text += QStringLiteral("\n\n") + reason;
    }
    ShowUserMessage(text);
    return false;
}

QString XmlGetParseErrorText(const XmlDocument& holder, uint32_t messageId)
{
    return XmlGetParseErrorText(XmlGetParseError(holder), messageId);
}

QString XmlGetParseErrorText(const XmlParseError& error, uint32_t messageId)
{
    const QStringList arguments{error.url, QString::number(error.line), error.reason};
    const Resources::ResourceLookup& lookup = Resources::ResourceLookup::current();
    // A message id of 0, or one with no text, falls back to the generic heading plus location.
    if (messageId != 0) {
        const QString message = lookup.text(messageId);
        if (!message.isEmpty())
            return fillMessage(message, arguments);
    }
    QString head = lookup.text(kIdsFailedToOpenDocument);
    if (head.isEmpty())
        head = QStringLiteral("Failed to open document.");
    return head + fillMessage(QStringLiteral("\n\n%s\n\n%d: %s"), arguments);
}

void XmlShowParseError(const XmlDocument& holder, uint32_t messageId)
{
    ShowUserMessage(XmlGetParseErrorText(holder, messageId));
}

// ---------------------------------------------------------------- lookup

XmlNode XmlSelectByAttribute(const XmlNode& node, const QString& elementName, const QString& attributeName,
                             const QString& value)
{
    // For element "item", attribute "id" and value v, the query is item[@id=…] with v quoted by
    // XmlQuoteLiteral.
    return selectOrNone(node, QStringLiteral("%1[@%2=%3]").arg(elementName, attributeName, XmlQuoteLiteral(value)));
}

XmlNode XmlGetOrCreatePath(const XmlDocument& holder, const QString& path, bool create)
{
    // Searched from the document itself, so absolute paths resolve from its root.
    XmlNode found = selectOrNone(holder, path);
    if (found || !create)
        return found;
    const qsizetype slash = path.lastIndexOf(u'/');
    // A single step ("a" or "/a") is created below the document element rather than as the root.
    // With no document element the result is empty, and the node created just before is never
    // attached.
    if (slash <= 0) {
        const QString name = slash == 0 ? path.mid(1) : path;
        XmlNode element = XmlCreateNode(holder, int32_t(XmlNodeType::Element), name, QString());
        XmlElement root = XmlGetDocumentElement(holder);
        if (root.isNull())
            return {};
        return XmlAppendChild(root, element);
    }
    // Deeper paths recurse on the parent path first. "/a/b/c" makes or finds "/a", then "/a/b",
    // then appends "c"; only the first step gets the explicit empty namespace.
    XmlNode parent = XmlGetOrCreatePath(holder, path.left(slash), true);
    if (parent.isNull())
        return {};
    XmlElement element = XmlCreateElement(holder, path.mid(slash + 1));
    return XmlAppendChild(parent, element);
}

// ---------------------------------------------------------------- typed attributes

QString XmlGetAttribute(const XmlNode& node, const QString& name, const QString& defaultValue)
{
    // A present but empty attribute returns empty text, not the default, unlike the typed readers
    // below.
    return node.attribute(name).value_or(defaultValue);
}

QString XmlGetElementAttribute(const XmlElement& element, const QString& name, const QString& defaultValue)
{
    return XmlGetAttribute(element, name, defaultValue);
}

namespace {

// The whole text as an unsigned number with automatic base.
std::optional<uint32_t> wholeUnsigned(const QString& text)
{
    qsizetype end = 0;
    const uint32_t value = WinApi::wcstoul(text, &end, 0);
    // The whole text must be consumed: "0x10" gives 16, while "12abc" stops early and gives no
    // value.
    if (end != text.size())
        return std::nullopt;
    return value;
}

} // namespace

uint32_t XmlGetAttributeUInt(const XmlNode& node, const QString& name, uint32_t defaultValue)
{
    const std::optional<QString> text = node.attribute(name);
    if (!text || text->isEmpty())
        return defaultValue;
    // Missing, empty or partly numeric text all give the default.
    return wholeUnsigned(*text).value_or(defaultValue);
}

int32_t XmlGetElementAttributeInt(const XmlElement& element, const QString& name, int32_t defaultValue)
{
    const std::optional<QString> text = element.attribute(name);
    if (!text || text->isEmpty())
        return defaultValue;
    // Only leading decimal digits count, so characters after the number are ignored, unlike
    // XmlGetAttributeUInt.
    return WinApi::wtoi(*text);
}

bool XmlGetAttributeBool(const XmlNode& node, const QString& name, bool defaultValue)
{
    const std::optional<QString> text = node.attribute(name);
    if (!text || text->isEmpty())
        return defaultValue;
    // The words match only in lower case: "TRUE" fails the number parse too and gives false, not
    // the default.
    if (*text == u"true")
        return true;
    if (*text == u"false")
        return false;
    const std::optional<uint32_t> number = wholeUnsigned(*text);
    // Text that is neither word nor a whole number, such as "yes", gives false rather than the
    // default.
    return number && *number != 0;
}

bool XmlGetAttributeDouble(const XmlNode& node, const QString& name, double* result, const QLocale& locale)
{
    const std::optional<QString> text = node.attribute(name);
    if (!text || text->isEmpty())
        return false;
    // Blanks after the number are characters left over.
    if (text->back() == u' ' || text->back() == u'\t')
        return false;
    double value = 0;
    bool overflow = false;
    // The parser must consume every character in the locale's format, so "1.5x" is rejected;
    // *result is untouched on every false return.
    if (ParseDouble(*text, value, overflow, locale) != text->size())
        return false;
    // Text without a number stops before its first character.
    if (text->trimmed().isEmpty())
        return false;
    *result = value;
    return true;
}

bool XmlSetElementAttribute(const XmlElement& element, const QString& name, const QString& text)
{
    XmlNode e = element;
    // A null element gives false without any report; a failing setAttribute also just gives false.
    return !e.isNull() && !XmlHr::Failed(e.setAttribute(name, text));
}

bool XmlSetAttribute(const XmlNode& node, const QString& name, const QString& text)
{
    // Non-element nodes give false without trying.
    return node.isElement() && XmlSetElementAttribute(node, name, text);
}

bool XmlSetElementAttributeInt(const XmlElement& element, const QString& name, int32_t value)
{
    return XmlSetElementAttribute(element, name, QString::number(value));
}

bool XmlSetAttributeInt(const XmlNode& node, const QString& name, int32_t value)
{
    return XmlSetAttribute(node, name, QString::number(value));
}

bool XmlSetElementAttributeBool(const XmlElement& element, const QString& name, bool flag)
{
    return XmlSetElementAttribute(element, name, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

bool XmlSetAttributeBool(const XmlNode& node, const QString& name, bool flag)
{
    return XmlSetAttribute(node, name, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

void XmlSetElementAttributeVariant(const XmlElement& element, const QString& name, const QVariant& value)
{
    if (element.isNull())
        return;
    QString text;
    if (value.typeId() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    else
        text = value.toString();
    XmlNode e = element;
    // Unlike XmlSetElementAttribute, a failure here goes through CheckXmlResult; only a null
    // element is skipped silently.
    CheckXmlResult(e.setAttribute(name, text));
}

void XmlRemoveElementAttribute(const XmlElement& element, const QString& name)
{
    // A null element is skipped silently; a failing removal goes through CheckXmlResult.
    if (element.isNull())
        return;
    XmlNode e = element;
    CheckXmlResult(e.removeAttribute(name));
}

void XmlRemoveAttribute(const XmlNode& node, const QString& name)
{
    // Nodes that are not elements are ignored.
    if (node.isElement())
        XmlRemoveElementAttribute(node, name);
}
