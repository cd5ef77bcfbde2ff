/*
 * Keeps the splitter's bar width equal to the display's touch gap, reading it again on a
 * setting-change event and on a screen change. The dragging switch is applied to every bar that
 * exists when it changes and to each new bar in createHandle, so bars added later match it.
 */
#include "framework/widgets/splitter_wnd.h"

#include "framework/core/display_metrics.h"
#include "framework/widgets/setting_change_event.h"

#include <QEvent>

CSplitterWnd::CSplitterWnd(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setOpaqueResize(true);
    // A pane can be made small by dragging but can never be collapsed to nothing.
    setChildrenCollapsible(false);
    ApplyTouchGap();
}

void CSplitterWnd::ApplyTouchGap()
{
    setHandleWidth(CDisplayMetrics::Get().GetTouchGap());
    // Only a shown, unminimised splitter is laid out again; a hidden one picks up the new width
    // when it is shown.
    if (isVisible() && !isMinimized())
        refresh();
}

void CSplitterWnd::EnableDragging(bool enable)
{
    m_draggingEnabled = enable;
    for (int i = 0; i < count(); ++i) {
        if (QSplitterHandle* bar = handle(i))
            applyDragging(bar);
    }
}

void CSplitterWnd::applyDragging(QSplitterHandle* bar) const
{
    bar->setEnabled(m_draggingEnabled);
    if (!m_draggingEnabled)
        bar->setCursor(Qt::ArrowCursor);
    else
        bar->setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
}

QSplitterHandle* CSplitterWnd::createHandle()
{
    QSplitterHandle* bar = QSplitter::createHandle();
    applyDragging(bar);
    return bar;
}

bool CSplitterWnd::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // A screen change first has the display metrics read again, so the gap comes from the new
    // screen; a setting change only reapplies the current gap.
    if (type == CSettingChangeEvent::eventType() || type == QEvent::ScreenChangeInternal) {
        if (type != CSettingChangeEvent::eventType())
            CDisplayMetrics::Get().OnDisplayChange();
        ApplyTouchGap();
    }
    return QSplitter::event(event);
}
