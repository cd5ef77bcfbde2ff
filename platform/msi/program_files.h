#pragma once

#include <QString>

namespace Msi {

// The emulated program-files folder, without a trailing separator. For an
// installation for everyone: "Programs" in the registry emulation's machine
// folder; for the current user: "Orbelin/Programs" in the user's data folder
// ($XDG_DATA_HOME, default ~/.local/share). With TESSALY_REGISTRY_DIR set
// both lie in that folder, so the emulated machine moves with the registry.
QString ProgramFilesFolder(bool allUsers);

} // namespace Msi
