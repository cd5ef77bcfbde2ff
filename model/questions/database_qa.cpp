/*
 * Loads a question database (XML with a "questestinterop" root) into `document`, from a file, from
 * a page's `<xml>` data island or from that island's `src` address, and remembers where it came
 * from in `path`. Items and global feedback are found by ident through index tables that are built
 * lazily and checked against the live document on every hit. Found item elements become typed
 * CItemQA objects, which either write their source lines or read and score a page's answers.
 * Evaluation goes EvaluatePage, then LoadFromPage, then EvaluateForms, then EvaluateItem; each
 * EvaluateItem stores or replaces a CResultQA in `results`.
 */
#include "model/questions/database_qa.h"

#include "framework/core/mem_stream.h"
#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_line_break.h"
#include "framework/xml/xml_walks.h"
#include "model/formatter/auto_doc.h"
#include "model/questions/choice_qa.h"
#include "model/questions/combo_box_qa.h"
#include "model/questions/free_text_qa.h"
#include "model/questions/gap_text_qa.h"
#include "model/questions/image_switch_qa.h"
#include "model/questions/layout_merge.h"
#include "model/questions/matrix_qa.h"
#include "model/questions/page_access.h"
#include "model/questions/qa_messages.h"
#include "model/questions/qa_source.h"
#include "model/questions/unscramble_qa.h"
#include "platform/html/html_dom.h"

#include <QFile>
#include <QRegularExpression>

// Maps a type number to its item class and stamps the number on the new item; any other number, 0
// included, gives null.
std::unique_ptr<CItemQA> CreateItemQA(uint32_t type)
{
    std::unique_ptr<CItemQA> item;
    switch (type) {
    case CItemQA::SingleChoice: item = std::make_unique<CSingleChoiceQA>(); break;
    case CItemQA::MultiChoice: item = std::make_unique<CMultiChoiceQA>(); break;
    case CItemQA::GapText: item = std::make_unique<CGapTextQA>(); break;
    case CItemQA::ComboBox: item = std::make_unique<CComboBoxQA>(); break;
    case CItemQA::FreeText: item = std::make_unique<CFreeTextQA>(); break;
    case CItemQA::ImageSwitch: item = std::make_unique<CImageSwitchQA>(); break;
    case CItemQA::Unscramble: item = std::make_unique<CUnscrambleQA>(); break;
    case CItemQA::Matrix: item = std::make_unique<CMatrixQA>(); break;
    case CItemQA::Table: item = std::make_unique<CTableQA>(); break;
    default: return nullptr;
    }
    item->type = type;
    return item;
}

namespace {

// A missing or unreadable "type" attribute reads as 0, which the source writers below treat as a
// group whose child items are walked.
uint32_t itemType(const XmlNode& element)
{
    return uint32_t(XmlGetElementAttributeInt(element, QStringLiteral("type"), 0));
}

// Null for an element whose type has no item class; otherwise the item's fields are filled from
// the element through its Exchange.
std::unique_ptr<CItemQA> loadItem(const XmlNode& element)
{
    std::unique_ptr<CItemQA> item = CreateItemQA(itemType(element));
    if (item) {
        CXmlExchange x(element, false);
        item->Exchange(x);
    }
    return item;
}

// Schemes other than "file:" name no local file, which is all a page may open.
bool isLocalPath(const QString& path)
{
    const qsizetype colon = path.indexOf(u':');
    if (colon <= 1)
        return true;
    const qsizetype slash = path.indexOf(u'/');
    const qsizetype backslash = path.indexOf(u'\\');
    const bool schemeLike = (slash < 0 || colon < slash) && (backslash < 0 || colon < backslash);
    return !schemeLike || path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// The inline text of the index-th "<xml ...>" element of the page source,
// skipping comments and the raw text of scripts and styles (which the HTML
// parser does not read as elements either); nullopt when it cannot be found.
std::optional<QString> islandText(const QString& source, qsizetype index)
{
    static const QRegularExpression startTag(QStringLiteral("<xml(?=[\\s>/])[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rawStart(QStringLiteral("<!--|<(script|style)(?=[\\s>/])"),
                                             QRegularExpression::CaseInsensitiveOption);
    // `pos` moves forward on each pass and `seen` counts only the start tags outside raw text, so
    // `index` matches the DOM order of the parsed xml elements.
    qsizetype pos = 0;
    qsizetype seen = 0;
    while (pos < source.size()) {
        const QRegularExpressionMatch raw = rawStart.match(source, pos);
        QRegularExpressionMatch match = startTag.match(source, pos);
        if (!match.hasMatch())
            return std::nullopt;
        // Raw text that starts before the next tag is skipped as a whole, so "<!-- <xml> -->" or a
        // script that writes "<xml>" does not count.
        if (raw.hasMatch() && raw.capturedStart() < match.capturedStart()) {
            const QString close = raw.captured(1).isEmpty() ? QStringLiteral("-->") : QLatin1String("</") + raw.captured(1);
            const qsizetype end = source.indexOf(close, raw.capturedEnd(), Qt::CaseInsensitive);
            // An unclosed comment or script hides everything after it, so nothing further can be
            // matched.
            if (end < 0)
                return std::nullopt;
            pos = end + close.size();
            continue;
        }
        const qsizetype contentStart = match.capturedEnd();
        if (seen == index) {
            // "<xml/>" has no content, which the caller treats like blank content and falls back
            // to the `src` attribute.
            if (match.captured().endsWith(QLatin1String("/>")))
                return QString();
            const qsizetype close = source.indexOf(QLatin1String("</xml"), contentStart, Qt::CaseInsensitive);
            // Without a closing tag the content runs to the end of the source.
            return source.mid(contentStart, (close < 0 ? source.size() : close) - contentStart);
        }
        ++seen;
        pos = contentStart;
    }
    return std::nullopt;
}

} // namespace

CDatabaseQA::CDatabaseQA() = default;
CDatabaseQA::~CDatabaseQA() = default;

// An existing document is reused, so a later load replaces its contents and keeps the settings
// made here.
bool CDatabaseQA::CreateDocument()
{
    if (!document.isNull())
        return true;
    try {
        XmlCreateDocument(document);
        XmlSetAsync(document, false);
        XmlSetPreserveWhiteSpace(document, true);
        XmlSetProperty(document, QStringLiteral("SelectionLanguage"), QStringLiteral("XPath"));
    } catch (const CComException&) {
        document = XmlDocument();
        QString text = QaMessageText(QaMsg::LoadDatabase);
        // The message has printf-style places; with no file or line known, "%s" is emptied and
        // "%d" shows 0.
        ShowQaText(text.replace(QLatin1String("%s"), QString()).replace(QLatin1String("%d"), QStringLiteral("0")));
        return false;
    }
    return true;
}

bool CDatabaseQA::loadFileInto(const QString& filePath)
{
    try {
        return XmlLoadFile(document, filePath, false);
    } catch (const CComException&) {
        return false;
    }
}

bool CDatabaseQA::Load(const QString& filePath)
{
    // Cleared first so that a failed load leaves no path behind for LoadFromPage's fallback.
    path.clear();
    if (!CreateDocument())
        return false;
    if (!loadFileInto(filePath)) {
        const XmlParseError error = document.parseError();
        const QString url = error.url.isEmpty() ? filePath : error.url;
        ShowQaText(FillPrintfPlaces(QaMessageText(QaMsg::LoadDatabase),
                                    {url, QString::number(error.line), error.reason}));
        return false;
    }
    // A missing "version" attribute gives 100; a document without this root keeps the version it
    // had before.
    const XmlNode root = XmlSelectSingleNode(document, QStringLiteral("questestinterop"));
    if (root)
        version = uint16_t(XmlGetAttributeUInt(root, QStringLiteral("version"), 100));
    path = filePath;
    // The file's own line-break style is kept for writing it back.
    XmlSetLineBreak(document, XmlFileLineBreak(filePath));
    return true;
}

bool CDatabaseQA::LoadFromPage(const HtmlDocument& page, const QString* text)
{
    if (page.isNull())
        return false;
    // Search order: the element "xmlQA", then "XML" followed by the given text, then the first
    // `<xml>` element of the page.
    HtmlElement element = page.findElement(QStringLiteral("xmlQA"));
    if (element.isNull() && text)
        element = page.findElement(QStringLiteral("XML") + *text);
    if (element.isNull()) {
        const HtmlElementList xmls = page.elementsByTag(QStringLiteral("xml"));
        if (!xmls.isEmpty())
            element = xmls.first();
    }

    if (element) {
        const HtmlElementList xmls = page.elementsByTag(QStringLiteral("xml"));
        // The element's place among the page's xml elements selects the same-numbered tag in the
        // raw source, whose text is parsed here rather than read from the DOM.
        const qsizetype index = xmls.indexOf(element);
        std::optional<QString> islandContent;
        if (index >= 0)
            islandContent = islandText(page.sourceText(), index);
        if (islandContent && !islandContent->trimmed().isEmpty()) {
            // A data island: its own text parsed as XML, names as written.
            XmlDocument island = XmlDocument::create();
            island.setAsync(false);
            island.setPreserveWhiteSpace(true);
            island.setProperty(QStringLiteral("SelectionLanguage"), QStringLiteral("XPath"));
            bool parsed = false;
            island.loadXML(islandContent->trimmed(), &parsed);
            if (parsed) {
                document = island;
                path = GetHtmlDocumentUrl(page);
            } else {
                ShowQaText(island.parseError().reason);
                document = XmlDocument();
            }
        } else {
            const QString src = element.attributeText(QStringLiteral("src"));
            // An empty address, whether from no `src` or from one that does not resolve to a local
            // file, leads to the `else` branch.
            const QString address = src.isEmpty() ? QString() : ResolvePageRelativePath(page, src);
            if (!address.isEmpty() && CreateDocument() && loadFileInto(address)) {
                path = address;
            } else {
                if (!src.isEmpty() && address.isEmpty())
                    qCDebug(lcQuestions) << "database address is no local file:" << src;
                document = XmlDocument();
            }
        }
    }

    // Whenever the steps above left no document, the last known path is loaded again if it is
    // local; when no element was found at all, a document already loaded stays as it is.
    if (document.isNull() && !path.isEmpty()) {
        if (!isLocalPath(path) || !CreateDocument() || !loadFileInto(path))
            document = XmlDocument();
    }
    return !document.isNull();
}

namespace {

// The first element of each ident, in document order, as "//item" and
// "//global/feedback" find their elements.
void indexFirst(QHash<QString, XmlNode>& table, const std::vector<XmlNode>& elements)
{
    table.reserve(qsizetype(elements.size()));
    for (const XmlNode& element : elements) {
        const std::optional<QString> ident = element.attribute(QStringLiteral("ident"));
        if (!ident)
            continue;
        // One hash per element: an entry made here is null until set.
        XmlNode& entry = table[*ident];
        if (entry.isNull())
            entry = element;
    }
}

} // namespace

// Counts nested evaluations; only the outermost one clears the flag, so an evaluation and the item
// evaluations inside it renew the index at most once between them.
class CDatabaseQA::EvaluationScope
{
public:
    explicit EvaluationScope(CDatabaseQA& database) : m_database(database)
    {
        if (m_database.m_scopeDepth++ == 0)
            m_database.m_indexRenewedInScope = false;
    }
    ~EvaluationScope() { --m_database.m_scopeDepth; }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

private:
    CDatabaseQA& m_database;
};

// Replaces both tables from the current document and drops the single walked result; afterwards
// `m_indexedDocument == document` until another document is set.
void CDatabaseQA::rebuildIndex() const
{
    m_indexRenewedInScope = m_scopeDepth > 0;
    m_itemIndex.clear();
    m_feedbackIndex.clear();
    m_indexedDocument = document;
    m_walkedLookup = {};
    if (!document.isNull()) {
        indexFirst(m_itemIndex, XmlElementsNamed(document, QStringLiteral("item")));
        indexFirst(m_feedbackIndex, XmlElementsNamed(document, QStringLiteral("feedback"), QStringLiteral("global")));
    }
}

XmlNode CDatabaseQA::lookup(bool feedback, const QString& ident) const
{
    if (document.isNull())
        return {};
    // A table entry may be stale after edits: it must still carry the ident, sit under a "global"
    // element when it is feedback, and hang from this document, which a node removed by DeleteItem
    // no longer does.
    auto valid = [&](const XmlNode& node) {
        if (node.isNull() || node.attribute(QStringLiteral("ident")) != ident)
            return false;
        const XmlNode parent = node.parentNode();
        if (feedback && !(parent.isElement() && parent.nodeName() == QLatin1String("global")))
            return false;
        XmlNode top = node;
        while (!top.parentNode().isNull())
            top = top.parentNode();
        return top == document;
    };
    QHash<QString, XmlNode>& table = feedback ? m_feedbackIndex : m_itemIndex;
    if (!(m_indexedDocument == document)) {
        // A document just opened shows one item first, and asks for it more
        // than once: walking to it costs a fraction of indexing every ident,
        // so the tables wait for another ident. An evaluation asks for many
        // and indexes at once.
        if (m_scopeDepth == 0) {
            WalkedLookup& walked = m_walkedLookup;
            // The first request on a new document walks to one element and caches it (null when
            // absent); repeating that same ident and kind returns the cache, while any other
            // request builds the tables.
            if (!(walked.document == document)) {
                const auto hasIdent = [&](const XmlNode& element) {
                    return element.attribute(QStringLiteral("ident")) == ident;
                };
                walked = {document, feedback, ident,
                          feedback ? XmlFirstElementNamed(document, QStringLiteral("feedback"),
                                                          QStringLiteral("global"), hasIdent)
                                   : XmlFirstElementNamed(document, QStringLiteral("item"), QString(), hasIdent)};
                return walked.element;
            }
            if (walked.feedback == feedback && walked.ident == ident && valid(walked.element))
                return walked.element;
        }
        // Inside an evaluation, or for a different request, the tables are built at once.
        rebuildIndex();
    }
    if (const auto it = table.constFind(ident); it != table.constEnd() && valid(*it))
        return *it;
    // A miss inside an evaluation may come from an element added after indexing, so the tables are
    // renewed once; a second miss in the same evaluation is final.
    if (m_scopeDepth > 0) {
        // Renewed once per evaluation at most; after that the tables are complete.
        if (!m_indexRenewedInScope)
            rebuildIndex();
        const XmlNode node = table.value(ident);
        return valid(node) ? node : XmlNode();
    }
    // Outside an evaluation a miss is checked with an XPath query, and a hit shows the tables are
    // outdated, so they are rebuilt for the next lookup.
    const XmlNode found = feedback
        ? XmlSelectByAttribute(document, QStringLiteral("//global/feedback"), QStringLiteral("ident"), ident)
        : XmlSelectByAttribute(document, QStringLiteral("//item"), QStringLiteral("ident"), ident);
    if (found)
        rebuildIndex();
    return found;
}

XmlNode CDatabaseQA::SelectItem(const QString& ident) const
{
    return lookup(false, ident);
}

std::unique_ptr<CItemQA> CDatabaseQA::CreateItem(const QString& ident) const
{
    if (ident.isEmpty())
        return nullptr;
    const XmlNode element = SelectItem(ident);
    if (element.isNull())
        return nullptr;
    return loadItem(element);
}

bool CDatabaseQA::DeleteItem(const QString& ident)
{
    // The index is not rebuilt here; the removed node fails the validity check in lookup from now
    // on, and false means the ident was not found.
    const XmlNode element = SelectItem(ident);
    if (element.isNull())
        return false;
    RemoveKeepingLayout(XmlGetParentNode(element), element);
    return true;
}

QString CDatabaseQA::GetItemTitle(const QString& ident) const
{
    return XmlGetAttribute(SelectItem(ident), QStringLiteral("title"));
}

QString CDatabaseQA::GetFileName() const
{
    // Both separators count, so "C:\q\db.xml" gives "db.xml"; with no separator lastIndexOf gives
    // -1 and the whole path is returned.
    QString p = path;
    p.replace(u'\\', u'/');
    return p.mid(p.lastIndexOf(u'/') + 1);
}

void CDatabaseQA::GetGlobalFeedback(const QString& ident, QString& text, QString& cssClass) const
{
    text.clear();
    cssClass.clear();
    if (document.isNull())
        return;
    const XmlNode element = lookup(true, ident);
    if (element.isNull())
        return;
    text = XmlGetText(element);
    cssClass = XmlGetAttribute(element, QStringLiteral("class"));
}

QString CDatabaseQA::GetGlobalFeedbackText(const QString& reference) const
{
    QString text, cssClass;
    // The first character of the reference is dropped before the lookup, so "#fb" looks up "fb".
    GetGlobalFeedback(reference.mid(1), text, cssClass);
    return text;
}

void CDatabaseQA::writeItemLines(const XmlNode& element, QString& text) const
{
    if (const std::unique_ptr<CItemQA> item = loadItem(element))
        item->WriteSource(text);
}

QString CDatabaseQA::GetItemSource(const QString& ident, bool withButton) const
{
    const XmlNode element = SelectItem(ident);
    if (element.isNull())
        return {};
    // The block opens with "@qastart ident"; an element with child items stands for a group and
    // writes only those children.
    QString text = QStringLiteral("@qastart %1\r\n").arg(ident);
    const QList<XmlNode> children = ChildElements(element, QStringLiteral("item"));
    if (children.isEmpty()) {
        writeItemLines(element, text);
    } else {
        // Only the group's direct questions; nested groups give nothing.
        for (const XmlNode& child : children)
            writeItemLines(child, text);
    }
    // With a button, the line names the database file after the tag; each line ends in CRLF.
    text += withButton ? QLatin1String("@qabtn ") + QaSource::Text(GetFileName(), QaSource::Place::AfterTag)
            + QLatin1String("\r\n")
                       : QStringLiteral("@qabtn\r\n");
    return text;
}

void CDatabaseQA::AppendItemsSource(const XmlNode& node, QString& text) const
{
    // Walks the whole tree of groups depth first, writing every typed item in document order.
    for (const XmlNode& child : ChildElements(node, QStringLiteral("item"))) {
        if (itemType(child) != 0)
            writeItemLines(child, text);
        else
            AppendItemsSource(child, text);
    }
}

void CDatabaseQA::AppendItemSourceById(QString& text, const QString& ident) const
{
    if (const std::unique_ptr<CItemQA> item = CreateItem(ident))
        item->WriteSource(text);
}

QString CDatabaseQA::GetTestSource(bool sequence) const
{
    QString text = QStringLiteral("@doc\r\n");
    text += sequence ? QLatin1String("@qaTestSeq TEST\r\n@qadiv\r\n") : QLatin1String("@qaTest TEST\r\n@qadiv\r\n");
    const XmlNodeList top = document.isNull()
        ? XmlNodeList()
        : XmlSelectNodes(document, QStringLiteral("/questestinterop/item"));
    for (int32_t i = 0; i < XmlGetLength(top); ++i) {
        const XmlNode element = XmlGetItem(top, i);
        if (itemType(element) != 0) {
            const std::unique_ptr<CItemQA> item = loadItem(element);
            // An item whose nonzero type has no class writes nothing, not even its "@qaseq" line.
            if (!item)
                continue;
            if (sequence)
                text += QStringLiteral("@qaseq %1\r\n").arg(item->ident);
            item->WriteSource(text);
        } else {
            if (sequence)
                text += QStringLiteral("@qaseq %1\r\n").arg(XmlGetAttribute(element, QStringLiteral("ident")));
            AppendItemsSource(element, text);
        }
    }
    text += (sequence ? QLatin1String("@qabtnTestSeq ") : QLatin1String("@qabtnTest "))
        + QaSource::Text(GetFileName(), QaSource::Place::AfterTag) + QLatin1String("\r\n");
    return text;
}

// The ident also serves as the page text, so an element "XML" + ident is searched; formatting and
// insertion failures are only logged, and false comes only when no database could be loaded.
bool CDatabaseQA::InsertItemHtml(const HtmlDocument& page, const QString& ident, CAutoDoc& formatter)
{
    if (!LoadFromPage(page, &ident))
        return false;
    const QString source = QStringLiteral("@doc\r\n@qaDummyTopic PREVIEW\r\n") + GetItemSource(ident, false);
    formatter.ParseString(source);
    formatter.Log().BuildIndex(true);
    CMemStream stream;
    if (!formatter.FormatToStream(0, stream))
        qCDebug(lcQuestions) << "formatting question" << ident << "failed";
    const QString html = stream.Text();
    if (!SetElementInnerHtml(page, ident, html, nullptr))
        qCDebug(lcQuestions) << "the page has no element for question" << ident;
    return true;
}

bool CDatabaseQA::EvaluateItem(const HtmlDocument& page, const QString& ident)
{
    const EvaluationScope scope(*this);
    const std::unique_ptr<CItemQA> item = CreateItem(ident);
    if (!item) {
        ShowQaMessage(QaMsg::NoRecord);
        return false;
    }
    // If ReadAnswers fails, the earlier result for this ident, if any, is left untouched.
    auto result = std::make_unique<CResultQA>(ident, int32_t(item->type));
    if (!item->ReadAnswers(page, *result))
        return false;
    result->score = item->Evaluate(this, page, *result);
    const auto old = results.find(ident);
    if (old != results.end()) {
        // Retries count evaluations since the last full score: old retries 2 with an old score of
        // 3 of 5 gives 3; an old score of 5 of 5 keeps 2; the count stops at INT32_MAX.
        const bool fullMarks = old->second->score >= 0 && uint32_t(old->second->score) == item->score;
        const int32_t count = old->second->retries;
        result->retries = fullMarks ? count : (count < INT32_MAX ? count + 1 : count);
        old->second = std::move(result);
    } else {
        result->retries = 1;
        // A first evaluation is stored only when HasAnsweredRec is true for it; once stored, every
        // later evaluation replaces the result.
        if (result->HasAnsweredRec())
            results.emplace(ident, std::move(result));
    }
    return true;
}

bool CDatabaseQA::EvaluateForm(const HtmlDocument& page, const HtmlElement& form)
{
    const QString name = GetFormElementName(form);
    // Only a FORM element with a name can be evaluated; a failed item evaluation is logged but
    // still counts as handled.
    if (name.isEmpty() || !form.hasTag(QStringLiteral("FORM")))
        return false;
    if (!EvaluateItem(page, name))
        qCDebug(lcQuestions) << "evaluation of form" << name << "failed";
    return true;
}

bool CDatabaseQA::EvaluateForms(const HtmlDocument& page, const QString* text)
{
    if (document.isNull() && !LoadFromPage(page, text))
        return false;
    // One scope for all forms, so their item lookups share one index build.
    const EvaluationScope scope(*this);
    const HtmlElementList forms = page.isNull() ? HtmlElementList() : page.forms();
    if (forms.isEmpty()) {
        ShowQaMessage(QaMsg::NoForm);
        return false;
    }
    bool counted = false;
    for (const HtmlElement& form : forms) {
        // With a text, a form inside a DIV belongs to it when the DIV's id equals the text; any
        // other form belongs to it when its own id contains the text and starts with "F", which is
        // dropped, as "Fq12" for text "q12" evaluates "q12".
        if (text) {
            const HtmlElement parent = form.parentElement();
            if (parent && parent.hasTag(QStringLiteral("DIV"))) {
                if (parent.id() == *text) {
                    counted = true;
                    const QString name = GetFormElementName(form);
                    if (!name.isEmpty())
                        EvaluateItem(page, name);
                }
            } else {
                const QString id = form.id();
                if (id.contains(*text) && id.startsWith(u'F')) {
                    counted = true;
                    EvaluateItem(page, id.mid(1));
                }
            }
        } else if (!EvaluateForm(page, form)) {
            ShowQaMessage(QaMsg::NoForm);
            return false;
        }
    }
    if (counted || !text)
        return true;
    // When no form matched the text by its DIV or "F" id, the first form whose name or id equals
    // it is evaluated.
    for (const HtmlElement& form : forms) {
        if (form.name() == *text || form.id() == *text)
            return EvaluateForm(page, form);
    }
    ShowQaMessage(QaMsg::NoForm);
    return false;
}

bool CDatabaseQA::EvaluatePage(const HtmlDocument& page, const QString& text, const QString* databasePath)
{
    // A database path given by the caller is resolved against the page and used instead of any
    // island; failing to load it ends the evaluation.
    if (databasePath && !databasePath->isEmpty()) {
        const QString address = ResolvePageRelativePath(page, *databasePath);
        if (address.isEmpty() || !CreateDocument() || !loadFileInto(address))
            return false;
        path = address;
    } else if (!LoadFromPage(page, &text)) {
        return false;
    }
    if (document.isNull())
        return false;
    // The document is loaded by now, so EvaluateForms does not load it again.
    return EvaluateForms(page, &text);
}

const CResultQA* CDatabaseQA::FindResult(const QString& ident) const
{
    const auto it = results.find(ident);
    // The result stays owned by `results`; a later EvaluateItem for the same ident replaces it.
    return it == results.end() ? nullptr : it->second.get();
}
