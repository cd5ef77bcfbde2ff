#pragma once

// A drop-down list whose items the derived class draws itself, in the open
// list and in the closed field alike, each item standing for its index.

#include <QComboBox>
#include <QImage>

class CDrawnComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CDrawnComboBox(QWidget* parent = nullptr);

    struct ItemState
    {
        bool inList = false;  // in the open list, not the closed field
        bool current = false; // the combo's selected item
        bool hot = false;     // the list's highlighted item (pointer or keys)
    };

    // The item as the open list draws it at that size, highlighted or not.
    QImage RenderItem(int index, QSize size, bool hot = false) const;

    // The height of the items in the open list; 0 for the style's own.
    void SetItemHeight(int height);
    int ItemHeight() const { return m_itemHeight; }

    // Draws item `index` into rect.
    virtual void DrawItem(QPainter& painter, const QRect& rect, int index, const ItemState& state) const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_itemHeight = 0;
};
