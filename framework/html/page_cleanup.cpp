/*
 * Implements the page cleanup operations on the DOM wrapper and holds the process-wide layout
 * table source. HtmlFreezeFormFields is the print transform: it handles text areas, then inputs,
 * then selects, then layout objects, each through a helper in the anonymous namespace that puts
 * text in place of the control. The selects are only hidden by their helper and are removed
 * together at the end. The other functions are independent passes over the elements of one tag or
 * of the whole document.
 */
#include "framework/html/page_cleanup.h"

#include "framework/core/user_message.h"
#include "framework/html/layout_table_source.h"

namespace {

// Set by SetLayoutTableSource and never deleted here; the registrant keeps ownership and passes
// null to unregister.
ILayoutTableSource* g_layoutTableSource = nullptr;

// Widths of frozen fields follow the page's "size"; a hostile size must not
// make a huge text.
constexpr int32_t kMaxFieldWidth = 1000;

int32_t fieldWidth(const HtmlElement& field, int32_t defaultSize)
{
    // The size is clamped to 0..1000 and then 2 is added, so widths run from 2 to 1002. A text
    // input without a size uses 20 and so prints 22 underscores.
    return qBound(0, field.attributeInt(QStringLiteral("size"), defaultSize), kMaxFieldWidth) + 2;
}

// The element that a text area's replacement takes the place of: the text
// area, or a SPAN that holds nothing but it.
HtmlElement textAreaFrame(const HtmlElement& textArea)
{
    const HtmlElement parent = textArea.parentElement();
    // Only a SPAN parent can be replaced. Any element child or non-blank text beside the text area
    // keeps the replacement at the text area itself, so that neighbouring content survives.
    if (parent.tagName() != u"SPAN")
        return textArea;
    for (const HtmlElement& node : parent.childNodes()) {
        if (node == textArea)
            continue;
        if (!node.isText() || !node.textContent().trimmed().isEmpty())
            return textArea;
    }
    return parent;
}

void freezeTextArea(HtmlElement textArea)
{
    QString value = textArea.value();
    QString replacement;
    if (!value.isEmpty()) {
        // CRLF pairs are normalised before escaping, so each line break becomes exactly one <br>.
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        replacement = HtmlEscape(value).replace(u'\n', QStringLiteral("<br>"));
    } else {
        // An empty area prints as blank paragraphs, one per row. Rows defaults to 2, a
        // non-positive value gives 3, and the count is capped at 1000.
        int32_t rows = textArea.attributeInt(QStringLiteral("rows"), 2);
        if (rows <= 0)
            rows = 3;
        replacement = QStringLiteral("<P class=\"blankline\"></P>").repeated(qMin(rows, kMaxFieldWidth));
    }
    HtmlElement frame = textAreaFrame(textArea);
    // If the outer HTML cannot be set, the text area is removed anyway.
    if (!frame.setOuterHtml(replacement))
        textArea.remove();
}

void freezeInput(HtmlElement input)
{
    switch (input.controlKind()) {
    case HtmlControlKind::Text: {
        const int32_t width = fieldWidth(input, 20);
        const QString value = input.value();
        // An empty field prints as underscores of the field width. A filled one is padded with
        // underscores to that width and kept on one line by nobr; leftJustified never truncates,
        // so a longer value stays whole. The input is removed only after the replacement went in.
        const QString replacement = value.isEmpty()
            ? QString(width, u'_')
            : QStringLiteral("<nobr>") + HtmlEscape(value.leftJustified(width, u'_')) + QStringLiteral("</nobr>");
        if (input.insertAdjacentHtml(HtmlAdjacent::BeforeBegin, replacement))
            input.remove();
        break;
    }
    // Buttons are removed; every other input kind is left as it is.
    case HtmlControlKind::Button:
        input.remove();
        break;
    default:
        break;
    }
}

void freezeSelect(HtmlElement select)
{
    const int32_t index = select.selectedIndex();
    QString replacement;
    // Index 0 counts as unanswered and prints as underscores; with no size this gives 0 + 2 = 2
    // characters. A later index prints that option's text. A negative index (nothing selected)
    // prints nothing.
    if (index == 0)
        replacement = QString(fieldWidth(select, 0), u'_');
    else if (index > 0)
        replacement = select.options().value(index).innerText();
    if (!replacement.isEmpty())
        select.insertAdjacentText(HtmlAdjacent::BeforeBegin, replacement);
    // The select is only hidden here; HtmlFreezeFormFields removes every select afterwards.
    select.setAttribute(QStringLiteral("visible"), QStringLiteral("false"));
}

void freezeLayoutControl(HtmlElement object, ILayoutTableSource& source)
{
    // A control that is not ready gets a message and no table. The OBJECT element itself stays in
    // the page in every case.
    if (source.GetReadyState(object) != 4) {
        ShowUserMessage(QStringLiteral("DivorIved could not create HTML-table (Timeout)."));
        return;
    }
    if (const std::optional<QString> table = source.CreateHtml(object))
        object.insertAdjacentHtml(HtmlAdjacent::BeforeBegin, *table);
}

} // namespace

ILayoutTableSource* GetLayoutTableSource()
{
    return g_layoutTableSource;
}

void SetLayoutTableSource(ILayoutTableSource* source)
{
    g_layoutTableSource = source;
}

bool IsLayoutObject(const HtmlElement& object)
{
    // Either the class id or the type attribute marks a layout object, each compared with case
    // ignored.
    return object.attributeText(QStringLiteral("classid")).compare(QLatin1String(kLayoutControlClassId),
                                                                  Qt::CaseInsensitive)
               == 0
           || object.attributeText(QStringLiteral("type")).compare(QLatin1String(kLayoutObjectType),
                                                                   Qt::CaseInsensitive)
                  == 0;
}

HtmlElement HtmlGetHead(const HtmlDocument& document)
{
    return document.head();
}

HtmlElement HtmlGetMetaHttpEquiv(HtmlDocument& document, const QString& name, bool create)
{
    for (const HtmlElement& meta : document.elementsByTag(QStringLiteral("META"))) {
        if (meta.attributeText(QStringLiteral("http-equiv")).compare(name, Qt::CaseInsensitive) == 0)
            return meta;
    }
    // Without create, or on a null document, a missing META gives a null element.
    if (!create || document.isNull())
        return {};
    HtmlRemoveMetaByName(document, name);
    HtmlElement head = document.head();
    // A document without a head gets one as the first child of its root element. If that insertion
    // fails, no META is made.
    if (!head) {
        HtmlElement root = document.documentElement();
        head = root.insertBefore(document.createElement(QStringLiteral("head")), root.firstChild());
        if (!head)
            return {};
    }
    HtmlElement meta = document.createElement(QStringLiteral("meta"));
    meta.setAttribute(QStringLiteral("http-equiv"), name);
    return head.insertBefore(meta, head.firstChild());
}

bool HtmlSetIeEdgeMeta(HtmlDocument& document)
{
    HtmlElement meta = HtmlGetMetaHttpEquiv(document, QStringLiteral("X-UA-Compatible"), true);
    if (!meta)
        return false;
    // The content is written only when it differs, so a correct existing META is left untouched.
    if (meta.attribute(QStringLiteral("content")) != u"IE=edge")
        meta.setAttribute(QStringLiteral("content"), QStringLiteral("IE=edge"));
    return true;
}

void HtmlRemoveButtons(HtmlDocument& document)
{
    for (HtmlElement input : document.elementsByTag(QStringLiteral("INPUT"))) {
        // The type is trimmed and compared with case ignored, so " Button " also counts.
        if (input.attributeText(QStringLiteral("type")).trimmed().compare(u"button", Qt::CaseInsensitive) == 0)
            input.remove();
    }
    HtmlRemoveCollection(document.elementsByTag(QStringLiteral("BUTTON")));
}

bool HtmlRemoveMetaByName(HtmlDocument& document, const QString& name)
{
    bool removed = false;
    for (HtmlElement meta : document.elementsByTag(QStringLiteral("META"))) {
        if (meta.attributeText(QStringLiteral("name")).compare(name, Qt::CaseInsensitive) == 0 && meta.remove())
            removed = true;
    }
    return removed;
}

void HtmlRemoveByClassName(HtmlDocument& document, const QString& tag, const QString& classList)
{
    QStringList names;
    // Blank entries are dropped. When nothing remains, every element of the tag is removed.
    for (const QString& name : classList.split(u';', Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    }
    for (HtmlElement element : document.elementsByTag(tag)) {
        // The whole class value must equal one entry. An element carrying several classes matches
        // only if its full class string equals an entry.
        if (names.isEmpty() || names.contains(element.className(), Qt::CaseInsensitive))
            element.remove();
    }
}

void HtmlRemoveClassName(HtmlDocument& document, const QString& tag, const QString& className,
                         const std::optional<QString>& replacement)
{
    const HtmlElementList elements = tag.isEmpty() ? document.allElements() : document.elementsByTag(tag);
    for (HtmlElement element : elements) {
        // Elements without a class attribute are skipped. This keeps an empty class name from
        // matching them through their empty className.
        if (!element.hasAttribute(QStringLiteral("class"))
            || element.className().compare(className, Qt::CaseInsensitive) != 0)
            continue;
        if (replacement)
            element.setAttribute(QStringLiteral("class"), *replacement);
        else
            element.removeAttribute(QStringLiteral("class"));
    }
}

HRESULT DispInvokeByName(QObject* object, uint16_t flags, QVariant* result, const QString& member,
                         const QVariantList& arguments)
{
    // With no automation objects off-screen, flags, member and arguments play no part; the result
    // is cleared before the error code is returned.
    Q_UNUSED(flags);
    Q_UNUSED(member);
    Q_UNUSED(arguments);
    if (result)
        *result = QVariant();
    return object ? HtmlHr::UnknownName : HtmlHr::InvalidArg;
}

QString HtmlEscape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

void HtmlFreezeFormFields(HtmlDocument& document)
{
    for (const HtmlElement& textArea : document.elementsByTag(QStringLiteral("TEXTAREA"))) {
        if (textArea.isAttached())
            freezeTextArea(textArea);
    }
    for (const HtmlElement& input : document.elementsByTag(QStringLiteral("INPUT")))
        freezeInput(input);
    // The list is kept so that the same selects, hidden by freezeSelect, can be removed in one
    // step after their text was inserted.
    const HtmlElementList selects = document.elementsByTag(QStringLiteral("SELECT"));
    for (const HtmlElement& select : selects)
        freezeSelect(select);
    HtmlRemoveCollection(selects);
    // Layout objects are handled only while a source is registered; their table goes in before the
    // object.
    if (ILayoutTableSource* source = GetLayoutTableSource()) {
        for (const HtmlElement& object : document.elementsByTag(QStringLiteral("OBJECT"))) {
            if (IsLayoutObject(object))
                freezeLayoutControl(object, *source);
        }
    }
}
