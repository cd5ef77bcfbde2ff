/*
 * Supplies Qt's standard button texts in the interface language. StringIdOf maps a platform-theme
 * context and source text to a string id from a fixed table. translate looks that id up in the
 * language resource manager at each request. Install adds one such translator to the application.
 * Any other request gets the empty text, which Qt treats as untranslated.
 */
#include "framework/core/standard_button_texts.h"

#include "framework/core/lang_resource_manager.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstring>
#include <utility>

namespace {

// The platform themes' texts without their mnemonics, and their strings.
constexpr std::pair<const char*, uint32_t> kButtonStrings[] = {
    {"OK", 61890},        {"Cancel", 61891},     {"Yes", 61892},
    {"No", 61893},        {"Yes to All", 61894}, {"No to All", 61895},
    {"Abort", 61896},     {"Retry", 61897},      {"Ignore", 61898},
    {"Close", 61899},     {"Apply", 61900},      {"Save", 61901},
    {"Discard", 61902},   {"Help", 61903},       {"Open", 61904},
    {"Save All", 61905},  {"Reset", 61906},      {"Restore Defaults", 61907},
};

bool isThemeContext(const char* context)
{
    // The generic theme and the desktop themes that word the buttons
    // themselves (with mnemonics).
    return context && (std::strcmp(context, "QPlatformTheme") == 0 || std::strcmp(context, "QGnomeTheme") == 0);
}

} // namespace

std::optional<uint32_t> CStandardButtonTranslator::StringIdOf(const char* context, const char* sourceText)
{
    if (!isThemeContext(context) || !sourceText)
        return std::nullopt;
    QByteArray plain(sourceText);
    // Mnemonic markers are removed, so "&Yes to All" and "Yes to All" both match; the match is
    // otherwise exact and case-sensitive.
    plain.replace("&", "");
    for (const auto& [text, id] : kButtonStrings) {
        if (plain == text)
            return id;
    }
    return std::nullopt;
}

QString CStandardButtonTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    const std::optional<uint32_t> id = StringIdOf(context, sourceText);
    if (!id)
        return QString();
    // A string the current language lacks gives the empty text, so Qt keeps its own wording.
    return GetLangResourceManager().FindLangString(*id).value_or(QString());
}

void CStandardButtonTranslator::Install()
{
    // QPointer empties itself when the application deletes the translator, so a later Install can
    // add a new one. Without an application nothing is installed, and the call can be repeated
    // later.
    static QPointer<CStandardButtonTranslator> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new CStandardButtonTranslator(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}
