/*
 * Maps an installer result to what Setup shows: the switch returns nothing for the silent results
 * and folds the three path results into one, then the installer's text is looked up.
 */
#include "setup/core/installer_error.h"

#include "platform/msi/installer_service.h"

std::optional<QString> InstallerErrorMessage(uint32_t number, const QString& message9090)
{
    switch (number) {
    case Msi::ResultInstallUserExit:
    case Msi::ResultInstallFailure:
    case Msi::ResultInstallSuspend:
    case Msi::ResultRebootInitiated:
    case Msi::ResultSuccessRebootRequired:
    case Msi::ResultRebootRequired:
        return std::nullopt;
    case Msi::ResultFileNotFound:
    case Msi::ResultPathNotFound:
    case Msi::ResultInvalidName:
        number = Msi::ResultPackageOpenFailed;
        break;
    default:
        break;
    }
    if (const auto text = Msi::InstallerErrorText(number))
        return *text;
    // Every "%1" in the template is replaced, so a template that holds it twice shows the number
    // twice.
    return QString(message9090).replace(QLatin1String("%1"), QString::number(number));
}
