#pragma once

// The style builder's list of pages: one row per page with its icon and
// name, the selected row in the highlight colours. A click selects a row at
// once; the choice counts when the button is released inside that row,
// otherwise the previous row comes back. No keyboard handling.

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class CPageSelector : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kImageWidth = 16;
    static constexpr int kImageCellWidth = kImageWidth + 2;

    explicit CPageSelector(QWidget* parent = nullptr);

    // Names from the ";"-separated string, icons from the bitmap strip (16
    // pixels each, magenta transparent): one row per icon. Without the
    // bitmap there are no rows.
    void Init(uint32_t namesId, uint32_t bitmapId, int selectedRow);
    // The same with names and icons at hand.
    void Init(const QStringList& names, const QList<QPixmap>& images, int selectedRow);

    int GetRowCount() const { return int(m_images.size()); }
    int GetRowHeight() const { return m_rowHeight; }
    int GetSelectedRow() const { return m_selected; }
    void SetSelectedRow(int row);
    QRect RowRect(int row) const;

signals:
    // The user chose a row (the parent's command with notification 1).
    void pageSelected();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int RowAt(int y) const;

    QStringList m_names;
    QList<QPixmap> m_images;
    int m_imageHeight = 0;
    int m_rowHeight = 0;
    int m_selected = -1;
    // While the button is down: the row pressed and the row selected before.
    int m_pressedRow = -1;
    int m_previousRow = -1;
    bool m_inside = false;
};
