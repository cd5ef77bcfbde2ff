/*
 * Wraps the parsed off-screen copy of a page snapshot in a back end that numbers its elements,
 * answers every read from that copy, and records each change as a journal entry plus an undo step.
 * fromSnapshot parses the markup, calls takeNumbers to strip the number attributes into two lookup
 * tables, and reads the selection. After that, callers change the document through the usual
 * handles. takeJournal turns the recorded entries and the parents whose children changed into JSON
 * objects keyed by element number, then starts a new journal. rollback runs the kept undo steps in
 * reverse to return to what the page holds.
 */
#include "platform/webview/live_document.h"

#include "platform/html/html_dom_backend.h"
#include "platform/webview/live_script.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <functional>
#include <vector>

// Warnings go here when a change sits at the document node itself, where the live page cannot
// follow it.
Q_LOGGING_CATEGORY(lcLiveDocument, "tessaly.webview.live")

namespace {

using Node = HtmlDomBackend::Node;

// Converted once and shared by every lookup, so the marker name matches the one the page script
// writes.
const QString& numberAttribute()
{
    static const QString name = QString::fromUtf16(LiveScript::kNumberAttribute);
    return name;
}

// Delegates every call to an off-screen document over the snapshot's markup
// and records what changes, by element number.
class LiveBackend final : public HtmlDomBackend
{
public:
    // inner is the parsed off-screen back end and is shared with the document it came from. source
    // is what sourceText reports and localPath what filePath reports.
    LiveBackend(std::shared_ptr<HtmlDomBackend> inner, QString source, QString localPath)
        : m_inner(std::move(inner))
        , m_source(std::move(source))
        , m_localPath(std::move(localPath))
    {
    }

    // Reads the numbers out of the markup into the tables.
    void takeNumbers(int count)
    {
        // Walks depth-first in document order: children are pushed last to first, so the first
        // child pops first. A duplicate number therefore keeps its first holder. Every marker is
        // stripped, including rejected ones, so none stays visible. Example: count 5 gives m_next
        // 6, so the first element created afterwards gets number 6.
        m_count = count;
        int highest = count;
        std::vector<Node> stack{m_inner->documentNode()};
        while (!stack.empty()) {
            const Node node = stack.back();
            stack.pop_back();
            for (Node child = m_inner->lastChild(node); child; child = m_inner->previousSibling(child))
                stack.push_back(child);
            if (m_inner->nodeType(node) != HtmlNodeType::Element)
                continue;
            const std::optional<QString> text = m_inner->attribute(node, numberAttribute());
            if (!text)
                continue;
            m_inner->removeAttribute(node, numberAttribute());
            bool ok = false;
            const int number = text->toInt(&ok);
            // Only numbers from 1 to count, each held by one element, are accepted. Anything else
            // leaves the element unnumbered, and it is then never journalled by itself.
            if (!ok || number <= 0 || number > count || m_nodes.contains(number))
                continue;
            m_numbers.insert(node, number);
            m_nodes.insert(number, node);
            highest = std::max(highest, number);
        }
        m_next = highest + 1;
        // Lets a rollback made before any journal is taken put m_count back to the snapshot's
        // count.
        m_countBeforeLast = count;
        // Stripping the markers changed the inner document, and clearing the flag keeps that from
        // looking like a user edit.
        m_inner->setModified(false);
    }

    LiveSelection selection;
    QJsonObject rawSelection;

    // Returns 0, the null node, for a number nobody holds, including 0 itself.
    Node nodeOf(int number) const { return m_nodes.value(number, 0); }
    std::optional<QJsonArray> takeJournal();

    // --- Reading: the off-screen document answers ---
    Node documentNode() const override { return m_inner->documentNode(); }
    HtmlNodeType nodeType(Node node) const override { return m_inner->nodeType(node); }
    QString tagName(Node node) const override { return m_inner->tagName(node); }
    Node parent(Node node) const override { return m_inner->parent(node); }
    Node firstChild(Node node) const override { return m_inner->firstChild(node); }
    Node lastChild(Node node) const override { return m_inner->lastChild(node); }
    Node nextSibling(Node node) const override { return m_inner->nextSibling(node); }
    Node previousSibling(Node node) const override { return m_inner->previousSibling(node); }
    std::optional<QString> attribute(Node node, const QString& name) const override
    {
        return m_inner->attribute(node, name);
    }
    QStringList attributeNames(Node node) const override { return m_inner->attributeNames(node); }
    QString nodeData(Node node) const override { return m_inner->nodeData(node); }
    QString innerHtml(Node node) const override { return m_inner->innerHtml(node); }
    QString outerHtml(Node node) const override { return m_inner->outerHtml(node); }
    QString charset() const override { return m_inner->charset(); }
    void setCharsetName(const QString& charset) override { m_inner->setCharsetName(charset); }
    QString baseUrl() const override { return m_inner->baseUrl(); }
    QString filePath() const override { return m_localPath; }
    QString sourceText() const override { return m_source; }
    QString serialize() const override { return m_inner->serialize(); }
    QString controlValue(Node node) const override { return m_inner->controlValue(node); }
    bool controlChecked(Node node) const override { return m_inner->controlChecked(node); }
    int32_t selectedIndex(Node node) const override { return m_inner->selectedIndex(node); }
    // Every change goes through the off-screen document, whose index follows it.
    const HtmlLookupIndex& lookupIndex() const override { return m_inner->lookupIndex(); }

    // --- Changing: done off-screen, then journalled ---
    bool setAttribute(Node node, const QString& name, const QString& value) override
    {
        // The marker is written and stripped only by this class, so callers may not set it under
        // any letter case. The call is refused with false and nothing is recorded.
        if (name.compare(numberAttribute(), Qt::CaseInsensitive) == 0)
            return false;
        // The undo step captures the attributes before the change, and it is kept only when the
        // change succeeds. The other change methods follow the same pattern.
        auto undo = attributeRestorer(node);
        if (!m_inner->setAttribute(node, name, value))
            return false;
        m_undoSince.push_back(std::move(undo));
        record(u'a', node, name, value);
        return true;
    }
    bool removeAttribute(Node node, const QString& name) override
    {
        auto undo = attributeRestorer(node);
        if (!m_inner->removeAttribute(node, name))
            return false;
        m_undoSince.push_back(std::move(undo));
        // The null value makes entryObject leave out "v" for a removal.
        record(u'r', node, name, QJsonValue());
        return true;
    }
    bool setNodeData(Node node, const QString& data) override
    {
        // A text change gets no entry of its own. Its parent is marked dirty instead, so the
        // parent's whole inner markup is sent again.
        const QString old = m_inner->nodeData(node);
        if (!m_inner->setNodeData(node, data))
            return false;
        m_undoSince.push_back([this, node, old] { m_inner->setNodeData(node, old); });
        markDirty(m_inner->parent(node));
        return true;
    }
    QList<Node> parseFragment(Node context, const QString& html) override
    {
        // Every element in each returned tree gets a fresh number, so later changes to it can be
        // addressed.
        const QList<Node> nodes = m_inner->parseFragment(context, html);
        for (const Node top : nodes)
            numberNew(top);
        return nodes;
    }
    Node createElement(const QString& tag) override
    {
        const Node node = m_inner->createElement(tag);
        numberNew(node);
        return node;
    }
    // Text and comment nodes are never numbered. Changes to them reach the page only through a
    // dirty parent.
    Node createText(const QString& text) override { return m_inner->createText(text); }
    Node createComment(const QString& text) override { return m_inner->createComment(text); }
    bool insertBefore(Node parentNode, Node child, Node reference) override
    {
        // A move is not journalled as a move: both the old parent and the new one are marked dirty
        // and sent whole.
        const Node oldParent = m_inner->parent(child);
        auto undo = placeRestorer(child);
        if (!m_inner->insertBefore(parentNode, child, reference))
            return false;
        m_undoSince.push_back(std::move(undo));
        if (oldParent)
            markDirty(oldParent);
        markDirty(parentNode);
        return true;
    }
    bool detach(Node node) override
    {
        const Node oldParent = m_inner->parent(node);
        auto undo = placeRestorer(node);
        if (!m_inner->detach(node))
            return false;
        m_undoSince.push_back(std::move(undo));
        // The page already has an original element, so an 'x' entry naming it and its former
        // parent is enough. For a newer or unnumbered node, the old parent is sent whole instead.
        // Example: with m_count 5, detaching element 3 records 'x', while detaching element 7
        // marks its parent.
        const int number = m_numbers.value(node, 0);
        if (number > 0 && number <= m_count)
            m_entries.push_back(Entry{u'x', node, {}, {}, oldParent});
        else
            markDirty(oldParent);
        return true;
    }
    bool setControlValue(Node node, const QString& value) override
    {
        const QString tag = m_inner->tagName(node);
        // Only INPUT and TEXTAREA, matched by their exact upper-case tag names, are set here and
        // journalled. Other tags go to the base implementation.
        if (tag != u"INPUT" && tag != u"TEXTAREA")
            return HtmlDomBackend::setControlValue(node, value);
        // The control's full state is captured, because setting a value may change more than one
        // attribute or a text area's text.
        auto undo = stateRestorer(node);
        if (!m_inner->setControlValue(node, value))
            return false;
        m_undoSince.push_back(std::move(undo));
        record(u'v', node, {}, value);
        return true;
    }
    bool setControlChecked(Node node, bool on) override
    {
        auto undo = stateRestorer(node);
        if (!m_inner->setControlChecked(node, on))
            return false;
        m_undoSince.push_back(std::move(undo));
        // A false check state or an index of 0 is still written as "v", because entryObject drops
        // only null and undefined values.
        record(u'c', node, {}, on);
        return true;
    }
    bool setSelectedIndex(Node node, int32_t index) override
    {
        auto undo = stateRestorer(node);
        if (!m_inner->setSelectedIndex(node, index))
            return false;
        m_undoSince.push_back(std::move(undo));
        record(u's', node, {}, index);
        return true;
    }

    // Undoes the changes of the journal last taken and those made since;
    // nodes taken out stay alive with the document and come back.
    void rollback()
    {
        // The changes made since the last journal are undone first, newest first, and then that
        // journal's own changes. This is the reverse of the order in which they were made.
        for (auto step = m_undoSince.rbegin(); step != m_undoSince.rend(); ++step)
            (*step)();
        for (auto step = m_undoLast.rbegin(); step != m_undoLast.rend(); ++step)
            (*step)();
        m_undoSince.clear();
        m_undoLast.clear();
        // Elements created in the undone journal stop counting as original. m_next is not reset,
        // so their numbers are never handed out again.
        m_count = m_countBeforeLast;
        m_entries.clear();
        m_dirty.clear();
        m_dirtySet.clear();
    }

private:
    using Undo = std::function<void()>;

    using Attributes = QList<std::pair<QString, QString>>;
    // Keeps the order attributeNames gives; a name without a value reads as an empty string.
    Attributes attributesOf(Node node) const
    {
        Attributes attributes;
        for (const QString& name : m_inner->attributeNames(node))
            attributes.append({name, m_inner->attribute(node, name).value_or(QString())});
        return attributes;
    }
    // Sets the attributes again in their order (a removed one comes back
    // where it stood).
    void restoreAttributes(Node node, const Attributes& attributes) const
    {
        // Skipped when nothing differs. Otherwise every attribute is removed and the saved ones
        // are set again in order, which reproduces their original order.
        if (attributesOf(node) == attributes)
            return;
        for (const QString& name : m_inner->attributeNames(node))
            m_inner->removeAttribute(node, name);
        for (const auto& [name, value] : attributes)
            m_inner->setAttribute(node, name, value);
    }
    // Puts an element's attributes back as they are now.
    Undo attributeRestorer(Node node) const
    {
        // The attributes are copied now, when the change is about to happen, not when the undo
        // step runs.
        return [this, node, attributes = attributesOf(node)] { restoreAttributes(node, attributes); };
    }
    // Puts a node back where it is now: under its parent before its next
    // sibling, or out of the tree.
    Undo placeRestorer(Node node) const
    {
        const Node parentNode = m_inner->parent(node);
        // The next sibling is taken only for a node in the tree. It is 0 when the node is last,
        // and insertBefore then gets 0 as its reference.
        const Node next = parentNode ? m_inner->nextSibling(node) : 0;
        return [this, node, parentNode, next] {
            if (parentNode)
                m_inner->insertBefore(parentNode, node, next);
            else
                m_inner->detach(node);
        };
    }
    // Puts a form control's state back: the attributes of the control and
    // of the elements below it (a list's options), and a text area's text.
    Undo stateRestorer(Node node) const
    {
        // Collects the control and every element below it, such as a list's options, because
        // changing a selection changes their attributes.
        std::vector<std::pair<Node, Attributes>> saved;
        std::vector<Node> stack{node};
        while (!stack.empty()) {
            const Node at = stack.back();
            stack.pop_back();
            if (m_inner->nodeType(at) != HtmlNodeType::Element)
                continue;
            saved.emplace_back(at, attributesOf(at));
            for (Node child = m_inner->firstChild(at); child; child = m_inner->nextSibling(child))
                stack.push_back(child);
        }
        // A text area's text is its value rather than an attribute, so it is saved separately and
        // set back before the attributes.
        const bool textArea = m_inner->tagName(node) == u"TEXTAREA";
        const QString text = textArea ? m_inner->controlValue(node) : QString();
        return [this, node, saved, textArea, text] {
            if (textArea)
                m_inner->setControlValue(node, text);
            for (const auto& [at, attributes] : saved)
                restoreAttributes(at, attributes);
        };
    }

    // op is 'a' (set attribute), 'r' (remove attribute), 'v' (value), 'c' (checked), 's' (selected
    // index) or 'x' (node taken out). formerParent is set only for 'x'.
    struct Entry
    {
        QChar op;
        Node node = 0;
        QString name;
        QJsonValue value;
        Node formerParent = 0;
    };

    void record(QChar op, Node node, const QString& name, const QJsonValue& value)
    {
        m_entries.push_back(Entry{op, node, name, value, 0});
    }
    void markDirty(Node node)
    {
        // Each node is marked at most once, and m_dirty keeps the order of first marking, which is
        // also the order of the 'h' entries.
        if (node && !m_dirtySet.contains(node)) {
            m_dirtySet.insert(node);
            m_dirty.push_back(node);
        }
    }
    // Numbers in document order. Nodes that already have a number keep it, and the children of
    // non-element nodes are not visited.
    void numberNew(Node top)
    {
        std::vector<Node> stack{top};
        while (!stack.empty()) {
            const Node node = stack.back();
            stack.pop_back();
            if (m_inner->nodeType(node) != HtmlNodeType::Element)
                continue;
            if (!m_numbers.contains(node)) {
                m_numbers.insert(node, m_next);
                m_nodes.insert(m_next, node);
                ++m_next;
            }
            for (Node child = m_inner->lastChild(node); child; child = m_inner->previousSibling(child))
                stack.push_back(child);
        }
    }
    bool isAttached(Node node) const
    {
        const Node document = m_inner->documentNode();
        // Follows parents up to the document node. Reaching a 0 parent means the node hangs
        // outside the tree.
        for (; node; node = m_inner->parent(node)) {
            if (node == document)
                return true;
        }
        return false;
    }
    // Whether a strict ancestor of the node is in the set.
    static bool below(const LiveBackend& self, Node node, const QSet<Node>& set)
    {
        // Starts from the parent, so the node itself never counts.
        for (Node up = self.m_inner->parent(node); up; up = self.m_inner->parent(up)) {
            if (set.contains(up))
                return true;
        }
        return false;
    }
    bool original(Node node) const
    {
        // Original means the page holds the element under this number: it is between 1 and
        // m_count.
        const int number = m_numbers.value(node, 0);
        return number > 0 && number <= m_count;
    }
    // The inner markup of an element with every element's number in it.
    QString numberedInnerHtml(Node root)
    {
        // Markers are written straight into the inner document, so they bypass the guard in
        // setAttribute and add no entries or undo steps. The root gets none, because innerHtml
        // leaves out its own tag. Markers and the modified flag are then put back as they were.
        const bool modified = m_inner->isModified();
        std::vector<Node> numbered;
        std::vector<Node> stack;
        for (Node child = m_inner->firstChild(root); child; child = m_inner->nextSibling(child))
            stack.push_back(child);
        while (!stack.empty()) {
            const Node node = stack.back();
            stack.pop_back();
            if (m_inner->nodeType(node) != HtmlNodeType::Element)
                continue;
            if (const int number = m_numbers.value(node, 0)) {
                m_inner->setAttribute(node, numberAttribute(), QString::number(number));
                numbered.push_back(node);
            }
            for (Node child = m_inner->firstChild(node); child; child = m_inner->nextSibling(child))
                stack.push_back(child);
        }
        const QString html = m_inner->innerHtml(root);
        for (const Node node : numbered)
            m_inner->removeAttribute(node, numberAttribute());
        m_inner->setModified(modified);
        return html;
    }
    QJsonObject entryObject(QChar op, Node node, const QString& name, const QJsonValue& value) const
    {
        // Keys: "o" is the operation, "n" the number (0 when the node has none), "t" the tag, "k"
        // the attribute name and "v" the value.
        QJsonObject object{{QStringLiteral("o"), QString(op)},
                           {QStringLiteral("n"), m_numbers.value(node)},
                           {QStringLiteral("t"), m_inner->tagName(node)}};
        if (!name.isNull())
            object.insert(QStringLiteral("k"), name);
        if (!value.isUndefined() && !value.isNull())
            object.insert(QStringLiteral("v"), value);
        return object;
    }

    std::shared_ptr<HtmlDomBackend> m_inner;
    QString m_source;
    QString m_localPath;
    QHash<Node, int> m_numbers;
    QHash<int, Node> m_nodes;
    int m_count = 0;
    int m_next = 1;
    std::vector<Entry> m_entries;
    // The inverse of each change, since the journal last taken and in it.
    std::vector<Undo> m_undoSince;
    std::vector<Undo> m_undoLast;
    int m_countBeforeLast = 0;
    std::vector<Node> m_dirty;
    QSet<Node> m_dirtySet;
};

std::optional<QJsonArray> LiveBackend::takeJournal()
{
    // Subtrees whose children changed are sent whole, once, from their
    // highest changed element that the page already has.
    QSet<Node> candidates;
    // A change whose dirty parent is the document node itself makes the whole journal unusable.
    // The bookkeeping below still runs, so those changes move into m_undoLast for rollback.
    bool reachable = true;
    for (Node node : m_dirty) {
        if (node == m_inner->documentNode()) {
            qCWarning(lcLiveDocument) << "A change at the top of the page cannot reach the live page";
            reachable = false;
            continue;
        }
        // Parents no longer in the tree are dropped, because nothing under them is on the page any
        // more.
        if (isAttached(node))
            candidates.insert(node);
    }
    QSet<Node> emitted;
    std::vector<Node> emittedOrder;
    for (Node node : m_dirty) {
        // Only the highest dirty parents are sent, and only those the page holds. Example: with
        // m_count 5 and dirty nodes A (3), B (4, under A) and C (9), A is sent, B is covered by A,
        // and C is skipped as new.
        if (candidates.contains(node) && !below(*this, node, candidates) && original(node)) {
            emitted.insert(node);
            emittedOrder.push_back(node);
        }
    }
    QJsonArray journal;
    for (const Entry& entry : m_entries) {
        if (entry.op == u'x') {
            // A removal is sent only if its former parent is still in the tree and not being sent
            // whole, since the resent markup already lacks the node.
            if (entry.formerParent && isAttached(entry.formerParent) && !emitted.contains(entry.formerParent)
                && !below(*this, entry.formerParent, emitted))
                journal.append(entryObject(entry.op, entry.node, {}, {}));
            continue;
        }
        // The check for an enclosing resent subtree is strict. A resent root keeps its own
        // attribute and state entries, because its inner markup does not carry them.
        if (original(entry.node) && isAttached(entry.node) && !below(*this, entry.node, emitted))
            journal.append(entryObject(entry.op, entry.node, entry.name, entry.value));
    }
    // The whole-subtree entries come after all single changes.
    for (Node node : emittedOrder)
        journal.append(entryObject(u'h', node, {}, numberedInnerHtml(node)));
    // What the page now has counts as original for the next journal.
    m_countBeforeLast = m_count;
    // Everything numbered so far becomes original. Example: count 5 plus two created elements (6
    // and 7) gives m_count 7.
    m_count = m_next - 1;
    // Undo steps from any earlier journal are dropped here, so rollback reaches back only one
    // taken journal.
    m_undoLast = std::move(m_undoSince);
    m_undoSince.clear();
    m_entries.clear();
    m_dirty.clear();
    m_dirtySet.clear();
    if (!reachable)
        return std::nullopt;
    return journal;
}

LiveBackend* liveBackend(const HtmlDocument& document)
{
    // A document whose back end is not a LiveBackend yields null, and so does a null document.
    return document.isNull() ? nullptr : dynamic_cast<LiveBackend*>(document.backend().get());
}

} // namespace

namespace LiveDocument {

HtmlDocument fromSnapshot(const QJsonObject& snapshot, const QString& servedText, const QString& localPath,
                          QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return HtmlDocument();
    };
    const QJsonValue html = snapshot.value(QStringLiteral("html"));
    const QJsonValue count = snapshot.value(QStringLiteral("count"));
    // The count must be a number from 0 to 1e9 so that toInt fits it into an int.
    if (!html.isString() || !count.isDouble() || count.toDouble() < 0 || count.toDouble() > 1e9)
        return fail(QStringLiteral("The page's snapshot is malformed"));
    const QString markup = html.toString();
    if (markup.size() > kMaxSnapshotChars)
        return fail(QStringLiteral("The page's snapshot is larger than 64 MiB"));
    // A page from a folder root resolves links against its file's folder; any other page uses the
    // URL in the snapshot.
    const QString baseUrl = localPath.isEmpty() ? snapshot.value(QStringLiteral("url")).toString()
                                                : QFileInfo(localPath).absolutePath();
    const HtmlDocument parsed = HtmlDocument::fromText(markup, baseUrl);
    if (parsed.isNull())
        return fail(QStringLiteral("The page's snapshot could not be read"));
    // A null servedText falls back to the markup. An empty but non-null one is kept as it is.
    auto live = std::make_shared<LiveBackend>(parsed.backend(), servedText.isNull() ? markup : servedText, localPath);
    // The charset is lower-cased and set only when the snapshot names one.
    const QString charset = snapshot.value(QStringLiteral("charset")).toString().toLower();
    if (!charset.isEmpty())
        live->setCharsetName(charset);
    // Must run before nodeOf is used below, because the tables are empty until it does.
    live->takeNumbers(count.toInt());
    HtmlDocument document(live);
    const QJsonObject sel = snapshot.value(QStringLiteral("sel")).toObject();
    LiveSelection& selection = live->selection;
    // Without "sel", the type reads "None" and the ends read 0, since out-of-range array reads
    // turn into 0.
    selection.type = sel.value(QStringLiteral("type")).toString(QStringLiteral("None"));
    const QJsonArray start = sel.value(QStringLiteral("start")).toArray();
    const QJsonArray end = sel.value(QStringLiteral("end")).toArray();
    selection.startElement = start.at(0).toInt();
    selection.startOffset = start.at(1).toInt();
    selection.endElement = end.at(0).toInt();
    selection.endOffset = end.at(1).toInt();
    // A missing control or an unknown number maps to the null node, and the control is then left
    // empty.
    if (const Node control = live->nodeOf(sel.value(QStringLiteral("control")).toInt()))
        selection.control = HtmlElement(document.backend(), control);
    // Setting the charset may have marked the document modified, and this clears it again.
    document.setModified(false);
    return document;
}

bool isLive(const HtmlDocument& document)
{
    return liveBackend(document) != nullptr;
}

std::optional<QJsonArray> takeJournal(const HtmlDocument& document)
{
    LiveBackend* live = liveBackend(document);
    // A document that is not a snapshot yields an empty journal rather than nothing, so callers do
    // not treat it as unreachable.
    return live ? live->takeJournal() : QJsonArray();
}

std::optional<LiveSelection> selection(const HtmlDocument& document)
{
    const LiveBackend* live = liveBackend(document);
    if (!live)
        return std::nullopt;
    return live->selection;
}

bool rollback(const HtmlDocument& document)
{
    LiveBackend* live = liveBackend(document);
    if (!live)
        return false;
    live->rollback();
    return true;
}

HtmlElement elementByNumber(const HtmlDocument& document, int number)
{
    const LiveBackend* live = liveBackend(document);
    // Number 0, an unknown number or a non-snapshot document all give a null element.
    const Node node = live ? live->nodeOf(number) : 0;
    return node ? HtmlElement(document.backend(), node) : HtmlElement();
}

} // namespace LiveDocument
