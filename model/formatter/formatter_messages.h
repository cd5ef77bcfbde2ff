#pragma once

#include <QString>

// Message numbers of the formatter. Their texts are string resources of the
// same number; 0 to 14 are the framework's file-error causes (string
// 61856 + cause). A number without a text is shown as "Error <number>".
namespace FmtMsg {
enum : int {
    UnknownReference = 28209,
    OutOfMemory = 28214,
    LineTooLong = 28215,
    IncludeFailed = 28217,
    TagTextTooLong = 28218,
    CondTermMissing = 28219,
    CondParenMissing = 28221,
    WrongFieldCount = 28222,
    FieldNumberRange = 28223,
    UnknownDirective = 28225,
    UnknownTest = 28226,
    BadSectionHeader = 28227,
    UnknownSourceKind = 28228,
    UnknownExtKind = 28229,
    BadInlineReference = 28230,
    BadTokenCaret = 28231,
    TextSetTwice = 28232,
    PatternConstParen = 28233,
    TextOutsideSection = 28235,
    CmpEqualsMissing = 28236,
    PatternDigitMissing = 28238,
    PatternDotMissing = 28241,
    PatternFieldTooHigh = 28242,
    UnknownInlineDirective = 28246,
    GenericDelimTooLong = 28247,
    GenericWithoutDelim = 28248,
    PatternBadElement = 28249,
    PatternTooLong = 28250,
    TokenSectionEmpty = 28253,
    DirectiveOutsideEntry = 28254,
    SecondIf = 28255,
    MacroParenMissing = 28257,
    DiagramNameUnclosed = 28259,
    FieldRefTooHigh = 28260,
    BadCaret = 28261,
    IndexListUnclosed = 28262,
    MapElementNotDollar = 28263,
    BadNamedFieldRef = 28264,
    MapDoesNotFit = 28265,
    AngleListUnclosed = 28267,
    ConstantUndefined = 28268,
    NoDiagramEntry = 28269,
    NoIndexEntry = 28270,
    NoParagraphEntry = 28271,
    NoTextEntry = 28273,
    NoTopicEntryForWrite = 28274,
    DeclNoName = 28276,
    DeclIncomplete = 28277,
    DeclWrongKind = 28278,
    TagConditionSyntax = 28279,
    FieldRefWithoutTag = 28280,
    TooManyFields = 28282,
    NamedRefWithoutTopic = 28284,
    UnknownEscapeCode = 28285,
    UndefinedTag = 28286,
    NoTopicEntry = 28287,
    TagOutsideTopic = 28288,
    FieldCountMismatch = 28289,
    TextEntryItemCount = 28290,
    UnknownTokenContext = 28291,
    NoTokenReplacement = 28292,
    DeclItemOutOfPlace = 28293,
    LineContTooLong = 28294,
    DocConditionWithTest = 28295,
    TopicNotFound = 28296,
};
} // namespace FmtMsg

// The text of a message number: the string resource (file-error causes 0 to
// 14 through 61856 + cause), else "Error <number>".
QString FormatterMessageText(int number);

// Composes "<file> (<line>): <text> (<argument>)", leaving out what is not
// given (a null file name, line -1, a null argument), and passes it to the
// current error reporter.
void ReportFormatError(const QString& fileName, long line, int number, const QString& argument);
