/*
 * Builds a Flash movie's markup from an optional template, and copies the movie into the page
 * folder's "images" subfolder, returning the file name the markup refers to.
 */
#include "editor/dialogs/flash_insertion.h"

#include <QDir>
#include <QFileInfo>

QString BuildFlashHtml(const std::optional<QString>& templateText, const QString& fileName, const QString& width,
                       const QString& height)
{
    const QString name = fileName.toHtmlEscaped();
    const QString w = width.toHtmlEscaped();
    const QString h = height.toHtmlEscaped();
    // Without a template, the fixed EMBED refers to "images/<name>", which matches where
    // CopyFlashMovie puts the file.
    if (!templateText) {
        return QStringLiteral("<p align=\"center\"><embed align=\"baseline\" src=\"images/%1\" width=\"%2\" height=\"%3\" "
                              "type=\"application/x-shockwave-flash\" border=\"0\"></p>")
            .arg(name, w, h);
    }
    QString html = *templateText;
    // Each placeholder is replaced at every occurrence; a template without one simply leaves that
    // value out.
    html.replace(QStringLiteral("%%WIDTH%%"), w);
    html.replace(QStringLiteral("%%HEIGHT%%"), h);
    html.replace(QStringLiteral("%%SOURCE%%"), name);
    return html;
}

std::optional<QString> CopyFlashMovie(const QString& pageFolder, const QString& movie, const ReplaceQuestion& replace)
{
    // Backslashes become slashes before the relative check; e.g. movie "clips\a.swf" with page
    // folder "/c/p" gives source "/c/p/clips/a.swf" and target "/c/p/images/a.swf".
    QString source = QDir::fromNativeSeparators(movie);
    if (QDir::isRelativePath(source))
        source = QDir(pageFolder).filePath(source);
    const QString fileName = QFileInfo(source).fileName();
    // A path ending in a separator has no file name, so nothing is copied.
    if (fileName.isEmpty())
        return std::nullopt;
    const QString target = QDir(QDir(pageFolder).filePath(QStringLiteral("images"))).filePath(fileName);
    if (CopyFileIntoCourse(source, target, replace) == CourseCopyResult::Failed)
        return std::nullopt;
    return fileName;
}
