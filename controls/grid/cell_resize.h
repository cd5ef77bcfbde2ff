#pragma once

#include <QPoint>

class CGridModel;
class IGridNotifier;

// Dragging a row or column boundary: each mouse step adds the movement to
// the size; a step that would make it negative is skipped.
class CCellResize
{
public:
    CCellResize(CGridModel& grid, bool resizeColumns, int index, QPoint start);

    // One step to the current point; true when the size changed.
    bool OnTrack(QPoint current);
    bool ResizeColumns() const { return m_resizeColumns; }
    int Index() const { return m_index; }

private:
    CGridModel& m_grid;
    bool m_resizeColumns;
    int m_index;
    QPoint m_lastPoint;
};
