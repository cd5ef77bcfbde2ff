/*
 * Gives the question model's message texts: the string resource of the message's number first,
 * else a built-in English text. Some texts hold printf places ("%s", "%d") that FillPrintfPlaces
 * fills, others "%1" for QString::arg. Showing a message goes through the user-message reporter.
 */
#include "model/questions/qa_messages.h"

#include "framework/core/user_message.h"
#include "platform/resources/resource_lookup.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcQuestions, "tessaly.questions")

namespace {
QString englishText(int id)
{
    switch (id) {
    case QaMsg::LoadDatabase:
        return QStringLiteral("Unable to load database file:\n\n%s\n\n%d: %s");
    case QaMsg::NoForm:
        return QStringLiteral("The requested form does not exist.");
    case QaMsg::NoRecord:
        return QStringLiteral("The specified database record does not exist.");
    case QaMsg::InvalidExpression:
        return QStringLiteral("Invalid expression: %1");
    case QaMsg::SyntaxError:
        return QStringLiteral("Syntax error");
    case QaMsg::BadNumber:
        return QStringLiteral("Wrong character in number.");
    case QaMsg::UnterminatedString:
        return QStringLiteral("Unterminated string.");
    case QaMsg::ParenOpenExpected:
        return QStringLiteral("'(' expected.");
    case QaMsg::ParenCloseExpected:
        return QStringLiteral("')' expected.");
    case QaMsg::SymbolExpected:
        return QStringLiteral("Symbol expected.");
    case QaMsg::CommaExpected:
        return QStringLiteral("Comma expected.");
    case QaMsg::MissingField:
        return QStringLiteral("Missing field for evaluation.");
    case QaMsg::NoQuestionInTarget:
        return QStringLiteral("%1: Question does not exist in destination database.\r\n");
    case QaMsg::NoLogicInTarget:
        return QStringLiteral("%1: Logic did not exist in destination database.\r\n");
    case QaMsg::ScoreResult:
        return QStringLiteral("Score: %.0lf%%");
    case QaMsg::GradeLine:
        return QStringLiteral("<h3>Grade: %s</h3>");
    default:
        // A number without an English text gives e.g. "Error 4005".
        return QStringLiteral("Error %1").arg(id);
    }
}
} // namespace

QString QaMessageText(int id)
{
    // An empty resource string counts as none, so the English text is used.
    if (auto text = Resources::ResourceLookup::current().string(uint32_t(id)); text && !text->isEmpty())
        return *text;
    return englishText(id);
}

void ShowQaMessage(int id)
{
    ShowQaText(QaMessageText(id));
}

void ShowQaText(const QString& text)
{
    ShowUserMessage(text);
}

QString FillPrintfPlaces(QString text, const QStringList& values)
{
    // Only "%s" and "%d" are places; "%.0lf" and "%%" are not matched.
    static const QRegularExpression place(QStringLiteral("%[sd]"));
    qsizetype at = 0;
    for (const QString& value : values) {
        // The search starts behind the last inserted value, so a value holding "%s" is never
        // filled. Extra values are dropped and unfilled places stay: "%s\n\n%d: %s" with "a.xml"
        // and "2" keeps its last "%s".
        const QRegularExpressionMatch m = place.match(text, at);
        if (!m.hasMatch())
            break;
        // Both places are two characters long, so exactly the place is replaced.
        text.replace(m.capturedStart(), 2, value);
        at = m.capturedStart() + value.size();
    }
    return text;
}
