#include "gridwright/model/layout_file.h"

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "controls/grid/number_format.h"
#include "framework/core/display_metrics.h"
#include "gridwright/model/chart_view.h"
#include "platform/archive/archive.h"
#include "platform/winapi/crt_number.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kFileDpi = 96;

// The screen's DPI when the file's 96-DPI pixels differ from it; nothing
// when they are the same.
std::optional<std::pair<int, int>> screenDpiToConvert()
{
    const CDisplayMetrics& metrics = CDisplayMetrics::Get();
    const int dpiX = metrics.GetHorizontalDpi();
    const int dpiY = metrics.GetVerticalDpi();
    if (!metrics.IsDpiAware() || (dpiX == kFileDpi && dpiY == kFileDpi) || dpiX <= 0 || dpiY <= 0)
        return std::nullopt;
    return std::make_pair(dpiX, dpiY);
}

} // namespace

CLayoutFile::CLayoutFile(CGridModel& table, std::unique_ptr<CChartView>& chart, CHtmlSettings& html)
    : m_table(table)
    , m_chart(chart)
    , m_html(html)
{
}

void CLayoutFile::Store(CArchive& ar)
{
    ar.WriteInt32(kFileVersion);
    const auto dpi = screenDpiToConvert();
    // The sizes are put back as they were, not converted back: a round
    // trip through 96 DPI would move odd sizes by a pixel at every save.
    struct Restore
    {
        CGridModel& table;
        std::vector<int> heights, widths;
        std::vector<std::pair<int32_t, int32_t>> fonts;
        ~Restore()
        {
            for (size_t r = 0; r < heights.size(); ++r)
                table.SetRowHeight(int(r), heights[r]);
            for (size_t c = 0; c < widths.size(); ++c)
                table.SetColumnWidth(int(c), widths[c]);
            for (size_t i = 0; i < fonts.size(); ++i) {
                table.GetFormat(int(i))->Font.lfHeight = fonts[i].first;
                table.GetFormat(int(i))->Font.lfWidth = fonts[i].second;
            }
        }
    };
    {
        Restore restore{m_table, {}, {}, {}};
        if (dpi) {
            for (int r = 0; r < m_table.GetRowCount(); ++r)
                restore.heights.push_back(m_table.GetRowHeight(r));
            for (int c = 0; c < m_table.GetColumnCount(); ++c)
                restore.widths.push_back(m_table.GetColumnWidth(c));
            for (int i = 0; i < m_table.GetFormatCount(); ++i)
                restore.fonts.emplace_back(m_table.GetFormat(i)->Font.lfHeight, m_table.GetFormat(i)->Font.lfWidth);
            ScaleTable(m_table, kFileDpi, dpi->first, kFileDpi, dpi->second);
        }
        m_table.Serialize(ar);
    }
    ClearNumberFormatTexts(m_table);
    m_chart->Serialize(ar);
    m_html.Serialize(ar);
}

void CLayoutFile::Load(const QByteArray& bytes)
{
    CArchive ar(bytes);
    const int32_t version = ar.ReadInt32();
    // Version 1 wrote font face names as 32-byte fields of 8-bit text.
    if (version == 1)
        ar.SetWideFaceNames(false);
    const bool wideFaceNames = ar.HasWideFaceNames();

    const qint64 tableAt = ar.GetPosition();
    CGridModel table;
    table.Serialize(ar);
    const qint64 tableEnd = ar.GetPosition();

    // The fresh chart starts as File New leaves one, so that the rule on
    // the names of its axes works as it does on the window's chart.
    auto chart = std::make_unique<CChartView>();
    chart->SetTable(&table);
    chart->Serialize(ar);

    CHtmlSettings html = m_html;
    if (version >= kHtmlSettingsVersion)
        html.Serialize(ar);

    // Everything was read: the window's objects take it over. The table
    // section starts the archive's class map, so its bytes read alone make
    // the same cells again.
    CArchive tableAr(bytes.mid(tableAt, tableEnd - tableAt));
    tableAr.SetWideFaceNames(wideFaceNames);
    m_table.Serialize(tableAr);
    ClearNumberFormatTexts(m_table);
    m_table.ScaleForDpi();

    if (m_chart)
        chart->SetHost(m_chart->GetHost());
    chart->SetTable(&m_table);
    chart->RefreshModels();
    m_chart = std::move(chart);
    m_html = html;
    m_loadedVersion = version;
}

void CLayoutFile::InitNewTable(CGridModel& table)
{
    table.DeleteAllItems();
    table.GridLineColor = kGridLineColor;
    table.SetNumberFormats(DefaultNumberFormats());
    table.SetRowCount(20);
    table.SetColumnCount(8);
    table.SetModified(false);
}

void CLayoutFile::ScaleTable(CGridModel& table, int numX, int denX, int numY, int denY)
{
    for (int r = 0; r < table.GetRowCount(); ++r)
        table.SetRowHeight(r, WinApi::mulDiv(table.GetRowHeight(r), numY, denY));
    for (int c = 0; c < table.GetColumnCount(); ++c)
        table.SetColumnWidth(c, WinApi::mulDiv(table.GetColumnWidth(c), numX, denX));
    for (int i = 0; i < table.GetFormatCount(); ++i) {
        WinApi::LOGFONT& font = table.GetFormat(i)->Font;
        font.lfHeight = WinApi::mulDiv(font.lfHeight, numY, denY);
        font.lfWidth = WinApi::mulDiv(font.lfWidth, numX, denX);
    }
}

void CLayoutFile::ClearNumberFormatTexts(CGridModel& table)
{
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            if (auto* number = dynamic_cast<CGridCellDbl*>(table.GetCell(r, c)))
                number->NumberFormat.clear();
}
