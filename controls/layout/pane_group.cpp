/*
 * Places a frame widget and a counted run of its later sibling widgets as one block. Resize sets
 * the frame's geometry, shifts each follower by how far the frame's top-left corner moved, then
 * stores the rectangle. Every size query except the maximum height answers from that stored
 * rectangle. Without a frame, Resize only keeps the rectangle.
 */
#include "controls/layout/pane_group.h"

#include <QWidget>

namespace Layout {

PaneGroup::PaneGroup(ILayoutHost* host, QWidget* frame, int followers, int orientation, uint32_t mode, int gap,
                     int border, int extraHeight, int fixedSize)
    : Pane(host, orientation, gap, border)
    , m_frame(frame)
    , m_extraHeight(extraHeight)
    , m_rect(frame ? frame->geometry() : QRect())
    , m_followers(followers)
{
    SetMode(mode);
    SetOwnSize(fixedSize);
}

int PaneGroup::GetConstrainedWidth(int) const
{
    return m_rect.width();
}

int PaneGroup::GetConstrainedHeight(int) const
{
    return m_rect.height();
}

int PaneGroup::GetMinimumWidth() const
{
    return m_rect.width();
}

int PaneGroup::GetMaximumWidth() const
{
    return m_rect.width();
}

int PaneGroup::GetMinimumHeight() const
{
    return m_rect.height();
}

int PaneGroup::GetMaximumHeight() const
{
    const int height = Pane::GetMaximumHeight();
    return height < 0 ? -1 : height + m_extraHeight;
}

void PaneGroup::Resize(const QRect& rect)
{
    if (!m_frame) {
        m_rect = rect;
        return;
    }
    m_frame->setGeometry(rect);
    // The offset is taken from the previous rectangle, which is why m_rect is updated only after
    // the followers move: a frame moved from (10,20) to (10,50) shifts each follower down by 30.
    const QPoint offset = rect.topLeft() - m_rect.topLeft();
    // The followers are the siblings after the frame in stacking order; only
    // widgets count, as other child objects have no place to move.
    if (QWidget* parent = m_frame->parentWidget()) {
        const QObjectList& siblings = parent->children();
        int left = m_followers;
        for (qsizetype i = siblings.indexOf(m_frame.data()) + 1; i < siblings.size() && left > 0; ++i) {
            auto* follower = qobject_cast<QWidget*>(siblings[i]);
            if (!follower)
                continue;
            follower->move(follower->pos() + offset);
            --left;
        }
    }
    m_frame->update();
    m_rect = rect;
}

} // namespace Layout
