/*
 * Cuts a bitmap strip into equal-width pixmaps and serves them as icons to tree views. A list is
 * attached to a tree as a direct child with a fixed object name. Of finds it by that name, and Set
 * moves ownership between lists. SetTreeImageList loads a resource and rebuilds the tree's list in
 * place. Icons are cached per image pair, and the cache is dropped whenever the images are rebuilt
 * or cleared.
 */
#include "controls/tree/image_list.h"

#include "platform/resources/resource_lookup.h"

#include <QBitmap>
#include <QImage>
#include <QTreeWidget>

namespace {
const char* const kListName = "TreeNormalImageList";
}

CImageList::CImageList(QObject* parent)
    : QObject(parent)
{
    // Of finds a tree's list only by this name among the tree's direct children.
    setObjectName(QString::fromLatin1(kListName));
}

bool CImageList::Create(const QImage& strip, int imageWidth, const QColor& mask)
{
    m_images.clear();
    m_icons.clear();
    // changed is still emitted, so holders drop icons built from the old images.
    if (strip.isNull() || imageWidth <= 0) {
        emit changed();
        return false;
    }
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    // Columns narrower than one image at the right edge are dropped: a 100-pixel strip of 16-pixel
    // images gives 6 images.
    const int count = source.width() / imageWidth;
    m_images.reserve(count);
    for (int i = 0; i < count; ++i) {
        QImage image = source.copy(i * imageWidth, 0, imageWidth, source.height());
        const QRgb transparent = mask.rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Alpha is masked off on both sides, so the mask colour matches whatever alpha the
                // source had; matching pixels become fully transparent.
                if ((line[x] & 0x00FFFFFF) == (transparent & 0x00FFFFFF))
                    line[x] = 0;
            }
        }
        m_images.push_back(QPixmap::fromImage(image));
    }
    emit changed();
    return count > 0;
}

QPixmap CImageList::GetImage(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images[index] : QPixmap();
}

QIcon CImageList::GetIcon(int image, int selectedImage) const
{
    const QPixmap normal = GetImage(image);
    if (normal.isNull())
        return QIcon();
    // operator[] inserts an empty icon on first use, and isNull below tells whether it still has
    // to be filled; a missing selected image falls back to the normal one.
    QIcon& icon = m_icons[qMakePair(image, selectedImage)];
    if (icon.isNull()) {
        icon.addPixmap(normal, QIcon::Normal);
        const QPixmap selected = GetImage(selectedImage);
        icon.addPixmap(selected.isNull() ? normal : selected, QIcon::Selected);
    }
    return icon;
}

CImageList* CImageList::Of(const QTreeWidget& tree)
{
    // Only direct children count, so a list parented elsewhere under the tree is not found.
    return tree.findChild<CImageList*>(QString::fromLatin1(kListName), Qt::FindDirectChildrenOnly);
}

CImageList* CImageList::Set(QTreeWidget& tree, CImageList* list)
{
    CImageList* previous = Of(tree);
    // Setting the list a tree already has changes nothing; otherwise the previous list is
    // unparented and handed to the caller, who then owns it.
    if (previous != list) {
        if (previous)
            previous->setParent(nullptr);
        if (list)
            list->setParent(&tree);
    }
    return previous;
}

CImageList* SetTreeImageList(QTreeWidget* tree, uint32_t bitmapId)
{
    if (!tree)
        return nullptr;
    QImage strip;
    if (const auto bytes
        = Resources::ResourceLookup::current().custom(QString::number(bitmapId), Resources::Type::Bitmap))
        strip.loadFromData(*bytes);
    CImageList* previous = CImageList::Of(*tree);
    // An existing list is rebuilt in place, so the returned previous list is the one still in use,
    // not one to delete.
    CImageList* list = previous ? previous : new CImageList(tree);
    // Every image is 16 pixels wide, and magenta pixels become transparent.
    list->Create(strip, 16, QColor(255, 0, 255));
    CImageList::Set(*tree, list);
    return previous;
}
