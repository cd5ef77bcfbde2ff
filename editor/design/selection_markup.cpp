#include "editor/design/selection_markup.h"

#include "editor/design/element_rules.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A place between two nodes of a parent (before null: at its end), or, when
// text is set, inside that text node at a character offset not at its ends
// (it must be split to become a place between nodes).
struct MarkupPoint
{
    HtmlElement parent;
    HtmlElement before;
    HtmlElement text;
    int textOffset = 0;
};

// The text nodes below a node, in document order.
void collectTextNodes(const HtmlElement& node, QList<HtmlElement>& out)
{
    for (const HtmlElement& child : node.childNodes()) {
        if (child.isText())
            out.append(child);
        else if (child.isElement())
            collectTextNodes(child, out);
    }
}

// Where a character offset into the element's text lies; an offset at the
// boundary of two text nodes is at the end of the first. Null beyond the text.
std::optional<MarkupPoint> locateTextOffset(const HtmlElement& element, int offset)
{
    if (!element || offset < 0)
        return std::nullopt;
    QList<HtmlElement> texts;
    collectTextNodes(element, texts);
    if (texts.isEmpty()) {
        if (offset != 0)
            return std::nullopt;
        return MarkupPoint{element, element.firstChild(), {}, 0};
    }
    int counted = 0;
    for (const HtmlElement& text : texts) {
        const int length = int(text.textContent().size());
        if (offset <= counted + length) {
            const int inner = offset - counted;
            if (inner == 0)
                return MarkupPoint{text.parentNode(), text, {}, 0};
            if (inner == length)
                return MarkupPoint{text.parentNode(), text.nextSibling(), {}, 0};
            return MarkupPoint{text.parentNode(), {}, text, inner};
        }
        counted += length;
    }
    return std::nullopt;
}

// Turns a point inside a text node into a place between nodes.
bool splitAt(MarkupPoint& point)
{
    if (!point.text)
        return true;
    const QString data = point.text.textContent();
    const HtmlElement rest = point.text.document().createTextNode(data.mid(point.textOffset));
    if (!rest || !point.text.setInnerText(data.left(point.textOffset)))
        return false;
    point.before = point.parent.insertBefore(rest, point.text.nextSibling());
    point.text = HtmlElement();
    return bool(point.before);
}

// The nodes a selection covers: [first, end) of one parent.
struct MarkupRange
{
    HtmlElement parent;
    HtmlElement first;
    HtmlElement end;
};

// The selection's ends as points of one parent, nothing changed yet. Ends at
// the very start (or end) of an element that does not hold the other end
// take the whole element. Null when the ends do not lie in the document or
// cut elements apart.
std::optional<std::pair<MarkupPoint, MarkupPoint>> planRange(const DesignSelection& selection)
{
    if (!selection.startElement || !selection.endElement)
        return std::nullopt;
    std::optional<MarkupPoint> start = locateTextOffset(selection.startElement, selection.startOffset);
    std::optional<MarkupPoint> end = locateTextOffset(selection.endElement, selection.endOffset);
    if (!start || !end)
        return std::nullopt;
    while (!start->text && start->parent != end->parent && start->before == start->parent.firstChild()
           && !start->parent.contains(end->parent) && start->parent.parentNode()) {
        const HtmlElement outer = start->parent;
        start = MarkupPoint{outer.parentNode(), outer, {}, 0};
    }
    while (!end->text && end->parent != start->parent && !end->before && !end->parent.contains(start->parent)
           && end->parent.parentNode()) {
        const HtmlElement outer = end->parent;
        end = MarkupPoint{outer.parentNode(), outer.nextSibling(), {}, 0};
    }
    if (start->parent != end->parent)
        return std::nullopt;
    return std::pair{*start, *end};
}

// The same ends as places between nodes, text nodes split where needed.
std::optional<MarkupRange> resolveRange(const DesignSelection& selection)
{
    std::optional<std::pair<MarkupPoint, MarkupPoint>> ends = planRange(selection);
    if (!ends)
        return std::nullopt;
    MarkupPoint* start = &ends->first;
    MarkupPoint* end = &ends->second;
    // The end first: splitting there leaves the start's offsets as they were.
    if (!splitAt(*end) || !splitAt(*start))
        return std::nullopt;
    return MarkupRange{start->parent, start->before, end->before};
}

QList<HtmlElement> nodesOf(const MarkupRange& range)
{
    QList<HtmlElement> nodes;
    for (HtmlElement node = range.first; node && node != range.end; node = node.nextSibling())
        nodes.append(node);
    return nodes;
}

// Elements that end an open paragraph when a page is read: a paragraph
// that holds one is read back as two parts.
bool endsParagraph(const HtmlElement& node)
{
    static const QStringList tags{
        QStringLiteral("ADDRESS"), QStringLiteral("BLOCKQUOTE"), QStringLiteral("CENTER"), QStringLiteral("DD"),
        QStringLiteral("DIR"), QStringLiteral("DIV"), QStringLiteral("DL"), QStringLiteral("DT"),
        QStringLiteral("FIELDSET"), QStringLiteral("FORM"), QStringLiteral("H1"), QStringLiteral("H2"),
        QStringLiteral("H3"), QStringLiteral("H4"), QStringLiteral("H5"), QStringLiteral("H6"), QStringLiteral("HR"),
        QStringLiteral("LI"), QStringLiteral("LISTING"), QStringLiteral("MENU"), QStringLiteral("OL"),
        QStringLiteral("P"), QStringLiteral("PRE"), QStringLiteral("TABLE"), QStringLiteral("UL"),
        QStringLiteral("XMP")};
    return node.isElement() && tags.contains(node.tagName());
}

bool isBlank(const HtmlElement& element)
{
    return !element.firstChild();
}

// Block markup put into a paragraph would be read back from the saved page
// (and from every snapshot the design view takes of it) with the paragraph
// ended before it, so the page would no longer match what the commands
// work on. The paragraph, with the inline elements between it and the
// place, is split there as reading would, and the inserted nodes go between
// its two parts; the second part gets no id, and a part left empty goes
// (the first only when it has no attributes).
void liftOutOfParagraph(const QList<HtmlElement>& inserted)
{
    if (inserted.isEmpty() || std::none_of(inserted.begin(), inserted.end(), endsParagraph))
        return;
    const HtmlElement parent = inserted.first().parentNode();
    HtmlElement paragraph = parent.closest(QStringLiteral("P"));
    if (!paragraph || !paragraph.parentNode())
        return;
    // From the place up to the paragraph, what follows moves into copies.
    HtmlElement node = parent;
    HtmlElement following = inserted.last().nextSibling();
    HtmlElement copy;
    for (;;) {
        HtmlElement half = node.document().createElement(node.tagName().toLower());
        for (const QString& name : node.attributeNames()) {
            if (name.compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0)
                half.setAttribute(name, node.attributeText(name));
        }
        if (copy)
            half.appendChild(copy);
        for (HtmlElement next = following; next;) {
            const HtmlElement after = next.nextSibling();
            half.appendChild(next);
            next = after;
        }
        copy = half;
        if (node == paragraph)
            break;
        following = node.nextSibling();
        node = node.parentNode();
    }
    HtmlElement outer = paragraph.parentNode();
    const HtmlElement after = paragraph.nextSibling();
    for (const HtmlElement& moved : inserted)
        outer.insertBefore(moved, after);
    HtmlElement right = outer.insertBefore(copy, after);
    if (right && isBlank(right))
        right.remove();
    // A paragraph emptied by the split goes unless something names it.
    if (isBlank(paragraph) && paragraph.attributeNames().isEmpty())
        paragraph.remove();
}

// Puts the HTML in before the node (at the parent's end for none); the
// nodes it made are listed when asked for.
bool insertMarkup(HtmlElement parent, const HtmlElement& before, const QString& html,
                  QList<HtmlElement>* made = nullptr)
{
    HtmlElement holder = parent.document().createElement(QStringLiteral("span"));
    holder = parent.insertBefore(holder, before);
    const HtmlElement previous = holder ? holder.previousSibling() : HtmlElement();
    if (!holder || !holder.setOuterHtml(html))
        return false;
    for (HtmlElement node = previous ? previous.nextSibling() : parent.firstChild(); made && node && node != before;
         node = node.nextSibling())
        made->append(node);
    return true;
}

// Puts the HTML in as insertMarkup does, then lifts block markup out of
// the paragraph it landed in.
bool insertMarkupInFlow(HtmlElement parent, const HtmlElement& before, const QString& html)
{
    QList<HtmlElement> made;
    if (!insertMarkup(parent, before, html, &made))
        return false;
    liftOutOfParagraph(made);
    return true;
}

QString markupOf(const HtmlElement& node)
{
    if (node.isText())
        return node.textContent().toHtmlEscaped();
    if (node.isComment())
        return QStringLiteral("<!--%1-->").arg(node.textContent());
    return node.outerHtml();
}

} // namespace

bool SelectionHasPlace(const DesignSelection& selection)
{
    if (selection.type == 2)
        return selection.control && selection.control.parentNode();
    return planRange(selection).has_value();
}

HtmlElement SelectedElementOf(const DesignSelection& selection, bool allowCaret)
{
    if (selection.type == 2)
        return selection.control;
    if (!selection.startElement || !selection.endElement)
        return {};
    if (selection.type != 1 && !allowCaret)
        return {};
    HtmlElement holder = selection.startElement;
    while (holder && holder != selection.endElement && !holder.contains(selection.endElement))
        holder = holder.parentElement();
    return holder;
}

bool IsSelectionEmptyIn(const DesignSelection& selection)
{
    if (selection.type == 2)
        return false;
    if (selection.type != 1)
        return true;
    return selection.startElement == selection.endElement && selection.startOffset == selection.endOffset;
}

bool InsertHtmlAtSelectionIn(const DesignSelection& selection, const QString& html)
{
    if (selection.type == 2) {
        HtmlElement control = selection.control;
        if (!control || !control.parentNode())
            return false;
        QList<HtmlElement> made;
        if (!insertMarkup(control.parentNode(), control, html, &made) || !control.remove())
            return false;
        liftOutOfParagraph(made);
        return true;
    }
    const std::optional<MarkupRange> range = resolveRange(selection);
    if (!range)
        return false;
    for (HtmlElement node : nodesOf(*range))
        node.remove();
    return insertMarkupInFlow(range->parent, range->end, html);
}

bool WrapSelectionIn(const DesignSelection& selection, const QString& tag, const QString& id,
                     const QString& className)
{
    if (selection.type != 1)
        return false;
    const std::optional<MarkupRange> range = resolveRange(selection);
    if (!range)
        return false;
    const QList<HtmlElement> nodes = nodesOf(*range);
    QString selected;
    for (const HtmlElement& node : nodes)
        selected += markupOf(node);
    for (HtmlElement node : nodes)
        node.remove();
    return insertMarkupInFlow(range->parent, range->end, WrapSelectionHtml(tag, id, className, selected));
}

namespace {

// Runs the work in the caller's scope, or in one of its own.
template <typename Fn, typename R>
R inScope(IEditingScope& scope, R failed, Fn&& work)
{
    const bool own = !scope.InScope();
    if (own && !scope.Begin())
        return failed;
    R result = work();
    if (own)
        scope.End();
    return result;
}

bool runEdit(IEditingScope& scope, const QString& title, bool textOnly,
             const std::function<bool(const DesignSelection&)>& edit)
{
    return inScope(scope, false, [&] {
        const DesignSelection selection = scope.Selection();
        // Nothing to do leaves no undo step behind.
        if ((textOnly && selection.type != 1) || !SelectionHasPlace(selection))
            return false;
        const UnitResult<bool> result = scope.Unit(title, [&](HtmlDocument&) { return edit(selection); });
        return result.applied() && result.value.value_or(false);
    });
}

} // namespace

HtmlElement GetSelectedElement(IEditingScope& scope, bool allowCaret)
{
    return inScope(scope, HtmlElement(), [&] { return SelectedElementOf(scope.Selection(), allowCaret); });
}

bool IsSelectionEmpty(IEditingScope& scope)
{
    return inScope(scope, true, [&] { return IsSelectionEmptyIn(scope.Selection()); });
}

bool InsertHtmlAtSelection(IEditingScope& scope, const QString& html, const QString& title)
{
    return runEdit(scope, title, false,
                   [&](const DesignSelection& selection) { return InsertHtmlAtSelectionIn(selection, html); });
}

bool WrapSelection(IEditingScope& scope, const QString& tag, const QString& id, const QString& className,
                   const QString& title)
{
    return runEdit(scope, title, true, [&](const DesignSelection& selection) {
        return WrapSelectionIn(selection, tag, id, className);
    });
}
