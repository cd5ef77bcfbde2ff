/*
 * Fills an icon combo from the course tree's bitmap, only while it is still empty, and selects the
 * entry.
 */
#include "editor/course_item_icons.h"

#include "controls/tree/content_view.h"
#include "controls/widgets/icon_combo.h"

#include <QPixmap>

void FillItemIconCombo(CIconCombo& combo, int entry)
{
    if (combo.count() == 0 && combo.FillFromBitmap(CContentView::kImagesBitmap, 0)) {
        QList<QPixmap> icons;
        // Takes every second bitmap image, starting at the first icon entry's image, as a 16 by 16
        // pixmap.
        for (int image = ItemImageOfIconEntry(0); image < combo.count(); image += 2)
            icons << combo.itemIcon(image).pixmap(16, 16);
        combo.FillFromImages(icons, entry);
    }
    combo.setCurrentIndex(entry);
}
