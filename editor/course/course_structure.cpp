#include "editor/course/course_structure.h"

#include "framework/xml/com_exception.h"
#include "framework/xml/xml_helpers.h"

#include <algorithm>

#include <vector>

namespace {

const QString kItem = QStringLiteral("item");

bool isItem(const XmlNode& node)
{
    return node.isElement() && node.nodeName() == kItem;
}

bool isBlank(const XmlNode& node)
{
    return node && node.nodeType() == XmlNodeType::Text && node.text().trimmed().isEmpty();
}

XmlElement nextItem(const XmlElement& item)
{
    for (XmlNode node = item.nextSibling(); node; node = node.nextSibling()) {
        if (isItem(node))
            return node;
    }
    return XmlElement();
}

XmlElement previousItem(const XmlElement& item)
{
    for (XmlNode node = item.previousSibling(); node; node = node.previousSibling()) {
        if (isItem(node))
            return node;
    }
    return XmlElement();
}

XmlElement parentItem(const XmlElement& item)
{
    const XmlNode parent = item.parentNode();
    return isItem(parent) ? parent : XmlElement();
}

// The white space in front of a node, empty when there is none.
QString leadingBlank(const XmlNode& node)
{
    const XmlNode previous = node.previousSibling();
    return isBlank(previous) ? previous.text() : QString();
}

// The indentation of a line break, what follows its last line end.
QString indentationOf(const QString& blank)
{
    const qsizetype lineEnd = blank.lastIndexOf(QLatin1Char('\n'));
    return lineEnd < 0 ? QString() : blank.mid(lineEnd + 1);
}

// The white space a child of the parent gets in front of it: that of the
// first element child on a line of its own, else the parent's own one step
// deeper; none in a document without line breaks.
QString childBlank(const XmlNode& parent)
{
    for (XmlNode node = parent.firstChild(); node; node = node.nextSibling()) {
        if (node.isElement() && leadingBlank(node).contains(QLatin1Char('\n')))
            return leadingBlank(node);
    }
    const QString own = leadingBlank(parent);
    return own.contains(QLatin1Char('\n')) ? own + QStringLiteral("  ") : QString();
}

XmlNode makeText(const XmlNode& near, const QString& text)
{
    XmlNode node;
    CheckXmlResult(XmlGetOwnerDocument(near).createTextNode(text, &node));
    return node;
}

void insertBefore(const XmlNode& parent, const XmlNode& node, const XmlNode& reference)
{
    if (reference)
        XmlInsertBefore(parent, node, reference);
    else
        XmlAppendChild(parent, node);
}

// Every line break inside the element that began with the old indentation
// begins with the new one.
void reindent(const XmlNode& element, const QString& oldIndent, const QString& newIndent)
{
    if (oldIndent == newIndent)
        return;
    std::vector<XmlNode> pending{element};
    while (!pending.empty()) {
        const XmlNode node = pending.back();
        pending.pop_back();
        for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
            if (child.isElement()) {
                pending.push_back(child);
            } else if (isBlank(child) && child.text().contains(QLatin1Char('\n'))) {
                const QString text = child.text();
                const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n')) + 1;
                if (text.mid(lineEnd).startsWith(oldIndent))
                    XmlSetText(child, text.left(lineEnd) + newIndent + text.mid(lineEnd + oldIndent.size()));
            }
        }
    }
}

// Takes the element out with the white space in front of it; returns that
// white space's indentation.
QString detach(const XmlElement& element)
{
    const XmlNode parent = element.parentNode();
    const XmlNode previous = element.previousSibling();
    QString indent;
    if (isBlank(previous)) {
        indent = indentationOf(previous.text());
        XmlRemoveChild(parent, previous);
    }
    XmlRemoveChild(parent, element);
    return indent;
}

// Puts the element into the parent before the reference (at the end when
// the reference is null), with the parent's child indentation in front.
void attach(const XmlElement& element, const XmlNode& parent, XmlNode reference, const QString& oldIndent)
{
    const QString blank = childBlank(parent);
    if (reference.isNull()) {
        const XmlNode last = parent.lastChild();
        if (isBlank(last)) {
            reference = last; // the line break before the parent's end tag stays last
        } else if (!blank.isEmpty()) {
            // The end tag goes on a line of its own, at the parent's indentation.
            reference = makeText(parent, leadingBlank(parent));
            XmlAppendChild(parent, reference);
        }
    } else if (isBlank(reference.previousSibling())) {
        reference = reference.previousSibling(); // the reference keeps its own line
    }
    if (!blank.isEmpty())
        insertBefore(parent, makeText(parent, blank), reference);
    insertBefore(parent, element, reference);
    if (!blank.isEmpty())
        reindent(element, oldIndent, indentationOf(blank));
}

void moveTo(const XmlElement& element, const XmlNode& parent, const XmlNode& reference)
{
    const QString oldIndent = detach(element);
    attach(element, parent, reference, oldIndent);
}

bool isAncestorOrSelf(const XmlNode& ancestor, XmlNode node)
{
    for (; node; node = node.parentNode()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

} // namespace

bool CCourseStructure::CanMoveDown(const QString& identifier) const
{
    const XmlElement item = m_manifest.FindItem(identifier);
    return item && nextItem(item);
}

bool CCourseStructure::CanMoveUp(const QString& identifier) const
{
    const XmlElement item = m_manifest.FindItem(identifier);
    return item && previousItem(item);
}

bool CCourseStructure::MoveDown(const QString& identifier)
{
    const XmlElement item = m_manifest.FindItem(identifier);
    const XmlElement next = item ? nextItem(item) : XmlElement();
    if (!next)
        return false;
    // After the next sibling is before whatever element follows it.
    XmlNode after = next.nextSibling();
    while (after && !after.isElement())
        after = after.nextSibling();
    moveTo(item, item.parentNode(), after);
    return true;
}

bool CCourseStructure::MoveUp(const QString& identifier)
{
    const XmlElement item = m_manifest.FindItem(identifier);
    const XmlElement previous = item ? previousItem(item) : XmlElement();
    if (!previous)
        return false;
    moveTo(item, item.parentNode(), previous);
    return true;
}

bool CCourseStructure::CanIndent(const QString& identifier) const
{
    return CanMoveUp(identifier);
}

bool CCourseStructure::Indent(const QString& identifier)
{
    const XmlElement item = m_manifest.FindItem(identifier);
    const XmlElement previous = item ? previousItem(item) : XmlElement();
    if (!previous)
        return false;
    moveTo(item, previous, XmlNode());
    return true;
}

bool CCourseStructure::CanOutdent(const QString& identifier) const
{
    const XmlElement item = m_manifest.FindItem(identifier);
    return item && parentItem(item);
}

bool CCourseStructure::Outdent(const QString& identifier)
{
    const XmlElement item = m_manifest.FindItem(identifier);
    const XmlElement parent = item ? parentItem(item) : XmlElement();
    if (!parent)
        return false;
    XmlNode after = parent.nextSibling();
    while (after && !after.isElement())
        after = after.nextSibling();
    moveTo(item, parent.parentNode(), after);
    return true;
}

bool CCourseStructure::CanDropOn(const QString& identifier, const QString& target) const
{
    const XmlElement item = m_manifest.FindItem(identifier);
    const XmlElement targetItem = m_manifest.FindItem(target);
    return item && targetItem && !isAncestorOrSelf(item, targetItem);
}

bool CCourseStructure::DropOn(const QString& identifier, const QString& target)
{
    if (!CanDropOn(identifier, target))
        return false;
    moveTo(m_manifest.FindItem(identifier), m_manifest.FindItem(target), XmlNode());
    return true;
}

bool CCourseStructure::DeleteItem(const QString& identifier)
{
    const XmlElement item = m_manifest.FindItem(identifier);
    if (!item)
        return false;
    // Every item below, parents before children; removed in the reverse
    // order so that each resource is weighed with its last user.
    std::vector<XmlElement> below;
    std::vector<XmlElement> pending{item};
    while (!pending.empty()) {
        const XmlElement node = pending.back();
        pending.pop_back();
        for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
            if (isItem(child)) {
                below.push_back(child);
                pending.push_back(child);
            }
        }
    }
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        const XmlNode parent = it->parentNode();
        const XmlNode previous = it->previousSibling();
        const QString childIdentifier = XmlGetAttribute(*it, QStringLiteral("identifier"));
        // Items without an identifier cannot be found: they go with their
        // parent, and their resources stay.
        if (!childIdentifier.isEmpty() && m_manifest.FindItem(childIdentifier) == *it) {
            m_manifest.DeleteItem(childIdentifier);
            if (isBlank(previous))
                XmlRemoveChild(parent, previous);
        }
    }
    const XmlNode parent = item.parentNode();
    const XmlNode previous = item.previousSibling();
    if (!m_manifest.DeleteItem(identifier))
        return false;
    if (isBlank(previous))
        XmlRemoveChild(parent, previous);
    return true;
}

QString CCourseStructure::InsertNewItem(const QString& title, const QString& link, const QString& selected,
                                        bool sameLevel, int32_t icon)
{
    XmlNode parent;
    XmlNode reference;
    if (!selected.isEmpty()) {
        const XmlElement selectedItem = m_manifest.FindItem(selected);
        if (!selectedItem)
            return QString();
        if (sameLevel) {
            parent = selectedItem.parentNode();
            reference = selectedItem.nextSibling();
            while (reference && !reference.isElement())
                reference = reference.nextSibling();
        } else {
            parent = selectedItem;
        }
    } else {
        parent = m_manifest.GetOrganization(-1);
        if (!parent)
            return QString();
    }
    const XmlElement item = m_manifest.CreateItem(title, link, icon, -1);
    attach(item, parent, reference, QString());
    return ManifestIdentifier(XmlGetAttribute(item, QStringLiteral("identifier")));
}

int32_t ItemImageOfIconEntry(int32_t entry)
{
    return 2 * std::max(entry, 0) + 8;
}

int32_t IconEntryOfItemImage(int32_t image)
{
    return image < 8 ? 0 : (image - 8) / 2;
}
