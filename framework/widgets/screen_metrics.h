#pragma once

// What the display metrics (framework/core/display_metrics.h) need of the
// screen, and the screen queries that go with them. Rectangles are Windows
// rectangles: right and bottom exclusive.

#include "platform/archive/windows_records.h"

#include <QPoint>

// Makes the display metrics read the primary screen's logical DPI (what
// CDisplayDC's LOGPIXELSX and LOGPIXELSY give, never multiplied by the
// device-pixel ratio) and read it again when screens come, go or change
// their DPI. Needs the application object.
void InstallScreenMetrics();

// (0, 0, width, height) of the primary screen.
WinApi::RECT GetScreenRect();
// The work area of the screen nearest the point; the primary screen's when
// no screen contains it.
WinApi::RECT GetMonitorWorkArea(QPoint point);
// True only for an X11 display on another host.
bool IsRemoteSession();
// Always true: the pointer's visibility cannot be asked here.
bool IsCursorVisible();
