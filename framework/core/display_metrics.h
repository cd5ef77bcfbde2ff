#pragma once

// The process-wide display metrics: the screen's DPI, whether the process is
// DPI-aware, and the touch flag, with the scaling functions that rows, gaps
// and rectangles are sized with. The arithmetic here works on the DPI values
// it is given; where they come from (the primary screen's logical DPI) is
// installed by the window layer (InstallScreenMetrics, framework/widgets).

#include "platform/archive/windows_records.h"

#include <QSize>

#include <functional>
#include <optional>
#include <utility>

class CDisplayMetrics
{
public:
    // Horizontal and vertical DPI, or nothing when they cannot be read.
    using DpiReader = std::function<std::optional<std::pair<int, int>>()>;

    // The one instance; its DPI is read on first use.
    static CDisplayMetrics& Get();
    // Installs where the DPI comes from and reads it again.
    static void SetDpiReader(DpiReader reader);

    // Both DPI values 96, then the reader's values when it gives them. A
    // process here is always DPI-aware.
    void UpdateDpi();
    // After a change of screens or resolution.
    void OnDisplayChange() { UpdateDpi(); }

    // Sets the values directly (a fixed display).
    void SetDpi(int horizontal, int vertical);
    void SetDpiAware(bool aware) { m_dpiAware = aware; }

    int GetHorizontalDpi() const { return m_dpiX; }
    int GetVerticalDpi() const { return m_dpiY; }
    bool IsDpiAware() const { return m_dpiAware; }
    bool IsTouch() const;

    // In touch mode MulDiv(20, vertical DPI, 72) when that is at least the
    // height; otherwise the height.
    int GetTouchItemHeight(int height) const;
    // The same with 25 points (pane captions).
    int GetTouchCaptionHeight(int height) const;
    // MulDiv(7, horizontal DPI, 96), doubled in touch mode.
    int GetTouchGap() const;
    // MulDiv(6, horizontal DPI, 96).
    int GetSmallGap() const;
    // Each axis MulDiv(value, DPI of that axis, 96).
    QSize ScaleSize(QSize size) const;
    // Only for a DPI-aware process: each side moves out by half the growth
    // the scaling gives the width (height).
    WinApi::RECT ScaleRectAboutCenter(WinApi::RECT rect) const;
    // A side longer than the size (at 96 DPI) scaled: both edges move in by
    // half the excess, truncated.
    WinApi::RECT LimitRectSize(WinApi::RECT rect, QSize sizeAt96) const;

private:
    int touchHeight(int points, int height) const;

    int m_dpiX = 96;
    int m_dpiY = 96;
    bool m_dpiAware = true;
};
