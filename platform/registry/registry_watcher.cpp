#include "platform/registry/registry_watcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace Registry {

ValueWatcher::ValueWatcher(QObject* parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ValueWatcher::onPathChanged);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ValueWatcher::onPathChanged);
}

void ValueWatcher::watchFolderOf(Hive hive)
{
    const QFileInfo hiveFile(hiveFilePath(hive));
    const QString folder = hiveFile.absolutePath();
    // The folder must exist to be watched; the first write would create it anyway.
    QDir().mkpath(folder);
    if (!m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    // Writes in place (no rename) change only the file.
    if (hiveFile.exists() && !m_watcher->files().contains(hiveFile.absoluteFilePath()))
        m_watcher->addPath(hiveFile.absoluteFilePath());
}

void ValueWatcher::watch(Hive hive, const QString& key, const QString& name)
{
    watchFolderOf(hive);
    m_values.append({hive, key, name, value(hive, key, name)});
}

void ValueWatcher::onPathChanged(const QString& path)
{
    // A new hive file replaced the old one: watch the new file.
    for (const Watched& watched : std::as_const(m_values))
        watchFolderOf(watched.hive);
    if (path.endsWith(QLatin1String(".lock")))
        return;
    recheck();
}

void ValueWatcher::recheck()
{
    for (Watched& watched : m_values) {
        Status status = Status::Ok;
        std::optional<Value> now = value(watched.hive, watched.key, watched.name, &status);
        // A hive caught half-written or locked is read again at the next change.
        if (status != Status::Ok && status != Status::NotFound)
            continue;
        if (now == watched.last)
            continue;
        watched.last = std::move(now);
        emit valueChanged(watched.hive, watched.key, watched.name);
    }
}

} // namespace Registry
