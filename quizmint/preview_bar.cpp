/*
 * Docks the preview as the pane's widget, titled from the preview pane string or its fallback, and
 * named "pane" followed by ID_VIEW_PREVIEW_PANE.
 */
#include "quizmint/preview_bar.h"

#include "platform/classlib/message_box.h"
#include "quizmint/my_preview_qa.h"
#include "quizmint/quizmint_ids.h"

CPreviewBar::CPreviewBar(CMyPreviewQA* preview, QWidget* parent)
    : QDockWidget(LoadResourceString(IDS_PREVIEW_PANE, QStringLiteral("Preview ")), parent)
    , m_preview(preview)
{
    setObjectName(QStringLiteral("pane%1").arg(ID_VIEW_PREVIEW_PANE));
    setWidget(preview);
}
