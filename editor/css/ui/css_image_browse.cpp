/*
 * Turns a style record's base path into a starting folder and opens the relative-file picture
 * browse there.
 */
#include "editor/css/ui/css_image_browse.h"

#include "editor/css/ui/css_edit_ids.h"
#include "editor/design/ui/page_dialog_data.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString CssBaseFolder(const QString& basePath)
{
    if (basePath.isEmpty())
        return {};
    QString path = basePath;
    const QUrl url(basePath);
    if (url.isLocalFile())
        path = url.toLocalFile();
    path.replace(u'\\', u'/');
    const QFileInfo info(path);
    // A trailing slash counts as a folder even if none exists, e.g. "C:\site\css\" gives
    // "C:/site/css", while "/site/p.html" gives "/site".
    if (info.isDir() || path.endsWith(u'/'))
        return QDir::cleanPath(path);
    return QDir::cleanPath(info.path());
}

bool BrowseCssImage(QWidget* parent, QString& path, const QString& basePath)
{
    return BrowseRelativeFile(path, CssBaseFolder(basePath), IDS_IMAGE_FILTER, parent);
}
