/*
 * Finds the installation's configuration file and registers a new one. A registered path is used
 * when it is a string value of 1 to 259 characters that names an existing file. Otherwise the path
 * is the installed component's folder followed by the file name, or empty when the component is
 * not found. WriteConfigFileRegistration writes the value that the first step reads.
 */
#include "model/config/config_path.h"

#include "framework/core/file_path.h"
#include "platform/msi/installed_component.h"
#include "platform/registry/registry.h"

namespace {

// The registered value is read into a buffer of 260 characters with its terminator.
constexpr qsizetype kMaxRegisteredPath = 259;

} // namespace

QString GetConfigComponentPath()
{
    return Msi::LocateComponent(ConfigPath::ConfigComponent());
}

QString GetTessalyConfigPath()
{
    const std::optional<Registry::Value> value =
        Registry::value(Registry::Hive::LocalMachine, ConfigPath::SettingsKey(), ConfigPath::ConfigFileValue());
    // A value that is too long or of another type is not rejected outright; control falls through
    // to the component folder, as it does for a missing file.
    if (value && (value->type == Registry::ValueType::String || value->type == Registry::ValueType::ExpandString)
        && !value->text.isEmpty() && value->text.size() <= kMaxRegisteredPath) {
        const CFilePath registered(value->text);
        if (registered.Exists())
            return registered.path();
    }
    const QString folder = GetConfigComponentPath();
    // With no usable registration and no installed component there is no file to open, so callers
    // get an empty path.
    if (folder.isEmpty())
        return {};
    return CFilePath(folder + ConfigPath::FileName()).path();
}

bool WriteConfigFileRegistration(const QString& path)
{
    return Registry::setValue(Registry::Hive::LocalMachine, ConfigPath::SettingsKey(), ConfigPath::ConfigFileValue(),
                              Registry::Value::fromString(path)) == Registry::Status::Ok;
}
