/*
 * Keeps one hive in memory as a tree of RegKey objects. Each key owns its values in a vector kept
 * in the order they were first set, and its sub-keys by value in a vector sorted by case-folded
 * name. Every lookup folds the requested name and compares it with the folded copy stored beside
 * each name, so matching ignores case while the first spelling is kept.
 */
#include "platform/registry/reg_key.h"

#include <algorithm>

namespace Registry {

RegKey::RegKey(const QString& name)
    : m_name(name)
    , m_folded(name.toCaseFolded())
{
}

const Value* RegKey::findValue(const QString& name) const
{
    // A linear scan, because values keep insertion order and have no sorted index to search.
    const QString folded = name.toCaseFolded();
    for (const NamedValue& v : m_values) {
        if (v.folded == folded)
            return &v.value;
    }
    return nullptr;
}

void RegKey::setValue(const QString& name, const Value& value)
{
    const QString folded = name.toCaseFolded();
    for (NamedValue& v : m_values) {
        if (v.folded == folded) {
            // Only the value is replaced; name and folded keep their first spelling, so setting
            // "Color" after "COLOR" still lists "COLOR".
            v.value = normalized(value);
            return;
        }
    }
    m_values.push_back({name, folded, normalized(value)});
}

bool RegKey::removeValue(const QString& name)
{
    const QString folded = name.toCaseFolded();
    const auto it = std::find_if(m_values.begin(), m_values.end(),
                                 [&](const NamedValue& v) { return v.folded == folded; });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

QStringList RegKey::valueNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_values.size()));
    for (const NamedValue& v : m_values)
        names.append(v.name);
    return names;
}

RegKey* RegKey::findChild(const QString& folded)
{
    // The binary search needs m_subKeys to stay sorted by m_folded; createKey inserts at the same
    // lower_bound position to keep that order.
    const auto it = std::lower_bound(m_subKeys.begin(), m_subKeys.end(), folded,
                                     [](const RegKey& k, const QString& f) { return k.m_folded < f; });
    return it != m_subKeys.end() && it->m_folded == folded ? &*it : nullptr;
}

const RegKey* RegKey::findChild(const QString& folded) const
{
    return const_cast<RegKey*>(this)->findChild(folded);
}

const RegKey* RegKey::findKey(const QStringList& path) const
{
    // An empty path never enters the loop and returns this key itself.
    const RegKey* key = this;
    for (const QString& name : path) {
        key = key->findChild(name.toCaseFolded());
        if (!key)
            return nullptr;
    }
    return key;
}

RegKey* RegKey::findKey(const QStringList& path)
{
    return const_cast<RegKey*>(std::as_const(*this).findKey(path));
}

RegKey& RegKey::createKey(const QStringList& path, bool* created)
{
    if (created)
        *created = false;
    RegKey* key = this;
    for (const QString& name : path) {
        const QString folded = name.toCaseFolded();
        RegKey* child = key->findChild(folded);
        if (!child) {
            const auto it = std::lower_bound(key->m_subKeys.begin(), key->m_subKeys.end(), folded,
                                             [](const RegKey& k, const QString& f) { return k.m_folded < f; });
            // Inserting moves the later siblings in the vector, so pointers or references taken
            // earlier to this parent's sub-keys no longer hold; child is taken from insert's
            // result for that reason.
            child = &*key->m_subKeys.insert(it, RegKey(name));
            if (created)
                *created = true;
        }
        key = child;
    }
    return *key;
}

bool RegKey::removeKey(const QStringList& path)
{
    // An empty path would name this key itself, which has no parent to remove it from.
    if (path.isEmpty())
        return false;
    RegKey* parent = findKey(path.mid(0, path.size() - 1));
    if (!parent)
        return false;
    const QString folded = path.last().toCaseFolded();
    const auto it = std::find_if(parent->m_subKeys.begin(), parent->m_subKeys.end(),
                                 [&](const RegKey& k) { return k.m_folded == folded; });
    if (it == parent->m_subKeys.end())
        return false;
    parent->m_subKeys.erase(it);
    return true;
}

QStringList RegKey::subKeyNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_subKeys.size()));
    for (const RegKey& k : m_subKeys)
        names.append(k.m_name);
    return names;
}

Value normalized(const Value& value)
{
    Value v;
    v.type = value.type;
    switch (value.type) {
    case ValueType::String:
    case ValueType::ExpandString:
        v.text = value.text;
        break;
    case ValueType::MultiString:
        v.strings = value.strings;
        break;
    case ValueType::DWord:
        // A DWORD keeps only its low 32 bits: a number of 0x100000005 becomes 5 and then equals
        // fromDWord(5).
        v.number = value.number & 0xFFFFFFFFu;
        break;
    case ValueType::QWord:
        v.number = value.number;
        break;
    case ValueType::Binary:
    // Any type outside the listed ones is kept as raw bytes.
    default:
        v.bytes = value.bytes;
        break;
    }
    return v;
}

QStringList splitKeyPath(const QString& key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

} // namespace Registry
