/*
 * Holds one process-wide touch-mode flag in a static state built on first use. The flag is read
 * from the settings store at the first query and, on request, written back when toggled. Toggling
 * notifies through an installable callback, and IsTouchSettingChange recognises the setting-change
 * sections about touch.
 */
#include "framework/core/touch_mode.h"

#include "framework/core/settings_store.h"

namespace {

struct State
{
    bool loaded = false;
    bool on = false;
    CTouchMode::Broadcast broadcast;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

QString CTouchMode::KeyPath()
{
    return QStringLiteral("Software\\Orbelin\\Common\\Touch");
}

QString CTouchMode::ValueName()
{
    return QStringLiteral("Enable");
}

QString CTouchMode::ChangedSection()
{
    return QStringLiteral("TouchModeChanged");
}

bool CTouchMode::IsOn()
{
    // Set marks the state loaded, so calling Set before the first IsOn means the stored value is
    // never read.
    if (!state().loaded)
        Load();
    return state().on;
}

void CTouchMode::Set(bool on)
{
    state().loaded = true;
    state().on = on;
}

void CTouchMode::Load()
{
    CSettingsStore store(2, true);
    bool on = false;
    if (store.Open(KeyPath()))
        on = store.ReadDword(ValueName()).value_or(0) != 0;
    Set(on);
}

bool CTouchMode::Toggle(bool store)
{
    // IsOn loads the stored value first when needed, so that value is what gets inverted.
    const bool on = !IsOn();
    Set(on);
    if (store) {
        CSettingsStore writable(0, false);
        if (writable.CreateKey(KeyPath()))
            writable.Write(ValueName(), uint32_t(on ? 1 : 0));
    }
    const Broadcast& broadcast = state().broadcast;
    return broadcast ? broadcast(ChangedSection()) : true;
}

void CTouchMode::SetBroadcast(Broadcast broadcast)
{
    state().broadcast = std::move(broadcast);
}

bool IsTouchSettingChange(const QString& section)
{
    if (section.isNull())
        return false;
    for (const char* name : {"ConvertibleSlateMode", "UserInteractionMode", "TouchModeChanged"}) {
        if (section.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
