#include "platform/winapi/code_page.h"

namespace WinApi {

bool isCodePageSupported(uint32_t) { return false; }

QString multiByteToWide(uint32_t, const QByteArray&, bool* ok)
{
    if (ok)
        *ok = false;
    return {};
}

QByteArray wideToMultiByte(uint32_t, const QString&, bool* ok)
{
    if (ok)
        *ok = false;
    return {};
}

ByteOrderMark detectByteOrderMark(const QByteArray&) { return {}; }

QByteArray byteOrderMark(uint32_t) { return {}; }

QString decodeWithByteOrderMark(const QByteArray&, uint32_t, bool* ok)
{
    if (ok)
        *ok = false;
    return {};
}

uint32_t ansiCodePageOf(uint16_t) { return CodePage::Western; }

} // namespace WinApi
