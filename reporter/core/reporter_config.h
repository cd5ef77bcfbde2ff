#pragma once

// Ziveraro's display settings: the four bar colours and how user names are
// shown. Stored in the profile value "Config" as a framework archive of 21
// bytes: version 1, the four colours, the name mode (one byte).

#include "platform/archive/windows_records.h"

#include <QByteArray>

#include <array>
#include <cstdint>

// Bits of the name mode.
inline constexpr uint8_t kNameLast = 1;
inline constexpr uint8_t kNameFirst = 2;
inline constexpr uint8_t kNameLogin = 4;

class CReporterConfig
{
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr qsizetype kStoredSize = 21;

    // Single values, first part, second part, alternative value.
    std::array<WinApi::COLORREF, 4> colors{0xC0C0C0, 0x22C442, 0x3EA9F9, 0x170AC2};
    uint8_t nameMode = kNameLast | kNameFirst;

    QByteArray ToBytes() const;
    // Takes the stored value; false (and nothing changed) when it is not
    // exactly the stored form.
    bool FromBytes(const QByteArray& bytes);
};

// The name mode the display names follow, copied from the settings when
// they are read and after the display dialog stored them.
uint8_t ReporterNameMode();
void SetReporterNameMode(uint8_t mode);
