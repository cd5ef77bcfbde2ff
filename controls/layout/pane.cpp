/*
 * Lays out a tree of panes: PaneItem leaves wrap one control, and Pane groups line their children
 * up horizontally or vertically with a gap and an extra border. Minimum and maximum sizes are
 * summed along a group's direction and taken as the largest across it; -1 means no maximum.
 * Pane::Resize asks ComputeSizes for each child's length along the direction, gives each child a
 * cell spanning the group's cross length inside the borders, and recurses down to the items, which
 * place their controls. ComputeSizes serves fixed children first, then percentages of what
 * remains, then splits the rest evenly among flexible children. Sizes pushed past a limit are
 * frozen and the difference is spread over the others.
 */
#include "controls/layout/pane.h"

#include <algorithm>
#include <cstdlib>

namespace Layout {

namespace {

// The smallest length a flexible child is given, whatever it asks for.
constexpr int kMinimumLength = 5;
// A correction at most this large goes to one child at once.
constexpr int kSmallCorrection = 5;
// Each sweep freezes a child or hands out most of the correction; this
// bound only guards against a pathological tree.
constexpr int kMaxSweeps = 10000;

// A child's part of a correction in proportion to its size, using a 64-bit product; with a total
// of 0, the whole correction. Worked example: size 60, correction 10 and total 200 give 3.
int share(int size, int correction, int64_t total)
{
    return total == 0 ? correction : static_cast<int>(int64_t(size) * correction / total);
}

} // namespace

// ---- PaneItem

PaneItem::PaneItem(ILayoutHost* host, std::shared_ptr<ILayoutControl> control, uint32_t mode, int width, int height,
                   int minWidth, int minHeight)
    : PaneBase(host)
    , m_width(width)
    , m_minWidth(minWidth)
    , m_height(height)
    , m_minHeight(minHeight)
    , m_control(std::move(control))
{
    m_mode = mode;
    if (m_control) {
        const QSize current = m_control->CurrentSize();
        // A width or height of 0 takes the control's current size, and a minimum of -1 takes the
        // current size as the minimum.
        if (width == 0)
            m_width = current.width();
        if (height == 0)
            m_height = current.height();
        if (minWidth == -1)
            m_minWidth = current.width();
        if (minHeight == -1)
            m_minHeight = current.height();
    }
}

int PaneItem::GetConstrainedWidth(int total) const
{
    if (m_mode & FixedWidth)
        return m_width;
    // A percentage of the given total; 25 of 480 gives 120. An item that is neither fixed nor a
    // percentage answers -1.
    if (m_mode & PercentWidth)
        return static_cast<int>(int64_t(total) * m_width / 100);
    return -1;
}

int PaneItem::GetConstrainedHeight(int total) const
{
    if (m_mode & FixedHeight)
        return m_height;
    if (m_mode & PercentHeight)
        return static_cast<int>(int64_t(total) * m_height / 100);
    return -1;
}

int PaneItem::GetMinimumWidth() const
{
    // A fixed item cannot shrink below its width; any other item is at least its own minimum, and
    // never below 5.
    return (m_mode & FixedWidth) ? m_width : std::max(m_minWidth, kMinimumLength);
}

int PaneItem::GetMaximumWidth() const
{
    return (m_mode & FixedWidth) ? m_width : -1;
}

int PaneItem::GetMinimumHeight() const
{
    return (m_mode & FixedHeight) ? m_height : std::max(m_minHeight, kMinimumLength);
}

int PaneItem::GetMaximumHeight() const
{
    return (m_mode & FixedHeight) ? m_height : -1;
}

void PaneItem::Resize(const QRect& cell)
{
    if (!m_control)
        return;
    const QSize current = m_control->CurrentSize();
    int x = cell.x();
    int width = cell.width();
    // A fixed, non-filling control keeps its current width inside the cell. Left and right
    // together centre it, right alone puts it at the right edge, and otherwise it stays left.
    // Worked example: a cell 100 wide and a control 60 wide, centred, move x by 20.
    if ((m_mode & FixedWidth) && !(m_mode & FillWidth)) {
        width = current.width();
        if ((m_mode & AlignLeft) && (m_mode & AlignRight))
            x += (cell.width() - width) / 2;
        else if (m_mode & AlignRight)
            x += cell.width() - width;
    }
    int y = cell.y();
    int height = cell.height();
    if ((m_mode & FixedHeight) && !(m_mode & FillHeight)) {
        height = current.height();
        if ((m_mode & AlignTop) && (m_mode & AlignBottom))
            y += (cell.height() - height) / 2;
        else if (m_mode & AlignBottom)
            y += cell.height() - height;
    }
    // A control that keeps its height, such as a combo box, gets its current height whatever the
    // cell.
    if (m_control->KeepsHeight())
        height = current.height();
    m_control->Place(QRect(x, y, width, height));
}

// ---- Pane

Pane::Pane(ILayoutHost* host, int orientation, int gap, int extraBorder)
    : PaneBase(host)
    , m_orientation(orientation == Vertical ? Vertical : Horizontal)
    , m_gap(gap)
    , m_extra(extraBorder)
{
}

int Pane::GetConstrainedWidth(int total) const
{
    if (m_mode & PercentWidth)
        return static_cast<int>(int64_t(total) * m_ownSize / 100);
    if (m_mode & FixedWidth)
        return m_ownSize;
    return 0;
}

int Pane::GetConstrainedHeight(int total) const
{
    if (m_mode & PercentHeight)
        return static_cast<int>(int64_t(total) * m_ownSize / 100);
    if (m_mode & FixedHeight)
        return m_ownSize;
    return 0;
}

namespace {

// Sum along a group: children's values (at least `floor`) plus the gaps and
// borders; -1 as soon as one child answers -1 when `noneIsUnbounded`.
template<class Get>
int sumAlong(const std::vector<CPaneBase>& children, int gap, int extra, Get get, bool isMaximum)
{
    // An empty group has no maximum and a minimum of just its two borders.
    if (children.empty())
        return isMaximum ? -1 : 2 * extra;
    int total = 0;
    for (const CPaneBase& child : children) {
        const int value = get(*child);
        if (isMaximum && value < 0)
            return -1;
        // For minimums each child counts at least 5, and one unbounded child makes a maximum
        // unbounded. Worked example: minimums 20, 3 and 40 with gap 4 and extra 2 give 20+5+40 + 8
        // + 4 = 77.
        total += isMaximum ? value : std::max(value, kMinimumLength);
    }
    return total + int(children.size() - 1) * gap + 2 * extra;
}

// Largest across a group plus the borders; -1 as soon as one child answers
// -1 for a maximum.
template<class Get>
int largestAcross(const std::vector<CPaneBase>& children, int extra, Get get, bool isMaximum)
{
    if (children.empty())
        return isMaximum ? -1 : 2 * extra;
    int largest = 0;
    for (const CPaneBase& child : children) {
        const int value = get(*child);
        if (isMaximum && value < 0)
            return -1;
        largest = std::max(largest, value);
    }
    return largest + 2 * extra;
}

} // namespace

int Pane::GetMinimumWidth() const
{
    auto get = [](const PaneBase& p) { return p.GetMinimumWidth(); };
    if (horizontal())
        return sumAlong(m_children, m_gap, m_extra, get, false);
    // Across its direction, a fixed pane uses its own size once one is set; 0 means unset, and the
    // children decide.
    if ((m_mode & FixedWidth) && m_ownSize != 0)
        return m_ownSize;
    return largestAcross(m_children, m_extra, get, false);
}

int Pane::GetMaximumWidth() const
{
    auto get = [](const PaneBase& p) { return p.GetMaximumWidth(); };
    if (horizontal())
        return sumAlong(m_children, m_gap, m_extra, get, true);
    if ((m_mode & FixedWidth) && m_ownSize != 0)
        return m_ownSize;
    return largestAcross(m_children, m_extra, get, true);
}

int Pane::GetMinimumHeight() const
{
    auto get = [](const PaneBase& p) { return p.GetMinimumHeight(); };
    if (!horizontal())
        return sumAlong(m_children, m_gap, m_extra, get, false);
    if ((m_mode & FixedHeight) && m_ownSize != 0)
        return m_ownSize;
    return largestAcross(m_children, m_extra, get, false);
}

int Pane::GetMaximumHeight() const
{
    auto get = [](const PaneBase& p) { return p.GetMaximumHeight(); };
    if (!horizontal())
        return sumAlong(m_children, m_gap, m_extra, get, true);
    if ((m_mode & FixedHeight) && m_ownSize != 0)
        return m_ownSize;
    return largestAcross(m_children, m_extra, get, true);
}

bool Pane::AddItem(uint32_t controlId, uint32_t mode, int width, int height, int minWidth, int minHeight)
{
    // A control that is not found still adds an item, with no control: its minimum is 5 unless it
    // is fixed, and its Resize does nothing.
    return AddWindowItem(m_host ? m_host->FindControl(controlId) : nullptr, mode, width, height, minWidth,
                         minHeight);
}

bool Pane::AddWindowItem(std::shared_ptr<ILayoutControl> control, uint32_t mode, int width, int height,
                         int minWidth, int minHeight)
{
    return AddChild(std::make_shared<PaneItem>(m_host, std::move(control), mode, width, height, minWidth, minHeight));
}

bool Pane::AddPane(CPaneBase pane, uint32_t mode, int size)
{
    // Only Pane groups can be added; any other pane gives false.
    auto* sub = dynamic_cast<Pane*>(pane.get());
    if (!sub)
        return false;
    // A sub-pane with the same orientation is wrapped in a one-child pane of the other
    // orientation, so the added child runs across this group's direction.
    if (sub->m_orientation == m_orientation) {
        auto wrapper = std::make_shared<Pane>(m_host, horizontal() ? Vertical : Horizontal, 0, 0);
        wrapper->AddChild(pane);
        pane = wrapper;
        sub = wrapper.get();
    }
    sub->m_mode = mode;
    const uint32_t fixed = horizontal() ? FixedWidth : FixedHeight;
    const uint32_t percent = horizontal() ? PercentWidth : PercentHeight;
    // Fixed with size 0 takes the sub-pane's minimum along this direction as measured now, so
    // children added to it later do not change it.
    if ((mode & fixed) && size == 0)
        sub->m_ownSize = horizontal() ? sub->GetMinimumWidth() : sub->GetMinimumHeight();
    else if (mode & percent)
        sub->m_ownSize = size;
    return AddChild(std::move(pane));
}

bool Pane::AddChild(CPaneBase pane)
{
    if (!pane)
        return false;
    m_children.push_back(std::move(pane));
    return true;
}

std::vector<int> Pane::ComputeSizes(int length) const
{
    const int n = int(m_children.size());
    if (n == 0)
        return {};
    const bool h = horizontal();
    const uint32_t fixedFlag = h ? FixedWidth : FixedHeight;
    const uint32_t percentFlag = h ? PercentWidth : PercentHeight;
    const uint32_t fillFlag = h ? FillWidth : FillHeight;
    auto constrained = [h](const PaneBase& p, int total) {
        return h ? p.GetConstrainedWidth(total) : p.GetConstrainedHeight(total);
    };

    enum Kind { Fixed, Percent, Flex };
    std::vector<Kind> kind(n);
    std::vector<int> size(n, 0), minimum(n), maximum(n);
    for (int i = 0; i < n; ++i) {
        const PaneBase& child = *m_children[i];
        const uint32_t mode = child.GetMode();
        kind[i] = (mode & fixedFlag) ? Fixed : (mode & percentFlag) ? Percent : Flex;
        minimum[i] = h ? child.GetMinimumWidth() : child.GetMinimumHeight();
        maximum[i] = h ? child.GetMaximumWidth() : child.GetMaximumHeight();
    }

    // Worked example: length 300, extra 5, three children and a gap of 4 leave 300 - 10 - 8 = 282.
    int free = length - 2 * m_extra - (n - 1) * m_gap;
    int correction = 0; // > 0: to be given up; < 0: left to hand out

    // Fixed children take their own length.
    for (int i = 0; i < n; ++i) {
        if (kind[i] == Fixed) {
            size[i] = constrained(*m_children[i], 0);
            free -= size[i];
        }
    }
    // Fixed children are not clamped and can use up more than the free length. The free length
    // then stays 0, and the others get only their minimums.
    free = std::max(free, 0);

    // A nominal size held within minimum and maximum; a held size is stored
    // negative (frozen) and the difference joins the correction.
    enum Held { Free, AtMinimum, AtMaximum };
    // A held size is negated so that sweeps skip it (size <= 0). One raised to its minimum adds to
    // the correction, to be taken from others; one cut to its maximum subtracts, leaving length
    // over. total sums only the sizes still free.
    auto clamp = [&](int i, int nominal, int64_t& total) -> Held {
        if (nominal < minimum[i]) {
            size[i] = -minimum[i];
            correction += minimum[i] - nominal;
            return AtMinimum;
        }
        if (maximum[i] >= 0 && nominal > maximum[i]) {
            size[i] = -maximum[i];
            correction += maximum[i] - nominal;
            return AtMaximum;
        }
        size[i] = nominal;
        total += nominal;
        return Free;
    };

    // Percentage children.
    {
        // Percentages are of the length left after fixed children, read before any percentage
        // child is subtracted.
        const int base = free;
        int slack = 0;
        int64_t total = 0;
        for (int i = 0; i < n; ++i) {
            if (kind[i] != Percent)
                continue;
            const int nominal = constrained(*m_children[i], base);
            if (clamp(i, nominal, total) == Free)
                slack += nominal - minimum[i];
            free -= nominal;
        }
        // When the percentage children cannot absorb the whole correction but enough unassigned
        // length remains, the excess comes out of free, leaving them only their slack.
        if (slack < correction && free >= correction - slack) {
            free -= correction - slack;
            correction = slack;
        }
        for (int sweep = 0; correction != 0 && total > 0 && sweep < kMaxSweeps; ++sweep) {
            int given = 0;
            // A small correction goes whole to the first free child in each sweep; a larger one is
            // split by share. Worked example: 12 over sizes 60 and 40 takes 7 and 4, and the last
            // 1 goes to the first child in the next sweep.
            const bool small = std::abs(correction) <= kSmallCorrection;
            for (int i = 0; i < n; ++i) {
                if (kind[i] != Percent || size[i] <= 0)
                    continue;
                const int part = small ? correction : share(size[i], correction, total);
                const int shrunk = size[i] - part;
                // A child that would fall below its minimum gives up only down to its minimum and
                // is frozen. Its size leaves total, so later shares spread over the rest.
                if (shrunk < minimum[i]) {
                    given += size[i] - minimum[i];
                    total -= size[i];
                    size[i] = -minimum[i];
                } else {
                    size[i] = shrunk;
                    given += part;
                    if (small)
                        break;
                }
            }
            correction -= given;
            if (given == 0)
                break;
        }
    }

    // Flexible children share what is left.
    {
        int64_t total = 0;
        std::vector<bool> frozenAtMinimum(n, false);
        int toServe = 0;
        for (int i = 0; i < n; ++i)
            toServe += kind[i] == Flex ? 1 : 0;
        for (int i = 0; i < n; ++i) {
            if (kind[i] != Flex)
                continue;
            // An even split in which the last flexible child takes the remainder of the division;
            // 100 over three gives 33, 33, 34.
            const int nominal = toServe == 1 ? free : free / toServe;
            --toServe;
            frozenAtMinimum[i] = clamp(i, nominal, total) == AtMinimum;
            free -= nominal;
        }
        for (int sweep = 0; correction != 0 && total > 0 && sweep < kMaxSweeps; ++sweep) {
            int given = 0;
            bool changed = false;
            for (int i = 0; i < n; ++i) {
                if (kind[i] != Flex || size[i] <= 0)
                    continue;
                int part = share(size[i], correction, total);
                // Here a share that rounds to 0 also takes the whole correction, so small
                // remainders still land on one child.
                const bool whole = std::abs(correction) <= kSmallCorrection || part == 0;
                if (whole)
                    part = correction;
                const int shrunk = size[i] - part;
                if (shrunk < minimum[i]) {
                    given += size[i] - minimum[i];
                    total -= size[i];
                    size[i] = -minimum[i];
                    changed = true;
                } else {
                    changed = changed || part != 0;
                    size[i] = shrunk;
                    given += part;
                    if (whole)
                        break;
                }
            }
            correction -= given;
            // changed also counts a child frozen at exactly its minimum, which gives 0; a sweep
            // stops only when nothing moved.
            if (!changed)
                break;
        }
        // Length left over because children stopped at their maximum goes
        // to those that were held at their minimum.
        for (int i = 0; i < n && correction < 0; ++i) {
            if (!frozenAtMinimum[i])
                continue;
            // Worked example: with a correction of -30, a child held at minimum 20 with maximum 35
            // takes 15, and the next such child may take the remaining 15. A child with no maximum
            // takes all of it.
            const int take = maximum[i] < 0 ? -correction : std::min(maximum[i] - minimum[i], -correction);
            size[i] = -(minimum[i] + take);
            correction += take;
        }
    }

    // Still free length goes to fixed children that fill.
    if (free > 0) {
        int fillers = 0;
        for (int i = 0; i < n; ++i)
            fillers += (kind[i] == Fixed && (m_children[i]->GetMode() & fillFlag)) ? 1 : 0;
        for (int i = 0; i < n && fillers > 0; ++i) {
            if (kind[i] != Fixed || !(m_children[i]->GetMode() & fillFlag))
                continue;
            // An even split with the remainder going to the last filler; PaneItem::Resize then
            // lets a filling control take its whole cell.
            const int part = free / fillers;
            size[i] += part;
            free -= part;
            --fillers;
        }
    }

    // Frozen sizes were stored negative; all are made positive for the caller.
    for (int& s : size)
        s = std::abs(s);
    return size;
}

void Pane::Resize(const QRect& rect)
{
    const bool h = horizontal();
    const std::vector<int> sizes = ComputeSizes(h ? rect.width() : rect.height());
    // Children run from the border along the direction, each followed by the gap, and across they
    // share the span inside the borders. Lengths larger than the rectangle are not cut, so cells
    // can run past its end.
    int position = (h ? rect.x() : rect.y()) + m_extra;
    const int crossStart = (h ? rect.y() : rect.x()) + m_extra;
    const int crossLength = (h ? rect.height() : rect.width()) - 2 * m_extra;
    for (size_t i = 0; i < m_children.size(); ++i) {
        const QRect cell = h ? QRect(position, crossStart, sizes[i], crossLength)
                             : QRect(crossStart, position, crossLength, sizes[i]);
        m_children[i]->Resize(cell);
        position += sizes[i] + m_gap;
    }
}

} // namespace Layout
