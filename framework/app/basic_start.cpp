#include "framework/app/basic_start.h"

#include "framework/app/app_ids.h"
#include "framework/core/command_line_info.h"
#include "framework/core/lang_resource_manager.h"
#include "platform/classlib/win_app.h"

namespace {
const QString kSettings = QStringLiteral("Settings");
constexpr int kDefaultRecentFiles = 8;
}

uint16_t ChooseStartLanguage(const CWinApp& app, const QStringList& arguments)
{
    // Other switches may be unknown to the default table and end the parse;
    // a "lang" seen before that still counts.
    CCommandLineInfo info;
    info.Parse(arguments);
    if (const auto value = info.SwitchValue(QStringLiteral("lang"))) {
        bool ok = false;
        const uint language = value->trimmed().toUInt(&ok);
        if (ok && language <= 0xFFFF)
            return uint16_t(language);
    }
    const int stored = app.GetProfileInt(kSettings, QStringLiteral("LangID"), 0);
    return stored > 0 && stored <= 0xFFFF ? uint16_t(stored) : 0;
}

bool RunBasicStart(CWinApp& app, const QStringList& arguments)
{
    CLangResourceManager& resources = GetLangResourceManager();
    const QString key = resources.FindLangString(IDS_REGISTRY_KEY).value_or(QString());
    app.SetRegistryKey(key.isEmpty() ? QStringLiteral("PX") : key);
    // As the shared start does: without a language the user's default
    // (0x0400) is activated, so that a fresh profile finds its menus too.
    const uint16_t requested = ChooseStartLanguage(app, arguments);
    resources.SetLanguage(requested);
    resources.SetLanguage(uint16_t(resources.SetLocale(requested) & 0xFFFF));
    const QString title = resources.FindLangString(IDS_APP_TITLE).value_or(QString());
    if (!title.isEmpty())
        app.SetTitle(title);
    app.LoadStdProfileSettings(app.GetProfileInt(kSettings, QStringLiteral("MaxRecentFiles"), kDefaultRecentFiles));
    return true;
}
