/*
 * Resolves the layout file an HTML object names, confined to the page's folder tree, and returns
 * that file's table as HTML. The object gives the relative name, pageFolder gives the starting
 * folder, and tableHtmlOf reads the file into a grid model and hands it to CLayoutTableHtml. Any
 * failure along the way gives no value rather than an error.
 */
#include "gridwright/layouthtml/layout_table_source.h"

#include "controls/grid/grid_model.h"
#include "framework/core/path_containment.h"
#include "framework/html/html_helpers.h"
#include "gridwright/layouthtml/layout_table_html.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/html/html_dom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Layouts in pages are small; a file beyond this is not a layout to draw.
constexpr qint64 kMaxLayoutBytes = 64 * 1024 * 1024;

// The folder the page's relative references start from.
QString pageFolder(const HtmlDocument& document)
{
    // A page loaded from a file uses its own folder; otherwise the base URL decides, and a page
    // with neither has no folder.
    if (!document.filePath().isEmpty())
        return QFileInfo(document.filePath()).absolutePath();
    QString base = document.baseUrl();
    if (base.isEmpty())
        return {};
    const QUrl url(base);
    if (url.isLocalFile())
        base = url.toLocalFile();
    else if (!url.scheme().isEmpty() && url.scheme().size() > 1)
        return {}; // no pages from elsewhere
    const QFileInfo info(base);
    if (info.isDir() || base.endsWith(u'/'))
        return QDir::cleanPath(info.absoluteFilePath());
    return info.absolutePath();
}

// The table of a layout file: its version, then the grid record.
std::optional<QString> tableHtmlOf(const QString& path, const QString& tableId)
{
    QFile file(path);
    // The size check comes before the read, so an oversized file is never loaded.
    if (!QFileInfo(path).isFile() || file.size() > kMaxLayoutBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A short read would hand the archive a truncated grid record.
    if (bytes.size() != file.size())
        return std::nullopt;
    CGridModel grid;
    try {
        CArchive ar(bytes);
        // A version of 1 turns off wide face names in the archive before the grid record is read.
        if (ar.ReadInt32() == 1)
            ar.SetWideFaceNames(false);
        grid.Serialize(ar);
    } catch (const CArchiveException&) {
        return std::nullopt;
    }
    QString id = tableId;
    id.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;")).replace(u'<', QStringLiteral("&lt;"));
    return CLayoutTableHtml::StyleBlock(grid) + CLayoutTableHtml::TableMarkup(grid, id);
}

} // namespace

int32_t CLayoutTableSource::GetReadyState(const HtmlElement&)
{
    return 4;
}

QString CLayoutTableSource::LayoutFileOf(const HtmlElement& object)
{
    if (object.attributeText(QStringLiteral("type")).compare(QLatin1String(kLayoutObjectType), Qt::CaseInsensitive) == 0)
        return object.attributeText(QStringLiteral("data"));
    return HtmlGetObjectParam(object, QStringLiteral("LayoutFile"));
}

std::optional<QString> CLayoutTableSource::CreateHtml(const HtmlElement& object)
{
    QString relative = LayoutFileOf(object);
    if (relative.isEmpty())
        return std::nullopt;
    relative.replace(u'\\', u'/');
    const QString folder = pageFolder(object.document());
    if (folder.isEmpty() || QDir::isAbsolutePath(relative) || QUrl(relative).scheme().size() > 1)
        return std::nullopt;
    const QString path = ResolvePathIgnoringCase(QDir(folder).absoluteFilePath(relative));
    // This refuses references that climb out with "..": "../other/t.tvly" resolves beside the
    // page's folder and gives nothing.
    if (!IsPathInsideFolder(path, folder))
        return std::nullopt;
    return tableHtmlOf(path, object.id());
}

void RegisterLayoutTableSource()
{
    // A function-local static lives until the process ends, so the pointer handed over stays
    // valid, and repeated calls install the same object.
    static CLayoutTableSource source;
    SetLayoutTableSource(&source);
}
