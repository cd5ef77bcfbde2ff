/*
 * Reads the sections of a format file into typed entry lists. ReadSection runs a line loop. A
 * ".name=value" line with the list's first keyword opens a new entry through ParseHead, after the
 * previous pending entry is validated and stored. Other keywords go to the derived list's
 * ParseDirective. Blank and ';' lines are passed over, and a '[' line is handed back to the input
 * to end the section. Each subclass supplies its keyword table, head fields and directives, and
 * ReadBlock gathers values spread over several lines. Name lookups use an index rebuilt lazily
 * after the list changes, and constant lists also expand "$(name)" references within a depth and
 * call budget.
 */
#include "model/formatter/fmt_list.h"

#include "framework/core/line_parser.h"
#include "model/formatter/ad_exception.h"
#include "model/formatter/ad_input.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/formatter_messages.h"
#include "model/formatter/text_scan.h"

#include <QRegularExpression>

#include <algorithm>

using namespace TextScan;

namespace {

// Directive names longer than this are rejected before the keyword table is searched.
constexpr qsizetype kMaxDirectiveName = 64;

// Compares a text with a keyword literal without regard to case.
bool eq(const QString& a, const char16_t* b)
{
    return a.compare(QStringView(b), Qt::CaseInsensitive) == 0;
}

// Field count from a head field: a missing or empty field gives the default.
int intField(const CLineParser& fields, qsizetype index, int defaultValue)
{
    return fields.GetInt(index, defaultValue);
}

} // namespace

// ---- CFmtList ----

int CFmtList::ReadSection(CFmtInput& input)
{
    // Runs the subclass hook, then closes any entry so that directives needing an entry are
    // refused until a head is read.
    OnSectionStart();
    m_entryOpen = false;
    const auto& keywords = Keywords();
    for (;;) {
        // A nonzero read result ends the section with that code.
        if (int rc = input.ReadLine())
            return rc;
        if (input.AtEnd())
            break;
        const QString line = input.Line();
        // A '[' line starts the next section; DeliverAgain makes the next ReadLine return it again
        // to the caller.
        if (line.startsWith(u'[')) {
            input.DeliverAgain();
            break;
        }
        if (line.startsWith(u'.')) {
            // The name ends at a blank, tab or '='; ".pre = x" gives the name "pre".
            qsizetype end = 1;
            while (end < line.size() && line[end] != u' ' && line[end] != u'\t' && line[end] != u'=')
                ++end;
            // end - 1 is the length of the name without its leading dot.
            if (end - 1 > kMaxDirectiveName)
                return FmtMsg::UnknownDirective;
            const QString name = line.mid(1, end - 1);
            const auto kw = std::find_if(keywords.begin(), keywords.end(),
                                         [&](const Keyword& k) { return eq(name, k.name); });
            if (kw == keywords.end())
                return FmtMsg::UnknownDirective;
            while (end < line.size() && (line[end] == u' ' || line[end] == u'\t'))
                ++end;
            // After optional blanks an '=' must follow, so ".pre x" is an unknown directive.
            if (end >= line.size() || line[end] != u'=')
                return FmtMsg::UnknownDirective;
            // The value is everything after '=', including leading blanks.
            const QString value = line.mid(end + 1);
            // The first keyword of each table is the head keyword ("tag", "output" or "ext").
            if (kw == keywords.begin()) {
                // The previous entry is validated and stored before the new head is parsed, so its
                // validation error is returned at this head line.
                if (int rc = AddPending())
                    return rc;
                std::unique_ptr<CFmtBase> entry;
                QString output;
                if (int rc = ParseHead(value, input, entry, output))
                    return rc;
                // When the head names an inactive output, its following lines are consumed without
                // being read as directives.
                if (ParseOutputNames(output)) {
                    // Heads of constant, dependency and HHP lists leave entry null; the entry
                    // still counts as open, so their directives are accepted and append entries
                    // themselves.
                    if (entry) {
                        entry->fileIndex = input.FileIndex();
                        entry->line = input.LineNumber();
                    }
                    m_pending = std::move(entry);
                    m_entryOpen = true;
                } else {
                    m_entryOpen = false;
                    SkipEntry(input);
                }
                continue;
            }
            // Keywords marked needsEntry are only valid after an accepted head.
            if (kw->needsEntry && !m_entryOpen)
                return FmtMsg::DirectiveOutsideEntry;
            // The keyword's spelling from the table is passed on, not the spelling used in the
            // file.
            if (int rc = ParseDirective(QString::fromUtf16(kw->name), value, input))
                return rc;
            continue;
        }
        // Outside directives, only blank lines and ';' comment lines are allowed.
        const qsizetype p = SkipBlanks(line, 0);
        if (p >= line.size() || line[p] == u';')
            continue;
        return FmtMsg::TextOutsideSection;
    }
    // The last pending entry is stored at section end, whether that is a '[' line or the end of
    // the input.
    if (int rc = AddPending())
        return rc;
    m_entryOpen = false;
    return CheckSection();
}

int CFmtList::AddPending()
{
    if (!m_pending)
        return 0;
    std::unique_ptr<CFmtBase> entry = std::move(m_pending);
    // The entry is moved out before validation, so an entry that fails is dropped rather than left
    // pending.
    if (int rc = entry->Validate())
        return rc;
    AddEntry(std::move(entry));
    return 0;
}

void CFmtList::Append(std::unique_ptr<CFmtBase> entry, const CFmtInput& input)
{
    entry->fileIndex = input.FileIndex();
    entry->line = input.LineNumber();
    AddEntry(std::move(entry));
}

void CFmtList::AddEntry(std::unique_ptr<CFmtBase> entry)
{
    m_entries.push_back(std::move(entry));
    // Any change to the list invalidates the name index; the next lookup rebuilds it.
    m_byNameValid = false;
}

void CFmtList::ClearEntries()
{
    m_entries.clear();
    m_byNameValid = false;
}

void CFmtList::SkipEntry(CFmtInput& input)
{
    for (;;) {
        // A read error or the end of input ends the skip without a result.
        if (input.ReadLine() != 0 || input.AtEnd())
            return;
        const QString& line = input.Line();
        // Skipping stops at a section line or at a line beginning with the list's prefix, which is
        // handed back to be read again.
        if (line.startsWith(u'[') || line.startsWith(m_prefix, Qt::CaseInsensitive)) {
            input.DeliverAgain();
            return;
        }
    }
}

bool CFmtList::ParseOutputNames(const QString& output)
{
    const QString name = output.trimmed();
    // "all" is always active; "~name" selects every output except name.
    if (name.compare(u"all", Qt::CaseInsensitive) == 0)
        return true;
    const auto& globals = CFormatterGlobals::Instance();
    if (name.startsWith(u'~'))
        return !globals.IsActiveOutput(name.mid(1));
    return globals.IsActiveOutput(name);
}

// With withValue, the directive's own value is the first line. Following lines are added until one
// starts with '.', ';' or '[', which is handed back. Trailing CR, LF and tabs are cut, but not
// spaces: value "a" followed by line "b" gives "a\nb".
QString CFmtList::ReadBlock(CFmtInput& input, const QString& value, bool withValue)
{
    QString text;
    if (withValue) {
        text = value;
        text += u'\n';
    }
    for (;;) {
        if (input.ReadLine() != 0 || input.AtEnd())
            break;
        const QString& line = input.Line();
        if (line.startsWith(u'.') || line.startsWith(u';') || line.startsWith(u'[')) {
            input.DeliverAgain();
            break;
        }
        text += line;
        text += u'\n';
    }
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'\r' || text[end - 1] == u'\n' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
    return text;
}

int CFmtList::SplitFields(const QString& value, int min, int max, CLineParser& fields)
{
    fields.Parse(value, u',');
    // Both bounds are inclusive.
    return (fields.size() < min || fields.size() > max) ? FmtMsg::WrongFieldCount : 0;
}

void CFmtList::Clear()
{
    ClearEntries();
    m_pending.reset();
    m_entryOpen = false;
}

void CFmtList::RemoveEntriesOfFile(int fileIndex)
{
    // Removes one file's entries. The pending entry is dropped whatever file it came from.
    std::erase_if(m_entries, [&](const auto& e) { return e->fileIndex == fileIndex; });
    m_byNameValid = false;
    m_pending.reset();
    m_entryOpen = false;
}

const std::vector<CFmtBase*>* CFmtList::entriesNamed(const QString& name) const
{
    // Maps case-folded names to entries in list order; entries with no name are left out.
    if (!m_byNameValid) {
        m_byName.clear();
        for (const auto& e : m_entries) {
            if (const QString* entryName = e->LookupName())
                m_byName[entryName->toCaseFolded()].push_back(e.get());
        }
        m_byNameValid = true;
    }
    const auto found = m_byName.constFind(name.toCaseFolded());
    // The pointer refers into the index and stays usable until the next rebuild.
    return found == m_byName.cend() ? nullptr : &*found;
}

// Only entries with the key's name can match it, and they are met in list
// order: the same entry as a walk over the whole list, with the same calls
// of Matches (which may choose an entry's conditional text).
CFmtBase* CFmtList::FindMatchingEntry(const CMatchKey& key) const
{
    if (const std::vector<CFmtBase*>* named = entriesNamed(key.name)) {
        for (CFmtBase* e : *named) {
            if (e->Matches(key))
                return e;
        }
    }
    return nullptr;
}

CFmtBase* CFmtList::FindNamed(const QString& name) const
{
    if (const std::vector<CFmtBase*>* named = entriesNamed(name)) {
        for (CFmtBase* e : *named) {
            // Within the bucket, the first entry in list order whose name compares equal without
            // case is returned.
            if (e->LookupName()->compare(name, Qt::CaseInsensitive) == 0)
                return e;
        }
    }
    return nullptr;
}

// ---- CFmtListTag ----

int CFmtListTag::SetFormatText(const QString& text)
{
    // Once a "formatif" exists, a later "format" becomes an unconditional fallback text; before
    // that it fills slot 0, which may be set only once.
    CFmtTag* tag = PendingTag();
    if (!tag->outIfs.empty())
        tag->outIfs.push_back(COutIf{nullptr, text});
    else
        tag->SetText(0, text);
    return 0;
}

int CFmtListTag::ParseCondition(const QString& value, std::unique_ptr<CExprIf>* slot)
{
    // A second "if" for the same entry is an error; with a null slot the condition is parsed and
    // then discarded.
    if (slot && *slot)
        return FmtMsg::SecondIf;
    auto condition = std::make_unique<CExprIf>();
    condition->source = value;
    condition->Parse(value);
    if (slot)
        *slot = std::move(condition);
    return 0;
}

int CFmtListTag::ParseFormatIf(const QString& value, CFmtInput& input)
{
    auto condition = std::make_unique<CExprIf>();
    condition->source = value;
    condition->Parse(value);
    // The directive's value is the condition; the text comes only from the lines after it.
    PendingTag()->outIfs.push_back(COutIf{std::move(condition), ReadBlock(input, QString(), false)});
    return 0;
}

int CFmtListTag::ParseSourceKind(const QString& value, bool topicKinds)
{
    // The tables are read in order: topic kinds give 201 to 212 and item kinds 1 to 12, with 0 for
    // an unknown name, so "class" gives 203 and "field" gives 2.
    static const char16_t* const kTopic[] = {u"function", u"memberfunction", u"class", u"enum", u"constant",
                                             u"bsub", u"bfunc", u"struct", u"btype", u"union", u"jclass",
                                             u"jinterface"};
    static const char16_t* const kItem[] = {u"classmember", u"field", u"parameter", u"parameteropt",
                                            u"emem", u"method", u"friend", u"bparameter", u"bfield",
                                            u"bproperty", u"jmethod", u"jparameter"};
    const QString name = value.trimmed();
    // Both tables hold twelve names.
    for (int i = 0; i < 12; ++i) {
        if (eq(name, topicKinds ? kTopic[i] : kItem[i]))
            return topicKinds ? 201 + i : 1 + i;
    }
    return 0;
}

int CFmtListTag::HandleCommon(const QString& name, const QString& value, CFmtInput& input, bool& handled)
{
    handled = true;
    CFmtTag* tag = PendingTag();
    // With no pending tag, the directive still counts as handled and is ignored.
    if (!tag)
        return 0; // a group head without an entry of its own
    if (eq(name, u"format"))
        return SetFormatText(ReadBlock(input, value));
    if (eq(name, u"pre")) {
        // Slots 1 and 2 are Pre and Post for paragraph, text and diagram entries alike.
        tag->SetText(1, ReadBlock(input, value));
        return 0;
    }
    if (eq(name, u"post")) {
        tag->SetText(2, ReadBlock(input, value));
        return 0;
    }
    if (eq(name, u"if"))
        return ParseCondition(value, &tag->condition);
    if (eq(name, u"formatif"))
        return ParseFormatIf(value, input);
    handled = false;
    return 0;
}

// ---- file ----

const std::vector<CFmtList::Keyword>& CFmtListFile::Keywords() const
{
    static const std::vector<Keyword> k = {{u"tag", false}, {u"pre", true}, {u"post", true}};
    return k;
}

int CFmtListFile::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>& entry, QString& output)
{
    CLineParser f;
    // Exactly two fields: the file name and the output name.
    if (int rc = SplitFields(value, 2, 2, f))
        return rc;
    auto file = std::make_unique<CFmtFile>();
    file->name = f.GetString(0);
    output = f.GetString(1);
    entry = std::move(file);
    return 0;
}

int CFmtListFile::ParseDirective(const QString& name, const QString& value, CFmtInput& input)
{
    // Only "pre" and "post" get here, so any name other than "pre" fills Post.
    Pending()->SetText(eq(name, u"pre") ? CFmtFile::Pre : CFmtFile::Post, ReadBlock(input, value));
    return 0;
}

CFmtFile* CFmtListFile::FindFile(const QString& name) const
{
    return static_cast<CFmtFile*>(FindNamed(name));
}

// ---- topic ----

const std::vector<CFmtList::Keyword>& CFmtListTopic::Keywords() const
{
    static const std::vector<Keyword> k = {{u"tag", false},     {u"pre", true},   {u"post", true},
                                           {u"context", true},  {u"order", true}, {u"parsesource", true},
                                           {u"parse", true},    {u"if", true}};
    return k;
}

int CFmtListTopic::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>& entry, QString& output)
{
    CLineParser f;
    // Fields: tag name, output, field count, level, name pattern, then optional output kind and
    // extra. Missing numbers become 0.
    if (int rc = SplitFields(value, 5, 7, f))
        return rc;
    auto topic = std::make_unique<CFmtTopic>();
    topic->tagName = f.GetString(0);
    output = f.GetString(1);
    topic->fieldCount = intField(f, 2, 0);
    topic->level = intField(f, 3, 0);
    const QString pattern = f.GetString(4);
    qsizetype pos = 0;
    // The pattern is parsed against the field count read just before, so that count must be set
    // first.
    ParsePattern(pattern, pos, topic->namePattern, topic->fieldCount);
    topic->outputKind = f.GetString(5);
    topic->extra = intField(f, 6, 0);
    entry = std::move(topic);
    return 0;
}

int CFmtListTopic::ParseDirective(const QString& name, const QString& value, CFmtInput& input)
{
    auto* topic = static_cast<CFmtTopic*>(Pending());
    if (eq(name, u"pre") || eq(name, u"post")) {
        topic->SetText(eq(name, u"pre") ? CFmtTopic::Pre : CFmtTopic::Post, ReadBlock(input, value));
        return 0;
    }
    if (eq(name, u"context")) {
        CLineParser f;
        if (int rc = SplitFields(value, 1, 1, f))
            return rc;
        const QString pattern = f.GetString(0);
        qsizetype pos = 0;
        // The context pattern uses the same field count as the name pattern.
        ParsePattern(pattern, pos, topic->contextPattern, topic->fieldCount);
        return 0;
    }
    if (eq(name, u"order")) {
        // Order names are split on runs of blanks, tabs and line ends; empty parts are dropped.
        topic->order = value.split(QRegularExpression(QStringLiteral("[ \\t\\r\\n]+")), Qt::SkipEmptyParts);
        return 0;
    }
    if (eq(name, u"parsesource") || eq(name, u"parse")) {
        topic->sourceKind = ParseSourceKind(value, true);
        return topic->sourceKind ? 0 : FmtMsg::UnknownSourceKind;
    }
    // After the checks above, only "if" is left.
    return ParseCondition(value, &topic->condition); // "if"
}

bool CFmtListTopic::HasTag(const QString& name) const
{
    return FindNamed(name) != nullptr;
}

// ---- paragraph ----

const std::vector<CFmtList::Keyword>& CFmtListPara::Keywords() const
{
    static const std::vector<Keyword> k = {
        {u"tag", false},  {u"format", true},      {u"pre", true},   {u"post", true}, {u"if", true},
        {u"formatif", true}, {u"parsesource", true}, {u"parse", true}, {u"map", true}, {u"formatter", true}};
    return k;
}

int CFmtListPara::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>& entry, QString& output)
{
    CLineParser f;
    // Four to six fields; merge defaults to 1 (on) when the sixth field is missing.
    if (int rc = SplitFields(value, 4, 6, f))
        return rc;
    auto para = std::make_unique<CFmtPara>();
    para->tagName = f.GetString(0);
    output = f.GetString(1);
    para->fieldCount = intField(f, 2, 0);
    para->level = intField(f, 3, 0);
    para->restFlag = intField(f, 4, 0);
    para->merge = intField(f, 5, 1) != 0;
    entry = std::move(para);
    return 0;
}

int CFmtListPara::ParseDirective(const QString& name, const QString& value, CFmtInput& input)
{
    bool handled = false;
    // Common directives are tried first; only "parsesource"/"parse", "map" and "formatter" remain
    // here.
    const int rc = HandleCommon(name, value, input, handled);
    if (handled)
        return rc;
    auto* para = static_cast<CFmtPara*>(Pending());
    if (eq(name, u"parsesource") || eq(name, u"parse")) {
        para->sourceKind = ParseSourceKind(value, false);
        return para->sourceKind ? 0 : FmtMsg::UnknownSourceKind;
    }
    if (eq(name, u"map")) {
        CLineParser f;
        // A name plus up to six elements, which is the size of the map's element array.
        if (int rc2 = SplitFields(value, 2, 7, f))
            return rc2;
        CFmtMap map;
        map.name = f.GetString(0);
        for (qsizetype i = 1; i < f.size(); ++i) {
            const QString element = f[i];
            // Each element must begin with '$'; parsing starts after it.
            if (!element.startsWith(u'$'))
                return FmtMsg::MapElementNotDollar;
            qsizetype pos = 1;
            ParsePatternElement(element, pos, map.elements[map.count], para->fieldCount);
            ++map.count;
        }
        para->maps.push_back(std::move(map));
        return 0;
    }
    // "formatter"
    para->formatterLibrary = value;
    qsizetype end = value.size();
    while (end > 0 && (value[end - 1] == u' ' || value[end - 1] == u'\t' || value[end - 1] == u'\r'
                       || value[end - 1] == u'\n'))
        --end;
    para->formatterLibrary.truncate(end);
    return 0;
}

// ---- text ----

const std::vector<CFmtList::Keyword>& CFmtListText::Keywords() const
{
    static const std::vector<Keyword> k = {{u"tag", false}, {u"format", true}, {u"pre", true},
                                           {u"post", true}, {u"if", true},     {u"formatif", true}};
    return k;
}

int CFmtListText::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>& entry, QString& output)
{
    CLineParser f;
    if (int rc = SplitFields(value, 3, 3, f))
        return rc;
    auto text = std::make_unique<CFmtText>();
    text->tagName = f.GetString(0);
    output = f.GetString(1);
    text->fieldCount = intField(f, 2, 0);
    entry = std::move(text);
    return 0;
}

int CFmtListText::ParseDirective(const QString& name, const QString& value, CFmtInput& input)
{
    bool handled = false;
    // Text entries take only the common directives.
    return HandleCommon(name, value, input, handled);
}

// ---- diagram ----

const std::vector<CFmtList::Keyword>& CFmtListDiagram::Keywords() const
{
    static const std::vector<Keyword> k = {{u"tag", false},        {u"format", true},     {u"pre", true},
                                           {u"post", true},        {u"formatfirst", true}, {u"formatlast", true},
                                           {u"cancelifpresent", true}, {u"if", true}};
    return k;
}

int CFmtListDiagram::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>& entry, QString& output)
{
    CLineParser f;
    // Three fields: tag name, output and item tag.
    if (int rc = SplitFields(value, 3, 3, f))
        return rc;
    auto diagram = std::make_unique<CFmtDiagram>();
    diagram->tagName = f.GetString(0);
    output = f.GetString(1);
    diagram->itemTag = f.GetString(2);
    entry = std::move(diagram);
    return 0;
}

int CFmtListDiagram::ParseDirective(const QString& name, const QString& value, CFmtInput& input)
{
    auto* diagram = static_cast<CFmtDiagram*>(Pending());
    if (eq(name, u"formatfirst") || eq(name, u"formatlast")) {
        diagram->SetText(eq(name, u"formatfirst") ? CFmtDiagram::FormatFirst : CFmtDiagram::FormatLast,
                         ReadBlock(input, value));
        return 0;
    }
    if (eq(name, u"cancelifpresent")) {
        // Each "cancelifpresent" appends its names, so the directive may be repeated.
        CLineParser f(value, u',');
        diagram->cancelIfPresent.append(f);
        return 0;
    }
    bool handled = false;
    return HandleCommon(name, value, input, handled);
}

// ---- constant ----

const std::vector<CFmtList::Keyword>& CFmtListConst::Keywords() const
{
    // An "output" head selects whether the following "define" lines are read; each define adds a
    // constant directly.
    static const std::vector<Keyword> k = {{u"output", false}, {u"define", false}};
    return k;
}

int CFmtListConst::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>&, QString& output)
{
    CLineParser f;
    if (int rc = SplitFields(value, 1, 1, f))
        return rc;
    // The head makes no entry; only its output name decides whether the defines after it are read.
    output = f.GetString(0);
    return 0;
}

int CFmtListConst::ParseDirective(const QString&, const QString& value, CFmtInput& input)
{
    // "define": the name, then the rest of the line (commas included) and
    // the continuation lines as the value.
    CLineParser f;
    // At least two comma fields are needed for a name and a value.
    if (f.Parse(value, u','), f.size() < 2)
        return FmtMsg::WrongFieldCount;
    qsizetype comma = 0;
    // Finds the first comma not preceded by a backslash. For "A, x\,y" the comma is at 1, the
    // value starts at 3, and "x\,y" becomes "x,y".
    while (comma < value.size() && !(value[comma] == u',' && (comma == 0 || value[comma - 1] != u'\\')))
        ++comma;
    qsizetype start = comma + 1;
    while (start < value.size() && (value[start] == u' ' || value[start] == u'\t'))
        ++start;
    QString first = value.mid(start);
    first.replace(QStringLiteral("\\,"), QStringLiteral(","));
    const QString text = ReadBlock(input, first);
    const QString name = f.GetString(0).trimmed();
    // The first definition of a name wins; a later define of it is ignored, but its continuation
    // lines are still consumed.
    if (!FindConstant(name)) {
        auto c = std::make_unique<CFmtConst>();
        c->name = name;
        c->SetText(0, text);
        Append(std::move(c), input);
    }
    return 0;
}

CFmtConst* CFmtListConst::FindConstant(const QString& name) const
{
    return static_cast<CFmtConst*>(FindNamed(name));
}

CFmtConst* CFmtListConst::AddConstant(const QString& name, const QString& value)
{
    auto c = std::make_unique<CFmtConst>();
    c->name = name;
    // ReplaceText fills the slot without the set-once check.
    c->ReplaceText(0, value);
    CFmtConst* result = c.get();
    AddEntry(std::move(c));
    return result;
}

CFmtConst* CFmtListConst::SetConstant(const QString& name, const QString& value)
{
    if (CFmtConst* c = FindConstant(name)) {
        c->ReplaceText(0, value);
        return c;
    }
    return AddConstant(name, value);
}

QString CFmtListConst::GetConstantValue(const QString& name) const
{
    const CFmtConst* c = FindConstant(name);
    // An unknown name gives the name itself, whereas LookupConstant gives an empty text.
    return c ? c->GetText(0) : name;
}

QString CFmtListConst::LookupConstant(const QString& name) const
{
    const CFmtConst* c = FindConstant(name);
    return c ? c->GetText(0) : QString();
}

namespace {
// Limits for one ExpandConstants call: the nesting depth of references, and the number of
// expansions across the whole call.
constexpr int kMaxConstantDepth = 16;
constexpr int kConstantBudget = 10000;
} // namespace

QString CFmtListConst::ExpandConstants(const QString& text) const
{
    int budget = kConstantBudget;
    return expand(text, 0, budget);
}

QString CFmtListConst::expand(QStringView text, int depth, int& budget) const
{
    QString out;
    qsizetype pos = 0;
    for (;;) {
        // The name runs to the first ')' after "$(", so parentheses do not nest: "$(a$(b))" looks
        // up "a$(b".
        const qsizetype start = text.indexOf(u"$(", pos);
        if (start < 0)
            break;
        const qsizetype close = text.indexOf(u')', start + 2);
        if (close < 0)
            break; // no end: the rest stays as it is
        out += text.mid(pos, start - pos);
        const QString name = text.mid(start + 2, close - start - 2).toString();
        const CFmtConst* c = FindConstant(name);
        // An unknown reference is replaced by its bare name, so "$(X)" becomes "X".
        if (!c) {
            out += name;
        } else if (depth >= kMaxConstantDepth || budget <= 0) {
            // A constant A whose value is "$(A)" expands 16 levels and then leaves "$(A)" as it
            // stands, which also bounds cycles between constants.
            out += text.mid(start, close - start + 1); // too deep: left unchanged
        } else {
            --budget;
            out += expand(c->GetText(0), depth + 1, budget);
        }
        pos = close + 1;
    }
    // Text after the last reference, or from an unclosed "$(", is kept unchanged.
    out += text.mid(pos);
    return out;
}

int CFmtListConst::ExpandConstantMacro(QStringView text, qsizetype& pos, QString& out, CFmtConst** constant,
                                       QString& argument)
{
    if (constant)
        *constant = nullptr;
    // pos is at the '$' of "$(", so the name starts two characters later.
    const qsizetype open = pos + 2;
    qsizetype close = -1;
    // The ')' must fall within 65 characters after '(' with no whitespace before it; otherwise the
    // rest of the text becomes the argument and pos does not move.
    for (qsizetype p = open; p < text.size() && p - open <= 64; ++p) {
        const QChar c = text[p];
        if (c == u')') {
            close = p;
            break;
        }
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            break;
    }
    if (close < 0) {
        argument = text.mid(pos).toString();
        return FmtMsg::MacroParenMissing;
    }
    const QString inner = text.mid(open, close - open).toString();
    pos = close + 1;

    // The text splits at '=' and the parts after the first are joined again, so "$(X.m=a=b)" gives
    // name part "X.m" and value "a=b".
    CLineParser parts(inner, u'=');
    const QString namePart = parts.value(0);
    const bool hasValue = parts.size() >= 2;
    const QString value = hasValue ? parts.mid(1).join(u'=') : QString();
    const qsizetype dot = namePart.indexOf(u'.');
    const QString name = dot < 0 ? namePart : namePart.left(dot);
    const QString modifier = dot < 0 ? QString() : namePart.mid(dot + 1);

    int rc = 0;
    CFmtConst* c = FindConstant(name);
    // An existing constant with a value is overwritten and the value is output. Without a value
    // its text is output. An unknown name without a value outputs the name and reports it. An
    // unknown name with a value defines a new constant.
    if (c && hasValue) {
        c->ReplaceText(0, value);
        out = value;
    } else if (c) {
        out = c->GetText(0);
    } else if (!hasValue) {
        argument = namePart;
        out = namePart;
        rc = FmtMsg::ConstantUndefined;
    } else {
        c = SetConstant(name, value);
        out = value;
    }
    if (constant)
        *constant = c;

    if (!modifier.isEmpty()) {
        const QChar m = modifier[0];
        // "m" cuts at the first literal backslash-t pair and removes '&' and "...", so
        // "&Open...\tCtrl+O" gives "Open".
        if (m == u'm') {
            const qsizetype tab = out.indexOf(QStringLiteral("\\t"));
            if (tab >= 0)
                out.truncate(tab);
            out.remove(u'&');
            out.remove(QStringLiteral("..."));
        } else if (m == u'n' || m == u't') {
            // "nK" or "tK" keeps the K-th piece, counting from 1, split at a literal "\n" or "\t";
            // "t2" on "a\tb" gives "b", and an index out of range gives an empty text.
            int k = 0;
            ParseNumber(modifier, 1, k);
            const QString sep = m == u'n' ? QStringLiteral("\\n") : QStringLiteral("\\t");
            const QStringList pieces = out.split(sep);
            out = (k >= 1 && k <= pieces.size()) ? pieces[k - 1] : QString();
        }
    }
    return rc;
}

// ---- extension ----

const std::vector<CFmtList::Keyword>& CFmtListExt::Keywords() const
{
    static const std::vector<Keyword> k = {{u"ext", false}, {u"genericdelim", true}, {u"linecont", true}};
    return k;
}

int CFmtListExt::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>& entry, QString& output)
{
    CLineParser f;
    if (int rc = SplitFields(value, 2, 2, f))
        return rc;
    // Positions 1 to 5 match the CFmtExt::Kind values.
    static const char16_t* const kKinds[] = {u"c", u"bas", u"asm", u"txt", u"generic"};
    auto ext = std::make_unique<CFmtExt>();
    ext->extension = f.GetString(0);
    const QString kind = f.GetString(1).trimmed();
    for (int i = 0; i < 5; ++i) {
        if (eq(kind, kKinds[i]))
            ext->kind = i + 1;
    }
    if (!ext->kind)
        return FmtMsg::UnknownExtKind;
    // Basic and assembler files get a default comment character; a generic kind needs
    // "genericdelim", or Validate fails when the entry is closed.
    if (ext->kind == CFmtExt::Bas)
        ext->commentChar = u'\'';
    else if (ext->kind == CFmtExt::Asm)
        ext->commentChar = u';';
    output = QStringLiteral("all"); // extension heads name no output
    entry = std::move(ext);
    return 0;
}

int CFmtListExt::ParseDirective(const QString& name, const QString& value, CFmtInput&)
{
    CLineParser f;
    if (int rc = SplitFields(value, 1, 1, f))
        return rc;
    const QString c = f.GetString(0);
    auto* ext = static_cast<CFmtExt*>(Pending());
    const bool delim = eq(name, u"genericdelim");
    // The value must be a single character; an empty value clears the setting.
    if (c.size() > 1)
        return delim ? FmtMsg::GenericDelimTooLong : FmtMsg::LineContTooLong;
    (delim ? ext->commentChar : ext->lineContinuation) = c.isEmpty() ? QChar() : c[0];
    return 0;
}

// ---- token ----

const std::vector<CFmtList::Keyword>& CFmtListToken::Keywords() const
{
    // Only "token" and "highcharmask" need an open entry; the other directives set list-wide
    // state.
    static const std::vector<Keyword> k = {{u"output", false},  {u"token", true},  {u"highcharmask", true},
                                           {u"context", false}, {u"locale", false}, {u"ExampleTabSize", false}};
    return k;
}

int CFmtListToken::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>& entry, QString& output)
{
    CLineParser f;
    if (int rc = SplitFields(value, 2, 2, f))
        return rc;
    auto token = std::make_unique<CFmtToken>();
    output = f.GetString(0);
    token->headText = f.GetString(1);
    entry = std::move(token);
    return 0;
}

int CFmtListToken::ParseDirective(const QString& name, const QString& value, CFmtInput&)
{
    CLineParser f;
    if (eq(name, u"token")) {
        if (int rc = SplitFields(value, 2, 2, f))
            return rc;
        const QString tokenText = f[0];
        if (tokenText.isEmpty())
            return FmtMsg::WrongFieldCount;
        QChar c = tokenText[0];
        // "^p" means a line end and "^t" a tab, in either case; any other letter after '^' is an
        // error, and a lone "^" stays a caret.
        if (c == u'^' && tokenText.size() > 1) {
            const QChar k = tokenText[1];
            if (k == u'p' || k == u'P')
                c = u'\n';
            else if (k == u't' || k == u'T')
                c = u'\t';
            else
                return FmtMsg::BadTokenCaret;
        }
        // Each record takes the context set by the latest "context" directive; that context
        // persists across entries of this list.
        static_cast<CFmtToken*>(Pending())->records.push_back(CTokenRecord{c, f[1], m_context});
        return 0;
    }
    if (int rc = SplitFields(value, 1, 1, f))
        return rc;
    const QString arg = f.GetString(0).trimmed();
    if (eq(name, u"highcharmask")) {
        static_cast<CFmtToken*>(Pending())->highCharMask = f[0];
    } else if (eq(name, u"context")) {
        if (eq(arg, u"body"))
            m_context = 0;
        else if (eq(arg, u"example"))
            m_context = 1;
        else
            return FmtMsg::UnknownTokenContext;
    } else if (eq(name, u"locale")) {
        m_locale = arg; // recorded only: numbers are read without a locale
    } else {
        // Only "ExampleTabSize" is left here; a missing or empty field gives 8.
        CFormatterGlobals::Instance().SetExampleTabSize(f.GetInt(0, 8));
    }
    return 0;
}

int CFmtListToken::CheckSection()
{
    // A token section must yield at least one entry.
    return Entries().empty() ? FmtMsg::TokenSectionEmpty : 0;
}

CFmtToken* CFmtListToken::FirstToken() const
{
    // Only the first token entry is used as the output's token table.
    return Entries().empty() ? nullptr : static_cast<CFmtToken*>(Entries().front().get());
}

// ---- dependencies ----

const std::vector<CFmtList::Keyword>& CFmtListDep::Keywords() const
{
    static const std::vector<Keyword> k = {{u"output", false}, {u"file", false}};
    return k;
}

int CFmtListDep::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>&, QString& output)
{
    CLineParser f;
    if (int rc = SplitFields(value, 1, 1, f))
        return rc;
    output = f.GetString(0);
    return 0;
}

int CFmtListDep::ParseDirective(const QString&, const QString& value, CFmtInput& input)
{
    CLineParser f;
    if (int rc = SplitFields(value, 1, 1, f))
        return rc;
    auto dep = std::make_unique<CFmtDep>();
    dep->fileName = f.GetString(0).trimmed();
    Append(std::move(dep), input);
    return 0;
}

// Returns the collected file names and empties the list, so each name is taken once.
QStringList CFmtListDep::TakeFileNames()
{
    QStringList names;
    for (const auto& e : Entries())
        names.append(static_cast<CFmtDep*>(e.get())->fileName);
    ClearEntries();
    return names;
}

// ---- hhp ----

const std::vector<CFmtList::Keyword>& CFmtListHHP::Keywords() const
{
    static const std::vector<Keyword> k = {{u"output", false}, {u"entry", false}};
    return k;
}

int CFmtListHHP::ParseHead(const QString& value, CFmtInput&, std::unique_ptr<CFmtBase>&, QString& output)
{
    CLineParser f;
    if (int rc = SplitFields(value, 1, 1, f))
        return rc;
    output = f.GetString(0);
    return 0;
}

int CFmtListHHP::ParseDirective(const QString&, const QString& value, CFmtInput& input)
{
    CLineParser f;
    if (int rc = SplitFields(value, 1, 1, f))
        return rc;
    const QString name = f.GetString(0).trimmed();
    const QString text = ReadBlock(input, QString(), false);
    // A name already present, compared without case, gets the new text appended after a line end
    // instead of a second entry.
    for (const auto& e : Entries()) {
        auto* h = static_cast<CFmtHHP*>(e.get());
        if (h->name.compare(name, Qt::CaseInsensitive) == 0) {
            h->ReplaceText(0, h->GetText(0) + u'\n' + text);
            return 0;
        }
    }
    auto h = std::make_unique<CFmtHHP>();
    h->name = name;
    h->ReplaceText(0, text);
    Append(std::move(h), input);
    return 0;
}
