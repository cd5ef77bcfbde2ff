#pragma once

// The layout file: the file version, the table's grid record, the chart's
// three blocks and the Create HTML settings, on one archive. Reading takes
// nothing over before the whole file was read: the table, the chart and the
// settings are read into fresh objects first, so a file that breaks anywhere
// leaves the window's table, chart and settings as they were.

#include "gridwright/model/html_settings.h"
#include "platform/archive/windows_records.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

class CArchive;
class CChartView;
class CGridModel;

class CLayoutFile
{
public:
    static constexpr int32_t kFileVersion = 3;
    // Create HTML settings are stored from this file version on.
    static constexpr int32_t kHtmlSettingsVersion = 3;
    static constexpr WinApi::COLORREF kGridLineColor = 0xDED7D0; // RGB(208, 215, 222)

    CLayoutFile(CGridModel& table, std::unique_ptr<CChartView>& chart, CHtmlSettings& html);

    // Writes the whole file. The table's sizes and fonts are written at
    // 96 DPI and put back afterwards; number cells drop their cached format
    // texts.
    void Store(CArchive& ar);
    // Reads the whole file from the bytes; throws CArchiveException and
    // changes nothing when any part of it cannot be read. On success the
    // table is replaced, the chart object is a new one (given the old one's
    // host and the table), and the settings are the file's from version 3
    // on, else kept.
    void Load(const QByteArray& bytes);
    // The file version of the last load.
    int32_t LoadedVersion() const { return m_loadedVersion; }

    // A table as the program starts with it: 20 x 8 cells without fixed rows
    // or columns, the two number formats, the layout's grid-line colour.
    static void InitNewTable(CGridModel& table);
    // Row heights, column widths and the fonts of every format multiplied by
    // num / den (rounded to nearest) in each direction.
    static void ScaleTable(CGridModel& table, int numX, int denX, int numY, int denY);
    // Empties the cached format text of every number cell, so that each
    // formats its value with the list entry of its index.
    static void ClearNumberFormatTexts(CGridModel& table);

private:
    CGridModel& m_table;
    std::unique_ptr<CChartView>& m_chart;
    CHtmlSettings& m_html;
    int32_t m_loadedVersion = 0;
};
