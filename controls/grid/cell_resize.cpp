/*
 * Changes the grid's row or column sizes step by step as the mouse moves, measuring each step from
 * the previous point.
 */
#include "controls/grid/cell_resize.h"

#include "controls/grid/grid_model.h"

CCellResize::CCellResize(CGridModel& grid, bool resizeColumns, int index, QPoint start)
    : m_grid(grid), m_resizeColumns(resizeColumns), m_index(index), m_lastPoint(start)
{
}

bool CCellResize::OnTrack(QPoint current)
{
    const QPoint moved = current - m_lastPoint;
    // The point moves on even when the step is skipped. With width 50 and a step of -60 the width
    // would be -10, so nothing changes, and the next step is measured from the new point.
    m_lastPoint = current;
    if (m_resizeColumns) {
        const int width = m_grid.GetColumnWidth(m_index) + moved.x();
        if (moved.x() == 0 || width < 0)
            return false;
        m_grid.SetColumnWidth(m_index, width);
    } else {
        const int height = m_grid.GetRowHeight(m_index) + moved.y();
        if (moved.y() == 0 || height < 0)
            return false;
        m_grid.SetRowHeight(m_index, height);
    }
    return true;
}
