#include "framework/app/machine_profile.h"

#include "platform/classlib/win_app.h"
#include "platform/registry/registry.h"

namespace {

std::optional<QString> textValue(Registry::Hive hive, const QString& key, const QString& entry)
{
    const auto value = Registry::value(hive, key, entry);
    if (!value || (value->type != Registry::ValueType::String && value->type != Registry::ValueType::ExpandString))
        return std::nullopt;
    return value->text;
}

} // namespace

QString GetProfileStringWithMachineDefault(const CWinApp& app, const QString& entry, const QString& defaultValue)
{
    const QString key = app.GetSectionKey(QStringLiteral("Settings"));
    if (key.isEmpty())
        return defaultValue;
    if (auto user = textValue(Registry::Hive::CurrentUser, key, entry))
        return *user;
    if (auto machine = textValue(Registry::Hive::LocalMachine, key, entry))
        return *machine;
    return defaultValue;
}
