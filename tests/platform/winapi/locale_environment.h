/*
 * Gives the four variables LANGUAGE, LC_ALL, LC_MESSAGES and LANG known values for one scope, so
 * tests of the interface language do not depend on the runner's locale. The constructor first
 * records whether each variable is set and what it holds, then unsets all four, and only then
 * applies the given settings. The destructor walks the same kNames order and either puts each
 * saved value back or unsets a variable that was absent before. Copying is deleted so that one
 * saved state is restored by exactly one destructor.
 */
#pragma once

#include <QByteArray>

#include <array>
#include <initializer_list>
#include <utility>

// Sets the locale variables that decide the interface language for the
// lifetime of the object (those not named are removed) and restores them.
class ScopedLocaleEnvironment
{
public:
    using Setting = std::pair<const char*, const char*>;

    explicit ScopedLocaleEnvironment(std::initializer_list<Setting> settings)
    {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            // Presence is stored apart from the value because qgetenv cannot tell an unset
            // variable from an empty one.
            m_saved[i].first = qEnvironmentVariableIsSet(kNames[i]);
            m_saved[i].second = qgetenv(kNames[i]);
            qunsetenv(kNames[i]);
        }
        // The settings are applied only after every name is cleared, so any variable the case does
        // not name stays unset.
        for (const Setting& setting : settings)
            qputenv(setting.first, setting.second);
    }

    ~ScopedLocaleEnvironment()
    {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (m_saved[i].first)
                qputenv(kNames[i], m_saved[i].second);
            else
                qunsetenv(kNames[i]);
        }
    }

    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

private:
    static constexpr std::array<const char*, 4> kNames{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::pair<bool, QByteArray>, 4> m_saved;
};
