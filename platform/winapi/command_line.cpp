/*
 * Splits Windows-style command lines into argument lists and writes argument lists back as one
 * line. splitCommandLine reads the program part with plain quote toggling and hands the rest to
 * splitArguments, which applies the backslash and doubled-quote rules. quoteArgument produces text
 * that splitArguments reads back as the same single argument, and joinArguments applies it to each
 * argument in turn.
 */
#include "platform/winapi/command_line.h"

#include <algorithm>

namespace WinApi {

namespace {

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype skipSeparators(QStringView text, qsizetype i)
{
    while (i < text.size() && isSeparator(text[i]))
        ++i;
    return i;
}

} // namespace

QStringList splitArguments(QStringView arguments)
{
    QStringList result;
    const qsizetype size = arguments.size();
    // Each outer round starts on a non-separator, so trailing blanks add no argument, while a part
    // made only of quotes such as "" still yields an empty one.
    qsizetype i = skipSeparators(arguments, 0);
    while (i < size) {
        QString current;
        bool quoted = false;
        for (; i < size; ++i) {
            const QChar c = arguments[i];
            if (c == u'\\') {
                qsizetype backslashes = 0;
                // Counts the whole run and leaves i on the character after it. Three backslashes
                // then a quote give one backslash and a literal quote; two give one backslash, and
                // the quote then toggles quoting.
                while (i < size && arguments[i] == u'\\') {
                    ++backslashes;
                    ++i;
                }
                if (i < size && arguments[i] == u'"') {
                    current.append(QString(backslashes / 2, u'\\'));
                    if (backslashes % 2 == 1) {
                        current.append(u'"');
                        continue; // the loop steps over the quote
                    }
                } else {
                    current.append(QString(backslashes, u'\\'));
                }
                --i; // the quote or other character is handled next round
                continue;
            }
            if (c == u'"') {
                // Inside a quoted part a doubled quote is a literal, so "a""b" gives a"b; outside
                // one, each quote only toggles.
                if (quoted && i + 1 < size && arguments[i + 1] == u'"') {
                    current.append(u'"');
                    ++i;
                } else {
                    quoted = !quoted;
                }
                continue;
            }
            if (!quoted && isSeparator(c))
                break;
            current.append(c);
        }
        result.append(current);
        i = skipSeparators(arguments, i);
    }
    return result;
}

QStringList splitCommandLine(QStringView commandLine)
{
    const qsizetype size = commandLine.size();
    qsizetype i = skipSeparators(commandLine, 0);
    if (i == size)
        return {};
    QString program;
    bool quoted = false;
    for (; i < size; ++i) {
        const QChar c = commandLine[i];
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isSeparator(c))
            break;
        program.append(c);
    }
    QStringList result{program};
    result.append(splitArguments(commandLine.mid(i)));
    return result;
}

QString quoteArgument(const QString& argument)
{
    const auto needsQuotes = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\r' || c == u'"';
    };
    // An empty argument is quoted too, so it becomes "" and still counts as an argument when read
    // back.
    if (!argument.isEmpty() && std::none_of(argument.cbegin(), argument.cend(), needsQuotes))
        return argument;

    QString quoted(1, u'"');
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        // Backslashes are held back until the next character is known, because their escaping
        // depends on whether a quote follows: a\"b becomes "a\\\"b".
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            quoted.append(QString(backslashes * 2 + 1, u'\\'));
        } else {
            quoted.append(QString(backslashes, u'\\'));
        }
        backslashes = 0;
        quoted.append(c);
    }
    quoted.append(QString(backslashes * 2, u'\\'));
    quoted.append(u'"');
    return quoted;
}

QString joinArguments(const QStringList& arguments)
{
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString& argument : arguments)
        quoted.append(quoteArgument(argument));
    return quoted.join(u' ');
}

} // namespace WinApi
