/*
 * Implements the windowless touch tree over a flat pre-order vector of items, where nesting
 * follows only from each item's level. Visibility walks skip items without TTI_SHOWN and jump over
 * the whole subtree of a collapsed parent (TTI_HASCHILDREN without TTI_EXPANDED). The count of
 * shown rows sets the vertical scroll state, whose position picks m_firstShown, from which hit
 * testing and row placement count downward. The filter snapshots the flags into m_savedFlags when
 * it first becomes active and restores them when it is cleared. Events go to the notifier, or to
 * the tree's own default one, and repaints go through the overridable Invalidate methods.
 */
#include "reporter/touchtree/touch_tree_model.h"

#include <algorithm>

// ---- CTouchTreeNotifier

bool CTouchTreeNotifier::MatchesFilter(CTouchTreeModel*, CTouchTreeItem* item, const QString& filter)
{
    // SetFilter passes the filter already lower-cased, so only the item's text needs lowering; a
    // null item never matches.
    return item && item->m_text.toLower().contains(filter);
}

// ---- CTouchScrollState

int CTouchScrollState::MaxPosition() const
{
    // The last position at which a whole page still fits, e.g. range 0..10 with page 4 gives 10 -
    // 3 = 7; a page of 0 counts as 1 and gives the maximum, and the result never drops below the
    // minimum.
    return std::max(minimum, maximum - std::max(page - 1, 0));
}

void CTouchScrollState::SetRange(int low, int high)
{
    minimum = low;
    // A high below low collapses the range to the single value low; the following SetPos re-clamps
    // the current position into the new range.
    maximum = std::max(low, high);
    SetPos(position);
}

void CTouchScrollState::SetPage(int newPage)
{
    page = std::max(newPage, 0);
    // When the page is larger than the whole range, the position goes back to 0 (not to the
    // minimum) before it is clamped, e.g. range 0..5 with page 8.
    if (page > maximum - minimum)
        position = 0;
    SetPos(position);
}

void CTouchScrollState::SetPos(int newPosition)
{
    // With clamping off, a position outside the range is kept as given.
    position = clamp ? std::clamp(newPosition, minimum, MaxPosition()) : newPosition;
}

bool CTouchScrollState::OnScroll(int code, int thumb)
{
    int target = position;
    switch (code) {
    case TSB_LINEUP: target -= 1; break;
    case TSB_LINEDOWN: target += 1; break;
    case TSB_PAGEUP: target -= page; break;
    case TSB_PAGEDOWN: target += page; break;
    case TSB_THUMBPOSITION:
    case TSB_THUMBTRACK: target = thumb; break;
    case TSB_TOP: target = minimum; break;
    // With page 0 this target is maximum + 1, and the clamp below pulls it back to MaxPosition.
    case TSB_BOTTOM: target = maximum - page + 1; break;
    default: return false;
    }
    // Scrolling itself always stays in the range.
    target = std::clamp(target, minimum, MaxPosition());
    // A move that clamping cancels, such as line up at the top, reports no change.
    if (target == position)
        return false;
    position = target;
    return true;
}

// ---- CTouchTreeModel

CTouchTreeModel::CTouchTreeModel() = default;
CTouchTreeModel::~CTouchTreeModel() = default;

void CTouchTreeModel::AddItem(std::unique_ptr<CTouchTreeItem> item)
{
    if (item)
        m_items.push_back(std::move(item));
}

CTouchTreeItem* CTouchTreeModel::AddItem(const QString& text, int level, uint32_t flags, int image)
{
    auto item = std::make_unique<CTouchTreeItem>();
    item->m_text = text;
    item->m_level = level;
    // Saved flags start equal to the live flags.
    item->m_flags = item->m_savedFlags = flags;
    item->m_image = image;
    // The item stays owned by m_items, so the returned pointer is valid only until DeleteAllItems.
    CTouchTreeItem* raw = item.get();
    m_items.push_back(std::move(item));
    return raw;
}

void CTouchTreeModel::DeleteAllItems()
{
    // Clears the view state as well; the scroll states keep their values until the next
    // UpdateScrollBar.
    m_items.clear();
    m_firstShown = 0;
    m_selection = -1;
    m_hotItem = -1;
}

CTouchTreeItem* CTouchTreeModel::GetItem(int index) const
{
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].get() : nullptr;
}

int CTouchTreeModel::IndexOf(const CTouchTreeItem* item) const
{
    for (size_t i = 0; item && i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return int(i);
    }
    return -1;
}

int CTouchTreeModel::GetParentIndex(int index) const
{
    const CTouchTreeItem* item = GetItem(index);
    if (!item)
        return -1;
    // In pre-order the parent is the nearest earlier item with a lower level, e.g. levels 0,1,2,1
    // give index 3 the parent 0.
    for (int i = index - 1; i >= 0; --i) {
        if (m_items[size_t(i)]->m_level < item->m_level)
            return i;
    }
    return -1;
}

CTouchTreeItem* CTouchTreeModel::GetParentItem(const CTouchTreeItem* item) const
{
    return GetItem(GetParentIndex(IndexOf(item)));
}

int CTouchTreeModel::SubtreeEnd(int index) const
{
    const CTouchTreeItem* item = GetItem(index);
    // An invalid index counts as a leaf, so its subtree ends just after it.
    if (!item)
        return index + 1;
    int end = index + 1;
    // Descendants are the following items with a deeper level, e.g. levels 0,1,2,1,0 give
    // SubtreeEnd(0) = 4 and SubtreeEnd(1) = 3.
    while (end < int(m_items.size()) && m_items[size_t(end)]->m_level > item->m_level)
        ++end;
    return end;
}

bool CTouchTreeModel::isCollapsedParent(int index) const
{
    const CTouchTreeItem* item = GetItem(index);
    return item && (item->m_flags & TTI_HASCHILDREN) && !(item->m_flags & TTI_EXPANDED);
}

int CTouchTreeModel::GetNextVisibleItem(int index) const
{
    const int count = int(m_items.size());
    int next = index + 1;
    // Index -1 starts the walk at item 0, so GetNextVisibleItem(-1) yields the first visible item.
    if (index >= 0 && isCollapsedParent(index))
        next = SubtreeEnd(index);
    while (next >= 0 && next < count) {
        if (m_items[size_t(next)]->m_flags & TTI_SHOWN)
            return next;
        // An item lacking TTI_SHOWN is skipped, but its children are still visited unless it is a
        // collapsed parent.
        next = isCollapsedParent(next) ? SubtreeEnd(next) : next + 1;
    }
    return -1;
}

int CTouchTreeModel::GetPrevVisibleItem(int index) const
{
    int previous = -1;
    // Walks forward from the start, so each call costs a full pass over the visible items.
    for (int i = GetNextVisibleItem(-1); i >= 0 && i < index; i = GetNextVisibleItem(i))
        previous = i;
    return previous;
}

bool CTouchTreeModel::IsRowShown(int index) const
{
    const CTouchTreeItem* item = GetItem(index);
    if (!item || !(item->m_flags & TTI_SHOWN))
        return false;
    int level = item->m_level;
    // Climbs through the nearest item at each lower level up to level 0; any collapsed ancestor
    // hides the row, and the ancestors' own TTI_SHOWN is not checked.
    for (int i = index - 1; i >= 0 && level > 0; --i) {
        const CTouchTreeItem& above = *m_items[size_t(i)];
        if (above.m_level < level) {
            if (isCollapsedParent(i))
                return false;
            level = above.m_level;
        }
    }
    return true;
}

int CTouchTreeModel::CountShownRows() const
{
    int rows = 0;
    for (int i = GetNextVisibleItem(-1); i >= 0; i = GetNextVisibleItem(i))
        ++rows;
    return rows;
}

int CTouchTreeModel::GetShownRowIndex(int index) const
{
    int rows = 0;
    // For an index that is not visible, this gives the row the next visible item would take.
    for (int i = GetNextVisibleItem(-1); i >= 0 && i < index; i = GetNextVisibleItem(i))
        ++rows;
    return rows;
}

int CTouchTreeModel::FindShownItemByRow(int row) const
{
    int found = GetNextVisibleItem(-1);
    // A row of 0 or less, or a tree with no visible items, yields the first visible item or 0; a
    // row past the end yields the last visible item, e.g. visible items 0, 2 and 5 give row 1 → 2
    // and row 9 → 5.
    if (row <= 0 || found < 0)
        return std::max(found, 0);
    for (int i = GetNextVisibleItem(found); i >= 0 && row > 0; i = GetNextVisibleItem(i), --row)
        found = i;
    return found;
}

void CTouchTreeModel::SetMetrics(int lineHeight, int indent, int imageSize, int margin)
{
    m_lineHeight = lineHeight;
    m_indent = indent;
    m_imageSize = imageSize;
    m_margin = margin;
}

void CTouchTreeModel::SetCheckBoxSize(int width, int height)
{
    m_checkWidth = width;
    m_checkHeight = height;
}

void CTouchTreeModel::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

int CTouchTreeModel::GetRowsPerPage() const
{
    // A line height of zero or less gives 0 rows.
    return m_lineHeight > 0 ? m_clientHeight / m_lineHeight : 0;
}

CTouchTreeModel::RowLayout CTouchTreeModel::LayoutRow(const CTouchTreeItem& item) const
{
    // With the defaults (indent 18, image 16, margin 3), level 2 gives left 36, image at 39, check
    // box at 36 + 16 + 6 = 58, and text at 58, or at 58 + check width + 4 with check boxes.
    const int left = m_indent * item.m_level;
    RowLayout layout;
    layout.imageLeft = left + m_margin;
    layout.checkLeft = left + m_imageSize + 2 * m_margin;
    layout.textLeft = layout.checkLeft + (m_bCheckBoxes ? m_checkWidth + 4 : 0);
    return layout;
}

void CTouchTreeModel::SetHotItem(int index)
{
    if (index == m_hotItem)
        return;
    const int old = m_hotItem;
    // An index outside the array clears the hot item; both the old and the new row are repainted.
    m_hotItem = GetItem(index) ? index : -1;
    InvalidateRow(old);
    InvalidateRow(m_hotItem);
}

void CTouchTreeModel::SetSelection(int index)
{
    if (index != -1 && !GetItem(index))
        return;
    // Without persistent selection, selecting the same index again still notifies.
    if (index == m_selection && !m_bNoPersistentSelection)
        return;
    m_selection = index;
    // The notifier hears of the change before the tree scrolls to it and rebuilds its scroll bar.
    GetNotifier()->OnSelectionChanged(this, GetItem(index));
    EnsureSelectionVisible();
    UpdateScrollBar(false);
}

void CTouchTreeModel::EnsureSelectionVisible()
{
    // The hot item is dropped; with no selection there is only a full repaint.
    m_hotItem = -1;
    if (!GetItem(m_selection)) {
        InvalidateAll(true);
        return;
    }
    for (int parent = GetParentIndex(m_selection); parent >= 0; parent = GetParentIndex(parent)) {
        CTouchTreeItem& item = *m_items[size_t(parent)];
        item.m_flags |= TTI_EXPANDED;
        if (m_filterActive)
            item.m_savedFlags |= TTI_EXPANDED;
    }
    int row = GetShownRowIndex(m_selection);
    int first = GetShownRowIndex(m_firstShown);
    bool scrolled = false;
    if (row < first) {
        // A selection above the page becomes the first shown item.
        m_firstShown = m_selection;
        m_vscroll.SetPos(row);
        UpdateScrollBar(false);
        first = GetShownRowIndex(m_firstShown);
        scrolled = true;
    }
    const int page = GetRowsPerPage();
    if (row >= first + page) {
        // A selection below the page scrolls until it is the last row, e.g. first row 10, page 5,
        // row 17 moves the position by 17 - 10 - 5 + 1 = 3, which shows rows 13 to 17.
        m_vscroll.SetPos(m_vscroll.position + row - first - page + 1);
        scrolled = true;
    }
    // The Guidescope build repaints here only when it scrolled.
    if (!m_bGuidescope || scrolled)
        InvalidateAll(true);
}

void CTouchTreeModel::ExpandItem(int index)
{
    if (!isCollapsedParent(index))
        return;
    m_items[size_t(index)]->m_flags |= TTI_EXPANDED;
    int rows = 0;
    const int end = SubtreeEnd(index);
    // Counts the rows that the expansion newly shows inside the subtree and widens the scroll
    // maximum by that count.
    for (int i = GetNextVisibleItem(index); i >= 0 && i < end; i = GetNextVisibleItem(i))
        ++rows;
    m_vscroll.SetRange(m_vscroll.minimum, m_vscroll.maximum + rows);
}

void CTouchTreeModel::ToggleExpand(int index)
{
    CTouchTreeItem* item = GetItem(index);
    if (!item || !(item->m_flags & TTI_HASCHILDREN))
        return;
    if (item->m_flags & TTI_EXPANDED) {
        item->m_flags &= ~TTI_EXPANDED;
        // Collapsing over the selection moves it to the collapsed item through SetSelection, which
        // notifies.
        if (m_selection > index && m_selection < SubtreeEnd(index))
            SetSelection(index);
    } else {
        ExpandItem(index);
    }
    UpdateScrollBar(true);
}

void CTouchTreeModel::SetFilter(const QString& text)
{
    if (text.isEmpty()) {
        if (!m_filterActive)
            return;
        for (auto& item : m_items)
            item->m_flags = (item->m_savedFlags & ~TTI_CHECKED) | (item->m_flags & TTI_CHECKED);
        if (m_selection >= 0)
            EnsureSelectionVisible();
        UpdateScrollBar(true);
        m_filterActive = false;
        return;
    }
    if (!m_filterActive) {
        // The snapshot is taken only when the filter first becomes active, so changing the filter
        // text keeps restoring the flags from before filtering.
        for (auto& item : m_items)
            item->m_savedFlags = item->m_flags;
        m_filterActive = true;
    }
    const QString filter = text.toLower();
    CTouchTreeNotifier* notifier = GetNotifier();
    // The ancestors of the item being looked at, and how far up they are
    // already shown and expanded in this pass.
    std::vector<int> ancestors;
    std::vector<bool> opened(m_items.size(), false);
    for (size_t i = 0; i < m_items.size(); ++i) {
        CTouchTreeItem& item = *m_items[i];
        // Keeps a stack of the current item's ancestors, dropping the entries at the same or a
        // deeper level, e.g. levels 0,1,1 pop index 1 before index 2.
        while (!ancestors.empty() && m_items[size_t(ancestors.back())]->m_level >= item.m_level)
            ancestors.pop_back();
        const bool matches = m_bGuidescope ? item.m_text.toLower().contains(filter)
                                           : notifier->MatchesFilter(this, &item, filter);
        if (matches) {
            item.m_flags |= TTI_SHOWN;
            // A match shows and expands every ancestor, including ones that do not match
            // themselves; the walk stops at the first ancestor already opened in this pass,
            // because everything above it is open too.
            for (auto it = ancestors.rbegin(); it != ancestors.rend() && !opened[size_t(*it)]; ++it) {
                opened[size_t(*it)] = true;
                m_items[size_t(*it)]->m_flags |= TTI_SHOWN | TTI_EXPANDED;
            }
        } else {
            // An ancestor is processed before its descendants, so an item hidden here is shown
            // again if a later descendant matches.
            item.m_flags &= ~TTI_SHOWN;
        }
        ancestors.push_back(int(i));
    }
    if (m_bGuidescope) {
        // The Guidescope build keeps a selection that is still shown; otherwise the selection is
        // always cleared, and with m_bNoPersistentSelection the notifier hears of it even when
        // nothing was selected.
        if (m_selection >= 0 && !IsRowShown(m_selection)) {
            m_selection = -1;
            notifier->OnSelectionChanged(this, nullptr);
        }
    } else if (m_selection >= 0 || m_bNoPersistentSelection) {
        m_selection = -1;
        notifier->OnSelectionChanged(this, nullptr);
    }
    m_hotItem = -1;
    EnsureSelectionVisible();
    UpdateScrollBar(false);
}

void CTouchTreeModel::UpdateScrollBar(bool full)
{
    const int page = GetRowsPerPage();
    const int total = CountShownRows();
    // The range runs from 0 to the number of shown rows.
    m_vscroll.SetRange(0, total);
    m_vscroll.SetPage(page);
    // The first shown item follows the position only when not every row fits; otherwise the tree
    // starts at row 0.
    m_firstShown = page < total ? FindShownItemByRow(m_vscroll.position) : 0;
    if (full)
        UpdateHorizontalExtent();
    InvalidateAll(true);
}

int CTouchTreeModel::TextWidth(const CTouchTreeItem& item) const
{
    // Estimates 7 pixels per character; the window overrides this with real measurement.
    return int(item.m_text.size()) * 7;
}

void CTouchTreeModel::UpdateHorizontalExtent()
{
    int widest = 0;
    for (int i = GetNextVisibleItem(-1); i >= 0; i = GetNextVisibleItem(i)) {
        const CTouchTreeItem& item = *m_items[size_t(i)];
        widest = std::max(widest, m_indent * item.m_level + TextWidth(item));
    }
    // Adds room for two images and, with check boxes, an indent and a check box to the widest
    // visible row.
    int needed = widest + 2 * m_imageSize + (m_bCheckBoxes ? m_indent + m_checkWidth : 0);
    if (needed > m_clientWidth) {
        int excess = needed - m_clientWidth;
        if (m_indent != 0)
            excess = (excess + m_indent - 1) / m_indent * m_indent;
        m_hscroll.SetRange(0, excess);
        m_hscroll.SetPage(m_indent);
    } else {
        m_hscroll.SetRange(0, 0);
        m_hscroll.SetPage(0);
        m_hscroll.position = 0;
    }
}

int CTouchTreeModel::RowTop(int index) const
{
    int top = 0;
    // Counts from the first shown item only, so a row above it or below the client height gives
    // -1.
    for (int i = m_firstShown; i >= 0; i = GetNextVisibleItem(i)) {
        if (!(m_items[size_t(i)]->m_flags & TTI_SHOWN))
            continue;
        if (i == index)
            return top;
        top += m_lineHeight;
        if (top > m_clientHeight)
            break;
    }
    return -1;
}

TouchHit CTouchTreeModel::HitTest(int x, int y, int* index) const
{
    *index = -1;
    if (m_lineHeight <= 0 || y < 0 || m_items.empty())
        return THT_NOWHERE;
    int bottom = 0;
    // An invalid m_firstShown leaves the loop empty, so nothing is hit.
    for (int i = GetItem(m_firstShown) ? m_firstShown : -1; i >= 0; i = GetNextVisibleItem(i)) {
        const CTouchTreeItem& item = *m_items[size_t(i)];
        if (!(item.m_flags & TTI_SHOWN))
            continue;
        bottom += m_lineHeight;
        // Rows stack from the top, and the hit is the first row whose bottom lies below y, e.g.
        // line height 20 and y = 45 hit the third shown row.
        if (y >= bottom)
            continue;
        *index = i;
        const RowLayout layout = LayoutRow(item);
        // Adds the horizontal scroll to x, because the layout is computed before scrolling.
        const int px = x + m_hscroll.position;
        if (px >= layout.imageLeft && px < layout.imageLeft + m_imageSize)
            return (item.m_flags & TTI_HASCHILDREN) ? THT_IMAGE : THT_ROW;
        if (m_bCheckBoxes && px >= layout.checkLeft && px < layout.checkLeft + m_checkWidth)
            return THT_CHECKBOX;
        return THT_ROW;
    }
    return THT_NOWHERE;
}

void CTouchTreeModel::setChecked(int index, bool checked)
{
    // Has no bounds check, so callers pass valid indices.
    CTouchTreeItem& item = *m_items[size_t(index)];
    item.m_flags = checked ? (item.m_flags | TTI_CHECKED) : (item.m_flags & ~TTI_CHECKED);
}

void CTouchTreeModel::Tap(int x, int y)
{
    int index = -1;
    const TouchHit hit = HitTest(x, y, &index);
    CTouchTreeItem* item = GetItem(index);
    if (!item)
        return;
    if (hit == THT_IMAGE) {
        ToggleExpand(index);
        return;
    }
    if (hit == THT_CHECKBOX) {
        if (!(item->m_flags & TTI_HASCHECKBOX))
            return;
        const bool checked = !(item->m_flags & TTI_CHECKED);
        setChecked(index, checked);
        if (m_bCascadeChecks && (item->m_flags & TTI_HASCHILDREN)) {
            const int end = SubtreeEnd(index);
            // Cascading gives every descendant the same state, including hidden and collapsed
            // ones.
            for (int i = index + 1; i < end; ++i)
                setChecked(i, checked);
            InvalidateAll(true);
        } else {
            InvalidateRow(index);
        }
        GetNotifier()->OnCheckChanged(this, item);
        return;
    }
    // A tap on a collapsed parent expands it, and a tap on the selected item toggles it.
    if (((item->m_flags & TTI_HASCHILDREN) && !(item->m_flags & TTI_EXPANDED)) || index == m_selection)
        ToggleExpand(index);
    if (m_bNotifyOnRetap || index != m_selection) {
        CTouchTreeNotifier* notifier = GetNotifier();
        // A veto leaves the expansion already done in place and skips the repaint.
        if (!notifier->CanChangeSelection())
            return;
        // Without persistent selection m_selection is not stored, so every tap on an item counts
        // as a new one.
        if (!m_bNoPersistentSelection)
            m_selection = index;
        notifier->OnSelectionChanged(this, item);
    }
    InvalidateAll(false);
}

void CTouchTreeModel::ContextMenu(int screenX, int screenY)
{
    // The Guidescope build gets no context menu, and nothing happens without a selection.
    if (!m_bGuidescope && GetItem(m_selection))
        GetNotifier()->OnContextMenu(this, screenX, screenY, GetItem(m_selection));
}

bool CTouchTreeModel::OnVScroll(int code, int thumb)
{
    if (!m_vscroll.OnScroll(code, thumb))
        return false;
    m_hotItem = -1;
    // The first shown item follows the new position, and the stale hot item is dropped.
    m_firstShown = FindShownItemByRow(m_vscroll.position);
    InvalidateAll(false);
    return true;
}

bool CTouchTreeModel::OnHScroll(int code, int thumb)
{
    if (!m_hscroll.OnScroll(code, thumb))
        return false;
    InvalidateAll(false);
    return true;
}

void CTouchTreeModel::OnWheel(int delta, bool control)
{
    const bool up = delta > 0;
    // A delta of 0 counts as down.
    OnVScroll(control ? (up ? TSB_PAGEUP : TSB_PAGEDOWN) : (up ? TSB_LINEUP : TSB_LINEDOWN));
}

// ---- The Guidescope build

bool CTouchTreeModel::OnKey(TouchKey key)
{
    switch (key) {
    case TK_SPACE: {
        CTouchTreeItem* item = GetItem(m_selection);
        if (!m_bCheckBoxes || !item || !(item->m_flags & TTI_HASCHECKBOX))
            return false;
        // Space toggles only the selected item, with no cascade to its descendants.
        item->m_flags ^= TTI_CHECKED;
        InvalidateRow(m_selection);
        GetNotifier()->OnCheckChanged(this, item);
        return true;
    }
    // The paging keys report handled even when the position does not move.
    case TK_PAGEUP: return OnVScroll(TSB_PAGEUP), true;
    case TK_PAGEDOWN: return OnVScroll(TSB_PAGEDOWN), true;
    case TK_END: return OnVScroll(TSB_BOTTOM), true;
    case TK_HOME: return OnVScroll(TSB_TOP), true;
    case TK_UP: SelectPrevItem(); return true;
    case TK_DOWN: SelectNextItem(); return true;
    }
    return false;
}

bool CTouchTreeModel::CanSelectNextItem()
{
    // Compares array indices, not visible rows.
    return m_bNextItemEnabled && m_selection < int(m_items.size()) - 1 && GetNotifier()->CanChangeSelection();
}

bool CTouchTreeModel::CanSelectPrevItem()
{
    return m_bPrevItemEnabled && m_selection > 0 && GetNotifier()->CanChangeSelection();
}

void CTouchTreeModel::SelectNextItem()
{
    // A collapsed selected parent is expanded first, so the next item becomes its first child;
    // with no selection the first visible item is chosen.
    if (isCollapsedParent(m_selection)) {
        ExpandItem(m_selection);
        UpdateScrollBar(true);
    }
    const int next = GetNextVisibleItem(m_selection);
    if (next >= 0)
        SetSelection(next);
}

void CTouchTreeModel::SelectPrevItem()
{
    if (m_selection <= 0)
        return;
    // Takes the previous array index, not the previous visible row, and expands its ancestors so
    // that it is shown.
    const int previous = m_selection - 1;
    ExpandAncestors(previous);
    SetSelection(previous);
}

void CTouchTreeModel::CollapseItem(int index)
{
    if (CTouchTreeItem* item = GetItem(index)) {
        // Unlike ToggleExpand, this leaves the selection where it is, even inside the collapsed
        // subtree.
        item->m_flags &= ~TTI_EXPANDED;
        UpdateScrollBar(true);
    }
}

void CTouchTreeModel::ExpandAncestors(int index)
{
    bool changed = false;
    for (int parent = GetParentIndex(index); parent >= 0; parent = GetParentIndex(parent)) {
        if (isCollapsedParent(parent)) {
            m_items[size_t(parent)]->m_flags |= TTI_EXPANDED;
            changed = true;
        }
    }
    if (changed)
        UpdateScrollBar(true);
}

void CTouchTreeModel::ExpandFirstItem()
{
    // Only item 0 is considered.
    if (isCollapsedParent(0)) {
        ExpandItem(0);
        UpdateScrollBar(true);
    }
}
