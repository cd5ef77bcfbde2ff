/*
 * A popup grid of palette pictures, one picture per cell, with cells numbered row by row (index =
 * column + row * columns). Two marks are kept apart: the hot cell follows the pointer through
 * mouse moves, and the selected index is changed by SetSelection, the arrow keys and a mouse
 * release. A release or a double click emits chosen, and the popup turns that into its own signal.
 * The picture list belongs to the caller and is only read here through m_images.
 */
#include "editor/formula/widgets/tool_bar_btn_ctrl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

CToolBarBtnCtrl::CToolBarBtnCtrl(QWidget* parent)
    : QWidget(parent)
{
    // The object name carries kControlId, giving "id1001".
    setObjectName(QStringLiteral("id%1").arg(kControlId));
    // Tracking delivers mouse moves with no button held, so the hot cell follows the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CToolBarBtnCtrl::SetImages(const QList<QPixmap>* images)
{
    m_images = images;
    // The row count is worked out again for the new picture count.
    SetColumns(m_columns);
}

void CToolBarBtnCtrl::SetColumns(int columns)
{
    // At least one column avoids a division by zero. Rows round up: 10 pictures in 4 columns give
    // (10+3)/4 = 3 rows, and no pictures give 0 rows.
    m_columns = std::max(1, columns);
    m_rows = (pictureCount() + m_columns - 1) / m_columns;
    update();
}

void CToolBarBtnCtrl::SetSelection(int index)
{
    m_selectedItem = index;
    update();
}

QSize CToolBarBtnCtrl::CellSize() const
{
    // A 1x1 cell when there are no pictures keeps the divisions in cellAt away from zero.
    if (!m_images || m_images->isEmpty())
        return {1, 1};
    const QSize picture = m_images->first().deviceIndependentSize().toSize();
    // The extra pixel in each direction makes room for the grid line between cells.
    return {picture.width() + 1, picture.height() + 1};
}

QRect CToolBarBtnCtrl::gridRect() const
{
    const QSize cell = CellSize();
    return QRect(rect().topLeft(), QSize(m_columns * cell.width(), m_rows * cell.height()));
}

QRect CToolBarBtnCtrl::CellRect(int row, int column) const
{
    const QSize cell = CellSize();
    const QRect grid = gridRect();
    // The cell is inset 1 pixel inside its grid slot. With 16x15 pictures (17x16 slots), row 1,
    // column 2 spans (35,17) to (50,31), which is exactly 16x15.
    return QRect(QPoint(grid.left() + column * cell.width() + 1, grid.top() + row * cell.height() + 1),
                 QPoint(grid.left() + (column + 1) * cell.width() - 1, grid.top() + (row + 1) * cell.height() - 1));
}

QPoint CToolBarBtnCtrl::cellAt(QPoint point) const
{
    const QRect grid = gridRect();
    if (!grid.contains(point))
        return {-1, -1};
    const QSize cell = CellSize();
    // Integer division maps a point to its slot. With 17-pixel slots, x = 40 falls in column 2.
    return {(point.x() - grid.left()) / cell.width(), (point.y() - grid.top()) / cell.height()};
}

void CToolBarBtnCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            drawCell(painter, row, column);
    const QRect grid = gridRect();
    const QSize cell = CellSize();
    painter.setPen(palette().color(QPalette::Button));
    // Lines are drawn only between columns and rows, on the slot boundaries the cell rectangles
    // leave free.
    for (int column = 1; column < m_columns; ++column) {
        const int x = grid.left() + column * cell.width();
        painter.drawLine(x, grid.top(), x, grid.bottom());
    }
    for (int row = 1; row < m_rows; ++row) {
        const int y = grid.top() + row * cell.height();
        painter.drawLine(grid.left(), y, grid.right(), y);
    }
}

void CToolBarBtnCtrl::drawCell(QPainter& painter, int row, int column)
{
    const QRect cell = CellRect(row, column);
    const int index = column + row * m_columns;
    const bool hot = column == m_hotColumn && row == m_hotRow;
    const bool selected = index == m_selectedItem;
    // The hot cell is drawn as a raised panel with its picture at half opacity. Otherwise a
    // selected cell gets a lightened highlight fill.
    if (hot) {
        painter.fillRect(cell, palette().color(QPalette::Button));
        qDrawShadePanel(&painter, cell, palette(), false, 1);
    } else {
        painter.fillRect(cell, selected ? palette().color(QPalette::Highlight).lighter(170) : palette().color(QPalette::Base));
    }
    // Cells past the last picture in the final row stay empty.
    if (index < pictureCount()) {
        painter.save();
        if (hot)
            painter.setOpacity(0.5);
        painter.drawPixmap(cell.topLeft(), m_images->at(index));
        painter.restore();
    }
    if (selected) {
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 0));
        // Shrinking by one pixel keeps the outline inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

void CToolBarBtnCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    // Leaving the grid keeps the last hot cell. Staying in the same cell skips the repaint.
    if (cell.x() < 0 || cell == QPoint(m_hotColumn, m_hotRow))
        return;
    m_hotColumn = cell.x();
    m_hotRow = cell.y();
    update();
}

void CToolBarBtnCtrl::mousePressEvent(QMouseEvent* event)
{
    // The popup keeps the mouse while the button is down, so that a
    // release outside still reaches the grid.
    event->accept();
}

void CToolBarBtnCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = cellAt(event->position().toPoint());
    if (cell.x() >= 0) {
        const int index = cell.x() + cell.y() * m_columns;
        // Releasing over an empty cell clears the selection to -1.
        SetSelection(index < pictureCount() ? index : -1);
    }
    // Releasing outside the grid chooses the current selection.
    emit chosen();
}

void CToolBarBtnCtrl::mouseDoubleClickEvent(QMouseEvent*)
{
    // A double click chooses the selection left by the release before it.
    emit chosen();
}

void CToolBarBtnCtrl::keyPressEvent(QKeyEvent* event)
{
    // With no pictures there are no rows, so the arrow keys have nothing to move in.
    if (m_rows < 1) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Without a selection the move starts from cell 0. With 10 pictures, 4 columns and 3 rows,
    // Down from 9 wraps to row 0, selecting 1. Right from 9 selects 10, an empty cell.
    int column = m_selectedItem >= 0 ? m_selectedItem % m_columns : 0;
    int row = m_selectedItem >= 0 ? m_selectedItem / m_columns : 0;
    switch (event->key()) {
    case Qt::Key_Right:
        column = (column + 1) % m_columns;
        break;
    case Qt::Key_Left:
        column = (column + m_columns - 1) % m_columns;
        break;
    case Qt::Key_Down:
        row = (row + 1) % m_rows;
        break;
    case Qt::Key_Up:
        row = (row + m_rows - 1) % m_rows;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The highlight follows only the pointer; keys move the selection.
    SetSelection(column + row * m_columns);
    event->accept();
}
