#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Scanning operations shared by the format-file reader, the inputs and the
// output expansion. Positions are indexes into the text; -1 stands for
// "none". The end of the text counts as a position (text.size()).
namespace TextScan {

// Blank, tab, LF, VT, FF or CR.
bool IsBlank(QChar c);
// "0" to "9" only (not other scripts' digits).
bool IsAsciiDigit(QChar c);
// Letters, digits, "-", "/" and "_": the characters of tag, test and entry names.
bool IsNameChar(QChar c);

qsizetype SkipBlanks(QStringView text, qsizetype pos);
qsizetype SkipBlanksCountLines(QStringView text, qsizetype pos, int& lines);
qsizetype SkipNewlines(QStringView text, qsizetype pos, int& lines);
// Moving back from the character before pos towards start: the position just
// after the last character that is not a blank (start when all are blanks).
qsizetype SkipBlanksBack(QStringView text, qsizetype pos, qsizetype start);
// An optional "-" (a digit must follow) and decimal digits; -1 when there is
// no number. Numbers too large for an int saturate.
qsizetype ParseNumber(QStringView text, qsizetype pos, int& number);
// After blanks, the position of a digit, or -1.
qsizetype StartsWithDigit(QStringView text, qsizetype pos);
// After a letter or "_" and further letters, digits and "_", the position
// after the following blanks; -1 when no identifier starts at pos.
qsizetype SkipIdentifier(QStringView text, qsizetype pos);
// From the character after pos (an opening character), the position of the
// closing character, or the end of the text. With nested, "(", "<", "[" and
// "{" are skipped with their partners; without, the scan also stops at any of them.
qsizetype FindClosing(QStringView text, qsizetype pos, QChar closing, bool nested);
// After blanks, the position of the character when it comes next, else -1.
qsizetype ExpectChar(QStringView text, qsizetype pos, QChar c);
// The first character of the set within limit characters; the end of the
// text when that comes first; else -1.
qsizetype FindFirstOf(QStringView text, qsizetype pos, QStringView set, qsizetype limit);
qsizetype FindChar(QStringView text, qsizetype pos, QChar c, qsizetype limit);

// Each line's leading blanks and tabs (a tab counting tabSize) replaced by
// that width minus base in blanks (none when that is not positive).
QString ReindentLines(QStringView text, int base, int tabSize);

// The position after a run of name characters starting at pos.
qsizetype SkipName(QStringView text, qsizetype pos);

// A file name (without extension) made from a topic key.
QString MakeFileNameFromTopic(QStringView text);

// Splits the list "<item::item...>" that begins just after its "<"; pos moves
// past the closing ">" and lines counts the line feeds inside. Returns 0 or
// 28267 (no closing ">"; pos and items unchanged).
int SplitAngleList(QStringView text, qsizetype& pos, QStringList& items, int& lines);

} // namespace TextScan
