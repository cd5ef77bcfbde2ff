#pragma once

// The post-install launcher of a package description: a message shown
// first, then the programs of section "Launcher" one after the other, each
// waited for, then the files of section "ShellExecute" opened.

#include <QString>

#include <functional>

class CIniReader;

// showMessage gets the message file to show (only when "Launcher" has an
// entry "02" and "Msg1", with "%s" replaced by dir, or else "Msg2" exists).
// Entries are split by the Windows command-line rules and started without a
// shell; a relative program path that exists in Setup's folder is taken
// from there. An entry that does not start is passed over.
void RunPostInstallLauncher(const CIniReader& description, const QString& programFolder, const QString& dir,
                            const std::function<void(const QString& messageFile)>& showMessage);
