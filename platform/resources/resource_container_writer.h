#pragma once

// Puts resources into the container behind a program file (layout in
// resource_container.h). The program keeps the entries its container already
// holds, except those replaced (same type, name and language); the old
// container is dropped and one new container written, in one atomic save of
// the program file, so a reader sees either the old file or the whole new one.
// The file keeps its mode (a program stays executable).

#include "platform/resources/resource_container.h"
#include "platform/save/safe_save.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Resources {

class ResourceContainerWriter
{
public:
    explicit ResourceContainerWriter(const QString& programPath);

    // Adds the entry, or replaces the data of one with the same key. The
    // bytes are taken as they are (they may wrap mapped memory, which must
    // stay mapped until commit()).
    void update(const ResourceKey& key, const QByteArray& data);

    // Writes the program with its new container. The reason when it failed;
    // the program file is then unchanged.
    SafeSave::Error commit();

private:
    struct Pending
    {
        ResourceKey key;
        QByteArray data;
    };

    QString m_path;
    QList<Pending> m_pending;
};

} // namespace Resources
