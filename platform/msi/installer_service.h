#pragma once

// The installer operations Setup uses, as one interface: the emulation in
// this folder implements them over libmsi and the registry emulation, and a
// test may put a fake in its place. Results are the installer's numbers.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace Msi {

enum InstallResult : uint32_t {
    ResultSuccess = 0,
    ResultFileNotFound = 2,
    ResultPathNotFound = 3,
    ResultInvalidName = 123,
    ResultMoreData = 234,
    ResultUnknownProduct = 1605,
    ResultUnknownProperty = 1608,
    ResultInvalidHandle = 6,
    ResultInstallUserExit = 1602,
    ResultInstallFailure = 1603,
    ResultInstallSuspend = 1604,
    ResultPackageOpenFailed = 1619,
    ResultPackageInvalid = 1620,
    ResultInvalidCommandLine = 1639,
    ResultRebootInitiated = 1641,
    ResultSuccessRebootRequired = 3010,
    ResultRebootRequired = 1259,
};

// The kinds of message an installation sends to an external handler, in the
// high byte of the message type; the low bytes carry buttons and icon.
enum InstallMessage : uint32_t {
    MessageFatalExit = 0x00000000,
    MessageError = 0x01000000,
    MessageWarning = 0x02000000,
    MessageUser = 0x03000000,
    MessageInfo = 0x04000000,
    MessageFilesInUse = 0x05000000,
    MessageResolveSource = 0x06000000,
    MessageOutOfDiskSpace = 0x07000000,
    MessageActionStart = 0x08000000,
    MessageActionData = 0x09000000,
    MessageProgress = 0x0A000000,
    MessageCommonData = 0x0B000000,
    MessageInitialize = 0x0C000000,
    MessageTerminate = 0x0D000000,
    MessageShowDialog = 0x0E000000,
};
constexpr uint32_t MessageKindMask = 0xFF000000;
// The filter bit of a message kind.
constexpr uint32_t MessageFilterBit(uint32_t kind) { return 1u << (kind >> 24); }

// What a handler answers: 0 not handled, 1 OK, 2 cancel (the message box's results otherwise).
using ExternalUiHandler = std::function<int(uint32_t messageType, const QString& text)>;

enum class ProductState { Unknown = -1, Absent = 2, Default = 5 };
constexpr int ComponentStateLocal = 3;
constexpr uint32_t LogModeVerbose = 0x1000;
constexpr uint32_t UiLevelNone = 2;
constexpr uint32_t OpenPackageIgnoreMachineState = 1;

using PackageHandle = uint32_t;

class InstallerService
{
public:
    virtual ~InstallerService() = default;

    virtual uint32_t OpenPackageEx(const QString& path, uint32_t options, PackageHandle* handle) = 0;
    virtual uint32_t CloseHandle(PackageHandle handle) = 0;
    // A property of an opened package; ResultUnknownProperty when it has none.
    virtual uint32_t GetProductProperty(PackageHandle handle, const QString& name, QString* value) = 0;
    virtual ProductState QueryProductState(const QString& productCode) = 0;
    // "AssignmentType" and the other values recorded for an installed product.
    virtual uint32_t GetProductInfo(const QString& productCode, const QString& attribute, QString* value) = 0;
    // The product that installed a component.
    virtual uint32_t GetProductCode(const QString& componentCode, QString* productCode) = 0;
    // A component's key path and its state (ComponentStateLocal when installed), any product.
    virtual int LocateComponent(const QString& componentCode, QString* path) = 0;
    // A component's key path for one product, with its state.
    virtual int GetComponentPath(const QString& productCode, const QString& componentCode, QString* path) = 0;
    virtual uint32_t InstallProduct(const QString& packagePath, const QString& propertyString) = 0;
    // Returns the handler set before.
    virtual ExternalUiHandler SetExternalUI(ExternalUiHandler handler, uint32_t filter) = 0;
    virtual uint32_t SetInternalUI(uint32_t level) = 0;
    virtual uint32_t EnableLog(uint32_t mode, const QString& logFile) = 0;
};

// The installer of this system, the emulation; one for the process.
InstallerService& SystemInstaller();

// Our own text for an installer result, standing for the installer's message
// table; nothing for a number it has no text for.
std::optional<QString> InstallerErrorText(uint32_t result);

} // namespace Msi
