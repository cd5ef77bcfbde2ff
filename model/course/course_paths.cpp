#include "model/course/course_paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The real location of a path whose last steps may not exist yet: the
// nearest existing ancestor with links resolved, plus the rest.
QString realLocation(const QString& path)
{
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString existing = cleaned;
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0)
            return cleaned;
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonicalPath = QFileInfo(existing.isEmpty() ? QStringLiteral("/") : existing).canonicalFilePath();
    return canonicalPath.isEmpty() ? cleaned : QDir::cleanPath(canonicalPath + rest);
}

} // namespace

bool IsAbsoluteCoursePath(const QString& path)
{
    if (path.startsWith(u'/') || path.startsWith(u'\\'))
        return true;
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter();
}

QString ResolveCoursePath(const QString& path)
{
    if (QFileInfo::exists(path))
        return path;
    const QStringList steps = path.split(u'/');
    QString resolved = steps.value(0);
    for (qsizetype i = 1; i < steps.size(); ++i) {
        const QString candidate = resolved + u'/' + steps.at(i);
        if (QFileInfo::exists(candidate)) {
            resolved = candidate;
            continue;
        }
        const QStringList entries = QDir(resolved.isEmpty() ? QStringLiteral("/") : resolved)
                                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
            return entry.compare(steps.at(i), Qt::CaseInsensitive) == 0;
        });
        if (found == entries.end())
            return path;
        resolved += u'/' + *found;
    }
    return resolved;
}

bool IsInsideFolder(const QString& path, const QString& root)
{
    QString base = realLocation(root);
    if (!base.endsWith(u'/'))
        base += u'/';
    return realLocation(path).startsWith(base);
}
