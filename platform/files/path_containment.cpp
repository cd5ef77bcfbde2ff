#include "platform/files/path_containment.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

QString ResolvePathIgnoringCase(const QString& path)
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

QString RealPathLocation(const QString& path)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A link whose target does not exist yet still decides where a write
    // through it lands, so it is followed like every other link.
    for (int hops = 0; hops < 40; ++hops) {
        QString existing = current;
        QString rest;
        bool followed = false;
        while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
            const QFileInfo info(existing);
            if (info.isSymLink()) {
                current = QDir::cleanPath(info.symLinkTarget() + rest);
                followed = true;
                break;
            }
            const qsizetype slash = existing.lastIndexOf(u'/');
            if (slash < 0)
                return current;
            rest = existing.mid(slash) + rest;
            existing = existing.left(slash);
        }
        if (followed)
            continue;
        const QString canonical =
            QFileInfo(existing.isEmpty() ? QStringLiteral("/") : existing).canonicalFilePath();
        return canonical.isEmpty() ? current : QDir::cleanPath(canonical + rest);
    }
    return current;
}

namespace {

// Whether a real location lies below a real folder location; both are clean,
// so a sibling that merely shares the folder's name as a prefix is not below.
bool liesBelow(const QString& location, QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return location.startsWith(folder);
}

} // namespace

bool IsPathInsideFolder(const QString& path, const QString& root)
{
    return liesBelow(RealPathLocation(path), RealPathLocation(root));
}

bool IsPathAtOrInsideFolder(const QString& path, const QString& root)
{
    const QString location = RealPathLocation(path);
    const QString folder = RealPathLocation(root);
    return location == folder || liesBelow(location, folder);
}
