/*
 * Turns page paths into the form stored relative to the manifest folder, and converts paths to and
 * from CSS url() values. MakePagePathRelative changes both of its arguments in place. On success
 * the folder ends with a single "/"; on failure the folder is cleared and the path is left alone.
 */
#include "editor/design/page_paths.h"

#include "framework/core/file_path.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr uint32_t kMessageNotRelativeToManifest = 506;

} // namespace

bool MakePagePathRelative(QString& folder, QString& path)
{
    // Trailing separators are stripped so that MakeRelativePath gets a bare folder; one "/" is put
    // back at the end.
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    QString result = path;
    // Only absolute paths are made relative; a relative path is kept as given.
    if (QDir::isAbsolutePath(path)) {
        if (!MakeRelativePath(result, folder, kMessageNotRelativeToManifest, true)) {
            folder.clear();
            return false;
        }
    }
    // "./a" and ".\a" become "a". A single leading backslash is dropped, but a path starting with
    // two backslashes keeps both.
    if (result.startsWith(u"./") || result.startsWith(u".\\"))
        result.remove(0, 2);
    else if (result.startsWith(u'\\') && !result.startsWith(u"\\\\"))
        result.remove(0, 1);
    // The suffix is tested on a copy with "/" separators, so "docs\intro" gets one and becomes
    // "docs\intro.html".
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
    QString url = QString(path).replace(u'\\', u'/');
    // Blanks, quotes and parentheses end an unquoted url: such a path is
    // written as a string.
    const bool plain = std::none_of(url.cbegin(), url.cend(), [](QChar c) {
        // A path such as "my file.png" becomes url("my file.png"), with inner double quotes
        // escaped.
        return c.isSpace() || c == u'"' || c == u'\'' || c == u'(' || c == u')';
    });
    if (!plain)
        url = u'"' + url.replace(u'"', u"\\\""_s) + u'"';
    return QStringLiteral("url(%1)").arg(url);
}

QString PathFromCssUrl(const QString& value)
{
    QString path = value.trimmed();
    // The "url(" prefix is matched in any case, and the text inside it is trimmed.
    if (path.startsWith(u"url(", Qt::CaseInsensitive) && path.endsWith(u')'))
        path = path.mid(4, path.size() - 5).trimmed();
    // A quoted url names the string's text.
    if (path.size() >= 2 && (path.front() == u'"' || path.front() == u'\'') && path.back() == path.front())
        path = path.mid(1, path.size() - 2).replace(u"\\\""_s, u"\""_s).replace(u"\\'"_s, u"'"_s);
    // Backslashes left in the text become "/" first and then the platform's separators.
    return QDir::toNativeSeparators(path.replace(u'\\', u'/'));
}
