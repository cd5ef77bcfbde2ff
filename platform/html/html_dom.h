#pragma once

// An element-level HTML document model: one interface for every page
// operation of the suite, whether the page is an off-screen document
// (libxml2's HTML parser, html_dom.cpp and html_dom_libxml.cpp) or a live
// page shown in the web view (a back end of its own, html_dom_backend.h).
//
// HtmlDocument and HtmlElement are cheap handles. Each keeps its whole
// document alive; an element removed from the tree stays a valid (detached)
// handle until the last handle to its document goes, so a stale handle never
// crashes. Handles of one document must not be used on another thread at the
// same time.
//
// Conventions, as pages and their callers expect them:
// - Tag names are reported in upper case ("TD", "INPUT"); a lookup by tag
//   ignores case. Attribute names ignore case; attribute values are the text
//   as written in the page (an "href" is not resolved against the base).
// - Markup given to setInnerHtml, setOuterHtml and insertAdjacentHtml is
//   parsed as a fragment; broken markup is repaired the way the page parser
//   repairs it, never refused for being broken.
// - Collections are snapshots (later changes of the tree do not change them).
// - Nothing here runs scripts, fetches from the network or opens a file other
//   than the one a caller names.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class HtmlDomBackend;
class HtmlDocument;
class HtmlElement;

using HtmlElementList = QList<HtmlElement>;

enum class HtmlNodeType : int32_t {
    Invalid = 0,
    Element = 1,
    Text = 3,
    Comment = 8,
    Document = 9,
};

// What a form control is. The DOM type text of each kind is given by
// HtmlElement::controlType().
enum class HtmlControlKind : int32_t {
    None = 0,       // not a form control
    Text,           // INPUT type text (and unknown types, as browsers treat them)
    Password,
    CheckBox,
    Radio,
    Button,         // INPUT type button, and BUTTON type button
    Submit,         // INPUT type submit, and BUTTON without type or type submit
    Reset,          // INPUT type reset, and BUTTON type reset
    Hidden,
    File,
    Image,
    TextArea,
    SelectOne,
    SelectMultiple,
};

// Where insertAdjacentHtml / insertAdjacentText put their content
// ("beforeBegin", "afterBegin", "beforeEnd", "afterEnd"; case ignored).
enum class HtmlAdjacent : int32_t { BeforeBegin, AfterBegin, BeforeEnd, AfterEnd };
std::optional<HtmlAdjacent> htmlAdjacentFromString(const QString& where);

// Outcome of loading or saving a page: ok or not, with a message (and the
// byte offset in the input where that means something, else -1). A load can
// succeed with a message, e.g. when bytes invalid in the page's charset were
// replaced.
struct HtmlResult
{
    bool ok = true;
    QString message;
    int64_t offset = -1;

    static HtmlResult success() { return {}; }
    static HtmlResult failure(const QString& message, int64_t offset = -1) { return {false, message, offset}; }
    explicit operator bool() const { return ok; }
};

class HtmlElement
{
public:
    HtmlElement() = default;
    HtmlElement(std::shared_ptr<HtmlDomBackend> backend, quintptr node);

    bool isNull() const { return !m_backend || !m_node; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const HtmlElement& other) const;
    bool operator!=(const HtmlElement& other) const { return !(*this == other); }

    HtmlNodeType nodeType() const;
    bool isElement() const { return nodeType() == HtmlNodeType::Element; }
    bool isText() const { return nodeType() == HtmlNodeType::Text; }
    bool isComment() const { return nodeType() == HtmlNodeType::Comment; }
    // Upper-case tag name of an element; empty for every other node.
    QString tagName() const;
    // Exact (case-sensitive) comparison with the upper-case tag name.
    bool hasTag(const QString& upperCaseTag) const { return tagName() == upperCaseTag; }
    HtmlDocument document() const;
    // True while the node is part of its document's tree.
    bool isAttached() const;

    // --- Attributes (elements only) ---
    // Value as written; nullopt when the attribute is absent.
    std::optional<QString> attribute(const QString& name) const;
    // The same, with an empty text for an absent attribute.
    QString attributeText(const QString& name) const { return attribute(name).value_or(QString()); }
    bool hasAttribute(const QString& name) const { return attribute(name).has_value(); }
    // Leading decimal digits (with sign) of the attribute; the fallback when it
    // is absent or holds no digits.
    int32_t attributeInt(const QString& name, int32_t fallback) const;
    QStringList attributeNames() const;
    bool setAttribute(const QString& name, const QString& value);
    // True when the attribute was there and is now gone.
    bool removeAttribute(const QString& name);
    QString id() const { return attributeText(QStringLiteral("id")); }
    QString name() const { return attributeText(QStringLiteral("name")); }
    QString className() const { return attributeText(QStringLiteral("class")); }

    // --- Content ---
    QString innerHtml() const;
    QString outerHtml() const;
    // False (and no change) when the node cannot take the markup, e.g. the
    // outer HTML of a detached element or of the document's root.
    bool setInnerHtml(const QString& html);
    bool setOuterHtml(const QString& html);
    bool insertAdjacentHtml(HtmlAdjacent where, const QString& html);
    bool insertAdjacentText(HtmlAdjacent where, const QString& text);
    // All text below the node as it stands in the tree (textContent); the
    // data of a text or comment node.
    QString textContent() const;
    // The text a reader sees: white space runs collapsed to one blank, BR as a
    // line feed, leading and trailing blanks removed.
    QString innerText() const;
    // Replaces the content by one text node (or the data of a text/comment).
    bool setInnerText(const QString& text);

    // --- Tree ---
    HtmlElement parentNode() const;
    // The parent when it is an element; none at the root.
    HtmlElement parentElement() const;
    HtmlElement firstChild() const;
    HtmlElement lastChild() const;
    HtmlElement nextSibling() const;
    HtmlElement previousSibling() const;
    HtmlElement nextElementSibling() const;
    HtmlElement previousElementSibling() const;
    // Direct child nodes: elements, text and comments.
    HtmlElementList childNodes() const;
    // Direct child elements.
    HtmlElementList children() const;
    // Every element below the node, in document order (not the node itself).
    HtmlElementList allElements() const;
    // Elements below the node with the tag (case ignored; "*" for all).
    HtmlElementList elementsByTag(const QString& tag) const;
    // Comment nodes below the node, in document order.
    HtmlElementList comments() const;
    // The node itself or its nearest ancestor element whose upper-case tag
    // name equals the tag exactly; none at the top.
    HtmlElement closest(const QString& upperCaseTag) const;
    bool contains(const HtmlElement& other) const;

    // Moves or inserts a node (a node of the same document, attached or
    // not). Returns the inserted node; none when the tree cannot take it.
    HtmlElement appendChild(const HtmlElement& child);
    // A null reference appends.
    HtmlElement insertBefore(const HtmlElement& child, const HtmlElement& reference);
    // Takes the node, with everything inside it, out of the tree.
    bool remove();

    // Whether the content may be edited: the nearest "contenteditable"
    // attribute on the node or its ancestors says "true" (or is empty);
    // "false" or none says no.
    bool isContentEditable() const;

    // --- Forms ---
    HtmlControlKind controlKind() const;
    // The DOM type text: "text", "checkbox", ..., "textarea", "select-one",
    // "select-multiple", "submit" for a BUTTON without type; empty for
    // elements that are no controls.
    QString controlType() const;
    // The form that holds a control; none outside a form.
    HtmlElement form() const;
    // Controls of a FORM element (INPUT, TEXTAREA, SELECT, BUTTON), in order.
    HtmlElementList formElements() const;
    // INPUT: its value; TEXTAREA: its text; SELECT: the value of the selected
    // option; OPTION: its "value" or else its text.
    QString value() const;
    bool setValue(const QString& value);
    bool checked() const;
    bool setChecked(bool on);
    // SELECT: the OPTION elements, and the index of the selected one (the
    // first one of a single-line list when none is marked; -1 without
    // options); setting -1 clears the selection.
    HtmlElementList options() const;
    int32_t selectedIndex() const;
    bool setSelectedIndex(int32_t index);

    // --- Tables ---
    // TABLE: its rows in order, from its THEAD, TBODY, TFOOT and directly
    // (rows of nested tables excluded).
    HtmlElementList tableRows() const;
    // TR: its cells (TD and TH) in order.
    HtmlElementList rowCells() const;
    // TR: index among all rows of its table; -1 outside a table.
    int32_t rowIndex() const;
    // TD/TH: index among the cells of its row; -1 outside a row.
    int32_t cellIndex() const;
    // TR: a new empty TD at a cell index (-1 or the cell count appends);
    // none for an index beyond the cells.
    HtmlElement insertCell(int32_t index);
    // TR: removes the cell at the index.
    bool deleteCell(int32_t index);
    // TABLE: a new row (in the section of the row now at that index, or the
    // last section) at a row index (-1 appends); none beyond the rows.
    HtmlElement insertRow(int32_t index);
    // TABLE: removes the row at the index (-1: the last row).
    bool deleteRow(int32_t index);
    // TD/TH: the span attributes, 1 when absent or not positive, at most
    // 1000 columns and 65534 rows.
    int32_t colSpan() const;
    int32_t rowSpan() const;
    bool setColSpan(int32_t span);
    bool setRowSpan(int32_t span);

    // --- Embedded objects ---
    // OBJECT: the "value" of the first direct PARAM child whose "name" equals
    // the name (case ignored); nullopt without one.
    std::optional<QString> objectParameter(const QString& name) const;

    quintptr nodeKey() const { return m_node; }
    const std::shared_ptr<HtmlDomBackend>& backend() const { return m_backend; }

private:
    HtmlElement wrap(quintptr node) const;
    HtmlElementList wrapAll(const QList<quintptr>& nodes) const;

    std::shared_ptr<HtmlDomBackend> m_backend;
    quintptr m_node = 0;
};

size_t qHash(const HtmlElement& element, size_t seed = 0) noexcept;

class HtmlDocument
{
public:
    HtmlDocument() = default;
    explicit HtmlDocument(std::shared_ptr<HtmlDomBackend> backend);

    // --- Off-screen documents (libxml2) ---
    // An empty page (html, head, body).
    static HtmlDocument create();
    // Parses a page text. The charset the page declares (meta) becomes the
    // document's charset, else UTF-8. baseUrl: the address relative
    // references of the page belong to (a folder path or a file URL).
    static HtmlDocument fromText(const QString& html, const QString& baseUrl = QString());
    // Parses page bytes: a byte-order mark, else the page's own charset
    // declaration, else the fallback code page (0: the system ANSI code page)
    // decides the decoding.
    static HtmlDocument fromBytes(const QByteArray& bytes, const QString& baseUrl = QString(),
                                  uint32_t fallbackCodePage = 0, HtmlResult* result = nullptr);
    // Loads a local page file (no URL schemes; the caller resolves those).
    static HtmlDocument load(const QString& path, HtmlResult* result = nullptr);

    bool isNull() const { return !m_backend; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const HtmlDocument& other) const { return m_backend == other.m_backend; }

    // The document node itself, usable for whole-document searches.
    HtmlElement documentNode() const;
    HtmlElement documentElement() const;
    HtmlElement head() const;
    HtmlElement body() const;

    // The first element whose "id" equals the text (case-sensitive).
    HtmlElement elementById(const QString& id) const;
    // Every element whose "name" equals the text.
    HtmlElementList elementsByName(const QString& name) const;
    // The first element, in document order, whose id or name equals the text.
    HtmlElement findElement(const QString& idOrName) const;
    // Elements with the tag (case ignored; "*" for all), in document order.
    HtmlElementList elementsByTag(const QString& tag) const;
    HtmlElementList allElements() const;
    HtmlElementList forms() const;

    // New nodes of this document, not yet in the tree.
    HtmlElement createElement(const QString& tag);
    HtmlElement createTextNode(const QString& text);
    HtmlElement createComment(const QString& text);

    QString title() const;
    bool setTitle(const QString& title);

    // The charset name the page is written in ("utf-8", "windows-1252", ...)
    // and its code page; setCharset changes both for the next serialisation
    // and rewrites the page's charset declaration when it has one.
    QString charset() const;
    uint32_t codePage() const;
    bool setCharset(const QString& charset);

    QString baseUrl() const;
    // The page file the document was loaded from; empty otherwise.
    QString filePath() const;

    // The page text exactly as it was loaded, decoded (before any repair).
    QString sourceText() const;
    // The page as it stands now, as text.
    QString toHtml() const;
    // The page as it stands now in its charset; characters the charset
    // cannot hold are written as numeric character references (&#NNNN;).
    QByteArray toBytes() const;
    // Writes toBytes() to the file atomically; a failure keeps the old file.
    HtmlResult save(const QString& path) const;

    // Set by every change made through the handles since the load (or since
    // setModified(false)).
    bool isModified() const;
    void setModified(bool modified);

    const std::shared_ptr<HtmlDomBackend>& backend() const { return m_backend; }

private:
    std::shared_ptr<HtmlDomBackend> m_backend;
};
