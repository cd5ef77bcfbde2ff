#pragma once

// The normal images of a tree: a strip of equal-width images cut from one
// bitmap, with one colour made transparent.

#include <QColor>
#include <QHash>
#include <QPair>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QVector>

#include <cstdint>

class QTreeWidget;

class CImageList : public QObject
{
    Q_OBJECT
public:
    explicit CImageList(QObject* parent = nullptr);

    // Replaces the images by the strip's images of that width; pixels of
    // the mask colour become transparent. False (and no images) for a null
    // strip or a width of 0.
    bool Create(const QImage& strip, int imageWidth, const QColor& mask);
    void Clear()
    {
        m_images.clear();
        m_icons.clear();
    }
    int GetImageCount() const { return int(m_images.size()); }
    // A null pixmap outside the list.
    QPixmap GetImage(int index) const;
    // Normal and selected pictures in one icon; one shared icon for each
    // pair, so that a tree of many items does not build one per item.
    QIcon GetIcon(int image, int selectedImage) const;

    // The tree's normal image list, or null.
    static CImageList* Of(const QTreeWidget& tree);
    // Makes the list the tree's normal one (taking ownership); returns the previous one.
    static CImageList* Set(QTreeWidget& tree, CImageList* list);

signals:
    void changed();

private:
    QVector<QPixmap> m_images;
    mutable QHash<QPair<int, int>, QIcon> m_icons;
};

// Rebuilds the tree's normal image list from a bitmap resource of 16-pixel
// images with magenta (255, 0, 255) transparent: an existing list is
// rebuilt in place, else a new one is made. Returns the list that was the
// tree's before (null the first time). A missing bitmap leaves an empty list.
CImageList* SetTreeImageList(QTreeWidget* tree, uint32_t bitmapId);
