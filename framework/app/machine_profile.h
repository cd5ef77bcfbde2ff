#pragma once

#include <QString>

class CWinApp;

// A text of the profile section "Settings": the user's value when it is not
// empty, else the same value under HKEY_LOCAL_MACHINE ("Software\<registry
// key>\<profile>\Settings"), else the default. An installation presets values
// for all users this way.
QString GetProfileStringWithMachineDefault(const CWinApp& app, const QString& entry,
                                           const QString& defaultValue = {});
