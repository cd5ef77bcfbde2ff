#include "model/questions/layout_merge.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace {

bool isBlankText(const XmlNode& node)
{
    return !node.isNull() && node.nodeType() == XmlNodeType::Text && node.nodeValue().toString().trimmed().isEmpty();
}

// White space that ends a line: what stands between elements laid out one a line.
bool isLineSpace(const XmlNode& node)
{
    return isBlankText(node) && node.nodeValue().toString().contains(u'\n');
}

QList<XmlNode> elementChildren(const XmlNode& parent)
{
    QList<XmlNode> out;
    for (XmlNode child = parent.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement())
            out.append(child);
    }
    return out;
}

// Text beside child elements (not only white space between them).
bool hasMixedContent(const XmlNode& parent)
{
    bool elements = false;
    bool text = false;
    for (XmlNode child = parent.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement())
            elements = true;
        else if (!isBlankText(child) && child.nodeType() != XmlNodeType::Comment)
            text = true;
    }
    return elements && text;
}

QString innerMarkup(const XmlNode& parent)
{
    QString out;
    for (XmlNode child = parent.firstChild(); child; child = child.nextSibling())
        out += child.xml();
    return out;
}

// The indentation of the line the element starts, empty when it does not
// start a line.
QString lineIndent(const XmlNode& element)
{
    const XmlNode before = element.previousSibling();
    if (!isLineSpace(before))
        return {};
    const QString space = before.nodeValue().toString();
    return space.mid(space.lastIndexOf(u'\n') + 1);
}

// One step of indentation as the file uses it: the element's own less its
// parent's; two spaces where the file does not tell.
QString indentStep(const XmlNode& element)
{
    const QString own = lineIndent(element);
    const XmlNode parent = element.parentNode();
    const QString outer = parent.isElement() ? lineIndent(parent) : QString();
    if (own.size() > outer.size() && own.startsWith(outer))
        return own.mid(outer.size());
    return QStringLiteral("  ");
}

// The white space that starts a child's line in a parent laid out one child a
// line: the one before an existing child, else the parent's own one step deeper.
QString childLineSpace(const XmlNode& parent)
{
    for (XmlNode child = parent.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement() && isLineSpace(child.previousSibling())) {
            const QString space = child.previousSibling().nodeValue().toString();
            return u'\n' + space.mid(space.lastIndexOf(u'\n') + 1);
        }
    }
    return u'\n' + lineIndent(parent) + indentStep(parent);
}

XmlNode newText(const XmlNode& near, const QString& text)
{
    XmlNode node;
    near.ownerDocument().createTextNode(text, &node);
    return node;
}

XmlNode deepCopy(const XmlNode& node)
{
    XmlNode copy;
    node.cloneNode(true, &copy);
    return copy;
}

void insertAfter(XmlNode parent, const XmlNode& node, const XmlNode& reference)
{
    parent.insertBefore(node, reference.isNull() ? XmlNode() : reference.nextSibling());
}

void removeAllChildren(XmlNode parent)
{
    while (XmlNode child = parent.firstChild())
        parent.removeChild(child);
}

void mergeAttributes(XmlNode target, const XmlNode& source, LayoutMergeReport* report)
{
    QSet<QString> sourceNames;
    const XmlNamedNodeMap sourceAttributes = source.attributes();
    for (int32_t i = 0; i < sourceAttributes.length(); ++i)
        sourceNames.insert(sourceAttributes.item(i).nodeName());
    QStringList gone;
    const XmlNamedNodeMap targetAttributes = target.attributes();
    for (int32_t i = 0; i < targetAttributes.length(); ++i) {
        const QString name = targetAttributes.item(i).nodeName();
        if (!sourceNames.contains(name))
            gone << name;
    }
    for (const QString& name : std::as_const(gone))
        target.removeAttribute(name);
    for (int32_t i = 0; i < sourceAttributes.length(); ++i) {
        const XmlNode attribute = sourceAttributes.item(i);
        const QString name = attribute.nodeName();
        const QString value = attribute.nodeValue().toString();
        const std::optional<QString> present = target.attribute(name);
        if (present == value)
            continue;
        target.setAttribute(name, value);
        if (!present && report)
            report->addedAttributes.append({target, name});
    }
}

void mergeElement(XmlNode target, const XmlNode& source, LayoutMergeReport* report);

// Children for an element that had none: one a line when it starts a line of
// its own and gets a structure (several children, or children with children),
// else in its line.
void fillEmpty(XmlNode target, const QList<XmlNode>& children)
{
    bool structured = children.size() > 1;
    for (const XmlNode& child : children)
        structured = structured || !elementChildren(child).isEmpty();
    const bool ownLine = isLineSpace(target.previousSibling());
    if (!structured || !ownLine) {
        for (const XmlNode& child : children)
            target.appendChild(deepCopy(child));
        return;
    }
    const QString space = childLineSpace(target);
    for (const XmlNode& child : children) {
        target.appendChild(newText(target, space));
        target.appendChild(deepCopy(child));
    }
    target.appendChild(newText(target, u'\n' + lineIndent(target)));
}

// A new element in a layout of one child a line: its own children are laid
// out as fillEmpty lays out children of an empty element.
void layOutNew(XmlNode element)
{
    const QList<XmlNode> children = elementChildren(element);
    if (children.isEmpty() || hasMixedContent(element))
        return;
    removeAllChildren(element);
    fillEmpty(element, children);
}

void mergeChildren(XmlNode target, const XmlNode& source, LayoutMergeReport* report)
{
    const QList<XmlNode> targetElements = elementChildren(target);
    const QList<XmlNode> sourceElements = elementChildren(source);
    if ((targetElements.isEmpty() && sourceElements.isEmpty()) || hasMixedContent(target)
        || hasMixedContent(source)) {
        // Text, or markup mixed with text: taken whole when it differs.
        if (innerMarkup(target) == innerMarkup(source))
            return;
        removeAllChildren(target);
        for (XmlNode child = source.firstChild(); child; child = child.nextSibling())
            target.appendChild(deepCopy(child));
        return;
    }
    if (!target.hasChildNodes()) {
        fillEmpty(target, sourceElements);
        return;
    }

    // The k-th source child of a name stands for the k-th target child of it;
    // children with an ident only for those with the same ident, so that one
    // taken out of a list leaves the others' lines alone.
    const auto key = [](const XmlNode& element) {
        const std::optional<QString> ident = element.attribute(QStringLiteral("ident"));
        return ident ? element.nodeName() + u'\n' + *ident : element.nodeName();
    };
    QHash<QString, QList<XmlNode>> targetByName;
    for (const XmlNode& element : targetElements)
        targetByName[key(element)].append(element);
    QHash<QString, qsizetype> seen;
    QList<XmlNode> counterpart;
    QSet<qsizetype> kept;
    for (const XmlNode& element : sourceElements) {
        const QList<XmlNode>& sameName = targetByName.value(key(element));
        const qsizetype k = seen[key(element)]++;
        counterpart.append(k < sameName.size() ? sameName[k] : XmlNode());
        if (k < sameName.size())
            kept.insert(targetElements.indexOf(sameName[k]));
    }
    for (qsizetype i = 0; i < targetElements.size(); ++i) {
        if (!kept.contains(i))
            RemoveKeepingLayout(target, targetElements[i]);
    }

    const bool oneALine = isLineSpace(target.firstChild()) || isLineSpace(target.lastChild());
    const QString space = oneALine ? childLineSpace(target) : QString();
    QHash<QString, XmlNode> lastOfName;
    for (const XmlNode& element : elementChildren(target))
        lastOfName[element.nodeName()] = element;
    XmlNode previous;
    for (qsizetype i = 0; i < sourceElements.size(); ++i) {
        const XmlNode& element = sourceElements[i];
        if (!counterpart[i].isNull()) {
            if (counterpart[i].xml() != element.xml())
                mergeElement(counterpart[i], element, report);
            previous = counterpart[i];
            continue;
        }
        // New: behind the last of its name, else behind what comes before it.
        const XmlNode copy = deepCopy(element);
        XmlNode reference = lastOfName.value(element.nodeName());
        if (reference.isNull())
            reference = previous;
        if (reference.isNull()) {
            const QList<XmlNode> present = elementChildren(target);
            const XmlNode first = present.isEmpty() ? XmlNode() : present.first();
            if (first.isNull() && isLineSpace(target.lastChild())) {
                target.insertBefore(newText(target, space), target.lastChild());
                target.insertBefore(copy, target.lastChild());
            } else {
                target.insertBefore(copy, first);
                if (oneALine && !first.isNull())
                    target.insertBefore(newText(target, space), first);
            }
        } else {
            insertAfter(target, copy, reference);
            if (oneALine)
                target.insertBefore(newText(target, space), copy);
        }
        if (oneALine)
            layOutNew(copy);
        if (report)
            report->addedElements.append(copy);
        lastOfName[element.nodeName()] = copy;
        previous = copy;
    }
}

void mergeElement(XmlNode target, const XmlNode& source, LayoutMergeReport* report)
{
    mergeAttributes(target, source, report);
    mergeChildren(target, source, report);
}

} // namespace

void MergeKeepingLayout(const XmlNode& target, const XmlNode& source, LayoutMergeReport* report)
{
    if (target.isNull() || source.isNull() || target.xml() == source.xml())
        return;
    mergeElement(target, source, report);
}

void RemoveKeepingLayout(const XmlNode& parentNode, const XmlNode& child)
{
    XmlNode parent = parentNode;
    const XmlNode before = child.previousSibling();
    if (isLineSpace(before))
        parent.removeChild(before);
    parent.removeChild(child);
    // An element left with nothing but the line its end tag stood on is
    // empty again.
    for (XmlNode rest = parent.firstChild(); rest; rest = rest.nextSibling()) {
        if (!isBlankText(rest))
            return;
    }
    if (parent.isElement())
        removeAllChildren(parent);
}

void InsertKeepingLayout(const XmlNode& parentNode, const XmlNode& node, const XmlNode& reference)
{
    XmlNode parent = parentNode;
    if (!parent.hasChildNodes() && parent.isElement() && isLineSpace(parent.previousSibling())) {
        // The first child of an element on a line of its own: on a line
        // below it, one step deeper, the end tag on a line of its own.
        parent.appendChild(newText(parent, childLineSpace(parent)));
        parent.appendChild(node);
        parent.appendChild(newText(parent, u'\n' + lineIndent(parent)));
        return;
    }
    const bool oneALine = isLineSpace(parent.firstChild()) || isLineSpace(parent.lastChild());
    if (!oneALine) {
        parent.insertBefore(node, reference);
        return;
    }
    const QString space = childLineSpace(parent);
    if (reference.isNull()) {
        // Behind the last child, before the line the end tag stands on.
        const XmlNode closing = isLineSpace(parent.lastChild()) ? parent.lastChild() : XmlNode();
        parent.insertBefore(newText(parent, space), closing);
        parent.insertBefore(node, closing);
    } else if (isLineSpace(reference.previousSibling())) {
        parent.insertBefore(node, reference);
        parent.insertBefore(newText(parent, space), reference);
    } else {
        parent.insertBefore(node, reference);
    }
}

namespace {

// The line breaks inside the element start their lines at another depth:
// what began with the old indentation begins with the new one.
void reindent(const XmlNode& element, const QString& from, const QString& to)
{
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement()) {
            reindent(child, from, to);
        } else if (isLineSpace(child)) {
            QStringList lines = child.nodeValue().toString().split(u'\n');
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (lines[i].startsWith(from))
                    lines[i] = to + lines[i].mid(from.size());
            }
            XmlNode text = child;
            text.setText(lines.join(u'\n'));
        }
    }
}

} // namespace

void MoveKeepingLayout(const XmlNode& node, const XmlNode& parent, const XmlNode& reference)
{
    if (reference == node)
        return;
    const QString before = lineIndent(node);
    RemoveKeepingLayout(node.parentNode(), node);
    InsertKeepingLayout(parent, node, reference);
    const QString after = lineIndent(node);
    if (!before.isEmpty() && !after.isEmpty() && before != after)
        reindent(node, before, after);
}

XmlNode CopyKeepingLayout(const XmlNode& node, const XmlNode& parent, const XmlNode& reference)
{
    XmlNode copy;
    node.cloneNode(true, &copy);
    if (copy.isNull())
        return copy;
    InsertKeepingLayout(parent, copy, reference);
    const QString before = lineIndent(node);
    const QString after = lineIndent(copy);
    if (!before.isEmpty() && !after.isEmpty() && before != after)
        reindent(copy, before, after);
    return copy;
}
