/*
 * Keeps one process-wide number locale, built lazily from the user's interface language on first
 * use and replaceable directly or by language id. A language the platform cannot describe falls
 * back to US English, and Reset clears the stored locale so the next Numbers call derives it
 * again.
 */
#include "framework/core/interface_locale.h"

#include "platform/winapi/lang_id.h"

#include <optional>

namespace {

std::optional<QLocale>& current()
{
    static std::optional<QLocale> locale;
    return locale;
}

QLocale localeOfLanguage(uint16_t languageId)
{
    const WinApi::LanguageInfo info = WinApi::languageInfo(languageId);
    if (!info.isValid())
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale(info.localeName);
}

} // namespace

QLocale CInterfaceLocale::Numbers()
{
    if (!current())
        current() = localeOfLanguage(WinApi::userDefaultUILanguage());
    return *current();
}

void CInterfaceLocale::SetNumbers(const QLocale& locale)
{
    current() = locale;
}

void CInterfaceLocale::SetLanguage(uint16_t languageId)
{
    current() = localeOfLanguage(languageId);
}

void CInterfaceLocale::Reset()
{
    current().reset();
}
