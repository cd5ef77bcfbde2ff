#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

#include "platform/registry/registry.h"

// A registry settings store over one or two roots, chosen by a mode:
// 0 HKCU, 1 HKLM, 2 HKCU then HKLM, 3 HKLM then HKCU. A key is opened under
// the primary root, and under the secondary one when the primary lacks it.
// A read-only store never writes.
class CSettingsStore
{
public:
    CSettingsStore(int mode, bool readOnly);

    // Opens an existing key; false when neither root has it.
    bool Open(const QString& keyPath);
    // Opens the key under the primary root, creating it when missing; false
    // for a read-only store.
    bool CreateKey(const QString& keyPath);
    void Close();
    bool IsOpen() const { return m_open; }
    Registry::Hive OpenHive() const { return m_openHive; }

    std::optional<QString> ReadString(const QString& valueName) const;
    std::optional<uint32_t> ReadDword(const QString& valueName) const;
    std::optional<QByteArray> ReadBinary(const QString& valueName) const;

    bool Write(const QString& valueName, const QString& value);
    bool Write(const QString& valueName, uint32_t value);
    bool Write(const QString& valueName, const QByteArray& value);
    bool DeleteValue(const QString& valueName);

private:
    bool write(const QString& valueName, const Registry::Value& value);

    Registry::Hive m_primary;
    std::optional<Registry::Hive> m_secondary;
    bool m_readOnly;
    bool m_open = false;
    Registry::Hive m_openHive = Registry::Hive::CurrentUser;
    QString m_key;
};
