#pragma once

// The rules of the configuration page, the desktop-sharing records and the
// browser-emulation values of the course players, without windows: the
// pages and dialogs only move these between their controls and the person.

#include "framework/xml/xml_dom.h"
#include "platform/registry/registry.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace ConfigPage {

// Which controls of the configuration page are enabled.
struct Enabling
{
    bool localMode = false;    // 351
    bool databaseMode = false; // 352: the lists cannot be moved into a database here
    bool lmsMode = false;      // 353
    bool userFolder = false;   // 152 and Browse (201)
    bool connection = false;   // 451 and Connect (202)
    bool lmsAddress = false;   // 154
    bool loginMode = false;    // 355 and 356
    bool noUnregistered = false; // 301
    bool operator==(const Enabling&) const = default;
};

// Without a configuration everything is disabled; otherwise by the data
// mode ("database": 0 local files, 1 database, 2 LMS, 3 database for all
// lists; any other value enables what no mode claims).
Enabling EnablingFor(bool configurationLoaded, uint32_t dataMode);

// The radio button of the data mode (351 to 353); 0 for a mode no button shows.
uint32_t DataModeButton(uint32_t dataMode);

} // namespace ConfigPage

// One set of desktop-sharing server settings ("Config/RDP/Group").
struct CRdpRecord
{
    QString m_strName;
    bool m_bEnabled = true;
    bool m_bAutoConnect = false;
    bool m_bServerCheck = false;
    QString m_strAddress;
    uint16_t m_nPort = 6000;
    uint16_t m_nScanTime = 10;

    // The name of the record that stands for every group.
    static QString CommonName() { return QStringLiteral("<<Common>>"); }
    bool operator==(const CRdpRecord&) const = default;
};

namespace RdpSettings {
// The records in document order; one "<<Common>>" record with the
// defaults when the document has none (a missing attribute reads as empty,
// false or 0; the numbers keep their low 16 bits).
std::vector<CRdpRecord> Read(const XmlDocument& document);
// Rewrites "Config/RDP" (made when missing) with one "Group" per record;
// false without a root element "Config".
bool Write(const XmlDocument& document, const std::vector<CRdpRecord>& records);
// A typed port or scan time: decimal digits between optional blanks, 0 to
// 65535; false otherwise.
bool ParseWord(const QString& text, uint16_t& value);
} // namespace RdpSettings

namespace BrowserEmulation {

inline constexpr int kModeCount = 10;
inline constexpr int kNotSet = 9;
// The document mode of each choice (351 to 359); the tenth, "not set", has none.
inline constexpr std::array<uint32_t, kNotSet> kModeValues = {11001, 11000, 10001, 10000, 9999,
                                                              9000,  8888,  8000,  7000};

QString EmulationKey();
QString GpuKey();
QString AlignedTimersKey();
// The two course players whose values are set together.
QStringList Players();

struct State
{
    int mode = kNotSet;
    bool gpu = false;
};

// The first player's values under HKLM: an unknown, missing or non-number
// mode gives "not set"; the GPU switch is on for a non-zero number.
State Read();

// Writes the state for both players: a mode sets the emulation values (not
// set deletes them and keeps the key); GPU on sets 1 under the GPU and the
// aligned-timers keys, off deletes those values. Every step is checked:
// the texts of the failures, one per failed step, in order (empty when all
// went well). A value or key that is already missing when it should go is
// reported like the system does.
QStringList Write(const State& state);

// The system's text for a registry failure.
QString StatusText(Registry::Status status);

} // namespace BrowserEmulation
