#pragma once

// The style records of the bar, area and marker kinds, with their defaults
// and their archive forms.

#include "platform/archive/windows_records.h"

#include <cstdint>

class CArchive;

struct CBarStyle
{
    CBarStyle();
    void Serialize(CArchive& ar);

    int32_t m_nMode = 1; // 1 centred, smallest gap wide; 2 adjacent; 4 centred, fixed width
    double m_dWidth = 1.0;
    WinApi::LOGPEN m_frame;
    WinApi::LOGBRUSH m_fill;
    WinApi::COLORREF m_background = 0;
};

struct CAreaStyle
{
    CAreaStyle();
    void Serialize(CArchive& ar);

    int32_t m_nReserved = 0; // written back as read
    WinApi::LOGPEN m_frame;
    WinApi::LOGBRUSH m_fill;
    WinApi::COLORREF m_background = 0;
};

struct CMarkerStyle
{
    CMarkerStyle();
    void Serialize(CArchive& ar);

    WinApi::COLORREF m_cellBackground = 0xFFFFFF;
    int32_t m_bCharacter = 0;
    WinApi::LOGPEN m_pen;
    int32_t m_nShape = 0;
    int32_t m_nHalfHeight = 4;
    int32_t m_nHalfWidth = 4;
    uint8_t m_cChar = 49;
    WinApi::COLORREF m_charColor = 0;
    int32_t m_nVAlign = 0;
    WinApi::LOGFONT m_font;
};
