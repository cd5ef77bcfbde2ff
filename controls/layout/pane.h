#pragma once

// The sizing rules of a resizable window: a tree of groups (`Pane`) that
// stack their children horizontally or vertically with fixed gaps, and
// items (`PaneItem`) that stand for one control each. Every child has a
// sizing mode (fixed, percentage of the free length, or flexible); minimum
// and maximum sizes follow from the controls' own sizes. Nothing here knows
// a widget: an item moves its control through `ILayoutControl`, and a group
// finds controls by id through `ILayoutHost`.
//
// Rectangles are QRect values taken as x, y, width and height; integer
// divisions truncate toward zero, as the layouts stored with dialogs expect.

#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

namespace Layout {

// Sizing mode bits.
enum Mode : uint32_t {
    Flexible = 0,
    FixedWidth = 0x001,
    PercentWidth = 0x002,
    FixedHeight = 0x004,
    PercentHeight = 0x008,
    AlignLeft = 0x010,
    AlignRight = 0x020,
    AlignTop = 0x040,
    AlignBottom = 0x080,
    FillWidth = 0x100,
    FillHeight = 0x200,
};

enum Orientation : int { Horizontal = 0, Vertical = 1 };

// The control an item places.
class ILayoutControl
{
public:
    virtual ~ILayoutControl() = default;
    // The control's current size.
    virtual QSize CurrentSize() const = 0;
    // Whether it keeps its own height whatever its cell (a drop-down combo box).
    virtual bool KeepsHeight() const { return false; }
    virtual void Place(const QRect& rect) = 0;
};

// What a group asks of the window whose controls it arranges.
class ILayoutHost
{
public:
    virtual ~ILayoutHost() = default;
    // The child control with that id, or null.
    virtual std::shared_ptr<ILayoutControl> FindControl(uint32_t id) = 0;
};

class PaneBase
{
public:
    explicit PaneBase(ILayoutHost* host) : m_host(host) {}
    virtual ~PaneBase() = default;

    // The fixed or percentage width for a total; without either flag an item
    // answers -1 and a group 0.
    virtual int GetConstrainedWidth(int total) const = 0;
    virtual int GetConstrainedHeight(int total) const = 0;
    virtual int GetMinimumWidth() const = 0;
    // -1: no maximum.
    virtual int GetMaximumWidth() const = 0;
    virtual int GetMinimumHeight() const = 0;
    virtual int GetMaximumHeight() const = 0;
    // Lays the pane out in the rectangle (window client coordinates).
    virtual void Resize(const QRect& rect) = 0;

    uint32_t GetMode() const { return m_mode; }
    void SetMode(uint32_t mode) { m_mode = mode; }
    ILayoutHost* GetHost() const { return m_host; }

protected:
    uint32_t m_mode = Flexible;
    ILayoutHost* m_host;
};

// A shared handle to a pane; the pane goes with its last handle.
using CPaneBase = std::shared_ptr<PaneBase>;

class PaneItem : public PaneBase
{
public:
    // A control (null: an empty spacer). A width or height of 0 takes the
    // control's own; a minimum of -1 takes the control's own size.
    PaneItem(ILayoutHost* host, std::shared_ptr<ILayoutControl> control, uint32_t mode, int width, int height,
             int minWidth, int minHeight);

    int GetConstrainedWidth(int total) const override;
    int GetConstrainedHeight(int total) const override;
    int GetMinimumWidth() const override;
    int GetMaximumWidth() const override;
    int GetMinimumHeight() const override;
    int GetMaximumHeight() const override;
    void Resize(const QRect& rect) override;

    bool IsSpacer() const { return !m_control; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetMinWidth() const { return m_minWidth; }
    int GetMinHeight() const { return m_minHeight; }

private:
    int m_width;
    int m_minWidth;
    int m_height;
    int m_minHeight;
    std::shared_ptr<ILayoutControl> m_control;
};

class Pane : public PaneBase
{
public:
    Pane(ILayoutHost* host, int orientation, int gap = 0, int extraBorder = 0);

    int GetConstrainedWidth(int total) const override;
    int GetConstrainedHeight(int total) const override;
    int GetMinimumWidth() const override;
    int GetMaximumWidth() const override;
    int GetMinimumHeight() const override;
    int GetMaximumHeight() const override;
    void Resize(const QRect& rect) override;

    // An item for the host's control with that id; without such a control
    // a spacer of the given sizes.
    bool AddItem(uint32_t controlId, uint32_t mode, int width = 0, int height = 0, int minWidth = -1,
                 int minHeight = -1);
    // The same for a control given directly; null gives a spacer.
    bool AddWindowItem(std::shared_ptr<ILayoutControl> control, uint32_t mode, int width = 0, int height = 0,
                       int minWidth = -1, int minHeight = -1);
    // Appends a sub-group with that mode; a group of this group's own
    // orientation is wrapped in one of the other orientation first. With a
    // fixed mode along this group and size 0 the group keeps its minimum;
    // with a percentage mode the size is its percentage.
    bool AddPane(CPaneBase pane, uint32_t mode, int size = 0);
    // Appends the handle as it is.
    bool AddChild(CPaneBase pane);

    int GetOrientation() const { return m_orientation; }
    int GetOwnSize() const { return m_ownSize; }
    int GetGap() const { return m_gap; }
    int GetExtraBorder() const { return m_extra; }
    const std::vector<CPaneBase>& GetChildren() const { return m_children; }

    // The children's lengths along the orientation for a rectangle of that
    // length; what Resize places.
    std::vector<int> ComputeSizes(int length) const;

protected:
    // The fixed or percentage length a parent gives this group.
    void SetOwnSize(int size) { m_ownSize = size; }

private:
    bool horizontal() const { return m_orientation == Horizontal; }

    int m_orientation;
    std::vector<CPaneBase> m_children;
    int m_ownSize = 0;
    int m_gap;
    int m_extra;
};

} // namespace Layout
