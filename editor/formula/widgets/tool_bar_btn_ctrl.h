#pragma once

// The grid of a palette popup: every picture of the palette in a cell,
// the cell under the pointer highlighted, a selection moved by the arrow
// keys with wrap-around. Releasing the mouse or a double click chooses.

#include <QList>
#include <QPixmap>
#include <QWidget>

class CToolBarBtnCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1001;

    explicit CToolBarBtnCtrl(QWidget* parent = nullptr);

    // The pictures (not owned: the button keeps them while the popup is open).
    void SetImages(const QList<QPixmap>* images);
    // The columns; the rows follow from the picture count, rounded up.
    void SetColumns(int columns);
    void SetSelection(int index);
    int GetSelection() const { return m_selectedItem; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    QSize CellSize() const;
    QRect CellRect(int row, int column) const;
    QPoint HotCell() const { return {m_hotColumn, m_hotRow}; }

signals:
    // A choice was made (the selection is the chosen index).
    void chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect gridRect() const;
    int pictureCount() const { return m_images ? int(m_images->size()) : 0; }
    void drawCell(QPainter& painter, int row, int column);
    // The cell under the point, or (-1, -1) outside the grid.
    QPoint cellAt(QPoint point) const;

    const QList<QPixmap>* m_images = nullptr;
    int m_rows = 7;
    int m_columns = 4;
    int m_hotColumn = -1;
    int m_hotRow = -1;
    int m_selectedItem = -1;
};
