/*
 * Offers helpers over the HtmlElement and HtmlDocument API for attribute and markup access, tree
 * navigation, removal, collection indexing, lookup by id or name, and text for a few variant
 * types. Only the outer-HTML, adjacent-insert, body and attribute-removal paths record an outcome
 * in g_hrLastHtmlResult; every other helper leaves it as it was.
 */
#include "framework/html/html_helpers.h"

// Holds the outcome of the last recording call; read it right after that call, since nothing
// resets it.
HRESULT g_hrLastHtmlResult = 0;

QString HtmlGetAttribute(const HtmlElement& element, const QString& name, int32_t flags)
{
    Q_UNUSED(flags);
    return element.attributeText(name);
}

bool HtmlSetAttribute(HtmlElement element, const QString& name, const QString& text, int32_t flags)
{
    Q_UNUSED(flags);
    return element.setAttribute(name, text);
}

bool HtmlSetOrRemoveAttribute(HtmlElement element, const QString& name, const QString& text)
{
    // Empty text means removal; only this path records a result, and the setAttribute path below
    // leaves the global unchanged.
    if (text.isEmpty()) {
        if (!element.isElement()) {
            g_hrLastHtmlResult = HtmlHr::NoInterface;
            return false;
        }
        g_hrLastHtmlResult = HtmlHr::Ok;
        return element.removeAttribute(name);
    }
    return element.setAttribute(name, text);
}

QString HtmlGetInnerHtml(const HtmlElement& element)
{
    return element.isElement() ? element.innerHtml() : QString();
}

QString HtmlGetOuterHtml(const HtmlElement& element)
{
    return element.isElement() ? element.outerHtml() : QString();
}

void HtmlSetOuterHtml(HtmlElement element, const QString& html)
{
    if (!element.isElement())
        g_hrLastHtmlResult = HtmlHr::NoInterface;
    else
        g_hrLastHtmlResult = element.setOuterHtml(html) ? HtmlHr::Ok : HtmlHr::Fail;
}

void HtmlInsertAdjacentHtml(HtmlElement element, const QString& where, const QString& html)
{
    // The position is parsed first, but a non-element takes precedence: a bad position on a
    // non-element reports NoInterface.
    const auto position = htmlAdjacentFromString(where);
    if (!element.isElement())
        g_hrLastHtmlResult = HtmlHr::NoInterface;
    else if (!position)
        g_hrLastHtmlResult = HtmlHr::InvalidArg;
    else
        g_hrLastHtmlResult = element.insertAdjacentHtml(*position, html) ? HtmlHr::Ok : HtmlHr::Fail;
}

bool HtmlIsContentEditable(const HtmlElement& element)
{
    return element.isElement() && element.isContentEditable();
}

HtmlElement HtmlGetParentElement(const HtmlElement& element)
{
    return element.parentElement();
}

HtmlElementList HtmlGetChildren(const HtmlElement& element)
{
    return element.children();
}

HtmlElementList HtmlGetAllElements(const HtmlElement& element)
{
    return element.allElements();
}

HtmlElement HtmlFindAncestorByTag(const HtmlElement& element, const QString& tag)
{
    return element.closest(tag);
}

HtmlElement HtmlGetParentRow(const HtmlElement& element)
{
    return element.closest(QStringLiteral("TR"));
}

HtmlElement HtmlGetParentTable(const HtmlElement& element)
{
    return element.closest(QStringLiteral("TABLE"));
}

bool HtmlContainsTag(const HtmlElement& element, const QString& tag, bool deep)
{
    Q_UNUSED(deep);
    return !element.elementsByTag(tag).isEmpty();
}

HtmlElement HtmlAppendChild(HtmlElement parent, const HtmlElement& element)
{
    return parent.appendChild(element);
}

bool HtmlTableRemove(HtmlElement element)
{
    return element.remove();
}

bool HtmlRemoveNode(HtmlElement element)
{
    return element.remove();
}

bool HtmlRemoveElement(HtmlElement element)
{
    return element.remove();
}

void HtmlRemoveCollection(const HtmlElement& element)
{
    // The children are fetched again after each removal, so the loop works on the live tree. A
    // failed removal stops it, since the same first child would otherwise come back forever.
    // Example: three children take three passes, and a fourth fetch comes back empty.
    for (HtmlElementList children = element.children(); !children.isEmpty(); children = element.children()) {
        if (!children.first().remove())
            break;
    }
}

void HtmlRemoveCollection(const HtmlElementList& elements)
{
    // Failures are not reported; each element is tried regardless.
    for (HtmlElement element : elements)
        element.remove();
}

int32_t HtmlGetLength(const HtmlElementList& collection)
{
    return static_cast<int32_t>(collection.size());
}

HtmlElement HtmlGetItem(const HtmlElementList& collection, int32_t index)
{
    // Negative or too large indexes give a null element instead of failing.
    return index >= 0 && index < collection.size() ? collection.at(index) : HtmlElement();
}

HtmlElement HtmlGetNamedItem(const HtmlElementList& collection, const QString& name, int32_t subIndex)
{
    if (name.isEmpty())
        return {};
    int32_t seen = 0;
    for (const HtmlElement& element : collection) {
        if (element.attribute(QStringLiteral("id")) == name || element.attribute(QStringLiteral("name")) == name) {
            // subIndex counts matches from 0: with two elements named "a", 1 returns the second; a
            // negative subIndex never matches.
            if (seen++ == subIndex)
                return element;
        }
    }
    return {};
}

HtmlElement FindElement(const HtmlDocument& document, const QString& idOrName)
{
    return document.findElement(idOrName);
}

HtmlElementList GetElementsByTag(const HtmlDocument& document, const QString& tag)
{
    return document.elementsByTag(tag);
}

HtmlElement HtmlDocGetBody(const HtmlDocument& document)
{
    const HtmlElement body = document.body();
    // A null document reports InvalidArg, a document without a body False, and otherwise Ok.
    g_hrLastHtmlResult = document.isNull() ? HtmlHr::InvalidArg : body ? HtmlHr::Ok : HtmlHr::False;
    return body;
}

QString HtmlGetObjectParam(const HtmlElement& object, const QString& name)
{
    return object.objectParameter(name).value_or(QString());
}

bool HtmlGetObjectParamBool(const HtmlElement& object, const QString& name)
{
    // Only a leading '0' means false, so a missing or empty parameter counts as true, as does
    // "false".
    return !HtmlGetObjectParam(object, name).startsWith(u'0');
}

int HtmlGetSelectionType(const QString& selectionType)
{
    // Comparisons are case-sensitive; any other name, including lowercase "text", gives -1.
    if (selectionType == u"None")
        return 0;
    if (selectionType == u"Text")
        return 1;
    if (selectionType == u"Control")
        return 2;
    return -1;
}

QString VariantToText(const QVariant& value)
{
    // Unlike VariantToString this never throws: types other than int, bool and string give empty
    // text, and a bool gives "-1" or "0".
    switch (value.typeId()) {
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::Bool:
        return QString::number(value.toBool() ? -1 : 0);
    case QMetaType::QString:
        return value.toString();
    default:
        return {};
    }
}

