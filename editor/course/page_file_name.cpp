/*
 * Proposes and checks page file names: the proposal counts seconds upward until no file of that
 * name exists, and the check refuses bad characters, over-long names and paths that are folders or
 * outside the page folder, before reporting whether the file already exists.
 */
#include "editor/course/page_file_name.h"

#include "platform/files/path_containment.h"

#include <QFileInfo>

QString ProposePageFileName(const QString& prefix, const QString& pageFolder, int64_t secondsSince1970)
{
    // No upper bound: the loop ends at the first free name, so prefix "page" and 42 seconds give
    // "page00042", or "page00043" when that file exists.
    for (int64_t seconds = secondsSince1970;; ++seconds) {
        const QString name = prefix + QStringLiteral("%1").arg(seconds, 5, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(pageFolder + name))
            return name;
    }
}

bool HasValidPageFileNameCharacters(const QString& name)
{
    static const QString refused = QStringLiteral("\\/:*?[]|<>+=;,\"");
    for (const QChar c : name) {
        if (refused.contains(c))
            return false;
    }
    return true;
}

PageFileNameCheck CheckPageFileName(const QString& name, const QString& pageFolder)
{
    PageFileNameCheck check;
    if (name.isEmpty() || !HasValidPageFileNameCharacters(name) || name.endsWith(u'.') || name.endsWith(u' '))
        return check;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return check;
    }
    QString fileName = name;
    // Only a name without an extension gets ".html"; "intro.txt" is kept as typed.
    if (QFileInfo(name).suffix().isEmpty())
        fileName += QStringLiteral(".html");
    // The longest name the file systems here take, in bytes.
    constexpr qsizetype kMaxNameBytes = 255;
    // The limit is on UTF-8 bytes, so a name of non-ASCII characters reaches it with fewer
    // characters.
    if (fileName.toUtf8().size() > kMaxNameBytes)
        return check;
    const QString path = pageFolder + fileName;
    const QFileInfo info(path);
    if (info.isDir() || !IsPathInsideFolder(path, pageFolder))
        return check;
    check.fileName = fileName;
    // QFileInfo::exists is false for a symbolic link whose target is missing, so such a link is
    // reported as Exists too.
    check.result = info.exists() || info.isSymLink() ? PageFileNameCheck::Exists : PageFileNameCheck::Valid;
    return check;
}
