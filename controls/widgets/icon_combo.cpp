/*
 * Fills a combo box with images cut from a bitmap strip and draws each entry of the open list as
 * its picture alone, through a private delegate. FillFromBitmap loads the strip and passes the
 * images, or an empty list when loading fails, to FillFromImages, which rebuilds the entries with
 * values counting from 1. GetItemValue reads that value back.
 */
#include "controls/widgets/icon_combo.h"

#include "controls/widgets/image_strip.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kItemHeight = 18;
constexpr int kImageWidth = 16;
constexpr WinApi::COLORREF kMagenta = 0x00FF00FF;

// Entries of the open list: the image 3 pixels from the left, half
// transparent while selected.
class IconDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Each row is 22 by 18 pixels: the 16-pixel image with 3 pixels of margin on each side.
        return QSize(kImageWidth + 6, kItemHeight);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const QPixmap image = index.data(Qt::DecorationRole).value<QIcon>().pixmap(kImageWidth, kImageWidth);
        painter->save();
        if (selected)
            painter->setOpacity(0.5);
        painter->drawPixmap(option.rect.left() + 3, option.rect.top(), image);
        painter->restore();
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawRect(option.rect.adjusted(2, 2, -3, -3));
        }
    }
};

} // namespace

CIconCombo::CIconCombo(QWidget* parent)
    : QComboBox(parent)
{
    setItemDelegate(new IconDelegate(this));
    setIconSize(QSize(kImageWidth, kImageWidth));
}

bool CIconCombo::FillFromBitmap(uint32_t bitmapId, int select)
{
    const auto images = LoadImageStrip(bitmapId, kImageWidth, kMagenta);
    // A missing bitmap still clears the list, so no old entries stay behind.
    FillFromImages(images.value_or(QList<QPixmap>()), select);
    return images.has_value();
}

void CIconCombo::FillFromImages(const QList<QPixmap>& images, int select)
{
    clear();
    for (int i = 0; i < images.size(); ++i)
        addItem(QIcon(images[i]), QString(), i + 1);
    // An out-of-range select, for example 5 with 3 images, leaves no entry chosen (-1).
    setCurrentIndex(select >= 0 && select < count() ? select : -1);
}

int CIconCombo::GetItemValue(int index) const
{
    return itemData(index).toInt();
}
