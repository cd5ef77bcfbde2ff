// Reading "@"-tagged input into topics.
#include "model/formatter/auto_doc.h"

#include "model/formatter/ad_exception.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/formatter_messages.h"
#include "model/formatter/src_input.h"
#include "model/formatter/text_scan.h"

#include <new>

using namespace TextScan;

namespace {

// Tag names are matched without regard to case, so "@DOC" and "@doc" both open or close a doc
// section.
bool isDoc(const QString& name)
{
    return name.compare(u"doc", Qt::CaseInsensitive) == 0;
}

// "docdb" tags never start a topic and are passed over without an error, both between topics and
// inside one.
bool isDocDb(const QString& name)
{
    return name.compare(u"docdb", Qt::CaseInsensitive) == 0;
}

// Number of fields written: one plus the bars not preceded by a backslash.
int countWrittenFields(QStringView text)
{
    // Fields are separated by bars, so n bars make n+1 fields and empty text still counts as one
    // field; for "a|b\|c" the escaped bar is skipped and the count is 2.
    int count = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the character after a backslash keeps "\|" from counting; a backslash before
        // anything else, or at the very end, is ordinary text.
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'|')
            ++i;
        else if (text[i] == u'|')
            ++count;
    }
    return count;
}

// Only the end is trimmed, including line breaks; readFields skips the leading blanks itself
// before it collects a field.
QString trimFieldEnd(QString field)
{
    qsizetype end = field.size();
    while (end > 0 && (field[end - 1] == u' ' || field[end - 1] == u'\t' || field[end - 1] == u'\n'
                       || field[end - 1] == u'\r'))
        --end;
    field.truncate(end);
    return field;
}

// The remaining text of a rest-of-text field, each line re-indented relative
// to the column of the tag's "@".
QString restField(QStringView text, int column, int tabSize)
{
    // The text is first cut where SkipBlanksBack stops scanning back from its end, then
    // re-indented, and any line breaks left at its end are dropped.
    QString out = ReindentLines(text.first(SkipBlanksBack(text, text.size(), 0)), column, tabSize);
    while (!out.isEmpty() && (out.back() == u'\r' || out.back() == u'\n'))
        out.chop(1);
    return out;
}

// Reads up to `expected` fields of the tag text into the tag. Returns the
// number of fields reached and sets tooMany when a "|" still follows.
int readFields(QStringView text, int expected, bool rest, int column, CTag& tag, bool& tooMany)
{
    // The tab size is needed only to re-indent a rest-of-text field.
    const int tabSize = CFormatterGlobals::Instance().ExampleTabSize();
    qsizetype pos = 0;
    int lines = 0;
    int reached = 0;
    tooMany = false;
    // Field i is read only if field i-1 ended on a bar, so a tag with fewer bars than expected
    // stops early and returns a smaller count.
    for (int i = 0; i < expected; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != u'|')
                break;
            ++pos;
        }
        ++reached;
        // The last field of a rest-of-text tag takes all the remaining text, bars included, and
        // pos moves to the end, so such a tag never reports too many fields.
        if (rest && i == expected - 1) {
            pos = SkipNewlines(text, pos, lines);
            tag.AddField(restField(text.mid(pos), column, tabSize));
            pos = text.size();
            break;
        }
        // Leading blanks and line breaks before a field are skipped.
        pos = SkipBlanksCountLines(text, pos, lines);
        QString field;
        while (pos < text.size() && text[pos] != u'|') {
            const QChar c = text[pos];
            // "\|" stores a literal bar and does not end the field.
            if (c == u'\\' && pos + 1 < text.size() && text[pos + 1] == u'|') {
                field += u'|';
                pos += 2;
                continue;
            }
            // Trailing spaces and tabs are cut before each line break is stored, so every line
            // inside a multi-line field ends without blanks.
            if (c == u'\n') {
                qsizetype end = field.size();
                while (end > 0 && (field[end - 1] == u' ' || field[end - 1] == u'\t'))
                    --end;
                field.truncate(end);
            }
            field += c;
            ++pos;
        }
        tag.AddField(trimFieldEnd(std::move(field)));
    }
    // The loop stops on a bar only after the expected number of fields; for expected 2 and
    // "a|b|c", reached is 2 and pos rests on the second bar, so tooMany is set.
    if (pos < text.size() && text[pos] == u'|')
        tooMany = true;
    return reached;
}

} // namespace

void CAutoDoc::ParseString(const QString& text)
{
    // The name "<empty>" stands in for a file name in error reports.
    ParseStringInput(text, QStringLiteral("<empty>"));
}

void CAutoDoc::ParseStringInput(const QString& text, const QString& inputName)
{
    // The log is cleared first, so each call replaces the topics and doc titles of the previous
    // parse.
    m_log.Clear();
    CSrcInput input;
    input.SetKind(CSrcInput::PlainText);
    input.PushText(text, inputName);
    m_log.AddInputName(inputName);
    try {
        // Each true return from ParseInput hands over one finished topic; its main tags become a
        // topic before any implied tags still left over.
        while (ParseInput(input)) {
            CreateTopic(input.mainTags, input);
            if (!input.impliedTags.empty())
                CreateTopic(input.impliedTags, input);
            input.mainTags.clear();
            input.impliedTags.clear();
        }
    } catch (const CAdException& e) {
        ReportFormatError(input.SourceName(), input.LineNumber(), e.Number(), e.Argument());
        ReportException(e);
    } catch (const std::bad_alloc&) {
        ReportFormatError(input.SourceName(), input.LineNumber(), FmtMsg::OutOfMemory, QString());
    }
}

bool CAutoDoc::OnTag(CSrcInput&, const QString&, const QString&)
{
    // Returning true would make ParseInput drop the tag without building it; this version returns
    // false, so every other tag inside a topic goes on to BeginTag.
    return false;
}

// Reads an optional ":(expression)" after a tag name. Without a colon it returns false and leaves
// pos alone; a colon without a balanced parenthesis sets the syntax error and also leaves pos
// alone. Otherwise it sets skip when the expression is false for definedSymbols, for example
// ":(DEBUG)" with symbols {"RELEASE"}, and moves pos past the ")".
bool CAutoDoc::ParseTagCondition(QStringView text, qsizetype& pos, bool& skip, QString& conditionText, int* error)
{
    skip = false;
    qsizetype p = SkipBlanks(text, pos);
    if (p >= text.size() || text[p] != u':')
        return false;
    p = SkipBlanks(text, p + 1);
    const qsizetype close = (p < text.size() && text[p] == u'(') ? FindClosing(text, p, u')', true) : text.size();
    if (close >= text.size()) {
        if (error)
            *error = FmtMsg::TagConditionSyntax;
        return false;
    }
    const QStringView inner = text.mid(p + 1, close - p - 1);
    CExprDoc condition;
    // Parse may throw CAdException, which ends the parse in ParseStringInput.
    condition.Parse(inner);
    skip = !condition.EvalSymbols(definedSymbols);
    conditionText = inner.toString();
    pos = close + 1;
    return true;
}

bool CAutoDoc::ParseInput(CSrcInput& input)
{
    for (;;) {
        // A nonzero result from ReadLine is a message number; it is reported and parsing stops.
        if (int rc = input.ReadLine()) {
            ReportFormatError(input.SourceName(), input.LineNumber(), rc, QString());
            return false;
        }
        // At the end of input a topic still open is finished like any other; it counts only if it
        // produced main tags.
        if (input.AtEnd()) {
            if (!input.topicBegun)
                return false;
            FinishTag(input);
            CompleteImpliedTopic(input);
            input.EndTopic();
            return !input.mainTags.empty();
        }
        const QString line = input.Line();
        const QStringView text = QStringView(line).mid(CSrcInput::SkipCommentPrefix(line));
        qsizetype p = SkipBlanks(text, 0);
        // A line without a leading "@" continues the pending tag's text, but only while a tag is
        // collecting, so text of skipped or failed tags is dropped.
        if (p >= text.size() || text[p] != u'@') {
            if (input.topicBegun && input.collecting)
                input.AppendTagLine(text);
            continue;
        }

        // A tag line.
        const int column = static_cast<int>(p);
        ++p;
        bool implied = false;
        // "@@" marks an implied tag only inside a topic; before a topic it reads as a plain tag.
        if (p < text.size() && text[p] == u'@') {
            implied = input.topicBegun;
            ++p;
        }
        const qsizetype nameEnd = SkipName(text, p);
        const QString name = text.mid(p, nameEnd - p).toString();
        p = nameEnd;
        // A "!" and any of the characters "*+-;=" after it are stepped over and have no effect
        // here.
        if (p < text.size() && text[p] == u'!') {
            ++p;
            while (p < text.size() && QStringView(u"*+-;=").contains(text[p]))
                ++p;
        }
        bool skip = false;
        QString condition;
        int conditionError = 0;
        // A condition error is reported but the tag is still processed, with skip left false.
        ParseTagCondition(text, p, skip, condition, &conditionError);
        if (conditionError)
            ReportFormatError(input.SourceName(), input.LineNumber(), conditionError, name);
        QString second;
        // ",name" after the tag gives a second name, which FinishTag turns into an extra tag of an
        // implied topic.
        if (p < text.size() && text[p] == u',') {
            const qsizetype secondEnd = SkipName(text, p + 1);
            second = text.mid(p + 1, secondEnd - p - 1).toString();
            p = secondEnd;
        }
        const QStringView rest = text.mid(SkipBlanks(text, p));

        // Outside a doc section only an unskipped "@doc" matters; its text becomes the doc title
        // and every other line is ignored.
        if (!input.inDoc) {
            if (isDoc(name) && !skip) {
                m_log.AddDocTitle(CSrcInput::TrimCommentLine(rest));
                input.inDoc = true;
                input.skipping = false;
            }
            continue;
        }
        if (!input.topicBegun) {
            // "@doc" between topics closes the section and delivers the line again, so the same
            // tag then opens a new section with a new title.
            if (isDoc(name)) {
                input.inDoc = false;
                input.DeliverAgain();
                continue;
            }
            if (IsKnownTag(name)) {
                // input.skipping only silences the outside-topic errors for tags after a skipped
                // topic tag.
                input.skipping = skip;
                if (skip)
                    continue;
                // Clearing the lists here starts the new topic without leftovers from one that
                // produced no main tags.
                input.mainTags.clear();
                input.impliedTags.clear();
                input.mainItems.clear();
                input.impliedItems.clear();
                currentSourceName = input.SourceName();
                input.topicCondition = condition;
                input.topicBegun = true;
                input.BeginTag(name, column, second, rest, true, false);
                continue;
            }
            // Unknown tags between topics are errors unless they are "docdb" or follow a skipped
            // topic tag.
            if (!isDocDb(name) && !input.skipping)
                ReportFormatError(input.SourceName(), input.LineNumber(), FmtMsg::TagOutsideTopic, name);
            continue;
        }

        // Inside a topic.
        if (isDoc(name) || IsKnownTag(name)) {
            // A "@doc" or another topic tag ends the current topic, so the pending tag is built
            // first to make it part of that topic.
            FinishTag(input);
            // The topic-closing "@doc" line may hold a declaration; queued items are matched
            // against it before the doc section ends.
            if (isDoc(name)) {
                // The declaration starts after the "@doc" tag that closes the topic.
                ParseTemplateDeclaration(input, rest.toString(), true);
                input.inDoc = false;
            }
            CompleteImpliedTopic(input);
            // Delivering the line again lets the next ParseInput call start the next topic with
            // it, or reopen a doc section for "@doc".
            input.DeliverAgain();
            input.EndTopic();
            return true;
        }
        if (isDocDb(name))
            continue; // stored texts are not available here: nothing is inserted
        if (OnTag(input, name, rest.toString()))
            continue;
        // Any pending tag is built before a new one starts or a skipped one is ignored.
        FinishTag(input);
        if (skip) {
            // Turning off collecting drops the continuation lines of a skipped tag.
            input.collecting = false;
            continue;
        }
        input.BeginTag(name, column, second, rest, false, implied);
    }
}

// Builds the pending tag into a CTag, checks its field count against the format entry and appends
// it to the main or implied list. Errors are reported and the tag is dropped.
void CAutoDoc::FinishTag(CSrcInput& input)
{
    if (!input.tagPending)
        return;
    input.tagPending = false;
    input.collecting = false;
    const QString name = input.pendingName;
    const int line = input.pendingLine;
    const bool isTopicTag = input.pendingIsTopicTag;
    const QString sourceName = input.SourceName();

    // Topic tags are looked up among topic entries, all other tags among paragraph entries.
    CFmtList& list = isTopicTag ? static_cast<CFmtList&>(*m_topics) : static_cast<CFmtList&>(*m_paras);
    // The first lookup is by name alone; a key without a field count matches any count.
    auto* def = static_cast<CFmtTag*>(list.FindMatchingEntry(CMatchKey{name}));
    if (!def) {
        ReportFormatError(sourceName, line, isTopicTag ? FmtMsg::NoTopicEntry : FmtMsg::UndefinedTag, name);
        return;
    }
    const int rest = isTopicTag ? 0 : static_cast<CFmtPara*>(def)->restFlag;
    const int sourceKind = isTopicTag ? static_cast<CFmtTopic*>(def)->sourceKind
                                      : static_cast<CFmtPara*>(def)->sourceKind;
    int expected = def->fieldCount;
    int written = 0;
    if (rest == 0) {
        written = countWrittenFields(input.tagText);
        // When the written count differs, an entry defined with exactly that count is preferred;
        // for a tag found with 1 field but written "a|b", an entry for the same name with 2 fields
        // is used if there is one.
        if (written != expected) {
            if (auto* exact = static_cast<CFmtTag*>(list.FindMatchingEntry(CMatchKey{name, written}))) {
                def = exact;
                expected = written;
            }
        }
    }
    auto tag = std::make_unique<CTag>(name, line, rest);
    bool tooMany = false;
    // The count is clamped so a negative field count reads no fields.
    const int reached = readFields(input.tagText, std::max(expected, 0), rest != 0, input.pendingColumn, *tag, tooMany);
    // For rest-of-text tags bars in the last field don't count, so the fields actually read are
    // the written count.
    if (rest != 0)
        written = reached;

    int rc = 0;
    bool queue = false;
    if (tooMany) {
        rc = FmtMsg::TooManyFields;
    } else if (written < expected) {
        // With a nonzero source kind, missing fields are marked and left for the declaration that
        // follows to fill; otherwise too few fields is an error.
        if (sourceKind) {
            tag->SetMissingFields(true);
            queue = true;
        } else {
            rc = FmtMsg::FieldCountMismatch;
        }
    } else if (sourceKind) {
        queue = true;
    }
    if (rc) {
        ReportFormatError(sourceName, line, rc, name);
        return;
    }
    CTag* built = tag.get();
    const bool implied = input.pendingImplied;
    TagList& target = implied ? input.impliedTags : input.mainTags;
    std::vector<CSrcItem>& items = implied ? input.impliedItems : input.mainItems;
    // The item keeps a raw pointer into the tag; moving the owning pointer into the list does not
    // move the tag itself.
    if (queue)
        items.push_back(CSrcItem{sourceKind, expected, built, isTopicTag, nullptr});
    // A main tag arriving after implied tags closes the implied topic first, so the implied topic
    // holds only the tags before it.
    if (!implied && !input.impliedTags.empty())
        CompleteImpliedTopic(input);
    target.push_back(std::move(tag));

    if (!input.secondName.isEmpty()) {
        // The extra tag gets the current line number, not the line where the pending tag began.
        auto extra = std::make_unique<CTag>(input.secondName, input.LineNumber());
        const auto* topicDef = static_cast<CFmtTopic*>(m_topics->FindMatchingEntry(CMatchKey{input.secondName}));
        // The extra tag records the built tag as its own tag, so the map from that tag is applied
        // when the implied topic is completed or a declaration arrives.
        input.impliedItems.push_back(CSrcItem{topicDef ? topicDef->sourceKind : 0,
                                              topicDef ? topicDef->fieldCount : 0, extra.get(), true, built});
        input.impliedTags.push_back(std::move(extra));
        input.secondName.clear();
    }
}

void CAutoDoc::CompleteImpliedTopic(CSrcInput& input)
{
    // Applies the maps of implied items that have their own tag, reporting any that don't fit,
    // then turns the implied tags into a topic. Queued implied items without their own tag are
    // dropped.
    if (input.impliedTags.empty())
        return;
    for (const CSrcItem& item : input.impliedItems) {
        if (item.ownTag && ApplyMap(*item.ownTag, *item.tag, nullptr) != 0)
            ReportFormatError(input.SourceName(), item.tag->Line(), FmtMsg::MapDoesNotFit, item.tag->Name());
    }
    input.impliedItems.clear();
    CreateTopic(input.impliedTags, input);
    input.impliedTags.clear();
}

// Matches queued items against a declaration line, main items before implied ones. A leading
// "template<...>" is skipped; if its parameter list is unclosed or nothing follows it, every item
// stays queued for a later line.
void CAutoDoc::ParseTemplateDeclaration(CSrcInput& input, const QString& line, bool currentLine)
{
    QStringView text(line);
    qsizetype pos = SkipBlanks(text, 0);
    if (text.mid(pos).startsWith(u"template")) {
        // 8 is the length of "template"; the "<" must follow after optional blanks.
        const qsizetype lt = ExpectChar(text, pos + 8, u'<');
        if (lt >= 0) {
            const qsizetype gt = FindClosing(text, lt, u'>', true);
            if (gt >= text.size())
                return; // the parameter list goes on: the items stay pending
            const qsizetype after = SkipBlanks(text, gt + 1);
            if (after >= text.size())
                return;
            pos = after;
        }
    }
    for (std::vector<CSrcItem>* items : {&input.mainItems, &input.impliedItems}) {
        while (!items->empty()) {
            // The item is copied because the front entry is erased before the next one is read.
            CSrcItem item = items->front();
            if (item.ownTag) {
                if (ApplyMap(*item.ownTag, *item.tag, nullptr) != 0)
                    ReportFormatError(input.SourceName(), item.tag->Line(), FmtMsg::MapDoesNotFit, item.tag->Name());
                items->erase(items->begin());
                continue;
            }
            const int rc = CSrcInput::ParseDeclaration(*item.tag, text, pos, item.sourceKind, currentLine);
            // An incomplete declaration stops here, leaving this item and all later ones queued.
            if (rc == FmtMsg::DeclIncomplete)
                return;
            // A declaration error is reported only for tags with missing fields; other tags had
            // all their fields already.
            if (rc && item.tag->MissingFields())
                ReportFormatError(input.SourceName(), item.tag->Line(), rc, item.tag->Name());
            items->erase(items->begin());
        }
    }
}

// Moves the tags into a new topic. The first tag's name and field count choose the topic entry,
// whose patterns give the title and key; the key falls back to the title when the entry has no
// context pattern.
void CAutoDoc::CreateTopic(TagList& tags, CSrcInput& input)
{
    if (tags.empty())
        return;
    auto topic = std::make_unique<CTopic>();
    topic->sourceName = currentSourceName;
    for (auto& t : tags)
        topic->Tags().push_back(std::move(t));
    tags.clear();
    const CTag* topicTag = topic->GetFirstTag();
    auto* entry = static_cast<CFmtTopic*>(
        m_topics->FindMatchingEntry(CMatchKey{topicTag->Name(), static_cast<int>(topicTag->FieldCount())}));
    // With no entry the topic is dropped, and its tags with it, since they were already moved out.
    if (!entry) {
        ReportError(topicTag->Line(), FmtMsg::NoTopicEntry, topicTag->Name());
        return;
    }
    topic->level = entry->level;
    topic->path = input.SourceName();
    topic->line = topicTag->Line();
    topic->title = m_constants->ExpandConstants(ExpandPattern(entry->namePattern, topicTag, topicTag, topic.get()));
    topic->key = entry->contextPattern.count
                     ? m_constants->ExpandConstants(ExpandPattern(entry->contextPattern, topicTag, topicTag, topic.get()))
                     : topic->title;
    // The topic belongs to the last doc title seen; with none it gets -1.
    topic->docIndex = static_cast<int>(m_log.DocTitleCount()) - 1;
    topic->outputKind = entry->outputKind;
    topic->condition = input.topicCondition;
    // A topic whose key is already in the log either replaces the existing topic or is renamed, as
    // replaceDuplicates says.
    m_log.AddTopic(std::move(topic), replaceDuplicates ? CTopicLog::ReplaceDuplicate : CTopicLog::RenameDuplicate);
}
