/*
 * Free functions that translate between grid cell texts and question data, holding no state. They
 * include an atoi-like cell number reader and conversions between gap rows and the condition
 * strings of the "Eval", "Text", "TEXT" and "List" kinds. Also here are the packing of word lists
 * with their right word, the trimming of selection grid rows into lists, and reading markup menu
 * entries from XML configuration. GapTypeKeywords reads its resource on every call.
 */
#include "duzedorivu/forms/form_rules.h"

#include "framework/core/line_parser.h"
#include "framework/xml/xml_helpers.h"
#include "platform/resources/resource_lookup.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr uint32_t kGapTypeKeywords = 20096;

QString withPoints(QString number)
{
    // "3,5" becomes "3.5"; only the copy taken by value is changed.
    return number.replace(u',', u'.');
}

// The text after the first occurrence of the marker; the whole text when
// the marker is not in it.
QString after(const QString& text, QLatin1StringView marker)
{
    const qsizetype at = text.indexOf(marker);
    // after("{1} >= 2 ", ">=") gives " 2 ".
    return at < 0 ? text : text.mid(at + marker.size());
}

// One side of a range: ">=" (operator 0) or ">" (operator 1) for the
// start, "<=" or "<" for the end; the whole part, with operator 1, when
// neither is there.
void readBound(const QString& part, QLatin1StringView inclusive, QLatin1StringView exclusive, QString& value,
               int& op)
{
    // The inclusive operator is tried first because ">=" also contains ">"; otherwise ">= 2" would
    // read as ">" with the value "= 2".
    if (part.contains(inclusive)) {
        op = 0;
        value = after(part, inclusive).trimmed();
    } else {
        op = 1;
        value = after(part, exclusive).trimmed();
    }
}

template<class Row, class IsEmpty>
qsizetype lastFilled(const QList<Row>& rows, IsEmpty isEmpty)
{
    // Index of the last row that isEmpty rejects, or -1 when every row is empty or there are none.
    qsizetype last = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!isEmpty(rows[i]))
            last = i;
    }
    return last;
}

} // namespace

int CellNumber(const QString& text)
{
    // As the C run time reads a number: blanks, a sign, digits; the rest is
    // ignored, nothing readable is 0, out of range saturates.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stops once past INT_MAX + 1, which keeps the negation in range: "-2147483648" reads
        // exactly, and "99999999999" stops at ten digits and clamps to 2147483647.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            break;
    }
    value = negative ? -value : value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IsMarkedCell(const QString& text)
{
    // Any non-empty text other than exactly "0" counts as a mark, so "00" and " 0" are marked.
    return !text.isEmpty() && text != u"0";
}

// ---- Gap text

QStringList GapTypeKeywords()
{
    QString text = Resources::ResourceLookup::current().string(kGapTypeKeywords).value_or(QString());
    // A missing or empty resource falls back to the built-in list, whose keywords take indices 0
    // to 4.
    if (text.isEmpty())
        text = QStringLiteral("Text;TEXT;Eval;Plain;List");
    return text.split(u';');
}

int FindGapTypeIndex(const QString& keyword, const QStringList& keywords)
{
    const qsizetype at = keywords.indexOf(keyword);
    // The match is exact and case-sensitive; an unknown keyword gives index 0.
    return at < 0 ? 0 : int(at);
}

CGapRow GapRowFromValues(const CGapValues& v, int n)
{
    switch (v.kind) {
    case CGapValues::NumberComparison:
        // Gap 3 with value "1,5" and tolerance "0,1" gives "NEARLY(3, 1.5, 0.1)": arg(n) fills %1,
        // then the second call fills %2 and %3.
        if (v.toleranceOn)
            return {QStringLiteral("NEARLY(%1, %2, %3)").arg(n).arg(withPoints(v.value), withPoints(v.tolerance)),
                    QStringLiteral("Eval")};
        return {QStringLiteral("{%1} = %2").arg(n).arg(withPoints(v.value)), QStringLiteral("Eval")};
    case CGapValues::NumberRange:
        // arg(n) fills both %1, then the four strings fill %2 to %5, so gap 2 from 1 inclusive to
        // 5 exclusive gives "{2} >= 1 & {2} < 5".
        return {QStringLiteral("{%1} %2 %3 & {%1} %4 %5")
                    .arg(n)
                    .arg(v.startOperator == 0 ? QStringLiteral(">=") : QStringLiteral(">"), withPoints(v.rangeStart),
                         v.endOperator == 0 ? QStringLiteral("<=") : QStringLiteral("<"), withPoints(v.rangeEnd)),
                QStringLiteral("Eval")};
    case CGapValues::WordList:
        return {v.wordList, QStringLiteral("List")};
    default:
        return {v.text, v.ignoreCase ? QStringLiteral("TEXT") : QStringLiteral("Text")};
    }
}

bool GapValuesFromRow(const QString& text, int width, const QString& keyword, CGapValues& v)
{
    // The width is set even for "Plain", the only keyword that returns false.
    v.fieldWidth = width;
    if (keyword == u"Plain")
        return false;
    if (keyword == u"TEXT") {
        v.kind = CGapValues::TextComparison;
        v.ignoreCase = true;
        v.text = text;
    } else if (keyword == u"List") {
        v.kind = CGapValues::WordList;
        v.wordList = text;
    } else if (keyword == u"Eval") {
        // Tested in order NEARLY, '&', then '=': a range such as "{2} >= 1 & {2} < 5" also
        // contains '=', so the range test must come first. Eval text matching none of these leaves
        // the kind and values as passed in.
        if (text.startsWith(u"NEARLY")) {
            v.kind = CGapValues::NumberComparison;
            v.toleranceOn = true;
            // Skips the six letters of NEARLY and every bracket at either end, leaving the
            // comma-separated gap number, value and tolerance as GapRowFromValues writes them.
            QString inner = text.mid(6);
            while (inner.startsWith(u'('))
                inner.remove(0, 1);
            while (inner.endsWith(u')'))
                inner.chop(1);
            const CLineParser fields(inner, u',');
            v.value = fields.value(1);
            v.tolerance = fields.value(2);
        } else if (const qsizetype amp = text.indexOf(u'&'); amp >= 0) {
            v.kind = CGapValues::NumberRange;
            readBound(text.left(amp), QLatin1StringView(">="), QLatin1StringView(">"), v.rangeStart, v.startOperator);
            readBound(text.mid(amp + 1), QLatin1StringView("<="), QLatin1StringView("<"), v.rangeEnd, v.endOperator);
        } else if (const qsizetype eq = text.indexOf(u'='); eq >= 0) {
            v.kind = CGapValues::NumberComparison;
            v.value = text.mid(eq + 1).trimmed();
        }
    } else {
        // "Text", and any keyword the list does not know.
        v.kind = CGapValues::TextComparison;
        v.ignoreCase = false;
        v.text = text;
    }
    return true;
}

bool ReadsAsNumber(const QString& text)
{
    QString body = text;
    // Only trailing blanks are stripped; strtod itself skips leading ones.
    while (body.endsWith(u' ') || body.endsWith(u'\t'))
        body.chop(1);
    const QByteArray latin = body.toLatin1();
    if (latin.isEmpty() || body.size() != latin.size())
        return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(latin.constData(), &end);
    // All of the text must be read: "12.5 " passes, while "12a" and an empty text fail, as do
    // "1e999" (ERANGE) and "inf" or "nan" (not finite).
    return end != latin.constData() && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

void GapValuesFromSelection(const QString& selection, CGapValues& v)
{
    if (ReadsAsNumber(selection)) {
        v.kind = CGapValues::NumberComparison;
        v.value = selection;
    } else {
        v.kind = CGapValues::TextComparison;
        v.text = selection;
    }
    v.fieldWidth = int(selection.size());
}

int LowestFreePlaceholder(const QString& gapText)
{
    int n = 1;
    while (gapText.contains(QStringLiteral("{%1}").arg(n)))
        ++n;
    return n;
}

QString JoinWordList(const QList<CListWord>& words)
{
    QStringList written;
    int right = 0;
    for (const CListWord& w : words) {
        if (w.word.isEmpty())
            continue;
        // Semicolons inside a word are escaped so they do not split the list.
        written.append(QString(w.word).replace(u';', QLatin1String("\\;")));
        // The right number is the 1-based position among written words, so skipped empty words do
        // not shift it. The last right word wins, and none gives 0: words "a", "", "b" with b
        // right give "a;b;2", and an empty list gives ";0".
        if (w.right)
            right = int(written.size());
    }
    return written.join(u';') + u';' + QString::number(right);
}

QList<CListWord> SplitWordList(const QString& wordList)
{
    QList<CListWord> words;
    if (wordList.isEmpty())
        return words;
    const CLineParser fields(wordList, u';');
    if (fields.isEmpty())
        return words;
    // The last field is the 1-based right position, made 0-based, so 0 marks no word: "a;b;2"
    // gives a, then b as right.
    const int right = fields.GetInt(fields.size() - 1) - 1;
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        words.append({fields[i], i == right});
    return words;
}

QList<CGapRecord> GapsFromRows(const QList<CGapGridRow>& rows, const QStringList& keywords)
{
    // The keyword does not count, so a row with only a keyword is empty.
    const auto empty = [](const CGapGridRow& row) { return row.text.isEmpty() && row.width.isEmpty(); };
    const qsizetype last = lastFilled(rows, empty);
    QList<CGapRecord> gaps;
    for (qsizetype i = 0; i <= last; ++i) {
        const CGapGridRow& row = rows[i];
        if (empty(row)) {
            gaps.append(CGapRecord{}); // keeps the later gaps' numbers
            continue;
        }
        // The width cell reads as CellNumber does: a blank gives 0 and "12px" gives 12.
        gaps.append({FindGapTypeIndex(row.keyword, keywords), row.text, CellNumber(row.width)});
    }
    return gaps;
}

// ---- Selection question

CSelectionLists SelectionListsFromRows(const QList<CSelectionGridRow>& rows)
{
    CSelectionLists lists;
    // Labels and entries are trimmed separately: labels in list rows 0 and 1 with entries in rows
    // 0 to 3 give 2 labels and 4 entries. Empty labels before the last filled one stay as empty
    // strings, with a right-entry number of 0 when the number cell is blank.
    const qsizetype lastLabel = lastFilled(rows, [](const CSelectionGridRow& row) { return row.label.isEmpty(); });
    const qsizetype lastEntry = lastFilled(rows, [](const CSelectionGridRow& row) { return row.entry.isEmpty(); });
    for (qsizetype i = 0; i <= lastLabel; ++i) {
        lists.labels.append(rows[i].label);
        lists.rightEntries.append(CellNumber(rows[i].number));
    }
    for (qsizetype i = 0; i <= lastEntry; ++i)
        lists.entries.append(rows[i].entry);
    return lists;
}

// ---- Markup menus

QList<CMarkupEntry> ReadMarkupEntries(const XmlNode& config, const QString& query)
{
    QList<CMarkupEntry> entries;
    if (config.isNull())
        return entries;
    const XmlNodeList nodes = XmlSelectNodes(config, query);
    for (int32_t i = 0; i < XmlGetLength(nodes); ++i) {
        const XmlNode node = XmlGetItem(nodes, i);
        CMarkupEntry entry;
        entry.name = XmlGetAttribute(node, QStringLiteral("name"));
        entry.tag = XmlGetAttribute(node, QStringLiteral("tag"));
        const std::optional<QString> args = node.attribute(QStringLiteral("args"));
        // A missing args attribute means 1; one that is not a number gives 0, as QString::toUInt
        // returns on failure.
        entry.args = args ? args->trimmed().toUInt() : 1;
        entries.append(entry);
    }
    return entries;
}

const CMarkupEntry* NthNamedEntry(const QList<CMarkupEntry>& entries, int n)
{
    if (n < 0)
        return nullptr;
    // n counts only entries that are not separators, from 0, and a value past the end gives null.
    // The pointer points into the list and is valid while the list is unchanged.
    int seen = 0;
    for (const CMarkupEntry& entry : entries) {
        if (entry.IsSeparator())
            continue;
        if (seen++ == n)
            return &entry;
    }
    return nullptr;
}
