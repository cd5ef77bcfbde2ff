#pragma once

// A drop-down list of pictures cut from a bitmap strip (the page icon
// choice). Each entry's value (item data) is the 1-based number of its image.

#include <QComboBox>
#include <QPixmap>

#include <cstdint>

class CIconCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit CIconCombo(QWidget* parent = nullptr);

    // Images 16 pixels wide from the bitmap, magenta transparent; the list
    // refilled with one entry per image and the entry at `select` chosen.
    // False when the bitmap is missing (the list is then empty).
    bool FillFromBitmap(uint32_t bitmapId, int select);
    void FillFromImages(const QList<QPixmap>& images, int select);

    // The value of an entry (its image number), 0 for none.
    int GetItemValue(int index) const;
};
