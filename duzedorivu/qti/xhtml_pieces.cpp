/*
 * Turns an HTML fragment into XHTML and, for gap texts, cuts it at the placeholders "{1}", "{2}"
 * and so on. The fragment is parsed with libxml2's HTML parser, and its text nodes are collected
 * and joined to find where each placeholder lies. Writer then serializes the tree again: it
 * escapes text and attributes, closes every element, and at each cut closes and reopens the open
 * elements so every piece stands alone. HtmlToXhtml is the same walk with no gaps and gives one
 * piece.
 */
#include "duzedorivu/qti/xhtml_pieces.h"

#include <QSet>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>

namespace {

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// "&", "<" and ">" are always escaped. The double quote is escaped only in attributes, which
// startTag encloses in double quotes; single quotes pass through.
void appendEscaped(QString& out, const QString& text, bool attribute)
{
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case '"':
            if (attribute)
                out += u"&quot;";
            else
                out += c;
            break;
        default: out += c;
        }
    }
}

// The attribute value is the concatenation of its child nodes' content. The tag is left unclosed
// so the caller can add "/>" or ">".
QString startTag(const xmlNode* node)
{
    QString out = u'<' + fromXml(node->name);
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
        QString value;
        for (const xmlNode* child = attr->children; child; child = child->next)
            value += fromXml(child->content);
        out += u' ' + fromXml(attr->name) + QStringLiteral("=\"");
        appendEscaped(out, value, true);
        out += u'"';
    }
    return out;
}

// The name is lower-cased before the lookup, so the parser's letter case does not matter.
bool isVoid(const xmlNode* node)
{
    static const QSet<QString> names = {
        QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"), QStringLiteral("col"),
        QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"), QStringLiteral("input"),
        QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"),
    };
    return names.contains(fromXml(node->name).toLower());
}

// The texts of the fragment's text nodes in document order, as the writer meets them.
void collectTexts(const xmlNode* node, QStringList& texts)
{
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            collectTexts(child, texts);
        else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            texts << fromXml(child->content);
    }
}

struct Cut
{
    qsizetype offset; // in the texts joined
    qsizetype length;
    int gap;
};

// Gap by gap, its placeholder searched from where the one before was found,
// within one text node; a gap without one gets no cut.
QList<Cut> findCuts(const QStringList& texts, int lastGap)
{
    // starts holds each text's offset in the joined string, plus a final end. node(o) counts the
    // starts at or before o, which is the same for every offset within one text. With the texts
    // "a{" and "1}", starts is [0, 2, 4], and "{1}" found at offset 1 spans nodes 1 and 2, so it
    // is not cut.
    QList<qsizetype> starts;
    QString joined;
    for (const QString& text : texts) {
        starts << joined.size();
        joined += text;
    }
    starts << joined.size();
    auto node = [&](qsizetype offset) { return std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin(); };
    QList<Cut> cuts;
    qsizetype position = 0;
    // Each search starts after the previous cut. A "{2}" that stands before the cut "{1}" is
    // therefore not found, and a missing gap leaves position where it was.
    for (int gap = 1; gap <= lastGap; ++gap) {
        const QString placeholder = QStringLiteral("{%1}").arg(gap);
        for (qsizetype found = joined.indexOf(placeholder, position); found >= 0;
             found = joined.indexOf(placeholder, found + 1)) {
            if (node(found) == node(found + placeholder.size() - 1)) {
                cuts.append({found, placeholder.size(), gap});
                position = found + placeholder.size();
                break;
            }
        }
    }
    return cuts;
}

class Writer
{
public:
    explicit Writer(QList<Cut> cuts) : m_cuts(std::move(cuts)) {}

    void WriteChildren(const xmlNode* node)
    {
        for (const xmlNode* child = node->children; child; child = child->next)
            WriteNode(child);
    }

    // The last piece is appended here, so n cuts give n + 1 pieces and n gap numbers.
    XhtmlPieces Finish()
    {
        m_result.pieces.append(m_current);
        return m_result;
    }

private:
    void WriteNode(const xmlNode* node)
    {
        switch (node->type) {
        case XML_ELEMENT_NODE: {
            const QString tag = startTag(node);
            // Empty elements that HTML knows as such close themselves; any
            // other gets its end tag, so a reader of HTML takes it right too.
            if (!node->children && isVoid(node)) {
                m_current += tag + QStringLiteral("/>");
                return;
            }
            m_current += tag + u'>';
            m_open.append(node);
            WriteChildren(node);
            m_open.removeLast();
            m_current += QStringLiteral("</") + fromXml(node->name) + u'>';
            return;
        }
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            WriteText(fromXml(node->content));
            return;
        default: // comments, instructions: nothing a reader shows
            return;
        }
    }

    // m_offset is where this text starts in the joined texts. It matches findCuts because both
    // walks visit the same text nodes in the same order. For each cut that falls inside this text,
    // the text before it is written, the placeholder is skipped and a new piece begins.
    void WriteText(const QString& text)
    {
        qsizetype position = 0;
        while (m_next < m_cuts.size() && m_cuts[m_next].offset < m_offset + text.size()) {
            const Cut& cut = m_cuts[m_next++];
            const qsizetype at = cut.offset - m_offset;
            appendEscaped(m_current, text.mid(position, at - position), false);
            position = at + cut.length;
            CutHere(cut.gap);
        }
        appendEscaped(m_current, text.mid(position), false);
        m_offset += text.size();
    }

    // Closes the open elements innermost first, stores the piece with its gap number, then reopens
    // the elements outermost first with the same attributes. For "<p><b>a{1}b</b></p>" the pieces
    // are "<p><b>a</b></p>" and "<p><b>b</b></p>", with gap 1.
    void CutHere(int gap)
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i)
            m_current += QStringLiteral("</") + fromXml(m_open[i]->name) + u'>';
        m_result.pieces.append(m_current);
        m_result.gaps.append(gap);
        m_current.clear();
        for (const xmlNode* node : std::as_const(m_open))
            m_current += startTag(node) + u'>';
    }

    QList<Cut> m_cuts;
    qsizetype m_next = 0;
    qsizetype m_offset = 0;
    QList<const xmlNode*> m_open;
    QString m_current;
    XhtmlPieces m_result;
};

} // namespace

// Errors and warnings are silenced and network access is disabled, and the body is found by name
// among the root's children. Without a document or a body, the result is one empty piece.
XhtmlPieces SplitXhtmlAtGaps(const QString& html, int lastGap)
{
    // A fragment: the parser puts it into the body of a document of its own.
    const QByteArray bytes = QByteArrayLiteral("<html><body>") + html.toUtf8() + QByteArrayLiteral("</body></html>");
    htmlDocPtr document = htmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                                         HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    const xmlNode* body = nullptr;
    for (const xmlNode* node = document ? xmlDocGetRootElement(document) : nullptr; node && !body; node = node->next) {
        for (const xmlNode* child = node->children; child && !body; child = child->next) {
            if (child->type == XML_ELEMENT_NODE && xmlStrcasecmp(child->name, BAD_CAST "body") == 0)
                body = child;
        }
    }
    QStringList texts;
    if (body)
        collectTexts(body, texts);
    Writer writer(findCuts(texts, lastGap));
    if (body)
        writer.WriteChildren(body);
    // Freed only after writing, since the Writer reads the document's nodes while it serializes.
    if (document)
        xmlFreeDoc(document);
    return writer.Finish();
}

QString HtmlToXhtml(const QString& html)
{
    // With lastGap 0 no cut is made, so the single piece holds the whole fragment as XHTML.
    return SplitXhtmlAtGaps(html, 0).pieces.value(0);
}
