#pragma once

// File-backed registry: hives HKCU, HKLM and HKCR stored as ".reg" text files
// ("Windows Registry Editor Version 5.00"). Key paths use "\" between
// components and, like value names, compare without regard to case.
// TESSALY_REGISTRY_DIR moves the whole registry into one folder; it is read on
// every call, so a test may point it elsewhere at any time.
// Several processes may write at once: each write locks the hive file,
// re-reads it, changes it and saves it atomically.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace Registry {

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };

// Numeric values as Windows defines them.
enum class ValueType : uint32_t {
    String = 1,        // REG_SZ
    ExpandString = 2,  // REG_EXPAND_SZ
    Binary = 3,        // REG_BINARY
    DWord = 4,         // REG_DWORD
    MultiString = 7,   // REG_MULTI_SZ
    QWord = 11,        // REG_QWORD
};

struct Value
{
    ValueType type = ValueType::String;
    QString text;            // String, ExpandString
    QStringList strings;     // MultiString
    QByteArray bytes;        // Binary
    uint64_t number = 0;     // DWord, QWord

    static Value fromString(const QString& s, ValueType t = ValueType::String);
    static Value fromDWord(uint32_t v);
    static Value fromQWord(uint64_t v);
    static Value fromBinary(const QByteArray& b);
    static Value fromMultiString(const QStringList& l);
    bool operator==(const Value&) const = default;
};

enum class Status {
    Ok,
    NotFound,       // key or value missing
    ParseError,     // the hive file cannot be parsed; it is left untouched
    IoError,        // the hive file cannot be read or written
    InvalidName,    // a key or value name with a line break or NUL, which the file cannot hold,
                    // a key nested more than 512 deep, or an attempt to delete a hive's root key
};

// The path of a hive's file: "<TESSALY_REGISTRY_DIR>/HKCU.reg" (HKLM.reg, HKCR.reg)
// when the variable is set; otherwise HKCU.reg in $XDG_CONFIG_HOME/Orbelin and
// HKLM.reg, HKCR.reg in the machine folder (see machineFolder).
QString hiveFilePath(Hive hive);

// The folder of HKLM.reg and HKCR.reg: TESSALY_REGISTRY_DIR when set; else
// "/var/lib/tessaly/registry" when that folder exists and is writable,
// else $XDG_DATA_HOME/Orbelin/machine (default ~/.local/share/Orbelin/machine).
QString machineFolder();

std::optional<Value> value(Hive hive, const QString& key, const QString& name, Status* status = nullptr);
Status setValue(Hive hive, const QString& key, const QString& name, const Value& value);
Status deleteValue(Hive hive, const QString& key, const QString& name);

bool keyExists(Hive hive, const QString& key);
Status createKey(Hive hive, const QString& key);
// Deletes the key with all its sub-keys and values.
Status deleteKey(Hive hive, const QString& key);

// Names as written when first stored; empty when the key is missing.
QStringList subKeys(Hive hive, const QString& key);
QStringList valueNames(Hive hive, const QString& key);

// Convenience readers; the default is returned when the value is missing or of another kind.
QString stringValue(Hive hive, const QString& key, const QString& name, const QString& def = {});
std::optional<uint32_t> dwordValue(Hive hive, const QString& key, const QString& name);

} // namespace Registry
