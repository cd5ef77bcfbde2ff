/*
 * Builds the eleven style pages, all editing the same record and parented to the dialog, then adds
 * them in the array's order. Each page is titled by a string id counted up from the first page
 * title.
 */
#include "editor/css/ui/css_property_pages.h"

#include "editor/css/ui/css_background_ppg.h"
#include "editor/css/ui/css_border_ppg.h"
#include "editor/css/ui/css_box_ppg.h"
#include "editor/css/ui/css_edit_ids.h"
#include "editor/css/ui/css_font_ppg.h"
#include "editor/css/ui/css_layout_ppg.h"
#include "editor/css/ui/css_list_ppg.h"
#include "editor/css/ui/css_other_ppg.h"
#include "editor/css/ui/css_position_ppg.h"
#include "editor/css/ui/css_table_ppg.h"
#include "editor/css/ui/css_text_ppg.h"
#include "editor/css/ui/css_window_ppg.h"

#include "controls/dialogs/multi_page_dlg.h"

void AddCssPropertyPages(CMultiPageBaseDlg& dialog, CCssStyle* style)
{
    // The array order is the page order, and kCssPageCount must equal the number of initialisers,
    // or the loop would pass null pages.
    CCssPropertyPage* const pages[kCssPageCount] = {
        new CCssFontPPg(style, &dialog),     new CCssTextPPg(style, &dialog),   new CCssBackgroundPPg(style, &dialog),
        new CCssBorderPPg(style, &dialog),   new CCssBoxPPg(style, &dialog),    new CCssPositionPPg(style, &dialog),
        new CCssLayoutPPg(style, &dialog),   new CCssListPPg(style, &dialog),   new CCssTablePPg(style, &dialog),
        new CCssWindowPPg(style, &dialog),   new CCssOtherPPg(style, &dialog),
    };
    for (int i = 0; i < kCssPageCount; ++i)
        dialog.AddPage(pages[i], IDS_CSS_PAGE_FIRST + uint32_t(i));
}
