#pragma once

// Element-level helpers over the page document (platform/html): attributes,
// markup, walking up to an enclosing element, searching below one, object
// parameters, collections and value-to-text conversion. They never throw for
// a failed page operation: getters give an empty text, false or a null
// element, and the calls named below keep their result in
// g_hrLastHtmlResult for the caller to test.

#include "framework/xml/com_exception.h"
#include "platform/html/html_dom.h"

#include <QString>
#include <QVariant>

// The result of the latest HTML call that keeps its result (negative: the
// call failed). Process-wide, read directly after the call.
extern HRESULT g_hrLastHtmlResult;

namespace HtmlHr {
// The codes the document helpers share (Ok, False, Fail, InvalidArg, ...).
using namespace XmlHr;
inline constexpr HRESULT UnknownName = static_cast<HRESULT>(0x80020006u);
} // namespace HtmlHr

// --- Attributes and markup ---
// The attribute as written in the page; empty when absent. The flags of the
// engine's call (2: the value as written) are accepted for callers' sake;
// values are always those written.
QString HtmlGetAttribute(const HtmlElement& element, const QString& name, int32_t flags = 0);
bool HtmlSetAttribute(HtmlElement element, const QString& name, const QString& text, int32_t flags = 0);
// An empty text removes the attribute (result: whether it was there; the
// status is kept); any other text sets it.
bool HtmlSetOrRemoveAttribute(HtmlElement element, const QString& name, const QString& text);
QString HtmlGetInnerHtml(const HtmlElement& element);
QString HtmlGetOuterHtml(const HtmlElement& element);
// Status kept: a refused markup leaves the page unchanged.
void HtmlSetOuterHtml(HtmlElement element, const QString& html);
// where: "beforeBegin", "afterBegin", "beforeEnd", "afterEnd". Status kept.
void HtmlInsertAdjacentHtml(HtmlElement element, const QString& where, const QString& html);
bool HtmlIsContentEditable(const HtmlElement& element);

// --- Tree walking and search ---
HtmlElement HtmlGetParentElement(const HtmlElement& element);
HtmlElementList HtmlGetChildren(const HtmlElement& element);
// Every element below the element (below the document for its node).
HtmlElementList HtmlGetAllElements(const HtmlElement& element);
// The element itself or its nearest ancestor whose tag name equals the tag
// exactly; tag names are upper case ("TR", "TABLE").
HtmlElement HtmlFindAncestorByTag(const HtmlElement& element, const QString& tag);
HtmlElement HtmlGetParentRow(const HtmlElement& element);
HtmlElement HtmlGetParentTable(const HtmlElement& element);
// Whether an element below the element (not the element itself) has the tag,
// case ignored. deep does not change the result: the search always goes to
// every depth.
bool HtmlContainsTag(const HtmlElement& element, const QString& tag, bool deep = true);
// Appends the element as the last child; the appended element or none.
HtmlElement HtmlAppendChild(HtmlElement parent, const HtmlElement& element);
// Remove the element with everything inside it; true when it was removed.
bool HtmlTableRemove(HtmlElement element);
bool HtmlRemoveNode(HtmlElement element);
bool HtmlRemoveElement(HtmlElement element);
// Removes every child element of the element (its text stays).
void HtmlRemoveCollection(const HtmlElement& element);
// Removes every element of the list from its document.
void HtmlRemoveCollection(const HtmlElementList& elements);

// --- Collections ---
int32_t HtmlGetLength(const HtmlElementList& collection);
// The item at the index; none beyond the end.
HtmlElement HtmlGetItem(const HtmlElementList& collection, int32_t index);
// The subIndex-th element (from 0) whose name or id equals the name.
HtmlElement HtmlGetNamedItem(const HtmlElementList& collection, const QString& name, int32_t subIndex = 0);

// --- Documents ---
// The element whose id or name equals the text; none when missing.
HtmlElement FindElement(const HtmlDocument& document, const QString& idOrName);
HtmlElementList GetElementsByTag(const HtmlDocument& document, const QString& tag);
// The body; none without one. Status kept.
HtmlElement HtmlDocGetBody(const HtmlDocument& document);

// --- Embedded objects ---
// The value of the first direct PARAM child of that name (case ignored);
// empty when there is none.
QString HtmlGetObjectParam(const HtmlElement& object, const QString& name);
// True unless the parameter's value begins with "0"; missing or empty: true.
bool HtmlGetObjectParamBool(const HtmlElement& object, const QString& name);

// --- Selection ---
// The selection's type text as a number: "None" 0, "Text" 1, "Control" 2,
// anything else -1. (An off-screen page has no selection; the live view
// passes its selection's type.)
int HtmlGetSelectionType(const QString& selectionType);

// --- Values ---
// int as "%d", bool as -1 or 0, text as it is; every other type empty.
QString VariantToText(const QVariant& value);
