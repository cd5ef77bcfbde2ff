#pragma once

// The suite's layer over the document model: one call per document operation,
// returning the value and throwing CComException when the operation fails
// (the failure code is kept in g_hrLastXmlResult first); document creation,
// loading and saving; load-failure texts; lookups; typed attribute access.

#include "framework/xml/com_exception.h"
#include "framework/xml/xml_dom.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

// ---- One call per operation. A null node where a node is needed fails with
// E_POINTER like any other failure.
XmlNode XmlAppendChild(const XmlNode& parent, const XmlNode& child);
// A null reference appends.
XmlNode XmlInsertBefore(const XmlNode& parent, const XmlNode& child, const XmlNode& reference);
XmlNode XmlRemoveChild(const XmlNode& parent, const XmlNode& child);
XmlNode XmlCloneNode(const XmlNode& node, bool deep);
XmlElement XmlCreateElement(const XmlDocument& document, const QString& name);
XmlElement XmlNewElement(const XmlDocument& document, const QString& name);
XmlNode XmlCreateNode(const XmlDocument& document, int32_t type, const QString& name, const QString& namespaceURI);
XmlElement XmlGetDocumentElement(const XmlDocument& document);
XmlDocument XmlGetOwnerDocument(const XmlNode& node);
XmlNode XmlGetParentNode(const XmlNode& node);
XmlNode XmlGetFirstChild(const XmlNode& node);
XmlNode XmlGetLastChild(const XmlNode& node);
XmlNode XmlGetNextSibling(const XmlNode& node);
XmlNode XmlGetPreviousSibling(const XmlNode& node);
XmlNamedNodeMap XmlGetAttributes(const XmlNode& node);
bool XmlHasChildNodes(const XmlNode& node);
QString XmlGetNodeName(const XmlNode& node);
QString XmlGetPrefix(const XmlNode& node);
QString XmlGetNamespaceURI(const XmlNode& node);
QString XmlGetXml(const XmlNode& node);
QVariant XmlGetNodeValue(const XmlNode& node);
// Never throws, keeps no result: empty for a null node.
QString XmlGetText(const XmlNode& node);
void XmlSetText(const XmlNode& node, const QString& text);
// A null node beyond the end.
XmlNode XmlGetItem(const XmlNodeList& list, int32_t index);
// 0 for a null list.
int32_t XmlGetLength(const XmlNodeList& list);
// Never throws, keeps no result: a failed query gives none.
XmlNode XmlSelectSingleNode(const XmlNode& node, const QString& query);
XmlNodeList XmlSelectNodes(const XmlNode& node, const QString& query);
QString XmlGetUrl(const XmlDocument& document);
QStringList XmlGetNamespaces(const XmlDocument& document);
int32_t XmlGetNamespaceCount(const QStringList& namespaces);
QString XmlGetNamespaceAt(const QStringList& namespaces, int32_t index);
void XmlSetAsync(const XmlDocument& document, bool async);
void XmlSetPreserveWhiteSpace(const XmlDocument& document, bool preserve);
void XmlSetProperty(const XmlDocument& document, const QString& name, const QVariant& value);
XmlParseError XmlGetParseError(const XmlDocument& document);
int32_t XmlGetParseErrorCode(const XmlParseError& error);
QString XmlGetParseErrorReason(const XmlParseError& error);
QString XmlGetParseErrorUrl(const XmlParseError& error);

// ---- Building documents.
// A new element appended as the node's last child; the appended element.
XmlElement XmlAppendNewElement(const XmlNode& node, const QString& name);
// A processing instruction of the document, not attached.
XmlNode XmlCreateProcessingInstruction(const XmlDocument& document, const QString& target, const QString& data);
XmlNodeList XmlGetChildNodes(const XmlNode& node);
// The first node the name selects as a query below the node (a failed query
// finds nothing); when there is none and create is set, a new element of
// that name appended to the node. Meant for plain child names.
XmlNode XmlSelectOrAppendChild(const XmlNode& node, const QString& name, bool create);
// Inserts before the reference child (a null reference appends) and never
// throws: a failure gives a null node and leaves the tree as it was.
XmlNode XmlInsertBeforeUnchecked(const XmlNode& parent, const XmlNode& child, const XmlNode& reference);
// The node's text becomes the number written with "%d".
void XmlSetTextInt(const XmlNode& node, int32_t value);

// ---- Documents. The holder is an XmlDocument handle, empty until created.
// Replaces what the holder held with a new, empty document.
void XmlCreateDocument(XmlDocument& holder);
// Loads a local file path (or file: URL). An empty holder is first created
// with the asynchronous flag given; an existing document keeps its settings.
// True when the text was parsed; the parse error tells why not.
bool XmlLoadFile(XmlDocument& holder, const QString& path, bool async);
// An empty holder is first created with asynchronous loading off.
bool XmlLoadText(XmlDocument& holder, const QString& text);
// Loads a custom resource through the current resource lookup: data that
// tests as UTF-16 is read as UTF-16 (a byte-order mark skipped), other data
// in the ANSI code page. An empty holder is first created with asynchronous
// loading off and white space preserved. A missing resource gives false.
bool XmlLoadTextPreserveSpace(XmlDocument& holder, const QString& resourceName, const QString& resourceType);
// Writes the document as it serialises, atomically; the result is kept in
// g_hrLastXmlResult, never thrown; true only for S_OK.
bool XmlSave(const XmlDocument& holder, const QString& path);
// XmlSave for a file the person chose: a file marked read-only is not
// replaced (though its folder would allow a new file in its place), and a
// failure is shown once with the path: string 61732 when the file is
// read-only or could not be created, else 61734, followed by the save
// helper's reason when the save was tried. The old file stays as it was
// whenever this gives false.
bool XmlSaveUserFile(const XmlDocument& holder, const QString& path);

// Why the last load failed: the string messageId (when not 0 and not empty)
// with its "%s", "%d", "%s" filled with the URL, line and reason; else string
// 61697 followed by "\n\n%s\n\n%d: %s" filled the same way.
QString XmlGetParseErrorText(const XmlDocument& holder, uint32_t messageId);
// The same for an error kept apart from its document (a stylesheet's).
QString XmlGetParseErrorText(const XmlParseError& error, uint32_t messageId);
// Shows that text to the person (OK only) and returns when it was closed.
void XmlShowParseError(const XmlDocument& holder, uint32_t messageId);

// ---- Lookup.
// The first element named elementName whose attribute has exactly the value;
// the value goes into the query as a literal, whatever it holds.
XmlNode XmlSelectByAttribute(const XmlNode& node, const QString& elementName, const QString& attributeName,
                             const QString& value);
// The node the path selects; with create, the missing elements of a plain
// slash-separated path are made below the document element.
XmlNode XmlGetOrCreatePath(const XmlDocument& holder, const QString& path, bool create);

// ---- Typed attribute access. Null nodes are allowed everywhere: readers give
// their missing result, setters do nothing and give false, removers nothing.
// Readers never throw.
QString XmlGetAttribute(const XmlNode& node, const QString& name, const QString& defaultValue = QString());
QString XmlGetElementAttribute(const XmlElement& element, const QString& name,
                               const QString& defaultValue = QString());
// Whole text as an unsigned number with automatic base (0x hexadecimal,
// leading 0 octal, a minus negates); missing, empty or anything left over
// gives the default.
uint32_t XmlGetAttributeUInt(const XmlNode& node, const QString& name, uint32_t defaultValue);
// Leading decimal digits; missing or empty gives the default.
int32_t XmlGetElementAttributeInt(const XmlElement& element, const QString& name, int32_t defaultValue);
// "true" and "false" as written; any other text is true when it is wholly a
// non-zero number; missing or empty gives the default.
bool XmlGetAttributeBool(const XmlNode& node, const QString& name, bool defaultValue);
// True and *result set only when the whole text is a number in the locale.
bool XmlGetAttributeDouble(const XmlNode& node, const QString& name, double* result, const QLocale& locale);

bool XmlSetElementAttribute(const XmlElement& element, const QString& name, const QString& text);
// False for a node that is not an element.
bool XmlSetAttribute(const XmlNode& node, const QString& name, const QString& text);
bool XmlSetElementAttributeInt(const XmlElement& element, const QString& name, int32_t value);
bool XmlSetAttributeInt(const XmlNode& node, const QString& name, int32_t value);
// "1" or "0".
bool XmlSetElementAttributeBool(const XmlElement& element, const QString& name, bool flag);
bool XmlSetAttributeBool(const XmlNode& node, const QString& name, bool flag);
// The value as text (numbers in C notation, booleans "true"/"false"); throws
// on failure.
void XmlSetElementAttributeVariant(const XmlElement& element, const QString& name, const QVariant& value);
// Throw on failure.
void XmlRemoveElementAttribute(const XmlElement& element, const QString& name);
void XmlRemoveAttribute(const XmlNode& node, const QString& name);
