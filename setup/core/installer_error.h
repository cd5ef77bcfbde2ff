#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What Setup shows for an installer result: nothing for the results that
// need no message (1602, 1603, 1604, 1641, 3010, 1259); 2, 3 and 123 as
// 1619; the installer's own text when it has one; else message9090 (which
// holds "%1") with the number in decimal, as this system has no message
// table of the installer's numbers.
std::optional<QString> InstallerErrorMessage(uint32_t number, const QString& message9090);
