/*
 * Finds the first file matching a pattern below a folder. CDirectory lists one folder's files or
 * subfolders in a fixed order. search walks them depth first, taking a folder's own files before
 * descending, and keeps a set of canonical paths so a folder reached again through links is
 * skipped.
 */
#include "framework/core/file_finder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

void sortNames(QStringList& names)
{
    // Case-insensitive first, then ordinal to break ties such as "a" and "A", so names that differ
    // only in case still get a fixed order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

QString search(const QString& folder, const QString& pattern, QSet<QString>& visited)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has no canonical path and yields nothing.
    if (real.isEmpty() || visited.contains(real))
        return {};
    visited.insert(real);
    const CDirectory directory(folder);
    const QStringList files = directory.Files(pattern);
    if (!files.isEmpty())
        return QDir(folder).filePath(files.first());
    for (const QString& sub : directory.Folders()) {
        const QString found = search(QDir(folder).filePath(sub), pattern, visited);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

CDirectory::CDirectory(const QString& path) : m_path(path) {}

QStringList CDirectory::Files(const QString& pattern) const
{
    QStringList names = QDir(m_path).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    sortNames(names);
    return names;
}

QStringList CDirectory::Folders() const
{
    QStringList names = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    sortNames(names);
    return names;
}

QString CFileFinder::FindFirst(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return {};
    QSet<QString> visited;
    return search(folder, pattern, visited);
}
