#pragma once

#include "platform/archive/windows_records.h"

#include <QRect>

#include <algorithm>

// A rectangle as the formula layout computes it: left and top inside, right
// and bottom just outside, so the width is right - left.
struct CFormulaRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Points on the right or bottom edge lie outside.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Keeps the size, puts the top-left corner at (x, y).
    void MoveTo(int x, int y)
    {
        right += x - left;
        bottom += y - top;
        left = x;
        top = y;
    }
    void Offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Zero size at its top-left corner.
    void Collapse()
    {
        right = left;
        bottom = top;
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    CFormulaRect United(const CFormulaRect& other) const
    {
        if (other.IsEmpty())
            return *this;
        if (IsEmpty())
            return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    WinApi::RECT ToRecord() const { return {left, top, right, bottom}; }
    static CFormulaRect FromRecord(const WinApi::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
    bool operator==(const CFormulaRect&) const = default;
};
