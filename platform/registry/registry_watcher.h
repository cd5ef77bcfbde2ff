#pragma once

// Tells when registry values change, also when another process changed them:
// the stand-in for the broadcast a program sends after it changed a shared
// setting. It watches the folder of each hive it names (a save replaces the
// hive file by a rename, which a watch on the file itself would lose) and,
// on each change there, reads the watched values again and reports those
// that differ from what it saw before. Changes of the lock files beside the
// hives are ignored.

#include "platform/registry/registry.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QFileSystemWatcher;

namespace Registry {

class ValueWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ValueWatcher(QObject* parent = nullptr);

    // Watches one value of a key in a hive; its current state is the
    // starting point.
    void watch(Hive hive, const QString& key, const QString& name);

    // Reads the watched values again and reports the changed ones; the
    // folder watch calls it, callers may too.
    void recheck();

signals:
    void valueChanged(Registry::Hive hive, const QString& key, const QString& name);

private:
    struct Watched
    {
        Hive hive;
        QString key;
        QString name;
        std::optional<Value> last;
    };
    void onPathChanged(const QString& path);
    void watchFolderOf(Hive hive);

    QFileSystemWatcher* m_watcher;
    QList<Watched> m_values;
};

} // namespace Registry
