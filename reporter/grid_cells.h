#pragma once

// The statistics grid's own cells and formats: a labelled bar of up to two
// coloured segments, the title cell of a table, and a working time shown as
// hours and minutes; the bar format carries the four display colours.

#include "controls/grid/cell_format.h"
#include "controls/grid/grid_cell.h"
#include "reporter/core/result_table.h"

#include <array>

class CReporterConfig;

class CCellFormatBar : public CCellFormat
{
public:
    // Font height 14 and the settings' colours.
    explicit CCellFormatBar(const CReporterConfig& config);
    std::array<WinApi::COLORREF, 4> colors;
};

class CCellFormatHeader : public CCellFormat
{
public:
    // One line, a grey background, font height 20.
    CCellFormatHeader();
};

class CGridCellBar : public CGridCell
{
public:
    static constexpr int kType = ResultCell::Bar;
    // The light grey box behind the segments.
    static constexpr WinApi::COLORREF kBoxColor = 0xF0F0F0;

    QString GetText() const override { return m_label; }
    void SetText(const QString& text) override { m_label = text; }
    CGridCell* Clone() const override;
    bool IsEmpty() const override { return m_label.isEmpty(); }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override { return false; }
    int GetCellType() const override { return kType; }

    // The bar's area in a cell rectangle, for a label of that height (device pixels).
    static QRect BarRect(const QRect& cell, int labelHeight, double scaleX, double scaleY);

    QString m_label;
    BarValues m_values;
    CUser* m_user = nullptr;
    CContent* m_content = nullptr;
};

class CGridCellHeader : public CGridCell
{
public:
    static constexpr int kType = ResultCell::Header;
    QString GetText() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    CGridCell* Clone() const override;
    bool IsEmpty() const override { return m_text.isEmpty(); }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override { return false; }
    int GetCellType() const override { return kType; }

    QString m_text;
};

class CGridCellTime : public CGridCell
{
public:
    static constexpr int kType = ResultCell::Time;
    // Whole minutes, six digits: what the grid sorts and exports.
    QString GetText() const override;
    void SetText(const QString& text) override;
    CGridCell* Clone() const override;
    bool IsEmpty() const override { return m_blank; }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override { return false; }
    int GetCellType() const override { return kType; }

    int64_t m_seconds = 0;
    // A time cell that shows nothing (a grade without records).
    bool m_blank = false;
};
