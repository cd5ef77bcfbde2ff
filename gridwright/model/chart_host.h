#pragma once

// What the chart needs of its window: repainting, the mouse capture, the
// cursor shape, the scroll bars, context menus, message boxes, the clipboard
// and dragging. The chart window implements it; without a host the chart
// still loads, lays out and draws.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <cstdint>

class CLabel;
class QMimeData;

class IChartHost
{
public:
    enum ScrollBar { Horizontal = 0, Vertical = 1 };
    enum CursorShape {
        Arrow = 0,
        Cross,
        SizeHorizontal,
        SizeVertical,
        SizeAll,
        // The program's own pointers: selecting a zoom band, and over a
        // measuring cursor's crossing, vertical line or horizontal line.
        ZoomSelect,
        CursorCrossing,
        CursorVertical,
        CursorHorizontal,
    };

    virtual ~IChartHost() = default;

    // An empty rectangle repaints the whole window.
    virtual void Invalidate(const QRect& rect = {}) = 0;
    virtual void SetCapture(bool capture) = 0;
    virtual void SetCursorShape(CursorShape shape) = 0;
    virtual void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) = 0;
    virtual void SetScrollPos(ScrollBar bar, int position, bool redraw) = 0;
    // The menu of the resource identifier at a point of the client area.
    virtual void ShowContextMenu(int menuId, const QPoint& at) = 0;
    // A message box with the string of the id, "%1"... replaced.
    virtual void ShowMessage(uint32_t stringId, const QStringList& insertions = {}) = 0;
    // A floating-point error stopped the drawing of a curve: the window asks
    // with message 1011 whether to end the program, and ends it on Yes.
    // Without an override only the message is shown.
    virtual void FloatingPointError() { ShowMessage(1011); }
    // The clipboard takes the data (and owns it).
    virtual bool SetClipboardData(QMimeData* data) = 0;
    // Starts dragging the data out of the window; whether a drag started.
    virtual bool StartDrag(QMimeData* data) = 0;

    // A press outside every label may drag the chart out as a picture;
    // whether a drag started.
    virtual bool StartChartDrag() { return false; }
    // The document was changed by the chart.
    virtual void SetModified() {}
    // Whether the window takes input; commands are off while it does not.
    virtual bool IsWindowEnabled() const { return true; }
    // The system pointer follows the pointer position the chart keeps for
    // keyboard control, where the platform allows it.
    virtual void MovePointer(const QPoint& /*client*/) {}
    // The user's profile values.
    virtual QByteArray GetProfileBinary(const QString& /*section*/, const QString& /*entry*/) const { return {}; }
    virtual QString GetProfileString(const QString& /*section*/, const QString& /*entry*/) const { return {}; }
    virtual void WriteProfileBinary(const QString& /*section*/, const QString& /*entry*/, const QByteArray& /*value*/) {}
    virtual void WriteProfileString(const QString& /*section*/, const QString& /*entry*/, const QString& /*value*/) {}
    // The label's property sheet on the label; true when closed with OK
    // (the label then holds the edited values).
    virtual bool EditLabel(CLabel& /*label*/) { return false; }
};
