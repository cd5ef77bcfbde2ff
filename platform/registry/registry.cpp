/*
 * Implements the public registry calls on top of HiveStore. Every read takes a fresh snapshot of
 * the hive file through snapshotOf. Every change goes through HiveStore::modify with a lambda that
 * edits the root RegKey and sets *changed only when it altered the tree. Before a change, paths
 * are split on backslashes and checked by namesStorable. Hive folders are worked out again from
 * environment variables on every call, so no path is cached.
 */
#include "platform/registry/registry.h"

#include "platform/registry/hive_store.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/reg_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace Registry {

namespace {

QString homeRelative(const char* variable, const QString& fallback)
{
    const QString dir = qEnvironmentVariable(variable);
    // An unset or empty variable falls back to a folder below the home directory; for example, an
    // unset XDG_CONFIG_HOME gives <home>/.config.
    return dir.isEmpty() ? QDir::homePath() + QLatin1Char('/') + fallback : dir;
}

// The one folder of all three hives while TESSALY_REGISTRY_DIR is set; empty otherwise.
QString movedFolder()
{
    return qEnvironmentVariable("TESSALY_REGISTRY_DIR");
}

QString userFolder()
{
    const QString moved = movedFolder();
    if (!moved.isEmpty())
        return moved;
    return homeRelative("XDG_CONFIG_HOME", QStringLiteral(".config")) + QLatin1String("/Orbelin");
}

bool namesStorable(const QStringList& path, const QString& valueName = {})
{
    // Depth counts the names below the hive's root, so a path of 512 names passes and one of 513
    // fails.
    if (path.size() > kMaxKeyDepth)
        return false;
    for (const QString& name : path) {
        if (!isStorableName(name))
            return false;
    }
    return isStorableName(valueName);
}

HiveStore::Snapshot snapshotOf(Hive hive)
{
    return HiveStore::read(hiveFilePath(hive), hive);
}

} // namespace

Value Value::fromString(const QString& s, ValueType t)
{
    Value v;
    v.type = t;
    v.text = s;
    return v;
}

Value Value::fromDWord(uint32_t n)
{
    Value v;
    v.type = ValueType::DWord;
    v.number = n;
    return v;
}

Value Value::fromQWord(uint64_t n)
{
    Value v;
    v.type = ValueType::QWord;
    v.number = n;
    return v;
}

Value Value::fromBinary(const QByteArray& b)
{
    Value v;
    v.type = ValueType::Binary;
    v.bytes = b;
    return v;
}

Value Value::fromMultiString(const QStringList& l)
{
    Value v;
    v.type = ValueType::MultiString;
    v.strings = l;
    return v;
}

QString machineFolder()
{
    const QString moved = movedFolder();
    if (!moved.isEmpty())
        return moved;
    const QString system = QStringLiteral("/var/lib/tessaly/registry");
    // access checks the folder against the process's real user, so a system folder that exists but
    // is read-only falls through to the per-user data folder.
    if (QFileInfo(system).isDir() && ::access(QFile::encodeName(system).constData(), W_OK) == 0)
        return system;
    return homeRelative("XDG_DATA_HOME", QStringLiteral(".local/share")) + QLatin1String("/Orbelin/machine");
}

QString hiveFilePath(Hive hive)
{
    const QString fileName = hive == Hive::CurrentUser    ? QStringLiteral("HKCU.reg")
                             : hive == Hive::LocalMachine ? QStringLiteral("HKLM.reg")
                                                          : QStringLiteral("HKCR.reg");
    // Only HKCU lives in the user folder; HKLM and HKCR share the machine folder.
    return (hive == Hive::CurrentUser ? userFolder() : machineFolder()) + QLatin1Char('/') + fileName;
}

std::optional<Value> value(Hive hive, const QString& key, const QString& name, Status* status)
{
    const HiveStore::Snapshot snapshot = snapshotOf(hive);
    Status result = snapshot.status;
    std::optional<Value> found;
    // A ParseError or IoError from the snapshot is passed on unchanged and nothing is searched; a
    // missing key and a missing value both become NotFound.
    if (result == Status::Ok) {
        const RegKey* k = snapshot.root->findKey(splitKeyPath(key));
        const Value* v = k ? k->findValue(name) : nullptr;
        if (v)
            found = *v;
        else
            result = Status::NotFound;
    }
    if (status)
        *status = result;
    return found;
}

Status setValue(Hive hive, const QString& key, const QString& name, const Value& value)
{
    const QStringList path = splitKeyPath(key);
    if (!namesStorable(path, name))
        return Status::InvalidName;
    // Normalizing before the comparison lets a value that differs only in unused fields, or in
    // DWORD bits above 32, match the stored one, so no change is reported.
    const Value stored = normalized(value);
    return HiveStore::modify(hiveFilePath(hive), hive, [&](RegKey& root, bool* changed) {
        RegKey& k = root.createKey(path);
        const Value* old = k.findValue(name);
        if (!old || !(*old == stored)) {
            k.setValue(name, stored);
            *changed = true;
        }
        return Status::Ok;
    });
}

Status deleteValue(Hive hive, const QString& key, const QString& name)
{
    const QStringList path = splitKeyPath(key);
    // Names are not checked here; any key or value absent from the hive ends as NotFound.
    return HiveStore::modify(hiveFilePath(hive), hive, [&](RegKey& root, bool* changed) {
        RegKey* k = root.findKey(path);
        if (!k || !k->removeValue(name))
            return Status::NotFound;
        *changed = true;
        return Status::Ok;
    });
}

bool keyExists(Hive hive, const QString& key)
{
    return snapshotOf(hive).root->findKey(splitKeyPath(key)) != nullptr;
}

Status createKey(Hive hive, const QString& key)
{
    const QStringList path = splitKeyPath(key);
    if (!namesStorable(path))
        return Status::InvalidName;
    return HiveStore::modify(hiveFilePath(hive), hive, [&](RegKey& root, bool* changed) {
        // createKey sets *changed itself, and only when some key along the path was new.
        root.createKey(path, changed);
        return Status::Ok;
    });
}

Status deleteKey(Hive hive, const QString& key)
{
    const QStringList path = splitKeyPath(key);
    // An empty path, as from "" or "\", would name the hive's root, which cannot be deleted.
    if (path.isEmpty())
        return Status::InvalidName;
    return HiveStore::modify(hiveFilePath(hive), hive, [&](RegKey& root, bool* changed) {
        if (!root.removeKey(path))
            return Status::NotFound;
        *changed = true;
        return Status::Ok;
    });
}

QStringList subKeys(Hive hive, const QString& key)
{
    const HiveStore::Snapshot snapshot = snapshotOf(hive);
    const RegKey* k = snapshot.root->findKey(splitKeyPath(key));
    // A missing key gives an empty list, the same as a key without sub-keys.
    return k ? k->subKeyNames() : QStringList();
}

QStringList valueNames(Hive hive, const QString& key)
{
    const HiveStore::Snapshot snapshot = snapshotOf(hive);
    const RegKey* k = snapshot.root->findKey(splitKeyPath(key));
    return k ? k->valueNames() : QStringList();
}

QString stringValue(Hive hive, const QString& key, const QString& name, const QString& def)
{
    const std::optional<Value> v = value(hive, key, name);
    // ExpandString counts as text too, and its text is returned as stored, without expanding
    // anything.
    if (v && (v->type == ValueType::String || v->type == ValueType::ExpandString))
        return v->text;
    return def;
}

std::optional<uint32_t> dwordValue(Hive hive, const QString& key, const QString& name)
{
    const std::optional<Value> v = value(hive, key, name);
    // A QWord of the same name is not narrowed; only the DWord type yields a number.
    if (v && v->type == ValueType::DWord)
        return uint32_t(v->number);
    return std::nullopt;
}

} // namespace Registry
