/*
 * Names the single-instance channel and turns a command line into the bytes sent over it, and
 * those bytes back into text.
 */
#include "guidescope/core/hand_over.h"

#include "platform/winapi/command_line.h"

namespace HandOver {

QString InstanceName()
{
    return QStringLiteral("KVHELP-47ACF166-4DEB-4687-A96E-7CDA48AEDF49");
}

QString CommandLine(const QStringList& arguments)
{
    return WinApi::joinArguments(arguments);
}

QByteArray Encode(const QString& commandLine)
{
    // Each UTF-16 unit goes low byte first, and two zero bytes end the text: "ab" becomes 61 00 62
    // 00 00 00.
    QByteArray bytes;
    bytes.reserve((commandLine.size() + 1) * 2);
    for (QChar c : commandLine) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

std::optional<QString> Decode(const QByteArray& message)
{
    // Odd sizes and text with no zero unit give nothing; units after the first zero unit are
    // ignored.
    if (message.size() % 2 != 0)
        return std::nullopt;
    QString text;
    text.reserve(message.size() / 2);
    for (qsizetype i = 0; i + 1 < message.size(); i += 2) {
        const char16_t unit = char16_t(uchar(message[i]) | (uchar(message[i + 1]) << 8));
        if (unit == 0)
            return text;
        text.append(QChar(unit));
    }
    return std::nullopt;
}

} // namespace HandOver
