/*
 * Expands a topic's format texts into an output stream: the topic entry's Pre text, its tags
 * written as paragraphs in the entry's order, then its Post text. FormatEntry scans a text and
 * hands each reference ($, # or §) to a helper for fields, named fields, topic references, index
 * lists, diagrams, constant macros or escape codes; the helpers call FormatEntry again, and
 * m_depth bounds that recursion. WriteField writes a tag's field and handles backslash escapes,
 * line breaks, inline directives and angle-bracket text entries. Output goes through WriteText and
 * WriteChar, and WriteChar applies the token's replacements and high-character mask while
 * translation is on. Open paragraphs sit on m_paragraphs, which FormatTopic swaps out so that a
 * nested topic keeps its own stack.
 */
#include "model/formatter/cur_topic_info.h"

#include "framework/core/error_reporter.h"
#include "framework/core/line_parser.h"
#include "framework/core/mem_stream.h"
#include "model/formatter/auto_doc.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/formatter_messages.h"
#include "model/formatter/text_scan.h"

#include <QFileInfo>

#include <ctime>

using namespace TextScan;

namespace {

// Expansion that refers to itself (a constant whose value names it, a topic
// that lists itself) stops at this depth; the text is then written as it is.
constexpr int kMaxExpansionDepth = 32;
// Used by FormatTopic as the "no run" limit: with the limit here, a paragraph of level up to this
// value is not written as a child of the tag before it.
constexpr int kLevelLimit = 32767;

// The three characters that open a reference in a format text; a doubled one writes itself once.
bool isReference(QChar c)
{
    return c == u'$' || c == u'#' || c == u'\u00A7';
}

// A character of a format text that is written as it stands: no reference,
// no line break, no caret escape.
bool isPlainText(QChar c)
{
    return !isReference(c) && c != u'\n' && c != u'\r' && c != u'^';
}

// The high-character mask with the character's code: "%d", "%i", "%u",
// "%x", "%X" (with optional "0" and width), "%c" and "%%". The mask comes
// from a format file, so it is never handed to a printf function.
QString applyMask(const QString& mask, char32_t code)
{
    // Without a mask the character is written as itself.
    if (mask.isEmpty())
        return QString::fromUcs4(&code, 1);
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        // A '%' that ends the mask is copied as it is.
        if (mask[i] != u'%' || i + 1 >= mask.size()) {
            out += mask[i];
            continue;
        }
        qsizetype j = i + 1;
        // The zero flag counts only right after '%'; the digit loop also reads it, adding 0 to the
        // width. Example: "%04X" with code 0xE9 gives zero true, width 4, value "E9", padded to
        // "00E9".
        const bool zero = mask[j] == u'0';
        int width = 0;
        // Digits stop being read once the width reaches 100, so the width never exceeds 999 (99
        // followed by one more digit).
        while (j < mask.size() && TextScan::IsAsciiDigit(mask[j]) && width < 100)
            width = width * 10 + (mask[j++].unicode() - u'0');
        // A mask that ends inside a conversion has the rest copied unchanged.
        if (j >= mask.size()) {
            out += mask.mid(i);
            break;
        }
        const QChar conv = mask[j];
        QString value;
        switch (conv.unicode()) {
        case u'd': case u'i': case u'u': value = QString::number(code); break;
        case u'x': value = QString::number(code, 16); break;
        case u'X': value = QString::number(code, 16).toUpper(); break;
        case u'c': value = QString::fromUcs4(&code, 1); break;
        case u'%': value = QStringLiteral("%"); break;
        // An unknown conversion copies the whole specification, e.g. "%5q" stays "%5q".
        default: value = mask.mid(i, j - i + 1); break;
        }
        // "%%" is never padded.
        if (value.size() < width && conv != u'%')
            value = QString(width - value.size(), zero ? u'0' : u' ') + value;
        out += value;
        // The loop's own increment then moves past the conversion character.
        i = j;
    }
    return out;
}

// Returns the first tag of the topic whose name matches ignoring case, the topic's own first tag
// included, or null if none does.
const CTag* findNextTag(const CTopic& topic, QStringView name)
{
    for (const auto& t : topic.Tags()) {
        if (name.compare(t->Name(), Qt::CaseInsensitive) == 0)
            return t.get();
    }
    return nullptr;
}

// Formats the current local time. When the result does not fit in 128 bytes, or is empty, strftime
// returns 0 and the text is empty.
QString strftimeText(const QString& format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128];
    const QByteArray fmt = format.toLocal8Bit();
    const size_t n = std::strftime(buffer, sizeof buffer, fmt.constData(), &local);
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n));
}

} // namespace

// ---- output ----

void CCurTopicInfo::WriteBytes(const QByteArray& bytes)
{
    // Raw bytes go straight to the stream, past translation and masks.
    m_stream.WriteAnsi(bytes.constData(), bytes.size());
}

void CCurTopicInfo::WriteText(QStringView text)
{
    m_stream.WriteText(text);
}

// The first token is looked up once and cached; m_tokenLooked also keeps a null result, so an
// empty token list is not searched again.
CFmtToken* CCurTopicInfoBase::token()
{
    if (!m_tokenLooked) {
        m_token = m_doc.Tokens().FirstToken();
        m_tokenLooked = true;
    }
    return m_token;
}

void CCurTopicInfoBase::WriteChar(char32_t c, int context)
{
    // Without translation, each character is written as itself.
    if (CFormatterGlobals::Instance().Translation()) {
        CFmtToken* t = token();
        // Only characters in the basic plane can be special, because IsSpecial takes a single
        // QChar; the context selects the replacement.
        if (t && c < 0x10000 && t->IsSpecial(QChar(static_cast<char16_t>(c)))) {
            WriteText(t->GetReplacement(QChar(static_cast<char16_t>(c)), context));
            return;
        }
        // Non-ASCII characters that are not special go through the high-character mask; with no
        // token the mask is empty and the character is written as itself.
        if (c > 127) {
            WriteText(applyMask(t ? t->highCharMask : QString(), c));
            return;
        }
    }
    const QString s = QString::fromUcs4(&c, 1);
    WriteText(s);
}

// ---- messages ----

void CCurTopicInfoBase::ReportEntryError(const CFmtBase* entry, int number, const QString& argument)
{
    // The entry's file index selects its file; a null entry or an index outside the loaded files
    // is reported with no file and line -1.
    const QStringList& files = m_doc.LoadedFiles();
    if (entry && entry->fileIndex >= 0 && entry->fileIndex < files.size())
        ReportFormatError(files[entry->fileIndex], entry->line, number, argument);
    else
        ReportFormatError(QString(), -1, number, argument);
}

void CCurTopicInfoBase::ReportTagError(const CTag* tag, int lineOffset, int number, const QString& argument)
{
    // The place is the current topic's path and the tag's line plus the offset. A non-null
    // argument is joined to the tag name, e.g. "arg/TAG"; an empty but non-null one gives "/TAG".
    const QString path = m_topic ? m_topic->path : QStringLiteral("");
    const long line = tag ? tag->Line() + lineOffset : -1;
    QString arg = tag ? tag->Name() : QString();
    if (!argument.isNull())
        arg = tag ? argument + u'/' + tag->Name() : argument;
    ReportFormatError(path, line, number, arg);
}

// ---- paragraphs ----

void CCurTopicInfoBase::PushParagraph(CFmtPara& entry, const CTag& tag)
{
    // Closes open paragraphs from the top until one of lower level than the new entry is left.
    // Stack levels [1,2]: a new level 3 is pushed on top; a new level 2 writes Post of the 2 and
    // takes its place; a new level 1 closes the 2, then replaces the 1.
    while (!m_paragraphs.empty()) {
        OpenParagraph& top = m_paragraphs.back();
        // A tag with the top's name, when the entry allows merging, continues the open paragraph:
        // no Post or Pre is written, only the tag pointer changes.
        if (top.tag->Name().compare(tag.Name(), Qt::CaseInsensitive) == 0 && entry.merge) {
            top.tag = &tag;
            return;
        }
        if (top.entry->level < entry.level)
            break;
        // The same-level case also writes Post before Pre, so siblings are separated by the old
        // entry's Post text.
        FormatEntry(top.entry->GetText(CFmtPara::Post), top.entry, top.tag);
        if (top.entry->level == entry.level) {
            m_paragraphs.back() = OpenParagraph{&entry, &tag};
            FormatEntry(entry.GetText(CFmtPara::Pre), &entry, &tag);
            return;
        }
        m_paragraphs.pop_back();
    }
    FormatEntry(entry.GetText(CFmtPara::Pre), &entry, &tag);
    m_paragraphs.push_back(OpenParagraph{&entry, &tag});
}

// Closes innermost first; top is copied before pop_back destroys the element.
void CCurTopicInfoBase::CloseParagraphs()
{
    while (!m_paragraphs.empty()) {
        const OpenParagraph top = m_paragraphs.back();
        m_paragraphs.pop_back();
        FormatEntry(top.entry->GetText(CFmtPara::Post), top.entry, top.tag);
    }
}

// ---- topics ----

CFmtPara* CCurTopicInfoBase::findParagraph(const CTopic& topic, const CTag& tag) const
{
    // Looks for an entry with the tag's exact field count first, then retries with field count -1.
    CMatchKey key{tag.Name(), static_cast<int>(tag.FieldCount()), &m_doc.Log(), &topic, &tag, nullptr};
    if (CFmtBase* e = m_doc.Paragraphs().FindMatchingEntry(key))
        return static_cast<CFmtPara*>(e);
    key.fieldCount = -1;
    return static_cast<CFmtPara*>(m_doc.Paragraphs().FindMatchingEntry(key));
}

void CCurTopicInfoBase::writeTagWithParagraph(const CTag& tag, CFmtPara& para)
{
    // A count mismatch is reported, but the tag is still written.
    if (para.fieldCount != tag.FieldCount())
        ReportTagError(&tag, 0, FmtMsg::FieldCountMismatch);
    PushParagraph(para, tag);
    FormatEntry(para.GetText(CFmtPara::Format), &para, &tag);
    // Marking the tag written keeps the later passes of FormatTopic from writing it a second time.
    const_cast<CTag&>(tag).SetWritten(true);
}

void CCurTopicInfoBase::FormatTopic(const CTopic& topic, bool force)
{
    // A topic without tags writes nothing.
    const CTag* topicTag = topic.GetFirstTag();
    if (!topicTag)
        return;
    // Past the depth limit a nested topic is dropped, not written.
    if (m_depth >= kMaxExpansionDepth)
        return;
    CMatchKey key{topicTag->Name(), static_cast<int>(topicTag->FieldCount()), &m_doc.Log(), &topic, topicTag, nullptr};
    auto* entry = static_cast<CFmtTopic*>(m_doc.Topics().FindMatchingEntry(key));
    if (!entry) {
        ReportTagError(topicTag, 0, FmtMsg::NoTopicEntryForWrite);
        return;
    }
    // Entries with extra set to 1 are written only when forced, as a "${name,*}" reference does.
    if (entry->extra == 1 && !force)
        return;

    ++m_depth;
    // A topic written inside another keeps its own paragraphs.
    std::vector<OpenParagraph> outer;
    // The outer stack is set aside; CloseParagraphs below then closes only this topic's
    // paragraphs.
    outer.swap(m_paragraphs);

    FormatEntry(entry->GetText(CFmtTopic::Pre), entry, topicTag);
    const TagList& tags = topic.Tags();
    // Flags are cleared so each write of the topic starts fresh; the loops below start at index 1
    // and skip the topic tag itself.
    for (const auto& t : tags)
        t->SetWritten(false);
    // A tag without a paragraph entry is reported once and never written.
    auto paragraphOf = [&](CTag& tag) {
        CFmtPara* para = findParagraph(topic, tag);
        if (!para) {
            ReportTagError(&tag, 0, FmtMsg::NoParagraphEntry);
            tag.SetWritten(true);
        }
        return para;
    };
    // For each word, the tag with that name is written and sets the limit to its level; the
    // unwritten tags after it with a higher level follow it as children, and one at or below the
    // limit ends the run. Example: order ["A"], tags T, A(1), B(2), C(1), A(1): A is written, then
    // B, C resets the limit, and the second A is written.
    for (const QString& word : entry->order) {
        int limit = kLevelLimit;
        for (size_t i = 1; i < tags.size(); ++i) {
            CTag& tag = *tags[i];
            if (tag.IsWritten())
                continue;
            CFmtPara* para = paragraphOf(tag);
            if (!para)
                continue;
            if (tag.Name().compare(word, Qt::CaseInsensitive) == 0) {
                limit = para->level;
                writeTagWithParagraph(tag, *para);
            } else if (para->level > limit) {
                writeTagWithParagraph(tag, *para);
            } else {
                limit = kLevelLimit;
            }
        }
    }
    // Tags that no word claimed are written in topic order.
    for (size_t i = 1; i < tags.size(); ++i) {
        CTag& tag = *tags[i];
        if (tag.IsWritten())
            continue;
        if (CFmtPara* para = paragraphOf(tag))
            writeTagWithParagraph(tag, *para);
    }
    CloseParagraphs();
    FormatEntry(entry->GetText(CFmtTopic::Post), entry, topicTag);

    // Restores the paragraphs of the enclosing topic.
    m_paragraphs.swap(outer);
    --m_depth;
}

// A null entry writes nothing.
void CCurTopicInfoBase::FormatTopicTag(CFmtBase* entry, int slot, const CTag* tag)
{
    if (entry)
        FormatEntry(entry->GetText(slot), entry, tag);
}

// Expands into a string-collecting formatter that shares the document, topic and current depth, so
// the depth limit also covers this nested expansion.
QString CCurTopicInfoBase::FormatToText(const QString& text, const CTag* tag, CFmtBase* entry)
{
    CCurTopicInfoString sub(m_doc, m_topic, m_depth);
    sub.FormatEntry(text, entry, tag);
    return sub.Text();
}

// ---- format texts ----

void CCurTopicInfoBase::FormatEntry(const QString& textIn, CFmtBase* entry, const CTag* tag)
{
    // At the depth limit the text is copied without expansion.
    if (m_depth >= kMaxExpansionDepth) {
        WriteText(textIn);
        return;
    }
    ++m_depth;
    const QString text = textIn; // the entry's slot may change while it is expanded
    const QStringView t(text);
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        if (!isReference(c)) {
            // Characters that copyChar writes as they stand go out as one run.
            qsizetype end = i;
            while (end < n && isPlainText(t[end]))
                ++end;
            if (end > i) {
                WriteText(t.mid(i, end - i));
                i = end;
                continue;
            }
            // Here c is a line feed, carriage return or caret.
            copyChar(t, i, entry);
            continue;
        }
        const QChar d = i + 1 < n ? t[i + 1] : QChar();
        // A doubled reference character writes one, e.g. "$$" gives "$".
        if (d == c) {
            WriteText(t.mid(i, 1));
            i += 2;
            continue;
        }
        // A single digit names a field: "$3" writes the third field, and "$0" is read but writes
        // nothing. A number above the field count is reported on both the tag and the entry.
        if (TextScan::IsAsciiDigit(d)) {
            const int number = d.unicode() - u'0';
            i += 2;
            if (!tag) {
                ReportEntryError(entry, FmtMsg::FieldRefWithoutTag);
            } else if (number > tag->FieldCount()) {
                ReportTagError(tag, 0, FmtMsg::FieldRefTooHigh);
                ReportEntryError(entry, FmtMsg::FieldRefTooHigh, tag->Name());
            } else if (number > 0) {
                WriteField(*tag, number - 1, c, entry);
            }
            continue;
        }
        // A letter starts a named field reference such as "$Name.2".
        if (d.isLetter()) {
            writeNamedFieldRef(t, i, entry);
            continue;
        }
        // A '#' not followed by a digit, letter or second '#' is written as itself, so the forms
        // below work only with '$' and '§'.
        if (c == u'#') {
            WriteText(u"#");
            ++i;
            continue;
        }
        // "$!x" writes an escape code; a nonzero result is a message number and is reported.
        if (d == u'!') {
            i += 2;
            if (int rc = WriteEscapeCode(t, i, tag))
                ReportEntryError(entry, rc);
            continue;
        }
        if (d == u'{') {
            writeTopicRef(t, i, c, entry, tag);
            continue;
        }
        if (d == u'[') {
            // "$[index:" starts an index list; any other "$[" starts a diagram.
            if (t.mid(i + 2).startsWith(u"index:"))
                writeIndexList(t, i, entry, tag);
            else
                writeDiagram(t, i, entry, tag);
            continue;
        }
        if (d == u'(') {
            writeConstantMacro(t, i, entry, tag, false);
            continue;
        }
        // Unknown forms are reported, the reference character is written, and scanning resumes at
        // the next character.
        ReportEntryError(entry, FmtMsg::UnknownReference, QString(d));
        WriteText(t.mid(i, 1));
        ++i;
    }
    --m_depth;
}

void CCurTopicInfoBase::copyChar(QStringView t, qsizetype& i, CFmtBase* entry)
{
    const QChar c = t[i];
    // A line feed is written as a CR LF pair and a carriage return is dropped, so a CR LF in the
    // text gives one pair.
    if (c == u'\n') {
        WriteText(u"\r\n");
    } else if (c == u'\r') {
        // written with the line feed
    } else if (c == u'^') {
        // "^^" writes a caret and "^n" a line break. Any other caret is written and reported, and
        // the character after it is handled on the next pass.
        const QChar d = i + 1 < t.size() ? t[i + 1] : QChar();
        if (d == u'^') {
            WriteText(u"^");
            ++i;
        } else if (d == u'n') {
            WriteText(u"\r\n");
            ++i;
        } else {
            WriteText(u"^");
            ReportEntryError(entry, FmtMsg::BadCaret, QString(d));
        }
    } else {
        WriteText(t.mid(i, 1));
    }
    ++i;
}

// The name runs up to 64 characters and stops at '.', a space, a tab, a line feed or a digit; a
// '.' and a digit must follow it. Example: "$Answer.2" gives name "Answer", field 2, and i after
// the "2".
void CCurTopicInfoBase::writeNamedFieldRef(QStringView t, qsizetype& i, CFmtBase* entry)
{
    const QChar reference = t[i];
    const qsizetype start = i + 1;
    qsizetype j = start;
    while (j < t.size() && j - start < 64) {
        const QChar c = t[j];
        if (c == u'.' || c == u' ' || c == u'\n' || c == u'\t' || TextScan::IsAsciiDigit(c))
            break;
        ++j;
    }
    // On a malformed reference only the reference character is written; the rest is scanned again
    // as plain text.
    if (!(j + 1 < t.size() && t[j] == u'.' && TextScan::IsAsciiDigit(t[j + 1]))) {
        WriteText(t.mid(i, 1));
        ReportEntryError(entry, FmtMsg::BadNamedFieldRef, t.mid(i, std::min<qsizetype>(j - i + 1, t.size() - i)).toString());
        ++i;
        return;
    }
    const QStringView name = t.mid(start, j - start);
    const int number = t[j + 1].unicode() - u'0';
    i = j + 2;
    // Named references need a current topic.
    if (!m_topic) {
        ReportEntryError(entry, FmtMsg::NamedRefWithoutTopic, name.toString());
        return;
    }
    const CTag* target = findNextTag(*m_topic, name);
    // No tag of that name: nothing is written and nothing is reported.
    if (!target)
        return;
    if (number > target->FieldCount()) {
        ReportTagError(target, 0, FmtMsg::BadNamedFieldRef);
        ReportEntryError(entry, FmtMsg::BadNamedFieldRef, name.toString());
        return;
    }
    if (number > 0)
        WriteField(*target, number - 1, reference, entry);
}

void CCurTopicInfoBase::writeTopicRef(QStringView t, qsizetype& i, QChar reference, CFmtBase* entry, const CTag* tag)
{
    // Form "${name,index}" or "${name,*}"; a closing position at or past the end counts as no
    // closing brace.
    const qsizetype close = FindClosing(t, i + 1, u'}', true);
    if (close >= t.size()) {
        WriteText(t.mid(i, 1));
        ReportEntryError(entry, FmtMsg::BadNamedFieldRef, t.mid(i).toString());
        ++i;
        return;
    }
    // The inner text is expanded first, so the topic name and index may themselves contain
    // references.
    const QString inner = FormatToText(t.mid(i + 2, close - i - 2).toString(), tag, entry);
    i = close + 1;
    const CLineParser parts(inner, u',');
    CTopic* topic = m_doc.Log().FindTopicByName(parts.value(0));
    // An unknown topic name writes nothing.
    if (!topic)
        return;
    // "*" writes the whole topic, forced, even if its entry has extra set to 1.
    if (parts.value(1).trimmed() == u"*") {
        FormatTopic(*topic, true);
        return;
    }
    // The index is used zero-based, unlike "$1": "${T,0}" writes the first field of T's first tag.
    // A missing or non-numeric index gives -1 and writes nothing.
    const int index = parts.GetInt(1, -1);
    if (index >= 0 && topic->GetFirstTag())
        WriteField(*topic->GetFirstTag(), index, reference, entry);
}

void CCurTopicInfoBase::writeIndexList(QStringView t, qsizetype& i, CFmtBase* entry, const CTag* tag)
{
    // The form is "$[index:Name:select:filter]" on one line; start skips the eight characters of
    // "$[index:".
    const qsizetype start = i + 2 + 6; // after "$[index:"
    qsizetype close = start;
    while (close < t.size() && t[close] != u']' && t[close] != u'\n' && t[close] != u'\r')
        ++close;
    if (close >= t.size() || t[close] != u']') {
        ReportEntryError(entry, FmtMsg::IndexListUnclosed, t.mid(i, close - i).toString());
        WriteText(t.mid(i, 1));
        ++i;
        return;
    }
    const CLineParser parts(t.mid(start, close - start).toString(), u':');
    i = close + 1;
    const QString name = parts.value(0).trimmed();
    CMatchKey byName{name};
    // The index entry is found by its name alone.
    auto* index = static_cast<CFmtPara*>(m_doc.Paragraphs().FindMatchingEntry(byName));
    if (!index) {
        ReportEntryError(entry, FmtMsg::NoIndexEntry, name);
        return;
    }
    CExprDoc select;
    CExprDoc filter;
    // Select and filter are expanded first, then parsed as expressions.
    const QString selectText = FormatToText(parts.value(1), tag, entry);
    select.Parse(selectText);
    filter.Parse(FormatToText(parts.value(2), tag, entry));
    // With an empty select, every topic in the output table is considered. Otherwise a topic needs
    // a document title and a select that holds for its first tag's name.
    const bool haveSelect = !selectText.trimmed().isEmpty();

    bool first = true;
    const CTopic* saved = m_topic;
    for (CTopic* listed : m_doc.Log().OutputTable()) {
        const CTag* topicTag = listed->GetFirstTag();
        if (!topicTag)
            continue;
        const QString docTitle = m_doc.Log().GetDocTitle(listed->docIndex);
        if (haveSelect) {
            if (docTitle.isEmpty() || !select.EvalSymbols(QStringList{topicTag->Name()}))
                continue;
        }
        // The filter is evaluated on the words of the topic's document title.
        if (!filter.EvalSymbols(docTitle.split(u' ', Qt::SkipEmptyParts)))
            continue;
        // Pre is written only before the first listed topic, but Post below is written even when
        // no topic is listed.
        if (first) {
            FormatEntry(index->GetText(CFmtPara::Pre), index, tag);
            first = false;
        }
        CMatchKey key{name, -1, &m_doc.Log(), listed, topicTag, nullptr};
        // Each topic's item entry is matched with that topic and its tag; a missing one is
        // reported and ends the list.
        auto* item = static_cast<CFmtPara*>(m_doc.Paragraphs().FindMatchingEntry(key));
        if (!item) {
            ReportEntryError(entry, FmtMsg::NoIndexEntry, name);
            break;
        }
        // The current topic is switched so that escape codes and named references in the item
        // refer to the listed topic.
        m_topic = listed;
        FormatEntry(item->GetText(CFmtPara::Format), item, topicTag);
        m_topic = saved;
        WriteText(u"\r\n");
    }
    FormatEntry(index->GetText(CFmtPara::Post), index, tag);
}

void CCurTopicInfoBase::writeDiagram(QStringView t, qsizetype& i, CFmtBase* entry, const CTag* tag)
{
    const qsizetype start = i + 2;
    // Form "$[Name]"; the name must be closed by ']'.
    const qsizetype end = SkipName(t, start);
    if (end >= t.size() || t[end] != u']') {
        ReportEntryError(entry, FmtMsg::DiagramNameUnclosed, t.mid(i, end - i).toString());
        WriteText(t.mid(i, 1));
        ++i;
        return;
    }
    const QString name = t.mid(start, end - start).toString();
    i = end + 1;
    CMatchKey key{name, -1, &m_doc.Log(), m_topic, tag, tag};
    auto* diagram = static_cast<CFmtDiagram*>(m_doc.Diagrams().FindMatchingEntry(key));
    if (!diagram) {
        ReportEntryError(entry, FmtMsg::NoDiagramEntry, name);
        return;
    }
    std::vector<const CTag*> items;
    if (m_topic) {
        for (const auto& tg : m_topic->Tags()) {
            // A tag named in cancelIfPresent cancels the whole diagram before anything, Pre
            // included, is written.
            if (diagram->cancelIfPresent.contains(tg->Name(), Qt::CaseInsensitive))
                return;
            if (tg->Name().compare(diagram->itemTag, Qt::CaseInsensitive) == 0)
                items.push_back(tg.get());
        }
    }
    // The first and last item slots fall back to Format when they are empty.
    auto slotText = [&](int slot) {
        const QString s = diagram->GetText(slot);
        return s.isEmpty() ? diagram->GetText(CFmtDiagram::Format) : s;
    };
    FormatEntry(diagram->GetText(CFmtDiagram::Pre), diagram, tag);
    // Three items use FormatFirst, Format, FormatLast; two use FormatFirst, FormatLast; one uses
    // FormatFirst only. Each is expanded with its own tag, so "$1" means that item's first field.
    for (size_t k = 0; k < items.size(); ++k) {
        QString text;
        if (k == 0)
            text = slotText(CFmtDiagram::FormatFirst);
        else if (k + 1 == items.size())
            text = slotText(CFmtDiagram::FormatLast);
        else
            text = diagram->GetText(CFmtDiagram::Format);
        FormatEntry(text, diagram, items[k]);
    }
    FormatEntry(diagram->GetText(CFmtDiagram::Post), diagram, tag);
}

void CCurTopicInfoBase::writeConstantMacro(QStringView t, qsizetype& i, CFmtBase* entry, const CTag* tag, bool inField)
{
    QString value;
    QString argument;
    CFmtConst* constant = nullptr;
    qsizetype pos = i;
    // Expands "$(…)" through the constants table and moves pos past the macro.
    const int rc = m_doc.Constants().ExpandConstantMacro(t, pos, value, &constant, argument);
    // When the parenthesis is missing, the reference character is written and the rest is scanned
    // again as text.
    if (rc == FmtMsg::MacroParenMissing) {
        if (inField)
            ReportTagError(tag, 0, rc, argument);
        else
            ReportEntryError(entry, rc, argument);
        WriteText(t.mid(i, 1));
        ++i;
        return;
    }
    // Other errors are reported on the tag inside a field and on the entry otherwise, and the
    // value is still used.
    if (rc) {
        if (inField)
            ReportTagError(tag, 0, rc, argument);
        else
            ReportEntryError(entry, rc, argument);
    }
    i = pos;
    // A value starting with '$' and a digit becomes that field of the tag, e.g. "$2" gives the
    // second field; the constant's text is overwritten with it.
    if (value.size() >= 2 && value[0] == u'$' && TextScan::IsAsciiDigit(value[1]) && tag) {
        value = tag->GetFieldText(value[1].unicode() - u'0' - 1);
        if (constant)
            constant->ReplaceText(0, value);
    }
    // In value mode the value is written raw; otherwise it is expanded with the constant as entry,
    // so errors point at the constant.
    if (m_valueMode)
        WriteText(value);
    else
        FormatEntry(value, constant ? static_cast<CFmtBase*>(constant) : entry, tag);
}

// ---- fields ----

void CCurTopicInfoBase::WriteField(const CTag& tag, qsizetype index, QChar reference, CFmtBase* entry)
{
    // The index is zero-based; an index outside the fields writes nothing.
    if (index < 0 || index >= tag.FieldCount())
        return;
    const QString field = tag.GetFieldText(index);
    // A '#' reference writes a file name made from the field.
    if (reference == u'#') {
        WriteText(MakeFileNameFromTopic(field));
        return;
    }
    if (m_valueMode) {
        WriteText(field);
        return;
    }
    // The rest flag applies only to the last field. Flag 2 hands the field to the entry's
    // formatter library, or writes it raw if there is none or the call fails.
    const int rest = index == tag.FieldCount() - 1 ? tag.RestFlag() : 0;
    if (rest == 2) {
        QString output;
        if (entry && !entry->formatterLibrary.isEmpty() && entry->CallFormatter(output, field))
            WriteText(output);
        else
            WriteText(field);
        return;
    }
    const QStringView f(field);
    const qsizetype n = f.size();
    qsizetype k = 0;
    // Fields written inside this one (text entries) get a budget of their own.
    struct BudgetScope
    {
        qsizetype& budget;
        qsizetype saved;
        ~BudgetScope() { budget = saved; }
    } scope{m_angleBudget, m_angleBudget};
    // The budget is reduced only when a '<' form fails to parse, by the length it skipped; at zero
    // or below every '<' is written literally.
    m_angleBudget = 4 * n + 65536;
    while (k < n) {
        const QChar c = f[k];
        const QChar next = k + 1 < n ? f[k + 1] : QChar();
        // In rest fields each line feed is a line break. Otherwise a double line feed is a
        // paragraph break, ending the field for a '§' reference; a single one becomes " \r\n",
        // except a line feed at the very end, which is dropped.
        if (c == u'\n') {
            if (rest) {
                WriteText(u"\r\n");
                ++k;
            } else if (next == u'\n') {
                if (reference == u'\u00A7')
                    return; // only the first paragraph
                WriteChar(u'\n', 0);
                WriteText(u"\r\n");
                k += 2;
            } else {
                if (k + 1 < n)
                    WriteText(u" \r\n");
                ++k;
            }
            continue;
        }
        // Rest fields escape only '/' and '@'; others also escape '$', '<', '>', '.' and '\'. An
        // escaped character goes through WriteChar, and any other backslash is written as itself.
        if (c == u'\\') {
            const bool escapes = rest ? (next == u'/' || next == u'@')
                                      : (!next.isNull() && QStringView(u"$<>/.@\\").contains(next));
            if (escapes) {
                WriteChar(next.unicode(), 0);
                k += 2;
            } else {
                WriteChar(u'\\', 0);
                ++k;
            }
            continue;
        }
        // In non-rest fields, "<#" starts an inline directive and any other '<' a text entry
        // reference.
        if (!rest && c == u'<') {
            if (m_angleBudget <= 0) {
                WriteChar(u'<', 0);
                ++k;
            } else if (next == u'#')
                writeInlineDirective(f, k, tag);
            else
                writeTextEntryRef(f, k, tag, entry);
            continue;
        }
        if (!rest && c == u'$' && next == u'(') {
            writeConstantMacro(f, k, entry, &tag, true);
            continue;
        }
        // Flag 3 replaces each space with the value of the "nbsp" constant.
        if (rest == 3 && c == u' ') {
            WriteText(m_doc.Constants().GetConstantValue(QStringLiteral("nbsp")));
            ++k;
            continue;
        }
        // A surrogate pair is written as one code point, so the mask and replacements see the
        // whole character.
        if (c.isHighSurrogate() && next.isLowSurrogate()) {
            WriteChar(QChar::surrogateToUcs4(c, next), 0);
            k += 2;
            continue;
        }
        WriteChar(c.unicode(), 0);
        ++k;
    }
}

void CCurTopicInfoBase::writeInlineDirective(QStringView f, qsizetype& k, const CTag& tag)
{
    const qsizetype nameStart = k + 2;
    const qsizetype nameEnd = SkipName(f, nameStart);
    // Form "<#name?argument>", with exactly one separator character of any kind after the name.
    const qsizetype argStart = nameEnd + 1; // one separator character
    // When argStart is past the end there is no '>', and close is -1.
    const qsizetype close = argStart <= f.size() ? f.indexOf(u'>', std::min(argStart, f.size())) : -1;
    // Names must be 1 to 64 characters long and arguments at most 259. On failure the skipped span
    // is charged to the budget and only '<' is written, so the rest is scanned as text.
    if (nameEnd == nameStart || nameEnd - nameStart > 64 || close < 0 || close - argStart > 259) {
        m_angleBudget -= (close < 0 ? f.size() : close) - k;
        ReportTagError(&tag, 0, FmtMsg::BadInlineReference, f.mid(k, std::min<qsizetype>(f.size() - k, 64)).toString());
        WriteChar(u'<', 0);
        ++k;
        return;
    }
    const QString name = f.mid(nameStart, nameEnd - nameStart).toString();
    const QString argument = f.mid(argStart, close - argStart).toString();
    k = close + 1;
    // "define" sets constants from comma-separated name=value pairs; names are trimmed, values are
    // not, and pairs with no '=' or with '=' first are skipped.
    if (name.compare(u"define", Qt::CaseInsensitive) == 0) {
        const CLineParser pairs(argument, u',');
        for (const QString& pair : pairs) {
            const qsizetype eqPos = pair.indexOf(u'=');
            if (eqPos > 0)
                m_doc.Constants().SetConstant(pair.left(eqPos).trimmed(), pair.mid(eqPos + 1));
        }
        return;
    }
    // Field texts come from any question database, so they may not make the
    // formatter read files ("include" included).
    ReportTagError(&tag, 0, FmtMsg::UnknownInlineDirective, name);
    // Besides the tag error, the directive name also goes to the general error reporter as a line
    // of its own.
    GetErrorReporter().Report(name + u'\n');
}

void CCurTopicInfoBase::writeTextEntryRef(QStringView f, qsizetype& k, const CTag& tag, CFmtBase* entry)
{
    const qsizetype lt = k;
    qsizetype p = k + 1;
    // Spaces and tabs after '<' are skipped; "< $(macro)>" expands the macro and takes an optional
    // closing '>'.
    while (p < f.size() && (f[p] == u' ' || f[p] == u'\t'))
        ++p;
    if (p + 1 < f.size() && f[p] == u'$' && f[p + 1] == u'(') {
        writeConstantMacro(f, p, entry, &tag, true);
        if (p < f.size() && f[p] == u'>')
            ++p;
        k = p;
        return;
    }
    const qsizetype nameEnd = SkipName(f, p);
    // The entry name must be 1 to 64 characters long.
    if (nameEnd == p || nameEnd - p > 64) {
        ReportTagError(&tag, 0, FmtMsg::BadInlineReference, f.mid(lt, std::min<qsizetype>(f.size() - lt, 64)).toString());
        WriteChar(u'<', 0);
        ++k;
        return;
    }
    const QString name = f.mid(p, nameEnd - p).toString();
    qsizetype pos = nameEnd;
    QStringList items;
    int lines = 0;
    // A nonzero result is a message number; the rest of the field is charged to the budget and
    // only '<' is written.
    if (int rc = SplitAngleList(f, pos, items, lines)) {
        m_angleBudget -= f.size() - pos;
        ReportTagError(&tag, 0, rc, name);
        WriteChar(u'<', 0);
        ++k;
        return;
    }
    k = pos;
    // A temporary tag carries the items as fields, so "$1" in the text entry refers to the first
    // item.
    CTag temp(name, tag.Line());
    for (const QString& item : items)
        temp.AddField(item);
    CMatchKey key{name, -1, &m_doc.Log(), m_topic, &temp, &temp};
    auto* text = static_cast<CFmtText*>(m_doc.Texts().FindMatchingEntry(key));
    // With no text entry, the reference is reported and written back unchanged.
    if (!text) {
        const QString written = f.mid(lt, pos - lt).toString();
        ReportTagError(&tag, 0, FmtMsg::NoTextEntry, written);
        WriteText(written);
        return;
    }
    const int count = text->fieldCount;
    // A count of zero or more needs exactly that many items; a mismatch is reported and nothing is
    // written.
    if (count >= 0) {
        if (items.size() != count) {
            ReportTagError(&tag, 0, FmtMsg::TextEntryItemCount, name);
            return;
        }
        FormatEntry(text->GetText(CFmtText::Format), text, &temp);
        return;
    }
    // A negative count gives a group size: with -2 and items a,b,c,d, Pre is written once, Format
    // for (a,b) and (c,d), then Post; five items would be reported.
    const qsizetype group = -static_cast<qsizetype>(count);
    if (items.size() % group != 0) {
        ReportTagError(&tag, 0, FmtMsg::TextEntryItemCount, name);
        return;
    }
    FormatEntry(text->GetText(CFmtText::Pre), text, &temp);
    for (qsizetype g = 0; g < items.size(); g += group) {
        CTag part(name, tag.Line());
        for (qsizetype j = 0; j < group; ++j)
            part.AddField(items[g + j]);
        FormatEntry(text->GetText(CFmtText::Format), text, &part);
    }
    FormatEntry(text->GetText(CFmtText::Post), text, &temp);
}

// ---- escape codes ----

void CCurTopicInfoBase::writeValue(const QString& value, bool upper)
{
    // The whole value is uppercased first; each character goes through WriteChar, so translation
    // applies.
    const QString v = upper ? value.toUpper() : value;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i].isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate()) {
            WriteChar(QChar::surrogateToUcs4(v[i], v[i + 1]), 0);
            ++i;
        } else {
            WriteChar(v[i].unicode(), 0);
        }
    }
}

// Returns 0 or a message number, and moves pos past the code letter and any parenthesised
// argument. An uppercase letter uppercases the value for b, c, e, f, p and t.
int CCurTopicInfoBase::WriteEscapeCode(QStringView t, qsizetype& pos, const CTag* tag)
{
    if (pos >= t.size())
        return FmtMsg::UnknownEscapeCode;
    const QChar code = t[pos++];
    const CTopic* topic = m_topic;
    const CTag* topicTag = topic ? topic->GetFirstTag() : nullptr;
    auto& globals = CFormatterGlobals::Instance();
    // Reads "(…)" up to the first ')' and moves pos past it; with no parentheses it returns a null
    // string and pos stays put.
    auto parenthesised = [&]() -> QString {
        if (pos < t.size() && t[pos] == u'(') {
            const qsizetype close = t.indexOf(u')', pos);
            if (close > pos) {
                const QString inside = t.mid(pos + 1, close - pos - 1).toString();
                pos = close + 1;
                return inside;
            }
        }
        return QString();
    };
    const bool upper = code.isUpper();
    switch (code.unicode()) {
    case u'a': case u'A':
        if (topic)
            writeValue(topic->sourceName, false);
        return 0;
    case u'b': case u'B':
        if (topic) {
            // Writes the part of the title after its last colon, or the whole title if it has
            // none.
            const qsizetype colon = topic->title.lastIndexOf(u':');
            writeValue(colon < 0 ? topic->title : topic->title.mid(colon + 1), upper);
        }
        return 0;
    case u'c': case u'C':
        if (topic)
            writeValue(MakeFileNameFromTopic(topic->key), upper);
        return 0;
    case u'D': {
        QString format = parenthesised();
        if (format.isNull())
            format = QStringLiteral("%d-%b-%Y");
        // "$!D" takes an optional strftime format in parentheses; "$!d" always uses
        // month/day/year.
        writeValue(strftimeText(format), false);
        return 0;
    }
    case u'd':
        writeValue(strftimeText(QStringLiteral("%m/%d/%y")), false);
        return 0;
    case u'e': case u'E':
        // Writes the document title followed by the topic's condition.
        if (topic)
            writeValue(m_doc.Log().GetDocTitle(topic->docIndex) + topic->condition, upper);
        return 0;
    case u'f': case u'F':
        if (topic)
            writeValue(QFileInfo(topic->path).fileName(), upper);
        return 0;
    case u'H': {
        const QString inside = parenthesised();
        // Field 1 is the zero-based default, so the second field of the topic tag; it is written
        // with translation off, and the flag is restored afterwards.
        int index = 1;
        if (!inside.isNull())
            ParseNumber(inside.trimmed(), 0, index);
        if (topicTag) {
            const bool saved = globals.Translation();
            globals.SetTranslation(false);
            writeValue(topicTag->GetFieldText(index), false);
            globals.SetTranslation(saved);
        }
        return 0;
    }
    case u'l': case u'L': {
        // The line of the current tag, or of the topic tag when there is none.
        const CTag* lineTag = tag ? tag : topicTag;
        if (lineTag)
            writeValue(QString::number(lineTag->Line()), false);
        return 0;
    }
    case u'n':
        if (topic)
            writeValue(topic->title, false);
        return 0;
    // Like "n", but with translation off, and the flag is restored afterwards.
    case u'N':
        if (topic) {
            const bool saved = globals.Translation();
            globals.SetTranslation(false);
            writeValue(topic->title, false);
            globals.SetTranslation(saved);
        }
        return 0;
    case u'p': case u'P':
        if (topic) {
            QString path = topic->path;
            // Backslashes in the path are written as slashes.
            writeValue(path.replace(u'\\', u'/'), upper);
        }
        return 0;
    case u't': case u'T':
        if (topicTag)
            writeValue(topicTag->Name(), upper);
        return 0;
    case u'v': case u's': {
        // "(" text ")": the text is expanded (fields, constants, codes) and
        // the result is escaped once for its place by the formatter.
        if (pos >= t.size() || t[pos] != u'(')
            return FmtMsg::UnknownEscapeCode;
        // The inner text is expanded in value mode, so fields and constants are written raw before
        // EscapeValue escapes them for the code; a missing ')' is reported as a bad named field
        // reference.
        const qsizetype close = FindClosing(t, pos, u')', true);
        if (close >= t.size())
            return FmtMsg::BadNamedFieldRef;
        CCurTopicInfoString value(m_doc, m_topic, m_depth);
        static_cast<CCurTopicInfoBase&>(value).m_valueMode = true;
        value.FormatEntry(t.mid(pos + 1, close - pos - 1).toString(), nullptr, tag);
        pos = close + 1;
        WriteText(m_doc.EscapeValue(code, value.Text()));
        return 0;
    }
    case u'i': case u'j': case u'k': {
        // Counters i, j and k are global. "0" resets a counter and writes nothing; "+" adds one
        // before writing. With i at 2, "$!i+" writes 3.
        int* counter = globals.Counter(code);
        if (pos < t.size() && t[pos] == u'0') {
            *counter = 0;
            ++pos;
            return 0;
        }
        if (pos < t.size() && t[pos] == u'+') {
            ++*counter;
            ++pos;
        }
        writeValue(QString::number(*counter), false);
        return 0;
    }
    default:
        // Any other letter is an unknown escape code.
        return FmtMsg::UnknownEscapeCode;
    }
}
