#pragma once

// What a page engine has to provide so that HtmlDocument and HtmlElement run
// on it. Nodes are opaque keys (0 is "none") that stay valid for the life of
// the back end, also after the node left the tree. The handles build
// everything else (searches, forms, tables, fragments) on these calls, so a
// second engine only implements this class.

#include "platform/html/html_dom.h"
#include "platform/html/html_lookup_index.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class HtmlDomBackend : public std::enable_shared_from_this<HtmlDomBackend>
{
public:
    using Node = quintptr;

    virtual ~HtmlDomBackend();

    // --- Tree ---
    virtual Node documentNode() const = 0;
    virtual HtmlNodeType nodeType(Node node) const = 0;
    // Upper case for elements, empty for other nodes.
    virtual QString tagName(Node node) const = 0;
    virtual Node parent(Node node) const = 0;
    virtual Node firstChild(Node node) const = 0;
    virtual Node lastChild(Node node) const = 0;
    virtual Node nextSibling(Node node) const = 0;
    virtual Node previousSibling(Node node) const = 0;

    // --- Attributes (names compared without regard to case) ---
    virtual std::optional<QString> attribute(Node node, const QString& name) const = 0;
    virtual QStringList attributeNames(Node node) const = 0;
    virtual bool setAttribute(Node node, const QString& name, const QString& value) = 0;
    virtual bool removeAttribute(Node node, const QString& name) = 0;

    // --- Text and comment data ---
    virtual QString nodeData(Node node) const = 0;
    virtual bool setNodeData(Node node, const QString& data) = 0;

    // --- Markup ---
    virtual QString innerHtml(Node node) const = 0;
    virtual QString outerHtml(Node node) const = 0;
    // Parses markup as the content of the context element and returns the
    // new, detached top-level nodes in order.
    virtual QList<Node> parseFragment(Node context, const QString& html) = 0;

    // --- Building ---
    virtual Node createElement(const QString& tag) = 0;
    virtual Node createText(const QString& text) = 0;
    virtual Node createComment(const QString& text) = 0;
    // Puts child (detached, or moved from where it is) before reference
    // under parent; a null reference appends. False when the tree cannot
    // take it (a cycle, a node of another document, a non-element parent).
    virtual bool insertBefore(Node parent, Node child, Node reference) = 0;
    // Takes the node out of the tree; it stays valid, detached.
    virtual bool detach(Node node) = 0;

    // --- Document ---
    virtual QString charset() const = 0;
    virtual void setCharsetName(const QString& charset) = 0;
    virtual QString baseUrl() const = 0;
    virtual QString filePath() const = 0;
    virtual QString sourceText() const = 0;
    // The whole page as markup.
    virtual QString serialize() const = 0;

    // --- Live form state. The defaults read and write the attributes, as an
    // off-screen page keeps them; a live page overrides them. ---
    virtual QString controlValue(Node node) const;
    virtual bool setControlValue(Node node, const QString& value);
    virtual bool controlChecked(Node node) const;
    virtual bool setControlChecked(Node node, bool on);
    virtual int32_t selectedIndex(Node node) const;
    virtual bool setSelectedIndex(Node node, int32_t index);

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The elements of the document by id and by name, in document order:
    // built on first use, then kept up to date through the calls below, so
    // that a page of many forms finds each control without walking the page
    // again, also while answers and feedback are written into it. A back end
    // that wraps another one answers with the other one's index.
    virtual const HtmlLookupIndex& lookupIndex() const;
    // Visits every node below root in document order (root excluded); the
    // visitor returns false to stop.
    void visitDescendants(Node root, const std::function<bool(Node)>& visit) const;

    // Whether a change of this attribute moves an element in the index.
    static bool isLookupAttribute(const QString& name);

protected:
    // The handle for a node of this back end (which must be owned by a
    // shared pointer), for the default form state.
    HtmlElement handle(Node node) const;

    // A back end tells the index of every change of the document's tree and
    // of an element's id or name: after a node was linked into a parent,
    // before a node is unlinked (also to be moved), and around a change of
    // an attribute.
    void lookupInserted(Node top);
    void lookupRemoving(Node top);
    void lookupAttributeChanging(Node node, const QString& name);
    void lookupAttributeChanged(Node node, const QString& name);

private:
    bool m_modified = false;
    mutable std::unique_ptr<HtmlLookupIndex> m_lookup;
};
