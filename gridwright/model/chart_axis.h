#pragma once

// One axis of the chart: the horizontal X axis or one of the vertical Y axes.
// Holds the range, its division and power-of-ten factor, the range before the
// first zoom, the look (colour, font, ticks, title) and what the last layout
// computed; reads and writes its record in the layout file.

#include "platform/archive/archive_object.h"
#include "platform/archive/windows_records.h"

#include <QString>

#include <cstdint>
#include <vector>

class CArchive;
class QPainter;
class QFont;
struct CChartTarget;

// What the Scale page hands to an axis.
struct CAxisScale
{
    double minimum = 0;
    double maximum = 100;
    double division = 0; // 0 asks for a computed one
    int32_t minorTicks = 1;
    bool logarithmic = false;
    WinApi::COLORREF color = 0;
    QString title;
};

class CAxis : public CObject
{
public:
    enum Flags : int32_t {
        Linear = 0x8,
        Logarithmic = 0x10,
        Categories = 0x20,
        Horizontal = 0x800,
        MinimumFixed = 0x2000,
        Reversed = 0x4000,
    };
    static constexpr int32_t kXAxisFlags = 0x90F;
    static constexpr int32_t kYAxisFlags = 0x1008;
    enum GridFlags : int32_t { NoGridAtMinimum = 0x100, NoGridAtMaximum = 0x200 };
    static constexpr int32_t kVersion = 4;
    // Titles in fonts of this character set are drawn turned to read downward.
    static constexpr uint8_t kOemCharset = 255;

    // An axis with the defaults; the resolution is the screen's.
    CAxis();

    ArchiveClass GetArchiveClass() const override { return {"CAxis", 0}; }
    // The record of version 4; reads versions 1 and 2 in their own layouts
    // and every other version as 4, fonts of versions below 4 converted from
    // pixels at 96 per inch to points.
    void Serialize(CArchive& ar) override;

    // A power of ten, 10 to a multiple of 3, fitting a division (1 for a
    // division that is not positive and finite).
    static double FactorForDivision(double division);
    // Whether the value is 10 to a multiple of 3.
    static bool IsValidFactor(double factor);

    // The range; a division of 0 asks for a nice one (decades on a
    // logarithmic axis). Marks the axis dirty.
    void SetRange(double minimum, double maximum, double division);
    // The range as given; only the division (and factor) is computed.
    void SetRangeUnrounded(double minimum, double maximum, int count);
    void ApplyScale(const CAxisScale& scale);
    void SaveRange();
    void RestoreRange();
    // The device ends; recalculates the transformed range, scale and origin.
    void SetPixelRange(int32_t start, int32_t end);
    // Device coordinates within +-2^30; 0 for a value without a place (not
    // finite, or not positive on a logarithmic axis).
    int32_t ValueToPixel(double value) const;
    double PixelToValue(int32_t pixel) const;
    // Whether the value has a finite place on the axis.
    bool HasPixel(double value) const;
    // Whether ticks, labels and grid lines can be laid out: the minimum below
    // the maximum, both finite, positive on a logarithmic axis, a positive
    // finite division on a linear one.
    bool CanLayOut() const;

    // The walks of the drawing, each stopped after kMaxSteps values. Values
    // of the labelled ticks (linear axes; on a logarithmic axis the
    // exponents of the decades, on a category axis 0.5, 1.5, ...).
    std::vector<double> LabelValues() const;
    // Values of the minor ticks of a linear axis.
    std::vector<double> MinorTickValues() const;
    // Values of the grid lines.
    std::vector<double> GridValues() const;
    // The text of a tick label: "%.*lf" of value / factor, the category
    // number, or the exponent of a decade (drawn raised after "10").
    QString LabelText(double value, int categoryNumber = 0) const;
    // The title with the factor's unit.
    QString TitleText() const;

    static constexpr int kMaxSteps = 10000;

    // The axis font at its point size on the target.
    QFont DeviceFont(const CChartTarget& target) const;
    // Only when dirty: recalculates, measures the labels' reach into the
    // extents, keeps the band width and clears the dirty flag. Returns the
    // band width (for the horizontal axis its bottom extent).
    // The anti-aliased form (surface) keeps the bottom extent of a vertical
    // logarithmic axis at half a line, as a linear one has it.
    int Measure(QPainter& painter, const CChartTarget& target, bool surface = false);
    // Axis line (when drawLine), ticks, labels and title; position is the
    // device coordinate across the axis (y of the X axis, x of a Y axis).
    void Draw(QPainter& painter, const CChartTarget& target, int position, bool drawLine) const;
    // Grid lines from..to across the plot, the zero line, and for a hidden
    // axis its line along the plot edge. The anti-aliased form (surface)
    // takes the pens' widths in device units and their styles as it maps them.
    void DrawGrid(QPainter& painter, const CChartTarget& target, const WinApi::LOGPEN& gridPen,
                  const WinApi::LOGPEN& zeroPen, int from, int to, bool surface = false) const;

    bool IsLogarithmic() const { return (m_nFlags & Logarithmic) != 0; }
    bool IsHorizontal() const { return (m_nFlags & Horizontal) != 0; }

    int32_t m_nNameId = 0;
    int32_t m_nIndex = 0;
    int32_t m_bVisible = 1;
    int32_t m_nOrigin = 0;
    int32_t m_nResX = 96;
    int32_t m_nResY = 96;
    int32_t m_nMinorTicks = 1;
    int32_t m_nTickLength = 4;
    WinApi::COLORREF m_color = 0;
    WinApi::LOGFONT m_font;
    QString m_strName;
    QString m_strTitle;
    int32_t m_bDirty = 1;
    int32_t m_bLogActive = 0;
    double m_dTransMin = 0;
    double m_dTransMax = 100;
    double m_dScale = 1;
    int32_t m_nDecimals = 0;
    double m_dMin = 0;
    double m_dMax = 100;
    double m_dDiv = 20;
    double m_dFactor = 1;
    double m_dSavedMin = 0;
    double m_dSavedMax = 100;
    double m_dSavedDiv = 20;
    double m_dSavedFactor = 1;
    int32_t m_nDevStart = 0;
    int32_t m_nDevEnd = 100;
    WinApi::RECT m_extents;
    int32_t m_nBandWidth = 0; // the width a vertical axis takes left of the plot (measured, not stored)
    int32_t m_nFlags = kYAxisFlags;
    int32_t m_nGridFlags = NoGridAtMinimum;
    WinApi::RECT m_reserved;

private:
    void readRange(CArchive& ar);
    void readVersion1Or2(CArchive& ar, int32_t version);
    void repairFactors();
};
