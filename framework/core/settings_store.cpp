/*
 * Wraps one registry key in the primary or secondary hive. The constructor fixes the hives from
 * the mode, and Open or CreateKey records which hive and key path are current. Every read, write
 * and delete then goes to that pair until Close or the next open. Only the hive and path are kept;
 * no registry handle stays open.
 */
#include "framework/core/settings_store.h"

CSettingsStore::CSettingsStore(int mode, bool readOnly) : m_readOnly(readOnly)
{
    using Registry::Hive;
    switch (mode) {
    case 1:
        m_primary = Hive::LocalMachine;
        break;
    case 2:
        m_primary = Hive::CurrentUser;
        m_secondary = Hive::LocalMachine;
        break;
    case 3:
        m_primary = Hive::LocalMachine;
        m_secondary = Hive::CurrentUser;
        break;
    // Any mode other than 1, 2 or 3 acts as 0: current user only, with no secondary hive.
    default:
        m_primary = Hive::CurrentUser;
        break;
    }
}

bool CSettingsStore::Open(const QString& keyPath)
{
    // Closing first means a failed Open leaves the store closed, never on the previous key.
    Close();
    // The primary is tried first, so in mode 2 a key present in both hives is used from the
    // current user's.
    for (const auto& hive : {std::optional<Registry::Hive>(m_primary), m_secondary}) {
        if (hive && Registry::keyExists(*hive, keyPath)) {
            m_open = true;
            m_openHive = *hive;
            m_key = keyPath;
            return true;
        }
    }
    return false;
}

bool CSettingsStore::CreateKey(const QString& keyPath)
{
    Close();
    // Keys are only ever created in the primary hive. A read-only store fails before the registry
    // is touched.
    if (m_readOnly || Registry::createKey(m_primary, keyPath) != Registry::Status::Ok)
        return false;
    m_open = true;
    m_openHive = m_primary;
    m_key = keyPath;
    return true;
}

void CSettingsStore::Close()
{
    m_open = false;
    m_key.clear();
}

std::optional<QString> CSettingsStore::ReadString(const QString& valueName) const
{
    if (!m_open)
        return std::nullopt;
    const auto v = Registry::value(m_openHive, m_key, valueName);
    // Plain and expandable string values both count. A value of any other type reads as absent.
    if (!v || (v->type != Registry::ValueType::String && v->type != Registry::ValueType::ExpandString))
        return std::nullopt;
    return v->text;
}

std::optional<uint32_t> CSettingsStore::ReadDword(const QString& valueName) const
{
    if (!m_open)
        return std::nullopt;
    return Registry::dwordValue(m_openHive, m_key, valueName);
}

std::optional<QByteArray> CSettingsStore::ReadBinary(const QString& valueName) const
{
    if (!m_open)
        return std::nullopt;
    const auto v = Registry::value(m_openHive, m_key, valueName);
    // Only binary values count, so a DWORD of the same name reads as absent.
    if (!v || v->type != Registry::ValueType::Binary)
        return std::nullopt;
    return v->bytes;
}

bool CSettingsStore::write(const QString& valueName, const Registry::Value& value)
{
    // Shared gate of the three Write overloads: a closed or read-only store returns false without
    // a registry call.
    if (!m_open || m_readOnly)
        return false;
    return Registry::setValue(m_openHive, m_key, valueName, value) == Registry::Status::Ok;
}

bool CSettingsStore::Write(const QString& valueName, const QString& value)
{
    return write(valueName, Registry::Value::fromString(value));
}

bool CSettingsStore::Write(const QString& valueName, uint32_t value)
{
    return write(valueName, Registry::Value::fromDWord(value));
}

bool CSettingsStore::Write(const QString& valueName, const QByteArray& value)
{
    return write(valueName, Registry::Value::fromBinary(value));
}

bool CSettingsStore::DeleteValue(const QString& valueName)
{
    if (!m_open || m_readOnly)
        return false;
    return Registry::deleteValue(m_openHive, m_key, valueName) == Registry::Status::Ok;
}
