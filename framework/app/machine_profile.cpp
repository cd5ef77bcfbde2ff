/*
 * Reads a profile text of the "Settings" section from the user's registry hive, falls back to the
 * machine hive, and finally returns the caller's default.
 */
#include "framework/app/machine_profile.h"

#include "platform/classlib/win_app.h"
#include "platform/registry/registry.h"

namespace {

std::optional<QString> textValue(Registry::Hive hive, const QString& key, const QString& entry)
{
    const auto value = Registry::value(hive, key, entry);
    // A value of any other type counts as missing.
    if (!value || (value->type != Registry::ValueType::String && value->type != Registry::ValueType::ExpandString))
        return std::nullopt;
    return value->text;
}

} // namespace

QString GetProfileStringWithMachineDefault(const CWinApp& app, const QString& entry, const QString& defaultValue)
{
    const QString key = app.GetSectionKey(QStringLiteral("Settings"));
    // Without a section key, the registry is not read at all.
    if (key.isEmpty())
        return defaultValue;
    // An empty value counts as none: the machine's value, then the default, apply.
    if (auto user = textValue(Registry::Hive::CurrentUser, key, entry); user && !user->isEmpty())
        return *user;
    if (auto machine = textValue(Registry::Hive::LocalMachine, key, entry); machine && !machine->isEmpty())
        return *machine;
    return defaultValue;
}
