/*
 * Implements the page object model over an HtmlDomBackend that holds the tree. HtmlDocument and
 * HtmlElement are light handles that share ownership of one backend; an element also carries the
 * key of its node. Reads and edits go through the backend's primitives, and each edit that
 * succeeds marks the backend modified. Form state (values, checked boxes, selected options) lives
 * in attributes, so it is written out with the page. Lookups by id and name use an index built on
 * first use and kept current by notifications. toBytes encodes the serialized page in its
 * charset's code page.
 */
#include "platform/html/html_dom.h"

#include "platform/save/safe_save.h"

#include "platform/html/html_charset.h"
#include "platform/html/html_dom_backend.h"
#include "platform/winapi/code_page.h"

#include <QHash>

#include <functional>

namespace {

using Node = HtmlDomBackend::Node;

// The five white-space characters that HTML collapses. Other Unicode spaces, such as no-break
// space, are kept as text.
bool isHtmlBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Visits every node below root in document order (root excluded); the
// visitor returns false to stop.
void walkDescendants(const HtmlDomBackend& backend, Node root, const std::function<bool(Node)>& visit)
{
    Node node = backend.firstChild(root);
    while (node) {
        if (!visit(node))
            return;
        // Depth first without recursion, so a deep tree cannot exhaust the stack; a node's
        // children come before its next sibling.
        if (Node child = backend.firstChild(node)) {
            node = child;
            continue;
        }
        // With no child, climb until an ancestor below root has a next sibling. Reaching root
        // means the whole subtree has been visited.
        while (node && node != root) {
            if (Node next = backend.nextSibling(node)) {
                node = next;
                break;
            }
            node = backend.parent(node);
        }
        if (node == root)
            return;
    }
}

} // namespace

// Names match without regard to case, so "BEFOREEND" gives BeforeEnd. Any other string gives
// nullopt.
std::optional<HtmlAdjacent> htmlAdjacentFromString(const QString& where)
{
    static const struct {
        const char* name;
        HtmlAdjacent where;
    } kNames[] = {{"beforeBegin", HtmlAdjacent::BeforeBegin},
                  {"afterBegin", HtmlAdjacent::AfterBegin},
                  {"beforeEnd", HtmlAdjacent::BeforeEnd},
                  {"afterEnd", HtmlAdjacent::AfterEnd}};
    for (const auto& entry : kNames) {
        if (where.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.where;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// HtmlDomBackend: form state kept in the attributes

HtmlDomBackend::~HtmlDomBackend() = default;

void HtmlDomBackend::visitDescendants(Node root, const std::function<bool(Node)>& visit) const
{
    walkDescendants(*this, root, visit);
}

const HtmlLookupIndex& HtmlDomBackend::lookupIndex() const
{
    // The index is built on the first lookup and kept afterwards. The notifications below keep it
    // current or throw it away.
    if (!m_lookup)
        m_lookup = std::make_unique<HtmlLookupIndex>(*this);
    return *m_lookup;
}

void HtmlDomBackend::lookupInserted(Node top)
{
    // Where no room is left for the new elements, the index is built anew
    // at the next lookup.
    if (m_lookup && !m_lookup->inserted(top))
        m_lookup.reset();
}

void HtmlDomBackend::lookupRemoving(Node top)
{
    // Only an existing index needs telling, because one built later sees the tree as it is then.
    if (m_lookup)
        m_lookup->removing(top);
}

void HtmlDomBackend::lookupAttributeChanging(Node node, const QString& name)
{
    // Only id and name feed the index, so changes to other attributes leave it alone.
    if (m_lookup && isLookupAttribute(name))
        m_lookup->attributeChanging(node);
}

void HtmlDomBackend::lookupAttributeChanged(Node node, const QString& name)
{
    if (m_lookup && isLookupAttribute(name))
        m_lookup->attributeChanged(node);
}

bool HtmlDomBackend::isLookupAttribute(const QString& name)
{
    // Compared without regard to case, so ID and Name count too.
    return name.compare(u"id", Qt::CaseInsensitive) == 0 || name.compare(u"name", Qt::CaseInsensitive) == 0;
}

HtmlElement HtmlDomBackend::handle(Node node) const
{
    // The element shares ownership of this backend. The cast removes the const of this method, and
    // shared_from_this needs the backend to be owned by a shared_ptr already.
    return HtmlElement(std::const_pointer_cast<HtmlDomBackend>(shared_from_this()), node);
}

QString HtmlDomBackend::controlValue(Node node) const
{
    const HtmlElement element = handle(node);
    const QString tag = element.tagName();
    // A text area's value is all of its descendant text, joined without collapsing white space.
    if (tag == u"TEXTAREA")
        return element.textContent();
    if (tag == u"SELECT") {
        const HtmlElementList options = element.options();
        const int32_t index = element.selectedIndex();
        // The value of the selected option. It is empty when no option is selected (a list box
        // with none marked) or when there are no options.
        return index >= 0 && index < options.size() ? options.at(index).value() : QString();
    }
    if (tag == u"OPTION") {
        // A value attribute wins even when it is empty; otherwise the option's collapsed visible
        // text is used.
        if (const auto value = element.attribute(QStringLiteral("value")))
            return *value;
        return element.innerText();
    }
    // These elements keep their value in the value attribute, and a missing attribute reads as
    // empty. Elements of any other tag have no value.
    if (tag == u"INPUT" || tag == u"BUTTON" || tag == u"PARAM" || tag == u"LI")
        return element.attributeText(QStringLiteral("value"));
    return {};
}

bool HtmlDomBackend::setControlValue(Node node, const QString& value)
{
    HtmlElement element = handle(node);
    const QString tag = element.tagName();
    // A text area's text is replaced as a whole.
    if (tag == u"TEXTAREA")
        return element.setInnerText(value);
    if (tag == u"SELECT") {
        const HtmlElementList options = element.options();
        // The first option whose value matches is selected. With no match every option is
        // deselected, and that still reports success.
        for (int32_t i = 0; i < options.size(); ++i) {
            if (options.at(i).value() == value)
                return element.setSelectedIndex(i);
        }
        return element.setSelectedIndex(-1);
    }
    // Sets the value attribute, so the new value appears in the written page.
    if (tag == u"INPUT" || tag == u"BUTTON" || tag == u"OPTION" || tag == u"PARAM" || tag == u"LI")
        return element.setAttribute(QStringLiteral("value"), value);
    return false;
}

bool HtmlDomBackend::controlChecked(Node node) const
{
    const HtmlElement element = handle(node);
    const HtmlControlKind kind = element.controlKind();
    // Only check boxes and radio buttons can be checked. The checked attribute counts whatever its
    // value.
    return (kind == HtmlControlKind::CheckBox || kind == HtmlControlKind::Radio)
        && element.hasAttribute(QStringLiteral("checked"));
}

bool HtmlDomBackend::setControlChecked(Node node, bool on)
{
    HtmlElement element = handle(node);
    const HtmlControlKind kind = element.controlKind();
    if (kind != HtmlControlKind::CheckBox && kind != HtmlControlKind::Radio)
        return false;
    // Turning off only removes the attribute, and it succeeds even when the attribute was absent.
    if (!on) {
        element.removeAttribute(QStringLiteral("checked"));
        return true;
    }
    // A radio button turns off the others of its group in the same form.
    const QString group = element.name();
    // A radio button without a name forms no group and turns off no others.
    if (kind == HtmlControlKind::Radio && !group.isEmpty()) {
        const HtmlElement form = element.form();
        // Outside a form, the group is every radio button in the document with that name.
        const HtmlElementList scope = form ? form.formElements() : element.document().elementsByName(group);
        for (HtmlElement other : scope) {
            if (other != element && other.controlKind() == HtmlControlKind::Radio && other.name() == group)
                other.removeAttribute(QStringLiteral("checked"));
        }
    }
    return element.setAttribute(QStringLiteral("checked"), QStringLiteral("checked"));
}

int32_t HtmlDomBackend::selectedIndex(Node node) const
{
    const HtmlElement element = handle(node);
    if (element.tagName() != u"SELECT")
        return -1;
    const HtmlElementList options = element.options();
    for (int32_t i = 0; i < options.size(); ++i) {
        // The first option marked selected wins, even in a multiple list with several marked.
        if (options.at(i).hasAttribute(QStringLiteral("selected")))
            return i;
    }
    // A drop-down list shows its first option when none is marked; a list box
    // (several lines or several choices) shows none selected.
    const bool listBox = element.hasAttribute(QStringLiteral("multiple"))
        || element.attributeInt(QStringLiteral("size"), 0) > 1;
    // Example: a SELECT with size="3" and no marked option gives -1. Without size or multiple it
    // gives 0.
    return options.isEmpty() || listBox ? -1 : 0;
}

bool HtmlDomBackend::setSelectedIndex(Node node, int32_t index)
{
    const HtmlElement element = handle(node);
    if (element.tagName() != u"SELECT")
        return false;
    HtmlElementList options = element.options();
    // -1 is allowed and deselects every option. Any index outside -1 to count-1 changes nothing.
    if (index < -1 || index >= options.size())
        return false;
    // Afterwards at most one option keeps the selected attribute, even in a multiple list.
    for (int32_t i = 0; i < options.size(); ++i) {
        if (i == index)
            options[i].setAttribute(QStringLiteral("selected"), QStringLiteral("selected"));
        else
            options[i].removeAttribute(QStringLiteral("selected"));
    }
    return true;
}

// ---------------------------------------------------------------------------
// HtmlElement

HtmlElement::HtmlElement(std::shared_ptr<HtmlDomBackend> backend, quintptr node)
    : m_backend(node ? std::move(backend) : nullptr)
    , m_node(m_backend ? node : 0)
{
}

bool HtmlElement::operator==(const HtmlElement& other) const
{
    // Null handles compare equal, because the constructor clears both fields whenever either one
    // is missing.
    return m_backend == other.m_backend && m_node == other.m_node;
}

size_t qHash(const HtmlElement& element, size_t seed) noexcept
{
    // Hashes the same two values that operator== compares, so equal handles hash alike.
    return qHashMulti(seed, element.backend().get(), element.nodeKey());
}

HtmlElement HtmlElement::wrap(quintptr node) const
{
    // A zero node gives a null element, so navigating past the end yields a null handle.
    return HtmlElement(m_backend, node);
}

HtmlElementList HtmlElement::wrapAll(const QList<quintptr>& nodes) const
{
    HtmlElementList list;
    list.reserve(nodes.size());
    for (quintptr node : nodes)
        list.append(wrap(node));
    return list;
}

HtmlNodeType HtmlElement::nodeType() const
{
    return isNull() ? HtmlNodeType::Invalid : m_backend->nodeType(m_node);
}

QString HtmlElement::tagName() const
{
    return isNull() ? QString() : m_backend->tagName(m_node);
}

HtmlDocument HtmlElement::document() const
{
    return HtmlDocument(m_backend);
}

bool HtmlElement::isAttached() const
{
    if (isNull())
        return false;
    const Node root = m_backend->documentNode();
    // The element is attached when its parent chain reaches the document node. Created or removed
    // nodes are not attached.
    for (Node node = m_node; node; node = m_backend->parent(node)) {
        if (node == root)
            return true;
    }
    return false;
}

std::optional<QString> HtmlElement::attribute(const QString& name) const
{
    // Only elements have attributes; other nodes and null handles give nullopt.
    if (!isElement())
        return std::nullopt;
    return m_backend->attribute(m_node, name);
}

int32_t HtmlElement::attributeInt(const QString& name, int32_t fallback) const
{
    const auto text = attribute(name);
    if (!text)
        return fallback;
    const QString trimmed = text->trimmed();
    // Parses a leading sign and ASCII digits and ignores what follows. Examples: " 12px" gives 12,
    // while "-" or "abc" give fallback.
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == u'-' || trimmed.at(end) == u'+'))
        ++end;
    const qsizetype digitsStart = end;
    // isDigit also accepts digits of other scripts; the code-point check keeps only 0 to 9.
    while (end < trimmed.size() && trimmed.at(end).isDigit() && trimmed.at(end).unicode() < 128)
        ++end;
    if (end == digitsStart)
        return fallback;
    bool ok = false;
    const qlonglong value = trimmed.left(end).toLongLong(&ok);
    // A number with too many digits for a qlonglong fails here and gives fallback.
    if (!ok)
        return fallback;
    // Values beyond 32 bits are clamped, so "99999999999" gives INT32_MAX.
    return static_cast<int32_t>(qBound<qlonglong>(qlonglong(INT32_MIN), value, qlonglong(INT32_MAX)));
}

QStringList HtmlElement::attributeNames() const
{
    return isElement() ? m_backend->attributeNames(m_node) : QStringList();
}

bool HtmlElement::setAttribute(const QString& name, const QString& value)
{
    // An empty name is refused. The modified flag is set only when the backend reports the change
    // made.
    if (!isElement() || name.isEmpty())
        return false;
    const bool done = m_backend->setAttribute(m_node, name, value);
    if (done)
        m_backend->setModified(true);
    return done;
}

bool HtmlElement::removeAttribute(const QString& name)
{
    if (!isElement())
        return false;
    // The page counts as modified only when the backend reports a removal.
    const bool done = m_backend->removeAttribute(m_node, name);
    if (done)
        m_backend->setModified(true);
    return done;
}

QString HtmlElement::innerHtml() const
{
    return isNull() ? QString() : m_backend->innerHtml(m_node);
}

QString HtmlElement::outerHtml() const
{
    return isNull() ? QString() : m_backend->outerHtml(m_node);
}

bool HtmlElement::setInnerHtml(const QString& html)
{
    if (!isElement())
        return false;
    // The fragment is parsed in this element's context before the old children are detached.
    const QList<Node> nodes = m_backend->parseFragment(m_node, html);
    while (Node child = m_backend->firstChild(m_node))
        m_backend->detach(child);
    // A zero reference appends, so the parsed nodes keep their order.
    for (Node node : nodes)
        m_backend->insertBefore(m_node, node, 0);
    // Reports success and marks the page modified even when the HTML yields no nodes.
    m_backend->setModified(true);
    return true;
}

bool HtmlElement::setOuterHtml(const QString& html)
{
    if (!isElement())
        return false;
    const Node parent = m_backend->parent(m_node);
    // Needs an element parent, so the root element, whose parent is the document, cannot be
    // replaced.
    if (!parent || m_backend->nodeType(parent) != HtmlNodeType::Element)
        return false;
    const QList<Node> nodes = m_backend->parseFragment(parent, html);
    // Each parsed node goes before this element, in order, and then the element is detached. This
    // handle afterwards points at a detached node.
    for (Node node : nodes)
        m_backend->insertBefore(parent, node, m_node);
    m_backend->detach(m_node);
    m_backend->setModified(true);
    return true;
}

bool HtmlElement::insertAdjacentHtml(HtmlAdjacent where, const QString& html)
{
    if (!isElement())
        return false;
    // The inside positions keep this element as parent; the outside ones switch to its parent.
    Node parent = m_node;
    Node reference = 0;
    switch (where) {
    case HtmlAdjacent::BeforeBegin:
    case HtmlAdjacent::AfterEnd:
        parent = m_backend->parent(m_node);
        if (!parent || m_backend->nodeType(parent) != HtmlNodeType::Element)
            return false;
        // AfterEnd with no next sibling gives reference 0, which appends at the end of the parent.
        reference = where == HtmlAdjacent::BeforeBegin ? m_node : m_backend->nextSibling(m_node);
        break;
    case HtmlAdjacent::AfterBegin:
        // An empty element has no first child, so the reference is 0 and the nodes are appended.
        reference = m_backend->firstChild(m_node);
        break;
    case HtmlAdjacent::BeforeEnd:
        break;
    }
    // The fragment is parsed in the context of the element that will hold it.
    const QList<Node> nodes = m_backend->parseFragment(parent, html);
    for (Node node : nodes)
        m_backend->insertBefore(parent, node, reference);
    m_backend->setModified(true);
    return true;
}

bool HtmlElement::insertAdjacentText(HtmlAdjacent where, const QString& text)
{
    if (!isElement())
        return false;
    const Node textNode = m_backend->createText(text);
    bool done = false;
    switch (where) {
    case HtmlAdjacent::BeforeBegin:
    case HtmlAdjacent::AfterEnd: {
        const Node parent = m_backend->parent(m_node);
        if (!parent || m_backend->nodeType(parent) != HtmlNodeType::Element)
            return false;
        // BeforeBegin inserts before this element; AfterEnd inserts before its next sibling, or at
        // the end of the parent when there is none.
        done = m_backend->insertBefore(parent, textNode,
                                       where == HtmlAdjacent::BeforeBegin ? m_node : m_backend->nextSibling(m_node));
        break;
    }
    case HtmlAdjacent::AfterBegin:
        done = m_backend->insertBefore(m_node, textNode, m_backend->firstChild(m_node));
        break;
    case HtmlAdjacent::BeforeEnd:
        done = m_backend->insertBefore(m_node, textNode, 0);
        break;
    }
    // Here the result and the modified flag both follow whether the insertion succeeded.
    if (done)
        m_backend->setModified(true);
    return done;
}

QString HtmlElement::textContent() const
{
    switch (nodeType()) {
    case HtmlNodeType::Text:
    case HtmlNodeType::Comment:
        return m_backend->nodeData(m_node);
    case HtmlNodeType::Element:
    // Joins the text of all descendant text nodes in document order, script and style text
    // included; comments are left out.
    case HtmlNodeType::Document: {
        QString text;
        walkDescendants(*m_backend, m_node, [&](Node node) {
            if (m_backend->nodeType(node) == HtmlNodeType::Text)
                text += m_backend->nodeData(node);
            return true;
        });
        return text;
    }
    case HtmlNodeType::Invalid:
        break;
    }
    return {};
}

QString HtmlElement::innerText() const
{
    // A lone text node gives its text with white space collapsed and trimmed.
    if (isText())
        return m_backend->nodeData(m_node).simplified();
    if (!isElement() && nodeType() != HtmlNodeType::Document)
        return {};
    // Line breaks are marked with U+0001 while white space is collapsed.
    QString raw;
    walkDescendants(*m_backend, m_node, [&](Node node) {
        const HtmlNodeType type = m_backend->nodeType(node);
        if (type == HtmlNodeType::Text) {
            const Node parent = m_backend->parent(node);
            const QString parentTag = parent ? m_backend->tagName(parent) : QString();
            // Text directly inside SCRIPT or STYLE is not shown, so it is left out; only the
            // immediate parent is checked.
            if (parentTag != u"SCRIPT" && parentTag != u"STYLE")
                raw += m_backend->nodeData(node);
        } else if (type == HtmlNodeType::Element && m_backend->tagName(node) == u"BR") {
            // A line break survives collapsing only as this marker.
            raw += QChar(0x0001);
        }
        return true;
    });
    // Runs of blanks become one space. None is written at the start, after a line break or at the
    // end, because a pending blank is written only before a following character. Example: " a  b",
    // then BR, then " c " gives "a b", a line break and "c".
    QString text;
    text.reserve(raw.size());
    bool pendingBlank = false;
    for (QChar c : raw) {
        if (isHtmlBlank(c)) {
            pendingBlank = true;
            continue;
        }
        if (c == QChar(0x0001)) {
            text += u'\n';
            pendingBlank = false;
            continue;
        }
        if (pendingBlank && !text.isEmpty() && !text.endsWith(u'\n'))
            text += u' ';
        pendingBlank = false;
        text += c;
    }
    return text;
}

bool HtmlElement::setInnerText(const QString& text)
{
    const HtmlNodeType type = nodeType();
    // Text and comment nodes have their data replaced directly.
    if (type == HtmlNodeType::Text || type == HtmlNodeType::Comment) {
        const bool done = m_backend->setNodeData(m_node, text);
        if (done)
            m_backend->setModified(true);
        return done;
    }
    // The document node and null handles cannot be set.
    if (type != HtmlNodeType::Element)
        return false;
    while (Node child = m_backend->firstChild(m_node))
        m_backend->detach(child);
    // Empty text leaves the element with no children, rather than with an empty text node.
    if (!text.isEmpty())
        m_backend->insertBefore(m_node, m_backend->createText(text), 0);
    m_backend->setModified(true);
    return true;
}

HtmlElement HtmlElement::parentNode() const
{
    return isNull() ? HtmlElement() : wrap(m_backend->parent(m_node));
}

HtmlElement HtmlElement::parentElement() const
{
    const HtmlElement parent = parentNode();
    // The document node is a parent node but not an element, so the root element's parentElement
    // is null.
    return parent.isElement() ? parent : HtmlElement();
}

HtmlElement HtmlElement::firstChild() const
{
    return isNull() ? HtmlElement() : wrap(m_backend->firstChild(m_node));
}

HtmlElement HtmlElement::lastChild() const
{
    return isNull() ? HtmlElement() : wrap(m_backend->lastChild(m_node));
}

HtmlElement HtmlElement::nextSibling() const
{
    return isNull() ? HtmlElement() : wrap(m_backend->nextSibling(m_node));
}

HtmlElement HtmlElement::previousSibling() const
{
    return isNull() ? HtmlElement() : wrap(m_backend->previousSibling(m_node));
}

HtmlElement HtmlElement::nextElementSibling() const
{
    HtmlElement node = nextSibling();
    // Skips text and comment siblings, giving null when no element follows.
    while (node && !node.isElement())
        node = node.nextSibling();
    return node;
}

HtmlElement HtmlElement::previousElementSibling() const
{
    HtmlElement node = previousSibling();
    while (node && !node.isElement())
        node = node.previousSibling();
    return node;
}

HtmlElementList HtmlElement::childNodes() const
{
    HtmlElementList list;
    // Includes text and comment nodes, in order.
    for (HtmlElement node = firstChild(); node; node = node.nextSibling())
        list.append(node);
    return list;
}

HtmlElementList HtmlElement::children() const
{
    HtmlElementList list;
    // Elements only; text and comment children are skipped.
    for (HtmlElement node = firstChild(); node; node = node.nextSibling()) {
        if (node.isElement())
            list.append(node);
    }
    return list;
}

HtmlElementList HtmlElement::allElements() const
{
    return elementsByTag(QStringLiteral("*"));
}

HtmlElementList HtmlElement::elementsByTag(const QString& tag) const
{
    QList<Node> nodes;
    if (isNull())
        return {};
    // "*" matches every element, and other tags compare without regard to case. Only descendants
    // are searched, never the element itself.
    const bool all = tag == u"*";
    walkDescendants(*m_backend, m_node, [&](Node node) {
        if (m_backend->nodeType(node) == HtmlNodeType::Element
            && (all || m_backend->tagName(node).compare(tag, Qt::CaseInsensitive) == 0))
            nodes.append(node);
        return true;
    });
    return wrapAll(nodes);
}

HtmlElementList HtmlElement::comments() const
{
    QList<Node> nodes;
    if (isNull())
        return {};
    // Every comment below this node, in document order.
    walkDescendants(*m_backend, m_node, [&](Node node) {
        if (m_backend->nodeType(node) == HtmlNodeType::Comment)
            nodes.append(node);
        return true;
    });
    return wrapAll(nodes);
}

HtmlElement HtmlElement::closest(const QString& upperCaseTag) const
{
    // Starts with this element itself and stops at the document node. The tag is compared exactly,
    // so it must be given in upper case.
    for (HtmlElement node = *this; node.isElement(); node = node.parentNode()) {
        if (node.tagName() == upperCaseTag)
            return node;
    }
    return {};
}

bool HtmlElement::contains(const HtmlElement& other) const
{
    if (isNull() || other.m_backend != m_backend)
        return false;
    // An element contains itself. Otherwise other must have this node among its ancestors within
    // the same backend.
    for (Node node = other.m_node; node; node = m_backend->parent(node)) {
        if (node == m_node)
            return true;
    }
    return false;
}

HtmlElement HtmlElement::appendChild(const HtmlElement& child)
{
    return insertBefore(child, HtmlElement());
}

HtmlElement HtmlElement::insertBefore(const HtmlElement& child, const HtmlElement& reference)
{
    if (isNull() || child.isNull() || child.m_backend != m_backend)
        return {};
    // The reference must be a child of this node; a null reference appends.
    if (!reference.isNull() && (reference.m_backend != m_backend || m_backend->parent(reference.m_node) != m_node))
        return {};
    if (!m_backend->insertBefore(m_node, child.m_node, reference.m_node))
        return {};
    m_backend->setModified(true);
    // Returns the child on success; every failure gives a null handle.
    return child;
}

bool HtmlElement::remove()
{
    // A node without a parent is either already detached or the document node, and nothing is
    // removed.
    if (isNull() || !m_backend->parent(m_node))
        return false;
    const bool done = m_backend->detach(m_node);
    if (done)
        m_backend->setModified(true);
    return done;
}

bool HtmlElement::isContentEditable() const
{
    for (HtmlElement node = *this; node.isElement(); node = node.parentNode()) {
        const auto value = node.attribute(QStringLiteral("contenteditable"));
        if (!value)
            continue;
        // The nearest element that sets contenteditable decides: empty or "true" turns editing on
        // and "false" turns it off. Any other value is passed over, and the parent decides.
        const QString text = value->trimmed().toLower();
        if (text.isEmpty() || text == u"true")
            return true;
        if (text == u"false")
            return false;
    }
    // No ancestor decided, so the element is not editable.
    return false;
}

HtmlControlKind HtmlElement::controlKind() const
{
    const QString tag = tagName();
    if (tag == u"TEXTAREA")
        return HtmlControlKind::TextArea;
    if (tag == u"SELECT")
        return hasAttribute(QStringLiteral("multiple")) ? HtmlControlKind::SelectMultiple : HtmlControlKind::SelectOne;
    if (tag == u"BUTTON") {
        const QString type = attributeText(QStringLiteral("type")).trimmed().toLower();
        // A BUTTON with no type or an unknown one is a submit button.
        if (type == u"button")
            return HtmlControlKind::Button;
        return type == u"reset" ? HtmlControlKind::Reset : HtmlControlKind::Submit;
    }
    if (tag != u"INPUT")
        return HtmlControlKind::None;
    static const QHash<QString, HtmlControlKind> kInputTypes = {
        {QStringLiteral("text"), HtmlControlKind::Text},         {QStringLiteral("password"), HtmlControlKind::Password},
        {QStringLiteral("checkbox"), HtmlControlKind::CheckBox}, {QStringLiteral("radio"), HtmlControlKind::Radio},
        {QStringLiteral("button"), HtmlControlKind::Button},     {QStringLiteral("submit"), HtmlControlKind::Submit},
        {QStringLiteral("reset"), HtmlControlKind::Reset},       {QStringLiteral("hidden"), HtmlControlKind::Hidden},
        {QStringLiteral("file"), HtmlControlKind::File},         {QStringLiteral("image"), HtmlControlKind::Image},
    };
    // An INPUT with no type, or a type missing from the table such as "email", counts as a text
    // field.
    return kInputTypes.value(attributeText(QStringLiteral("type")).trimmed().toLower(), HtmlControlKind::Text);
}

QString HtmlElement::controlType() const
{
    switch (controlKind()) {
    case HtmlControlKind::None: return {};
    case HtmlControlKind::Text: return QStringLiteral("text");
    case HtmlControlKind::Password: return QStringLiteral("password");
    case HtmlControlKind::CheckBox: return QStringLiteral("checkbox");
    case HtmlControlKind::Radio: return QStringLiteral("radio");
    case HtmlControlKind::Button: return QStringLiteral("button");
    case HtmlControlKind::Submit: return QStringLiteral("submit");
    case HtmlControlKind::Reset: return QStringLiteral("reset");
    case HtmlControlKind::Hidden: return QStringLiteral("hidden");
    case HtmlControlKind::File: return QStringLiteral("file");
    case HtmlControlKind::Image: return QStringLiteral("image");
    case HtmlControlKind::TextArea: return QStringLiteral("textarea");
    case HtmlControlKind::SelectOne: return QStringLiteral("select-one");
    case HtmlControlKind::SelectMultiple: return QStringLiteral("select-multiple");
    }
    return {};
}

HtmlElement HtmlElement::form() const
{
    // The search starts from the parent, so a FORM nested in another finds the outer one rather
    // than itself.
    return parentElement().closest(QStringLiteral("FORM"));
}

HtmlElementList HtmlElement::formElements() const
{
    HtmlElementList list;
    if (tagName() != u"FORM")
        return list;
    // Every descendant that has a control kind, in document order.
    for (const HtmlElement& element : allElements()) {
        if (element.controlKind() != HtmlControlKind::None)
            list.append(element);
    }
    return list;
}

QString HtmlElement::value() const
{
    return isElement() ? m_backend->controlValue(m_node) : QString();
}

bool HtmlElement::setValue(const QString& value)
{
    return isElement() && m_backend->setControlValue(m_node, value);
}

bool HtmlElement::checked() const
{
    return isElement() && m_backend->controlChecked(m_node);
}

bool HtmlElement::setChecked(bool on)
{
    return isElement() && m_backend->setControlChecked(m_node, on);
}

HtmlElementList HtmlElement::options() const
{
    // Every OPTION descendant, including those nested in other elements, in document order.
    return tagName() == u"SELECT" ? elementsByTag(QStringLiteral("OPTION")) : HtmlElementList();
}

int32_t HtmlElement::selectedIndex() const
{
    return isElement() ? m_backend->selectedIndex(m_node) : -1;
}

bool HtmlElement::setSelectedIndex(int32_t index)
{
    return isElement() && m_backend->setSelectedIndex(m_node, index);
}

HtmlElementList HtmlElement::tableRows() const
{
    HtmlElementList rows;
    if (tagName() != u"TABLE")
        return rows;
    // Rows directly in the table and in its THEAD, TBODY or TFOOT children, in child order. Rows
    // of nested tables are not included.
    for (const HtmlElement& child : children()) {
        const QString tag = child.tagName();
        if (tag == u"TR") {
            rows.append(child);
        } else if (tag == u"THEAD" || tag == u"TBODY" || tag == u"TFOOT") {
            for (const HtmlElement& row : child.children()) {
                if (row.tagName() == u"TR")
                    rows.append(row);
            }
        }
    }
    return rows;
}

HtmlElementList HtmlElement::rowCells() const
{
    HtmlElementList cells;
    if (tagName() != u"TR")
        return cells;
    for (const HtmlElement& child : children()) {
        const QString tag = child.tagName();
        if (tag == u"TD" || tag == u"TH")
            cells.append(child);
    }
    return cells;
}

int32_t HtmlElement::rowIndex() const
{
    if (tagName() != u"TR")
        return -1;
    // The nearest enclosing table. With none, its row list is empty and the index is -1.
    const HtmlElement table = parentElement().closest(QStringLiteral("TABLE"));
    return static_cast<int32_t>(table.tableRows().indexOf(*this));
}

int32_t HtmlElement::cellIndex() const
{
    const QString tag = tagName();
    if (tag != u"TD" && tag != u"TH")
        return -1;
    // -1 when the parent is not a row that lists this cell.
    return static_cast<int32_t>(parentElement().rowCells().indexOf(*this));
}

HtmlElement HtmlElement::insertCell(int32_t index)
{
    if (tagName() != u"TR")
        return {};
    const HtmlElementList cells = rowCells();
    // Both -1 and the cell count append. Example: with three cells, 3 appends and 4 fails.
    if (index < -1 || index > cells.size())
        return {};
    HtmlElement cell = document().createElement(QStringLiteral("td"));
    const HtmlElement reference = index == -1 || index == cells.size() ? HtmlElement() : cells.at(index);
    return insertBefore(cell, reference);
}

bool HtmlElement::deleteCell(int32_t index)
{
    HtmlElementList cells = rowCells();
    // Unlike deleteRow, this does not accept -1. An element that is not a row has no cells, so the
    // call fails.
    if (index < 0 || index >= cells.size())
        return false;
    return cells[index].remove();
}

HtmlElement HtmlElement::insertRow(int32_t index)
{
    if (tagName() != u"TABLE")
        return {};
    const HtmlElementList rows = tableRows();
    if (index < -1 || index > rows.size())
        return {};
    HtmlElement row = document().createElement(QStringLiteral("tr"));
    if (rows.isEmpty()) {
        // Into the table's last body section when it has one.
        HtmlElement section;
        // The last direct TBODY child is used. Without one, the row goes straight into the table.
        for (const HtmlElement& child : children()) {
            if (child.tagName() == u"TBODY")
                section = child;
        }
        return section ? section.appendChild(row) : appendChild(row);
    }
    if (index == -1 || index == rows.size()) {
        const HtmlElement last = rows.last();
        // Appending puts the row after the last row, inside that row's own section.
        return last.parentNode().insertBefore(row, last.nextSibling());
    }
    const HtmlElement before = rows.at(index);
    return before.parentNode().insertBefore(row, before);
}

bool HtmlElement::deleteRow(int32_t index)
{
    HtmlElementList rows = tableRows();
    // -1 means the last row. For an empty table it becomes -1 again and fails.
    if (index == -1)
        index = static_cast<int32_t>(rows.size()) - 1;
    if (index < 0 || index >= rows.size())
        return false;
    return rows[index].remove();
}

int32_t HtmlElement::colSpan() const
{
    // Spans beyond what pages may ask for are cut, as browsers cut them.
    return qBound(1, attributeInt(QStringLiteral("colspan"), 1), 1000);
}

int32_t HtmlElement::rowSpan() const
{
    // Same rule as colSpan with a higher cap: "0" or "-3" read as 1, and "70000" reads as 65534.
    return qBound(1, attributeInt(QStringLiteral("rowspan"), 1), 65534);
}

bool HtmlElement::setColSpan(int32_t span)
{
    // Spans below 1 are refused; no upper cap applies when writing.
    return span >= 1 && setAttribute(QStringLiteral("colspan"), QString::number(span));
}

bool HtmlElement::setRowSpan(int32_t span)
{
    return span >= 1 && setAttribute(QStringLiteral("rowspan"), QString::number(span));
}

std::optional<QString> HtmlElement::objectParameter(const QString& name) const
{
    // Direct PARAM children only. The first whose name matches without regard to case gives its
    // value, which is empty when it has none.
    for (const HtmlElement& child : children()) {
        if (child.tagName() == u"PARAM"
            && child.attributeText(QStringLiteral("name")).compare(name, Qt::CaseInsensitive) == 0)
            return child.attributeText(QStringLiteral("value"));
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// HtmlDocument

HtmlDocument::HtmlDocument(std::shared_ptr<HtmlDomBackend> backend)
    : m_backend(std::move(backend))
{
}

HtmlElement HtmlDocument::documentNode() const
{
    return isNull() ? HtmlElement() : HtmlElement(m_backend, m_backend->documentNode());
}

HtmlElement HtmlDocument::documentElement() const
{
    // The first element child of the document node; comments before it are skipped.
    for (const HtmlElement& child : documentNode().children())
        return child;
    return {};
}

HtmlElement HtmlDocument::head() const
{
    // The first HEAD anywhere in the page.
    const HtmlElementList heads = elementsByTag(QStringLiteral("HEAD"));
    return heads.isEmpty() ? HtmlElement() : heads.first();
}

HtmlElement HtmlDocument::body() const
{
    // A BODY or FRAMESET directly under the root element comes first; otherwise the first BODY
    // anywhere.
    for (const HtmlElement& child : documentElement().children()) {
        if (child.tagName() == u"BODY" || child.tagName() == u"FRAMESET")
            return child;
    }
    const HtmlElementList bodies = elementsByTag(QStringLiteral("BODY"));
    return bodies.isEmpty() ? HtmlElement() : bodies.first();
}

HtmlElement HtmlDocument::elementById(const QString& id) const
{
    if (isNull() || id.isEmpty())
        return {};
    // Served by the lookup index, which is built on first use; an empty id finds nothing.
    return HtmlElement(m_backend, m_backend->lookupIndex().firstById(id));
}

HtmlElementList HtmlDocument::elementsByName(const QString& name) const
{
    HtmlElementList list;
    if (isNull())
        return list;
    const QList<Node> nodes = m_backend->lookupIndex().byName(name);
    list.reserve(nodes.size());
    for (Node node : nodes)
        list.append(HtmlElement(m_backend, node));
    return list;
}

HtmlElement HtmlDocument::findElement(const QString& idOrName) const
{
    if (isNull() || idOrName.isEmpty())
        return {};
    // The first element in document order whose id or name it is.
    const HtmlLookupIndex& index = m_backend->lookupIndex();
    const Node byId = index.firstById(idOrName);
    const Node byName = index.firstByName(idOrName);
    // byId is chosen unless the index says byName precedes it. Example: name "x" on the second
    // element and id "x" on the fifth gives the second.
    const Node found = byId && (!byName || !index.precedes(byName, byId)) ? byId : byName;
    return HtmlElement(m_backend, found);
}

HtmlElementList HtmlDocument::elementsByTag(const QString& tag) const
{
    return documentNode().elementsByTag(tag);
}

HtmlElementList HtmlDocument::allElements() const
{
    return documentNode().allElements();
}

HtmlElementList HtmlDocument::forms() const
{
    return elementsByTag(QStringLiteral("FORM"));
}

HtmlElement HtmlDocument::createElement(const QString& tag)
{
    // The new element is not yet in the tree until appendChild or insertBefore places it.
    return isNull() || tag.isEmpty() ? HtmlElement() : HtmlElement(m_backend, m_backend->createElement(tag));
}

HtmlElement HtmlDocument::createTextNode(const QString& text)
{
    return isNull() ? HtmlElement() : HtmlElement(m_backend, m_backend->createText(text));
}

HtmlElement HtmlDocument::createComment(const QString& text)
{
    return isNull() ? HtmlElement() : HtmlElement(m_backend, m_backend->createComment(text));
}

QString HtmlDocument::title() const
{
    const HtmlElementList titles = elementsByTag(QStringLiteral("TITLE"));
    // The text of the first TITLE anywhere, untrimmed.
    return titles.isEmpty() ? QString() : titles.first().textContent();
}

bool HtmlDocument::setTitle(const QString& title)
{
    const HtmlElementList titles = elementsByTag(QStringLiteral("TITLE"));
    // An existing title keeps its place, and only its text changes.
    if (!titles.isEmpty())
        return HtmlElement(titles.first()).setInnerText(title);
    HtmlElement head = this->head();
    if (!head) {
        HtmlElement root = documentElement();
        if (!root)
            return false;
        // Without a HEAD, one is created as the root element's first child. With no root element
        // the title cannot be set.
        head = root.insertBefore(createElement(QStringLiteral("head")), root.firstChild());
    }
    HtmlElement element = head.appendChild(createElement(QStringLiteral("title")));
    return element && element.setInnerText(title);
}

QString HtmlDocument::charset() const
{
    return isNull() ? QString() : m_backend->charset();
}

uint32_t HtmlDocument::codePage() const
{
    // The system's names first, so that a name keeps the meaning it has
    // there ("iso-8859-1" is written as ISO 8859-1); then the labels pages
    // use that only browsers know ("latin2", "x-euc-jp").
    const QString name = charset();
    const uint32_t named = WinApi::codePageOfCharset(name);
    // 0 when neither the system nor the label table knows the name; encodeWithReferences then uses
    // the system ANSI code page.
    return named ? named : HtmlCharset::codePageOfLabel(name);
}

bool HtmlDocument::setCharset(const QString& charset)
{
    // A charset that neither table knows is refused, and nothing changes.
    if (isNull() || (WinApi::codePageOfCharset(charset) == 0 && HtmlCharset::codePageOfLabel(charset) == 0))
        return false;
    m_backend->setCharsetName(charset);
    // Every META that declares a charset is rewritten, so the written page names the charset it is
    // encoded in. A page without such a META gets none added.
    for (HtmlElement meta : elementsByTag(QStringLiteral("META"))) {
        if (meta.hasAttribute(QStringLiteral("charset"))) {
            meta.setAttribute(QStringLiteral("charset"), charset);
        } else if (meta.attributeText(QStringLiteral("http-equiv")).compare(u"content-type", Qt::CaseInsensitive) == 0) {
            meta.setAttribute(QStringLiteral("content"), QStringLiteral("text/html; charset=") + charset);
        }
    }
    m_backend->setModified(true);
    return true;
}

QString HtmlDocument::baseUrl() const
{
    return isNull() ? QString() : m_backend->baseUrl();
}

QString HtmlDocument::filePath() const
{
    return isNull() ? QString() : m_backend->filePath();
}

QString HtmlDocument::sourceText() const
{
    return isNull() ? QString() : m_backend->sourceText();
}

QString HtmlDocument::toHtml() const
{
    return isNull() ? QString() : m_backend->serialize();
}

QByteArray HtmlDocument::toBytes() const
{
    if (isNull())
        return {};
    // Unicode pages carry their byte-order mark, as the engine writes them;
    // UTF-8 pages are written without one.
    const uint32_t page = codePage();
    const QByteArray mark = page == WinApi::CodePage::Utf8 ? QByteArray() : WinApi::byteOrderMark(page);
    // Characters the code page lacks become numeric references instead of being lost.
    return mark + HtmlCharset::encodeWithReferences(page, m_backend->serialize());
}

HtmlResult HtmlDocument::save(const QString& path) const
{
    if (isNull())
        return HtmlResult::failure(QStringLiteral("No document to save"));
    // The bytes are produced first and then written through SafeSave, whose error text becomes the
    // failure message.
    const SafeSave::Error error = SafeSave::SaveBytes(path, toBytes());
    if (error.failed())
        return HtmlResult::failure(error.text());
    return HtmlResult::success();
}

bool HtmlDocument::isModified() const
{
    // A null document is never modified.
    return !isNull() && m_backend->isModified();
}

void HtmlDocument::setModified(bool modified)
{
    if (!isNull())
        m_backend->setModified(modified);
}
