/*
 * Builds an HTML page from a template, the grid and the chart, then writes it and any button
 * pictures it names. LoadTemplate supplies the template text. BuildPage gathers key/value pairs
 * and fills them in one left-to-right pass: the table identifier, side-by-side widths, chart SVG,
 * table style and markup, and the cell and chart script arrays. WritePage saves the result as
 * UTF-16LE text, and WriteButtonImages copies the pictures beside it. ChartSize and
 * MinimumPageSize share the same margins, so in the two chart layouts a page at the minimum size
 * leaves the chart exactly kMinChartSize pixels each way.
 */
#include "gridwright/model/html_page_writer.h"

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "framework/core/file_exception.h"
#include "framework/core/save_file.h"
#include "framework/core/text_file.h"
#include "gridwright/layouthtml/layout_table_html.h"
#include "gridwright/model/chart_view.h"
#include "platform/resources/resource_lookup.h"
#include "platform/winapi/code_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace {

// Line end of the generated script and markup; WritePage turns each CR LF back into LF before its
// text-mode write.
const QString kCrLf = QStringLiteral("\r\n");
// Resource type under which both the templates and the button pictures are looked up.
constexpr uint16_t kCustomType = 301;

// A number format as the text of a double-quoted script string that cannot
// end the string or the script element.
QString scriptString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Escapes go in just before the character they guard, so say "hi" comes out as say \"hi\".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u'"')
            out += u'\\';
        // A slash after '<' gets a backslash, so "</script>" comes out as "<\/script>". The HTML
        // parser does not take that as the end of the script element, while the script still reads
        // it as "</script>".
        if (c == u'/' && i > 0 && text[i - 1] == u'<')
            out += u'\\';
        // A raw CR or LF would break the quoted string, so each is written as its two-character
        // escape and the character itself is skipped.
        if (c == u'\n' || c == u'\r') {
            out += c == u'\n' ? QStringLiteral("\\n") : QStringLiteral("\\r");
            continue;
        }
        out += c;
    }
    return out;
}

// Replaces every occurrence of each key in the text, left to right, without
// searching what was put in.
QString fillPlaceholders(const QString& text, const std::vector<std::pair<QString, QString>>& values)
{
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        // At each position the key found earliest in the rest of the text wins; on a tie the pair
        // listed first in values wins, since only a strictly smaller index replaces best.
        qsizetype best = -1;
        const std::pair<QString, QString>* found = nullptr;
        for (const auto& value : values) {
            const qsizetype index = text.indexOf(value.first, at);
            if (index >= 0 && (best < 0 || index < best)) {
                best = index;
                found = &value;
            }
        }
        // No key occurs after at, so the rest of the text is copied as it is.
        if (!found) {
            out += QStringView(text).mid(at);
            break;
        }
        out += QStringView(text).mid(at, best - at);
        out += found->second;
        // Searching resumes after the replaced key, not after the inserted value, so keys inside
        // inserted texts stay literal. Example: "a%%TABLEID%%b" with %%TABLEID%% → "x" gives
        // "axb".
        at = best + found->first.size();
    }
    return out;
}

} // namespace

// The ids use the grid's own row and column numbers, so with one fixed row and one fixed column
// the first data cell is R1C1. Every entry, the last one included, ends with a comma.
QString CHtmlPageWriter::CellInfoScript(const CGridModel& grid)
{
    QString out = QStringLiteral("var aCellInfo =") + kCrLf + QStringLiteral("  [") + kCrLf;
    for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c) {
        for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r) {
            const CGridCell* cell = grid.GetCell(r, c);
            if (!cell || cell->IsReadOnly())
                continue;
            // Only CGridCellDbl cells carry a format index; every other editable cell gets F:-1.
            const auto* number = dynamic_cast<const CGridCellDbl*>(cell);
            out += QStringLiteral("  { id:\"R%1C%2\", T:%3, F:%4, V: \"\" },")
                       .arg(r)
                       .arg(c)
                       .arg(cell->GetCellType())
                       .arg(number ? int(number->NumberFormatIndex) : -1)
                   + kCrLf;
        }
    }
    out += QStringLiteral("  ]") + kCrLf + kCrLf;
    out += QStringLiteral("var aCellFormat =") + kCrLf + QStringLiteral("  [") + kCrLf;
    // Formats are listed in the grid's order, so an F value indexes aCellFormat; each one is
    // escaped before it goes between quotes.
    for (const QString& format : grid.GetNumberFormats())
        out += QStringLiteral("  \"%1\",").arg(scriptString(format)) + kCrLf;
    out += QStringLiteral("  ]") + kCrLf;
    return out;
}

std::optional<QSize> CHtmlPageWriter::ChartSize(const CHtmlSettings& settings)
{
    // Side by side, the table width and a 10-pixel gap come off the page width: the defaults 600 x
    // 400 with a 250 table leave 340 x 390. Every other value except TableOnly, Tabs included,
    // loses 75 across, giving 525 x 390.
    switch (settings.layout) {
    case CHtmlSettings::SideBySide:
        return QSize(settings.width - settings.tableWidth - 10, settings.height - 10);
    case CHtmlSettings::TableOnly:
        return std::nullopt;
    default:
        return QSize(settings.width - 75, settings.height - 10);
    }
}

QSize CHtmlPageWriter::MinimumPageSize(const CHtmlSettings& settings)
{
    // These are the same margins as ChartSize plus the minimum chart. Side by side with a 250
    // table the page must be at least 270 x 20; any other layout needs 85 x 20.
    const int across = settings.layout == CHtmlSettings::SideBySide ? settings.tableWidth + 10 : 75;
    return QSize(across + kMinChartSize, 10 + kMinChartSize);
}

bool CHtmlPageWriter::IsValidIdentifier(const QString& id)
{
    // An empty identifier passes; Other_Control covers the C0 and C1 control characters, tab and
    // line ends included.
    for (QChar c : id) {
        if (c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'&' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString CHtmlPageWriter::ProposeIdentifier(const QString& title)
{
    QString id = title;
    for (QChar& c : id) {
        // Each character is tested on its own, so the result keeps the title's length: "a<b"
        // becomes "a_b".
        if (!IsValidIdentifier(QString(c)))
            c = u'_';
    }
    return id;
}

std::optional<QString> CHtmlPageWriter::LoadTemplate(int layout, const QString& programFolder, CFileException* error)
{
    // For layout 1 this is Template1.html inside programFolder.
    const QString path = QDir(programFolder).filePath(QStringLiteral("Template%1.html").arg(layout));
    // An empty folder skips the disk entirely and goes straight to the resource.
    if (!programFolder.isEmpty() && QFileInfo::exists(path)) {
        QFile file(path);
        // A path that exists but is no regular file, such as a folder of that name, is reported as
        // access denied; the resource is not tried then.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = CFileException(CFileException::accessDenied, path, file.errorString());
            return std::nullopt;
        }
        const QByteArray bytes = file.readAll();
        // readAll gives no failure flag of its own, so the device's error state is what tells a
        // failed read apart.
        if (file.error() != QFileDevice::NoError) {
            if (error)
                *error = CFileException(CFileException::hardIO, path, file.errorString());
            return std::nullopt;
        }
        // A template on disk is decoded with the ANSI code page, while the built-in resource below
        // is decoded as UTF-8.
        return DecodeTextFileBytes(bytes, WinApi::CodePage::Ansi);
    }
    const auto resource = Resources::ResourceLookup::current().custom(QStringLiteral("TEMPLATE%1.HTML").arg(layout),
                                                                      kCustomType);
    // With neither a file nor a resource, fileNotFound names the resource, not the disk path.
    if (!resource) {
        if (error)
            *error = CFileException(CFileException::fileNotFound, QStringLiteral("TEMPLATE%1.HTML").arg(layout));
        return std::nullopt;
    }
    return DecodeTextFileBytes(*resource, WinApi::CodePage::Utf8);
}

QString CHtmlPageWriter::BuildPage(const QString& templateText, const CGridModel& grid, CChartView* chart,
                                   const CHtmlSettings& settings)
{
    // fillPlaceholders fills these pairs in one pass; their order here only decides which key wins
    // when two keys start at the same place.
    std::vector<std::pair<QString, QString>> values;
    values.emplace_back(QStringLiteral("%%TABLEID%%"), settings.tableId);
    QString script = CellInfoScript(grid);
    const std::optional<QSize> chartSize = ChartSize(settings);
    // Chart parts go in only for a layout with a chart and a non-null chart object. Otherwise the
    // chart and size placeholders stay in the page exactly as the template has them.
    if (chartSize && chart) {
        if (settings.layout == CHtmlSettings::SideBySide) {
            // Both sides receive the table width, "250px" with the defaults.
            const QString size = QStringLiteral("%1px").arg(settings.tableWidth);
            values.emplace_back(QStringLiteral("%%SIZELEFT%%"), size);
            values.emplace_back(QStringLiteral("%%SIZERIGHT%%"), size);
        }
        QString svg = chart->CreateSvg(chartSize->width(), chartSize->height(), settings.fixedSize);
        // Anything before the first "<svg " is cut. No match (-1) or a match at position 0 leaves
        // the SVG whole.
        const qsizetype start = svg.indexOf(QStringLiteral("<svg "));
        if (start > 0)
            svg.remove(0, start);
        values.emplace_back(QStringLiteral("<!-- Chart -->"), svg);
        // The chart's script arrays follow the cell arrays in the same inserted block.
        script += chart->GetChartInfoScript();
    }
    values.emplace_back(QStringLiteral("<!-- Table -->"),
                        CLayoutTableHtml::StyleBlock(grid) + CLayoutTableHtml::TableMarkup(grid, settings.tableId));
    values.emplace_back(QStringLiteral("/* tableinfoarray */"), script);
    return fillPlaceholders(templateText, values);
}

// A failed write still closes the file, but that close error is discarded so that *error reports
// the write failure as hardIO. Otherwise Close's result is returned, so a failure while closing
// also fails the call with *error set by Close.
bool CHtmlPageWriter::WritePage(const QString& path, const QString& page, CFileException* error)
{
    // The file writes each line end as CR LF.
    QString text = page;
    // Existing CR LF pairs become LF first, so each line end reaches the file once as CR LF; a
    // lone CR passes through unchanged.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text += u'\n';
    CStdioFile file;
    if (!file.Open(path, FileMode::modeCreate | FileMode::modeWrite | FileMode::typeText, WinApi::CodePage::Utf16LE,
                   error))
        return false;
    if (!file.WriteString(text)) {
        CFileException ignored;
        file.Close(&ignored);
        if (error)
            *error = CFileException(CFileException::hardIO, path);
        return false;
    }
    return file.Close(error);
}

bool CHtmlPageWriter::WriteButtonImages(const QString& pagePath, const QString& page, CFileException* error)
{
    static const struct {
        const char* file;
        const char* resource;
    } kImages[] = {{"Table.png", "TABLE.PNG"}, {"Chart.png", "CHART.PNG"}};
    const QDir folder = QFileInfo(pagePath).absoluteDir();
    for (const auto& image : kImages) {
        const QString file = QString::fromLatin1(image.file);
        // The pattern takes src in any letter case, spaces around '=', an optional quote, the
        // exact file name, then a quote, space or '>'. So src="Table.png" and src=Table.png>
        // match, while src="img/Table.png" and src="MyTable.png" do not.
        const QRegularExpression named(QStringLiteral("\\b[sS][rR][cC]\\s*=\\s*[\"']?%1[\"'\\s>]")
                                           .arg(QRegularExpression::escape(file)));
        if (!page.contains(named))
            continue;
        const QString target = folder.filePath(file);
        // isSymLink also catches a link whose target is missing, which exists() reports as absent,
        // so such a link is left alone too.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        const auto bytes = Resources::ResourceLookup::current().custom(QString::fromLatin1(image.resource), kCustomType);
        // A missing resource ends the loop; a picture already written before it stays on disk.
        if (!bytes) {
            if (error)
                *error = CFileException(CFileException::fileNotFound, QString::fromLatin1(image.resource));
            return false;
        }
        // Each picture is opened, filled with the resource bytes and committed through SaveFile; a
        // failed open or commit ends the call with *error passed to those helpers.
        SafeSave::SaveFile save(target);
        if (!OpenSaveFile(save, error))
            return false;
        save.write(*bytes);
        if (!CommitSaveFile(save, error))
            return false;
    }
    return true;
}
