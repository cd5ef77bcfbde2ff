/*
 * Routes every drawing of a CDrawnComboBox item through the derived class's DrawItem. A delegate
 * paints the rows of the open list, paintEvent paints the closed field, and RenderItem draws one
 * item into an offscreen image. Each path first fills an ItemState. inList is set for the list and
 * for RenderItem. current compares the row with currentIndex. hot comes from the list's selection,
 * from the caller, or from the widget's focus in the closed field.
 */
#include "gridwright/drawn_combo_box.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// The combo is the delegate's QObject parent, so the delegate lives no longer than the combo it
// calls back into.
class DrawnItemDelegate : public QStyledItemDelegate
{
public:
    explicit DrawnItemDelegate(CDrawnComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CDrawnComboBox::ItemState state;
        state.inList = true;
        state.current = index.row() == m_combo->currentIndex();
        // The view's selected row is the one under the pointer or the keys, so that row is drawn
        // hot.
        state.hot = (option.state & QStyle::State_Selected) != 0;
        // Saving and restoring keeps DrawItem's pen, brush and clip changes from leaking into the
        // next row the view paints.
        painter->save();
        m_combo->DrawItem(*painter, option.rect, index.row(), state);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A zero or negative height keeps the style's own size; e.g. SetItemHeight(24) makes every
        // row 24 pixels tall and keeps the style's width.
        if (m_combo->ItemHeight() > 0)
            size.setHeight(m_combo->ItemHeight());
        return size;
    }

private:
    CDrawnComboBox* m_combo;
};

} // namespace

CDrawnComboBox::CDrawnComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new DrawnItemDelegate(this));
}

void CDrawnComboBox::SetItemHeight(int height)
{
    // The height is only stored here; the delegate reads it in sizeHint.
    m_itemHeight = height;
}

QImage CDrawnComboBox::RenderItem(int index, QSize size, bool hot) const
{
    ItemState state;
    state.inList = true;
    state.current = index == currentIndex();
    state.hot = hot;
    // The image is opaque white, so anything DrawItem leaves untouched comes out white.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawItem(painter, QRect(QPoint(0, 0), size), index, state);
    return image;
}

void CDrawnComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and the arrow, and DrawItem
    // alone fills the edit field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With no selection (index -1) the field stays empty.
    if (currentIndex() >= 0) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        ItemState state;
        state.current = true;
        // inList stays false here, and keyboard focus marks the closed field hot.
        state.hot = hasFocus();
        painter.save();
        DrawItem(painter, field, currentIndex(), state);
        painter.restore();
    }
}
