/*
 * Turns a configured user folder text and a login name into the user file's path and its folder.
 */
#include "userdata/user_file_path.h"

#include "framework/core/path_containment.h"

#include <QFileInfo>

UserFileLocation ResolveUserFile(const QString& userFolder, const QString& loginName)
{
    QString text = userFolder;
    text.replace(u'\\', u'/');
    const bool namesFolder = text.endsWith(u'/');
    // Drops trailing slashes but keeps one character, so "/" stays the root; "C:\Users\" becomes
    // "C:/Users".
    while (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    const QString path = ResolvePathIgnoringCase(text);
    UserFileLocation location;
    // A trailing slash alone is enough to mark a folder, even one that does not exist.
    if (namesFolder || QFileInfo(path).isDir()) {
        location.folder = path;
        location.file = ResolvePathIgnoringCase(path + u'/' + loginName + QStringLiteral(".dat"));
    } else {
        location.file = path;
        location.folder = QFileInfo(path).path();
    }
    return location;
}
