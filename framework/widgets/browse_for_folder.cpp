#include "framework/widgets/browse_for_folder.h"

#include "platform/classlib/folder_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString rootFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

} // namespace

QString FolderBrowserStart(const QString& path)
{
    // Stored paths may use either separator.
    QString candidate = QDir::fromNativeSeparators(QString(path).replace(u'\\', u'/'));
    while (!candidate.isEmpty()) {
        if (QFileInfo(candidate).isDir())
            return candidate;
        const qsizetype cut = candidate.lastIndexOf(u'/');
        if (cut < 0)
            break;
        // The separator of the root folder stays.
        candidate.truncate(cut == 0 ? 1 : cut);
        if (cut == 0 && QFileInfo(candidate).isDir())
            return candidate;
    }
    return rootFolder();
}

bool BrowseForFolder(QWidget* owner, QString& path, uint32_t titleId, int rootCsidl, bool noNewFolder)
{
    // Only the desktop is offered as a root here; the browser starts at the
    // path's nearest folder or at that root.
    Q_UNUSED(rootCsidl);
    FolderRequest request;
    request.title = titleId ? LoadResourceString(titleId) : QString();
    request.startFolder = FolderBrowserStart(path);
    request.newFolderButton = !noNewFolder;
    QString chosen;
    if (!AskFolder(owner, request, chosen))
        return false;
    path = chosen;
    return true;
}
