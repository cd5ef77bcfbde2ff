#pragma once

// A frame control (typically a group box) and the sibling controls that
// follow it, placed as one block: the frame takes the rectangle it is given,
// the followers move by the same offset and keep their sizes. The group
// claims exactly the size of its last placement, so a parent gives it that
// size again unless the window forces otherwise.

#include "controls/layout/pane.h"

#include <QPointer>
#include <QRect>

class QWidget;

namespace Layout {

class PaneGroup : public Pane
{
public:
    // `followers`: how many of the frame's later siblings (in stacking
    // order) move with it. `extraHeight` is added to a maximum height;
    // `fixedSize` is the height a horizontal group with FixedHeight claims
    // as its maximum.
    PaneGroup(ILayoutHost* host, QWidget* frame, int followers, int orientation, uint32_t mode, int gap,
              int border, int extraHeight, int fixedSize);

    int GetConstrainedWidth(int total) const override;
    int GetConstrainedHeight(int total) const override;
    int GetMinimumWidth() const override;
    int GetMaximumWidth() const override;
    int GetMinimumHeight() const override;
    // What a group of this orientation and mode without children answers,
    // plus the extra height; -1 (no maximum) stays -1.
    int GetMaximumHeight() const override;
    void Resize(const QRect& rect) override;

    // The frame's rectangle at creation, then the last one it was given.
    QRect GetRect() const { return m_rect; }
    int GetFollowerCount() const { return m_followers; }

private:
    QPointer<QWidget> m_frame;
    int m_extraHeight;
    QRect m_rect;
    int m_followers;
};

} // namespace Layout
