#include "editor/design/page_paths.h"

#include "framework/core/file_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr uint32_t kMessageNotRelativeToManifest = 506;

} // namespace

bool MakePagePathRelative(QString& folder, QString& path)
{
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    QString result = path;
    if (QDir::isAbsolutePath(path)) {
        if (!MakeRelativePath(result, folder, kMessageNotRelativeToManifest, true)) {
            folder.clear();
            return false;
        }
    }
    if (result.startsWith(u"./") || result.startsWith(u".\\"))
        result.remove(0, 2);
    else if (result.startsWith(u'\\') && !result.startsWith(u"\\\\"))
        result.remove(0, 1);
    if (QFileInfo(QString(result).replace(u'\\', u'/')).suffix().isEmpty())
        result += QStringLiteral(".html");
    path = result;
    folder += u'/';
    return true;
}

QString CssUrlFromPath(const QString& path)
{
    // A backslash in CSS starts an escape ("\b" is no "b"): store "/".
    if (path.isEmpty())
        return {};
    return QStringLiteral("url(%1)").arg(QString(path).replace(u'\\', u'/'));
}

QString PathFromCssUrl(const QString& value)
{
    QString path = value;
    if (path.startsWith(u"url(") && path.size() >= 5)
        path = path.mid(4, path.size() - 5);
    return QDir::toNativeSeparators(path.replace(u'\\', u'/'));
}
