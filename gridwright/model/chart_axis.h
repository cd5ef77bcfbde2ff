#pragma once

// One axis of the chart: the horizontal X axis or one of the vertical Y axes.
// Holds the range, its division and power-of-ten factor, the range before the
// first zoom, the look (colour, font, ticks, title) and what the last layout
// computed; reads and writes its record in the layout file.

#include "platform/archive/archive_object.h"
#include "platform/archive/windows_records.h"

#include <QString>

#include <cstdint>

class CArchive;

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
    int32_t m_nFlags = kYAxisFlags;
    int32_t m_nGridFlags = NoGridAtMinimum;
    WinApi::RECT m_reserved;

private:
    void readRange(CArchive& ar);
    void readVersion1Or2(CArchive& ar, int32_t version);
    void repairFactors();
};
