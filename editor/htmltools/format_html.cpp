/*
 * Pretty-prints HTML by feeding tokens from CHtmlTokenizer, one run per call, to a CHtmlWriter
 * that handles indentation and line width. Text, script and style tokens collect in a pending
 * buffer that is written only when the next tag or markup arrives, so line breaks can depend on
 * the tags on both sides of the text. A stack of open elements, each with the level it began at,
 * drives indentation and, when normalising, writes omitted end tags. Comments, script blocks and
 * unknown tags get records added to the run's own CTagTable.
 */
#include "editor/htmltools/format_html.h"

#include "editor/htmltools/html_format_info.h"
#include "editor/htmltools/html_tokenizer.h"
#include "editor/htmltools/html_writer.h"
#include "editor/htmltools/tag_table.h"

#include <QList>

namespace {

bool startsWithWhiteSpace(QStringView text)
{
    return !text.isEmpty() && CHtmlWriter::IsWhiteSpace(text.front());
}

bool endsWithWhiteSpace(QStringView text)
{
    return !text.isEmpty() && CHtmlWriter::IsWhiteSpace(text.back());
}

// One formatting run: the writer, the open elements and the state between
// two tokens.
class HtmlFormatRun
{
public:
    HtmlFormatRun(QStringView input, const HtmlFormatSettings& settings)
        : m_input(input), m_settings(settings), m_writer(settings.indentWidth, settings.lineWidth)
    {
    }

    QString Run();

private:
    void tagStep(const HtmlToken& token);
    void endTag(const CTagInfo& record, QStringView name);
    void startTag(const CTagInfo& record, QStringView name);
    void attributeName(const HtmlToken& token, const std::optional<HtmlToken>& following);
    void attributeValue(const HtmlToken& token);
    void selfClose();
    void close();
    void otherMarkup(const HtmlToken& token);
    void declaration(const HtmlToken& token);
    void flushPending();
    void writeClosingTag(QStringView name);
    bool insideRawElement() const;
    QString tagName(const CTagInfo* entry, QStringView source) const;

    QStringView m_input;
    const HtmlFormatSettings& m_settings;
    CHtmlWriter m_writer;
    CTagTable m_table;
    QList<CHtmlFormatInfo> m_stack;
    // Text since the last tag, held until the next tag decides how it is broken.
    QString m_pending;
    // The record of the last tag seen; it is null until the first tag, which tagStep handles
    // separately.
    const CTagInfo* m_current = nullptr;
    bool m_currentClosed = false;
    bool m_spaceBefore = false;
    bool m_emptyTag = false;
    // Set when the next ">" must be dropped: after end tags of empty or unopened elements, and
    // after declarations, which write their own ">".
    bool m_skipClose = false;
    std::optional<HtmlToken> m_previous;
};

bool previousIs(const std::optional<HtmlToken>& previous, HtmlTokenKind kind)
{
    return previous && previous->kind == kind;
}

QString HtmlFormatRun::Run()
{
    CHtmlTokenizer tokenizer(m_input);
    while (std::optional<HtmlToken> token = tokenizer.Next()) {
        switch (token->kind) {
        case HtmlTokenKind::Open:
        case HtmlTokenKind::EndTagMark:
        case HtmlTokenKind::Slash:
            break;
        // White space inside a tag shrinks to one space; an empty run writes nothing.
        case HtmlTokenKind::TagSpace:
            if (!token->text.isEmpty())
                m_writer.Write(u" ");
            break;
        case HtmlTokenKind::Text:
        case HtmlTokenKind::Script:
        case HtmlTokenKind::Style:
            m_pending += token->text;
            break;
        case HtmlTokenKind::TagName:
        case HtmlTokenKind::Comment:
        case HtmlTokenKind::AspBlock:
            tagStep(*token);
            break;
        case HtmlTokenKind::AttributeName:
            // The next token is peeked so that, when normalising, an attribute without "=" can be
            // given an empty value.
            attributeName(*token, tokenizer.Peek());
            break;
        case HtmlTokenKind::AttributeValue:
            attributeValue(*token);
            break;
        case HtmlTokenKind::DoubleQuote:
            m_writer.Write(u"\"");
            break;
        case HtmlTokenKind::SingleQuote:
            m_writer.Write(u"'");
            break;
        case HtmlTokenKind::Equals:
            m_writer.Write(u"=");
            break;
        case HtmlTokenKind::SelfClose:
            selfClose();
            break;
        case HtmlTokenKind::OtherMarkup:
            otherMarkup(*token);
            break;
        case HtmlTokenKind::Close:
            close();
            break;
        case HtmlTokenKind::Declaration:
            declaration(*token);
            break;
        }
        m_previous = token;
    }
    // A "<" or "</" that the input ends with is text nobody may lose.
    flushPending();
    if (previousIs(m_previous, HtmlTokenKind::Open))
        m_writer.Write(u"<");
    else if (previousIs(m_previous, HtmlTokenKind::Slash))
        m_writer.Write(u"</");
    return m_writer.TakeOutput();
}

QString HtmlFormatRun::tagName(const CTagInfo* entry, QStringView source) const
{
    if (!entry)
        return source.toString();
    // Normalising or tagCase 2 gives the table's spelling, tagCase 1 upper case, and anything else
    // the input's spelling; tags missing from the table always keep the input's spelling.
    if (m_settings.normalise || m_settings.tagCase == 2)
        return entry->Name();
    if (m_settings.tagCase == 1)
        return entry->Name().toUpper();
    return source.toString();
}

bool HtmlFormatRun::insideRawElement() const
{
    // Searches from the innermost open element: inline elements are passed over and the first
    // non-inline one decides, so text in an inline element inside a raw element is raw too.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (!it->tag->Has(TagFlag::Inline))
            return it->tag->Has(TagFlag::Raw);
    }
    return false;
}

void HtmlFormatRun::tagStep(const HtmlToken& token)
{
    // A. Name and record.
    m_emptyTag = false;
    const CTagInfo* record = nullptr;
    QString name;
    if (token.kind == HtmlTokenKind::Comment) {
        name = token.text.toString();
        record = &m_table.AddRecord(CTagTable::Default::Comment, name);
    } else if (token.kind == HtmlTokenKind::AspBlock) {
        name = token.text.sliced(1).toString();
        record = &m_table.AddRecord(name.startsWith(u"%@") ? CTagTable::Default::Directive
                                                            : CTagTable::Default::ScriptBlock,
                                    name);
    } else if (const CTagInfo* entry = CTagTable::Lookup(token.text)) {
        record = entry;
        name = tagName(entry, token.text);
    } else {
        name = token.text.toString();
        // Unknown names containing a colon get the prefixed default record; all others get the
        // unlisted one.
        record = &m_table.AddRecord(name.contains(u':') ? CTagTable::Default::Prefixed : CTagTable::Default::Unlisted,
                                    name);
    }
    const bool isEndTag = token.kind == HtmlTokenKind::TagName && previousIs(m_previous, HtmlTokenKind::Slash);

    // B. The first tag: the text before it is copied as it stands.
    if (!m_current) {
        // Only a start tag of a non-empty element opens an element; this first one opens at level
        // 0.
        if (!isEndTag && !record->Has(TagFlag::Empty))
            m_stack.append({0, record});
        m_writer.Write(m_pending);
        m_writer.Write(isEndTag ? u"</" : u"<");
        m_writer.Write(name);
        m_pending.clear();
        m_current = record;
        m_currentClosed = false;
        return;
    }

    // C. The text before the tag.
    if (insideRawElement()) {
        m_writer.Write(m_pending);
    } else {
        const CTagInfo& m = *m_current;
        // The previous tag's break rule: its after-end rule if that tag was closed, otherwise its
        // after-start rule.
        const int rule = m_currentClosed ? m.BreakAfterEnd() : m.BreakAfterStart();
        bool keep = true;
        if (!m.Has(TagFlag::Inline)) {
            // Rule 1 always breaks, rule 0 breaks when the text starts with white space, and rule
            // 2 breaks also when the text before that tag ended with white space. Other values
            // never break, and inline tags never break here.
            const bool lineBreak = rule == 1 || (rule == 0 && startsWithWhiteSpace(m_pending))
                                   || (rule == 2 && (m_spaceBefore || startsWithWhiteSpace(m_pending)));
            if (lineBreak) {
                m_writer.NewLine();
                keep = false;
            }
        }
        // Text right after the start tag of an element that is not inline, flat or empty goes one
        // level deeper.
        if (!m_currentClosed && !m.Has(TagFlag::Inline | TagFlag::Flat | TagFlag::Empty))
            m_writer.SetLevel(m_writer.Level() + 1);
        m_writer.WriteText(m_pending, keep);
    }

    if (isEndTag)
        endTag(*record, name);
    else
        startTag(*record, name);

    // F.
    m_spaceBefore = endsWithWhiteSpace(m_pending);
    // The pending text is cleared only after m_spaceBefore has read its end, which rule 2 needs at
    // the next tag.
    m_pending.clear();
    m_current = record;
    m_currentClosed = isEndTag;
}

void HtmlFormatRun::writeClosingTag(QStringView name)
{
    m_writer.Write(u"</");
    m_writer.Write(name);
    m_writer.Write(u">");
}

void HtmlFormatRun::endTag(const CTagInfo& record, QStringView name)
{
    if (record.Has(TagFlag::Empty)) {
        m_skipClose = true;
        return;
    }
    qsizetype match = m_stack.size() - 1;
    // Finds the innermost open element with the same name, ignoring case; an end tag that matches
    // none is dropped together with its ">".
    while (match >= 0 && m_stack[match].tag->NameView().compare(name, Qt::CaseInsensitive) != 0)
        --match;
    if (match < 0) {
        m_skipClose = true;
        return;
    }
    // Elements opened inside the match and still open are popped. Each starts a new line at its
    // own level and, when normalising, gets its end tag, so "<div><p>x</div>" writes "</p>" before
    // "</div>".
    while (m_stack.size() - 1 > match) {
        const CHtmlFormatInfo inner = m_stack.takeLast();
        if (inner.tag->Has(TagFlag::Empty))
            continue;
        m_writer.NewLine();
        m_writer.SetLevel(inner.level);
        if (m_settings.normalise)
            writeClosingTag(inner.tag->NameView());
    }
    // The matched element's level is restored, so its end tag lines up with its start tag.
    m_writer.SetLevel(m_stack.takeLast().level);
    if (!record.Has(TagFlag::Inline | TagFlag::Raw)
        && (CHtmlWriter::IsAllWhiteSpace(m_pending) || endsWithWhiteSpace(m_pending) || record.BreakAfterEnd() == 1)) {
        // A td end tag gets a line break only when the text before it ends with white space, so
        // "<td>x</td>" stays on one line.
        if (name != u"td" || endsWithWhiteSpace(m_pending))
            m_writer.NewLine();
    }
    m_writer.Write(u"</");
    m_writer.Write(name);
}

void HtmlFormatRun::startTag(const CTagInfo& record, QStringView name)
{
    // Open elements that cannot hold the new tag are closed implicitly, innermost first. For
    // example, if the table says p cannot contain p, "<p>a<p>b" closes the first p.
    while (!m_stack.isEmpty() && !m_stack.last().tag->CanContain(record)) {
        const CHtmlFormatInfo open = m_stack.takeLast();
        m_writer.SetLevel(open.level);
        // Without normalising, the element is only popped and its level restored; no end tag is
        // written.
        if (!m_settings.normalise)
            continue;
        if (!open.tag->Has(TagFlag::Inline))
            m_writer.NewLine();
        writeClosingTag(open.tag->NameView());
    }
    // The level before any deeper indent, which is restored when this element closes.
    const int level = m_writer.Level();
    if (!record.Has(TagFlag::Inline | TagFlag::Raw)
        && (CHtmlWriter::IsAllWhiteSpace(m_pending) || endsWithWhiteSpace(m_pending)))
        m_writer.NewLine();
    if (record.Has(TagFlag::Empty))
        m_emptyTag = true;
    else
        m_stack.append({level, &record});
    m_writer.Write(u"<");
    m_writer.Write(name);
}

void HtmlFormatRun::attributeName(const HtmlToken& token, const std::optional<HtmlToken>& following)
{
    const bool keepCase = m_current && m_current->Has(TagFlag::Xml);
    if (keepCase)
        m_writer.Write(token.text);
    else if (m_settings.normalise || m_settings.attributeCase == 2)
        m_writer.Write(token.text.toString().toLower());
    else if (m_settings.attributeCase == 1)
        m_writer.Write(token.text.toString().toUpper());
    else
        m_writer.Write(token.text);
    // When normalising, an attribute without a value gets an empty one, so checked becomes
    // checked="".
    if (m_settings.normalise && !(following && following->kind == HtmlTokenKind::Equals))
        m_writer.Write(u"=\"\"");
}

void HtmlFormatRun::attributeValue(const HtmlToken& token)
{
    // Quoted values are copied as they stand. When normalising, an unquoted value is put in double
    // quotes, and any double quote inside it is written as &quot;.
    if (!m_settings.normalise || previousIs(m_previous, HtmlTokenKind::DoubleQuote)
        || previousIs(m_previous, HtmlTokenKind::SingleQuote)) {
        m_writer.Write(token.text);
        return;
    }
    QString value = token.text.toString();
    value.replace(u'"', QStringLiteral("&quot;"));
    m_writer.Write(u"\"");
    m_writer.Write(value);
    m_writer.Write(u"\"");
}

void HtmlFormatRun::selfClose()
{
    m_currentClosed = true;
    // Only the element this tag opened is taken off (an end tag written
    // "</b/>" opened nothing).
    if (m_current && !m_current->Has(TagFlag::Empty) && !m_stack.isEmpty() && m_stack.last().tag == m_current)
        m_stack.removeLast();
    const bool spaced = m_previous && m_previous->kind == HtmlTokenKind::TagSpace && !m_previous->text.isEmpty();
    // Exactly one space goes before "/>"; none is added when the tag already had white space
    // there.
    m_writer.Write(spaced ? u"/>" : u" />");
}

void HtmlFormatRun::close()
{
    // The ">" belonging to a dropped end tag or a declaration is swallowed once.
    if (m_skipClose) {
        m_skipClose = false;
    } else if (m_settings.normalise && m_emptyTag && !(m_current && m_current->Has(TagFlag::NoSlash))) {
        // When normalising, an empty element's start tag is closed as " />" unless its record has
        // NoSlash.
        m_writer.Write(u" />");
    } else {
        m_writer.Write(u">");
    }
}

void HtmlFormatRun::flushPending()
{
    m_writer.Write(m_pending);
    m_pending.clear();
}

void HtmlFormatRun::otherMarkup(const HtmlToken& token)
{
    // Markup that is no tag keeps its place after the text in front of it; a
    // "</" that starts no end tag is written as the text it is.
    flushPending();
    if (previousIs(m_previous, HtmlTokenKind::Open) || previousIs(m_previous, HtmlTokenKind::Slash)) {
        // A construct of its own: its ">" is not the close of an earlier tag.
        m_emptyTag = false;
        m_writer.Write(previousIs(m_previous, HtmlTokenKind::Open) ? u"<" : u"</");
    }
    m_writer.Write(token.text);
}

void HtmlFormatRun::declaration(const HtmlToken& token)
{
    flushPending();
    // A declaration stands on a line of its own. The Directive record then becomes current, so the
    // text after it breaks by that record's rules.
    m_writer.NewLine();
    m_writer.Write(u"<");
    m_writer.Write(token.text);
    m_writer.Write(u">");
    m_writer.NewLine();
    m_current = &CTagTable::DefaultRecord(CTagTable::Default::Directive);
    m_currentClosed = false;
    m_skipClose = true;
}

} // namespace

QString FormatHtml(const QString& text, const HtmlFormatSettings& settings)
{
    return HtmlFormatRun(text, settings).Run();
}

void FormatHtml(QString& text)
{
    // Formats in place with the default settings.
    text = FormatHtml(text, HtmlFormatSettings{});
}
