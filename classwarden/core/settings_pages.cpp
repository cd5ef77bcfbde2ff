/*
 * Holds the logic behind several settings pages. ConfigPage maps the data mode to the controls to
 * enable and to a button id. RdpSettings reads and writes the RDP groups of the configuration XML
 * through one shared field list, and parses port-sized numbers. BrowserEmulation reads and writes
 * the emulation and GPU values of the two player executables under the local machine's
 * feature-control keys, and turns registry failures into message text.
 */
#include "classwarden/core/settings_pages.h"

#include "classwarden/core/config_document.h"
#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"

namespace ConfigPage {

Enabling EnablingFor(bool configurationLoaded, uint32_t dataMode)
{
    Enabling e;
    // Before a configuration is loaded the Enabling defaults stand. After that, mode 0 enables the
    // user folder and noUnregistered, 1 and 3 the connection, and 2 the LMS address; every mode
    // but 2 enables the login mode.
    if (!configurationLoaded)
        return e;
    e.localMode = true;
    e.lmsMode = true;
    e.databaseMode = false;
    e.userFolder = dataMode == 0;
    e.connection = dataMode == 1 || dataMode == 3;
    e.lmsAddress = dataMode == 2;
    e.loginMode = dataMode != 2;
    e.noUnregistered = dataMode == 0;
    return e;
}

uint32_t DataModeButton(uint32_t dataMode)
{
    // Modes 0, 1 and 2 give 351, 352 and 353; any other mode gives 0.
    return dataMode <= 2 ? 351 + dataMode : 0;
}

} // namespace ConfigPage

namespace RdpSettings {

namespace {
// Read passes false and Write passes true to CXmlExchange, so this one list serves both directions
// and keeps the element names in step.
void exchange(CXmlExchange& x, CRdpRecord& r)
{
    x.ExchangeText(QStringLiteral("Name"), r.m_strName);
    x.ExchangeBool(QStringLiteral("Enabled"), r.m_bEnabled);
    x.ExchangeBool(QStringLiteral("AutoConnect"), r.m_bAutoConnect);
    x.ExchangeBool(QStringLiteral("ServerCheck"), r.m_bServerCheck);
    x.ExchangeText(QStringLiteral("Address"), r.m_strAddress);
    x.ExchangeWord(QStringLiteral("Port"), r.m_nPort);
    x.ExchangeWord(QStringLiteral("ScanTime"), r.m_nScanTime);
}
} // namespace

std::vector<CRdpRecord> Read(const XmlDocument& document)
{
    std::vector<CRdpRecord> records;
    if (!document.isNull()) {
        // '//RDP/Group' finds Group elements under an RDP element anywhere in the document.
        const XmlNodeList groups = XmlSelectNodes(document, QStringLiteral("//RDP/Group"));
        const int32_t count = XmlGetLength(groups);
        records.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            CRdpRecord record;
            CXmlExchange x(XmlGetItem(groups, i), false);
            exchange(x, record);
            records.push_back(std::move(record));
        }
    }
    // A missing document, or one without groups, still gives one record named by CommonName, so
    // the result is never empty.
    if (records.empty()) {
        CRdpRecord common;
        common.m_strName = CRdpRecord::CommonName();
        records.push_back(common);
    }
    return records;
}

bool Write(const XmlDocument& document, const std::vector<CRdpRecord>& records)
{
    if (document.isNull())
        return false;
    const XmlElement root = XmlGetDocumentElement(document);
    // A document whose root is not Config is left untouched, and false is returned.
    if (root.isNull() || XmlGetNodeName(root) != u"Config")
        return false;
    XmlNode rdp = XmlSelectSingleNode(root, QStringLiteral("RDP"));
    if (rdp.isNull())
        rdp = XmlAppendChild(root, XmlCreateElement(document, QStringLiteral("RDP")));
    const XmlNodeList old = XmlSelectNodes(rdp, QStringLiteral("Group"));
    // Removal goes from the last item to the first, so the indices still to visit are not shifted
    // by what was removed.
    for (int32_t i = XmlGetLength(old) - 1; i >= 0; --i)
        XmlRemoveChild(rdp, XmlGetItem(old, i));
    // Taken by value because exchange needs a non-const record.
    for (CRdpRecord record : records) {
        const XmlNode group = XmlAppendChild(rdp, XmlCreateElement(document, QStringLiteral("Group")));
        CXmlExchange x(group, true);
        exchange(x, record);
    }
    return true;
}

bool ParseWord(const QString& text, uint16_t& value)
{
    const QString trimmed = text.trimmed();
    // At most five digits keep number below 100000, so it cannot overflow. '65535' passes;
    // '65536', '+80' and an empty text fail; ' 80 ' gives 80. value is changed only on success.
    if (trimmed.isEmpty() || trimmed.size() > 5)
        return false;
    uint32_t number = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + uint32_t(c.unicode() - u'0');
    }
    if (number > 0xFFFF)
        return false;
    value = uint16_t(number);
    return true;
}

} // namespace RdpSettings

namespace BrowserEmulation {

namespace {
using Registry::Hive;
using Registry::Status;

const QString kFeatureControl = QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\");

// Strings of the program's bundle for the registry's failures.
constexpr uint32_t IDS_SYSTEM_FILE_NOT_FOUND = 9401;
constexpr uint32_t IDS_SYSTEM_ACCESS_DENIED = 9402;
constexpr uint32_t IDS_SYSTEM_BAD_DATABASE = 9403;
constexpr uint32_t IDS_SYSTEM_BAD_PARAMETER = 9404;

void note(QStringList& failures, Status status)
{
    if (status != Status::Ok)
        failures << StatusText(status);
}
} // namespace

QString EmulationKey()
{
    return kFeatureControl + QStringLiteral("FEATURE_BROWSER_EMULATION");
}

QString GpuKey()
{
    return kFeatureControl + QStringLiteral("FEATURE_GPU_RENDERING");
}

QString AlignedTimersKey()
{
    return kFeatureControl + QStringLiteral("FEATURE_ALIGNED_TIMERS");
}

QStringList Players()
{
    return {QStringLiteral("Tessaly.exe"), QStringLiteral("TessalyX.exe")};
}

State Read()
{
    State state;
    // Only the first player's values are read; Write gives every player the same ones.
    const QString player = Players().first();
    const auto mode = Registry::value(Hive::LocalMachine, EmulationKey(), player);
    if (mode && mode->type == Registry::ValueType::DWord) {
        // The state's mode becomes the index of the stored value in kModeValues; a value not in it
        // leaves the mode as State initialises it.
        for (int i = 0; i < int(kModeValues.size()); ++i) {
            if (kModeValues[size_t(i)] == mode->number)
                state.mode = i;
        }
    }
    const auto gpu = Registry::value(Hive::LocalMachine, GpuKey(), player);
    state.gpu = gpu && gpu->type == Registry::ValueType::DWord && gpu->number != 0;
    return state;
}

QStringList Write(const State& state)
{
    QStringList failures;
    const QStringList players = Players();
    // Values that should go and are gone already count as done, except
    // under the aligned-timers key, whose missing key or value is reported
    // as the system reports it.
    const auto removeQuietly = [&](const QString& key) {
        for (const QString& player : players) {
            const Status status = Registry::deleteValue(Hive::LocalMachine, key, player);
            if (status != Status::NotFound)
                note(failures, status);
        }
    };
    const auto setAll = [&](const QString& key, uint32_t number) {
        const Status created = Registry::createKey(Hive::LocalMachine, key);
        // When the key cannot be created, that one failure is noted and no values are tried.
        if (created != Status::Ok) {
            note(failures, created);
            return;
        }
        for (const QString& player : players)
            note(failures, Registry::setValue(Hive::LocalMachine, key, player, Registry::Value::fromDWord(number)));
    };

    // A mode outside kModeValues removes the emulation values instead.
    if (state.mode >= 0 && state.mode < int(kModeValues.size()))
        setAll(EmulationKey(), kModeValues[size_t(state.mode)]);
    else
        removeQuietly(EmulationKey());

    if (state.gpu) {
        setAll(GpuKey(), 1);
        setAll(AlignedTimersKey(), 1);
    } else {
        removeQuietly(GpuKey());
        // A missing aligned-timers key is reported as NotFound once, not once per player.
        if (!Registry::keyExists(Hive::LocalMachine, AlignedTimersKey())) {
            note(failures, Status::NotFound);
        } else {
            for (const QString& player : players)
                note(failures, Registry::deleteValue(Hive::LocalMachine, AlignedTimersKey(), player));
        }
    }
    // The same failure from both players or keys is shown once.
    failures.removeDuplicates();
    return failures;
}

QString StatusText(Registry::Status status)
{
    // InvalidName falls through to the bad-parameter string; the English text is used when the
    // bundle gives nothing.
    uint32_t id = IDS_SYSTEM_BAD_PARAMETER;
    const char* english = "The parameter is incorrect.";
    switch (status) {
    case Status::Ok:
        return {};
    case Status::NotFound:
        id = IDS_SYSTEM_FILE_NOT_FOUND;
        english = "The system cannot find the file specified.";
        break;
    case Status::IoError:
        id = IDS_SYSTEM_ACCESS_DENIED;
        english = "Access is denied.";
        break;
    case Status::ParseError:
        id = IDS_SYSTEM_BAD_DATABASE;
        english = "The configuration registry database is corrupt.";
        break;
    case Status::InvalidName:
        break;
    }
    const QString text = CConfigDocument::LoadMessage(id);
    return text.isEmpty() ? QString::fromLatin1(english) : text;
}

} // namespace BrowserEmulation
