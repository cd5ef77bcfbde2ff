#pragma once

// Opening a command as the user's shell would: a program starts, any other
// file opens with the desktop's handler. The result follows the shell's
// numbering, so callers report failures with the same texts everywhere:
// above 32 when it opened, else the reason.

#include <QString>
#include <QStringList>

#include <functional>

namespace ShellExecuteResult {
inline constexpr int Opened = 33;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int BadFormat = 11;
inline constexpr int NoAssociation = 31;
// The program could not be started for another reason.
inline constexpr int Unknown = 1;
} // namespace ShellExecuteResult

// What opens a file (or folder) with the desktop's handler; false when no
// handler took it. The programs install the desktop's; without one every
// document gives NoAssociation.
using DesktopFileOpener = std::function<bool(const QString& path)>;
DesktopFileOpener SetDesktopFileOpener(DesktopFileOpener opener);

// Opens `file` with `arguments` in `initialFolder` (empty: the caller's).
// A name without "/" is looked for on the search path first; a relative
// path is taken in the initial folder. A file the user may execute that is
// an ELF image or a "#!" script starts detached (StartProcess) with the
// arguments; any other file or a folder goes to the desktop's handler, and
// the arguments cannot reach it. Results: Opened; FileNotFound; PathNotFound
// when the initial folder or the file's folder is missing; AccessDenied
// when the file may not be read or executed; BadFormat for an executable
// file in no known format; NoAssociation when no handler took a document;
// Unknown when the start failed otherwise.
int ShellExecuteOpen(const QString& file, const QStringList& arguments, const QString& initialFolder);

// The file `ShellExecuteOpen` would open for the name: a name without "/"
// found on the search path, else the path itself, taken in the initial
// folder when it is relative. Empty for an empty name.
QString ResolveShellFile(const QString& file, const QString& initialFolder);
