#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// Message numbers of the question model. Their texts are string resources
// of the same number; the English text stands in where a program's bundle
// has none.
namespace QaMsg {
enum : int {
    LoadDatabase = 4000,      // "Unable to load database file:\n\n%s\n\n%d: %s"
    NoForm = 4001,
    NoRecord = 4002,
    InvalidExpression = 4003, // "Invalid expression: %1"
    SyntaxError = 4004,
    BadNumber = 4007,
    UnterminatedString = 4009,
    ParenOpenExpected = 4010,
    ParenCloseExpected = 4011,
    SymbolExpected = 4012,
    CommaExpected = 4013,
    MissingField = 4015,
    NoQuestionInTarget = 4016, // "%1: Question does not exist in destination database.\r\n"
    NoLogicInTarget = 4017,    // "%1: Logic did not exist in destination database.\r\n"
    ScoreResult = 4018,       // "Score: %.0lf%%"
    GradeLine = 4019,         // "<h3>Grade: %s</h3>"
};
} // namespace QaMsg

QString QaMessageText(int id);
// The message's "%s" and "%d" places filled with the values, one place at a
// time, so that nothing in a value is read as a place.
QString FillPrintfPlaces(QString text, const QStringList& values);
// Shows the message to the person (OK only) through the user-message reporter.
void ShowQaMessage(int id);
void ShowQaText(const QString& text);

// What the page calls do behind their fixed answers, and evaluation faults
// that have no message of their own.
Q_DECLARE_LOGGING_CATEGORY(lcQuestions)
