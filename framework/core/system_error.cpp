#include "framework/core/system_error.h"

#include <cerrno>
#include <cstring>

namespace {

QString messageOf(int code)
{
    char buffer[256];
    // The GNU form returns the text, which may or may not be in the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    QString message = text ? QString::fromLocal8Bit(text) : QString();
    if (message.isEmpty() || message.startsWith(QLatin1String("Unknown error")))
        return QString::asprintf("0x%08X", static_cast<unsigned>(code));
    while (!message.isEmpty() && message.back().isSpace())
        message.chop(1);
    return message;
}

} // namespace

CSystemError::CSystemError() : CSystemError(errno)
{
}

CSystemError::CSystemError(int code) : m_code(code), m_text(messageOf(code))
{
}
