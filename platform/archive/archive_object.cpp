/*
 * Gives CObject a default that writes nothing, and keeps a name-to-factory table guarded by one
 * mutex, so classes can be registered and looked up from any thread.
 */
#include "platform/archive/archive_object.h"

#include <QHash>
#include <QMutex>

CObject::~CObject() = default;

ArchiveClass CObject::GetArchiveClass() const
{
    return {};
}

void CObject::Serialize(CArchive&)
{
}

struct ArchiveClassRegistry::Private
{
    mutable QMutex mutex;
    QHash<QByteArray, Entry> entries;
};

ArchiveClassRegistry::ArchiveClassRegistry()
    : d(std::make_unique<Private>())
{
}

ArchiveClassRegistry::~ArchiveClassRegistry() = default;

void ArchiveClassRegistry::add(const QByteArray& name, Factory create, SchemaCheck acceptsSchema)
{
    QMutexLocker lock(&d->mutex);
    d->entries.insert(name, {name, std::move(create), std::move(acceptsSchema)});
}

std::optional<ArchiveClassRegistry::Entry> ArchiveClassRegistry::find(const QByteArray& name) const
{
    QMutexLocker lock(&d->mutex);
    const auto it = d->entries.constFind(name);
    if (it == d->entries.constEnd())
        return std::nullopt;
    // Returns a copy of the entry, so the caller can keep using it after the lock is released,
    // even if add later replaces it.
    return *it;
}

ArchiveClassRegistry& ArchiveClassRegistry::global()
{
    // A function-local static, built on the first call.
    static ArchiveClassRegistry registry;
    return registry;
}
