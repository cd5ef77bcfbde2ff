/*
 * Turns message numbers into text and reports composed error lines. Numbers 0 to 14 are looked up
 * as resource 61856 plus the number, and all others under their own number. ReportFormatError
 * builds the reported line around that text.
 */
#include "model/formatter/formatter_messages.h"

#include "framework/core/error_reporter.h"
#include "platform/resources/resource_lookup.h"

namespace {
constexpr int kFileErrorTextBase = 61856;
constexpr int kLastFileCause = 14;
constexpr qsizetype kMaxMessageText = 1024;
} // namespace

QString FormatterMessageText(int number)
{
    const int id = (number >= 0 && number <= kLastFileCause) ? kFileErrorTextBase + number : number;
    // Negative numbers skip the lookup. A missing or empty resource falls back to "Error
    // <number>", and longer texts are cut to 1024 characters.
    if (id > 0) {
        if (auto text = Resources::ResourceLookup::current().string(static_cast<uint32_t>(id)); text && !text->isEmpty())
            return text->left(kMaxMessageText);
    }
    return QStringLiteral("Error %1").arg(number);
}

void ReportFormatError(const QString& fileName, long line, int number, const QString& argument)
{
    QString text;
    if (!fileName.isNull())
        text += fileName;
    if (line != -1)
        text += QStringLiteral(" (%1)").arg(line);
    if (!fileName.isNull())
        text += QStringLiteral(": ");
    text += FormatterMessageText(number);
    if (!argument.isNull())
        text += QStringLiteral(" (%1)").arg(argument);
    GetErrorReporter().Report(text);
}
