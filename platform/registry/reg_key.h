#pragma once

#include "platform/registry/registry.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Registry {

// One key of a hive held in memory: its values in the order first written and
// its sub-keys in case-insensitive order. Names compare without regard to
// case and keep the spelling they were first stored with.
class RegKey
{
public:
    RegKey() = default;
    explicit RegKey(const QString& name);

    const QString& name() const { return m_name; }

    const Value* findValue(const QString& name) const;
    // Stores the value; an existing one of that name keeps its spelling.
    void setValue(const QString& name, const Value& value);
    bool removeValue(const QString& name);
    QStringList valueNames() const;

    // path: key names from this key downwards; empty for this key itself.
    const RegKey* findKey(const QStringList& path) const;
    RegKey* findKey(const QStringList& path);
    // Finds or creates every key along the path; *created tells whether any was new.
    RegKey& createKey(const QStringList& path, bool* created = nullptr);
    // Removes the key at the path (not empty) with all below it.
    bool removeKey(const QStringList& path);

    const std::vector<RegKey>& subKeys() const { return m_subKeys; }
    QStringList subKeyNames() const;

private:
    struct NamedValue {
        QString name;
        QString folded;
        Value value;
    };

    RegKey* findChild(const QString& folded);
    const RegKey* findChild(const QString& folded) const;

    QString m_name;
    QString m_folded;
    std::vector<NamedValue> m_values;
    std::vector<RegKey> m_subKeys; // sorted by folded name
};

// The canonical form of a value: only the fields its type uses, a DWORD cut to 32 bits.
Value normalized(const Value& value);

// Keys nest at most this deep below a hive's root, as on the platform.
inline constexpr qsizetype kMaxKeyDepth = 512;

// Splits "A\B\C" into its names; empty names (doubled or outer backslashes) are dropped.
QStringList splitKeyPath(const QString& key);

} // namespace Registry
