/*
 * Browses for a file relative to the open course's current page folder, or to an empty folder when
 * there is no document.
 */
#include "editor/page_dialog_data.h"

#include "editor/the_app.h"
#include "editor/the_doc.h"

bool BrowseProjectFile(QString& path, uint32_t filterId, QWidget* parent)
{
    const CTheApp* app = GetTheApp();
    const CTheDoc* document = app ? app->GetTheDoc() : nullptr;
    return BrowseRelativeFile(path, document ? document->GetCurrentPageFolder() : QString(), filterId, parent);
}
