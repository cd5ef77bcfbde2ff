#pragma once

// The rules of the editing forms that need no window: the gap dialog's
// condition texts and how they are read back, the word list of a list gap,
// the lowest free placeholder of a gap text, how grid rows become the gaps
// and the selection lists of an item, and the markup entries of the text
// fields' menus. The forms and dialogs call these; tests call them without
// a display.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class XmlNode;

// ---- Gap text

// The type keywords of a gap, by type number (the string resource's order).
QStringList GapTypeKeywords();
// The index of the keyword in the list; 0 ("Text") when it is not there.
int FindGapTypeIndex(const QString& keyword, const QStringList& keywords);

// What the gap dialog edits, with its defaults.
struct CGapValues
{
    enum Kind { TextComparison = 0, NumberComparison = 1, NumberRange = 2, WordList = 3 };
    int kind = TextComparison;
    QString text;
    bool ignoreCase = true;
    QString value = QStringLiteral("0.0");
    bool toleranceOn = false;
    QString tolerance = QStringLiteral("5%");
    QString rangeStart = QStringLiteral("0.0");
    QString rangeEnd = QStringLiteral("0.0");
    int startOperator = 0; // ">=" or ">"
    int endOperator = 0;   // "<=" or "<"
    QString wordList;
    int fieldWidth = 2;
};

// The row the dialog writes for the gap with placeholder number n: its
// text (a condition, a word list or a text to compare) and type keyword.
struct CGapRow
{
    QString text;
    QString keyword;
};
// Decimal commas become points: conditions are read with "." whatever the
// interface language.
CGapRow GapRowFromValues(const CGapValues& values, int gapNumber);

// Presets the dialog from a gap row (text, width and keyword). False for a
// "Plain" gap: it has no dialog.
bool GapValuesFromRow(const QString& text, int width, const QString& keyword, CGapValues& values);
// Presets a new gap from the text selected in the gap text: a number gives
// a number comparison, anything else a text comparison; the field is as
// wide as the selection.
void GapValuesFromSelection(const QString& selection, CGapValues& values);
// Whether the text reads completely as a finite number ("." decimal point;
// blanks and tabs may follow).
bool ReadsAsNumber(const QString& text);

// The lowest n from 1 whose placeholder "{n}" the text does not hold.
int LowestFreePlaceholder(const QString& gapText);

// One word of a word list and whether it is the right one.
struct CListWord
{
    QString word;
    bool right = false;
};
// The words joined by ";" (";" inside a word as "\;"), empty words left
// out, then ";" and the position (from 1) of the right word among those
// written; 0 when no written word is marked.
QString JoinWordList(const QList<CListWord>& words);
// The other way: the words in order, the right one marked. A last field
// that is not a number marks none.
QList<CListWord> SplitWordList(const QString& wordList);

// One row of the gap grid.
struct CGapGridRow
{
    QString text;
    QString width;
    QString keyword;
};
// One gap to store.
struct CGapRecord
{
    int kind = 0;
    QString text;
    int width = 3;
};
// Row n is the gap of placeholder {n}: an empty row between filled ones
// becomes an empty gap (type 0, the width of a new gap), so every later gap
// keeps its number; empty rows after the last filled one are dropped. A
// width that is not a number is 0.
QList<CGapRecord> GapsFromRows(const QList<CGapGridRow>& rows, const QStringList& keywords);

// ---- Selection question

struct CSelectionGridRow
{
    QString label;
    QString number;
    QString entry;
};
struct CSelectionLists
{
    QStringList labels;
    QList<int32_t> rightEntries; // one per label, counted from 1
    QStringList entries;
};
// Fields come from the labels, the list from the entries, each up to its
// last filled row: an empty label between filled ones is kept with its
// number, an empty entry between filled ones is kept, so positions and
// entry numbers keep their meaning. A number that is not one is 0.
CSelectionLists SelectionListsFromRows(const QList<CSelectionGridRow>& rows);

// ---- Markup menus of the text fields

// One element of a markup list of the configuration, in document order.
// An element without a name stands for a separator.
struct CMarkupEntry
{
    QString name;
    QString tag;
    uint32_t args = 1; // absent: 1; not a number: 0
    bool IsSeparator() const { return name.isEmpty(); }
};
// The elements of the query ("//duzedorivu/format/tag", "//duzedorivu/tags/tag").
QList<CMarkupEntry> ReadMarkupEntries(const XmlNode& config, const QString& query);
// The n-th (from 0) entry with a name: the menu gives its entries the
// commands first + n in this order, and a command inserts the tag of the
// same entry. Null when there is none.
const CMarkupEntry* NthNamedEntry(const QList<CMarkupEntry>& entries, int n);

// ---- Common

// Whether a mark cell is set: "1" from a check box or radio button; rows
// that a grid grew by hold plain text, where an empty cell is no mark.
bool IsMarkedCell(const QString& text);

// A cell text read as a whole number the way the forms store numbers: 0
// when it is not one.
int CellNumber(const QString& text);
