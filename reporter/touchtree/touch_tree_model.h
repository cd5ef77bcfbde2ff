#pragma once

// The touch tree without its window: a flat array of items in pre-order (a
// parent, all its descendants, then its next sibling), each with a nesting
// level and state flags; expanding and collapsing, the text filter with the
// flags saved while it is active, shown rows and their scroll ranges, hit
// testing and taps. The window (touch_tree_view.h) paints what this says
// and feeds it the mouse, the keys and its size. Every index is checked: an
// index outside the array changes nothing.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Item flags.
inline constexpr uint32_t TTI_SHOWN = 0x01;
inline constexpr uint32_t TTI_HASCHILDREN = 0x02;
inline constexpr uint32_t TTI_EXPANDED = 0x04;
inline constexpr uint32_t TTI_DOTTEDLINE = 0x08;
inline constexpr uint32_t TTI_BOLD = 0x10;
inline constexpr uint32_t TTI_CHECKED = 0x20;
inline constexpr uint32_t TTI_HASCHECKBOX = 0x40;

class CTouchTreeItem
{
public:
    virtual ~CTouchTreeItem() = default;
    QString m_text;
    int32_t m_level = 0;
    uint32_t m_flags = TTI_SHOWN | TTI_HASCHECKBOX;
    uint32_t m_savedFlags = TTI_SHOWN | TTI_HASCHECKBOX;
    int32_t m_image = 0;
    int32_t m_kind = 0;
    void* m_data = nullptr;
};

class CTouchTreeModel;

// What the owner of a tree is told and asked.
class CTouchTreeNotifier
{
public:
    virtual ~CTouchTreeNotifier() = default;
    virtual bool CanChangeSelection() { return true; }
    // item: null when the selection was cleared.
    virtual void OnSelectionChanged(CTouchTreeModel* tree, CTouchTreeItem* item) { (void)tree, (void)item; }
    virtual void OnContextMenu(CTouchTreeModel* tree, int x, int y, CTouchTreeItem* item)
    {
        (void)tree, (void)x, (void)y, (void)item;
    }
    virtual void OnCheckChanged(CTouchTreeModel* tree, CTouchTreeItem* item) { (void)tree, (void)item; }
    // filter: already lower-cased. The default: the lower-cased text contains it.
    virtual bool MatchesFilter(CTouchTreeModel* tree, CTouchTreeItem* item, const QString& filter);
};

// Scroll codes.
enum TouchScrollCode : int {
    TSB_LINEUP = 0,
    TSB_LINEDOWN = 1,
    TSB_PAGEUP = 2,
    TSB_PAGEDOWN = 3,
    TSB_THUMBPOSITION = 4,
    TSB_THUMBTRACK = 5,
    TSB_TOP = 6,
    TSB_BOTTOM = 7,
};

// One scroll bar as the tree keeps it: range minimum ... maximum, a page,
// and a position within minimum ... maximum - page + 1 (unless clamping is off).
struct CTouchScrollState
{
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    bool clamp = true;

    void SetRange(int low, int high);
    void SetPage(int newPage);
    void SetPos(int newPosition);
    // True when the position changed.
    bool OnScroll(int code, int thumb = 0);
    int MaxPosition() const;
};

// Hit test results.
enum TouchHit : int { THT_NOWHERE = 0, THT_IMAGE = 1, THT_CHECKBOX = 2, THT_ROW = 3 };

// Keys the Guidescope build handles.
enum TouchKey : int { TK_SPACE, TK_PAGEUP, TK_PAGEDOWN, TK_END, TK_HOME, TK_UP, TK_DOWN };

class CTouchTreeModel
{
public:
    CTouchTreeModel();
    virtual ~CTouchTreeModel();

    // ---- Options, set before filling.
    bool m_bNoPersistentSelection = false;
    bool m_bCheckBoxes = false;
    bool m_bCascadeChecks = true;
    bool m_bNotifyOnRetap = false;
    bool m_bHoverHighlight = true;
    bool m_bPrevItemEnabled = true;
    bool m_bNextItemEnabled = true;
    // The Guidescope build: its filter, selection and scrolling rules.
    bool m_bGuidescope = false;
    // Receiver of events; null: the tree's own (which allows everything).
    void SetNotifier(CTouchTreeNotifier* notifier) { m_notifier = notifier; }
    CTouchTreeNotifier* GetNotifier() { return m_notifier ? m_notifier : &m_ownNotifier; }

    // ---- Items.
    void AddItem(std::unique_ptr<CTouchTreeItem> item);
    // Convenience for owners and tests: a new item at the end.
    CTouchTreeItem* AddItem(const QString& text, int level, uint32_t flags = TTI_SHOWN | TTI_HASCHECKBOX,
                            int image = 0);
    void DeleteAllItems();
    int GetItemCount() const { return int(m_items.size()); }
    // Null outside the array.
    CTouchTreeItem* GetItem(int index) const;
    int IndexOf(const CTouchTreeItem* item) const;
    CTouchTreeItem* GetParentItem(const CTouchTreeItem* item) const;
    int GetParentIndex(int index) const;
    // The first index after the item's descendants.
    int SubtreeEnd(int index) const;
    int GetNextVisibleItem(int index) const;
    int GetPrevVisibleItem(int index) const;
    int CountShownRows() const;
    int GetShownRowIndex(int index) const;
    int FindShownItemByRow(int row) const;
    bool IsRowShown(int index) const;

    // ---- Metrics (pixels).
    void SetMetrics(int lineHeight, int indent, int imageSize, int margin);
    void SetCheckBoxSize(int width, int height);
    void SetClientSize(int width, int height);
    int GetLineHeight() const { return m_lineHeight; }
    int GetIndent() const { return m_indent; }
    int GetImageSize() const { return m_imageSize; }
    int GetMargin() const { return m_margin; }
    int GetCheckBoxWidth() const { return m_checkWidth; }
    int GetCheckBoxHeight() const { return m_checkHeight; }
    int GetRowsPerPage() const;

    // Where the parts of an item's row lie, before horizontal scrolling:
    // the image, the check box and the text, as drawing and hit testing use them.
    struct RowLayout
    {
        int imageLeft;
        int checkLeft;
        int textLeft;
    };
    RowLayout LayoutRow(const CTouchTreeItem& item) const;

    // ---- State.
    int GetSelection() const { return m_selection; }
    int GetHotItem() const { return m_hotItem; }
    void SetHotItem(int index);
    int GetFirstShownItem() const { return m_firstShown; }
    bool IsFilterActive() const { return m_filterActive; }
    const CTouchScrollState& GetVScroll() const { return m_vscroll; }
    const CTouchScrollState& GetHScroll() const { return m_hscroll; }

    // ---- Operations.
    void SetSelection(int index);
    void EnsureSelectionVisible();
    void ExpandItem(int index);
    void ToggleExpand(int index);
    void SetFilter(const QString& text);
    void UpdateScrollBar(bool full);
    void UpdateHorizontalExtent();
    // The item under a point of the client area and the part hit.
    TouchHit HitTest(int x, int y, int* index) const;
    // The row rectangle of a shown row counted from the first shown item.
    int RowTop(int index) const;
    // A tap (button released after a press on an item) at the point.
    void Tap(int x, int y);
    void ContextMenu(int screenX, int screenY);
    // True when the position moved.
    bool OnVScroll(int code, int thumb = 0);
    bool OnHScroll(int code, int thumb = 0);
    // One line per wheel event by the sign of the delta (0 counts as down),
    // a page with Ctrl.
    void OnWheel(int delta, bool control);

    // ---- The Guidescope build's keys and operations.
    bool OnKey(TouchKey key);
    bool CanSelectNextItem();
    bool CanSelectPrevItem();
    void SelectNextItem();
    void SelectPrevItem();
    void CollapseItem(int index);
    void ExpandAncestors(int index);
    void ExpandFirstItem();

protected:
    // The window repaints everything (erase) or one row.
    virtual void InvalidateAll(bool erase) { (void)erase; }
    virtual void InvalidateRow(int index) { (void)index; }
    // Pixel width of an item's text in the row font; the window measures.
    virtual int TextWidth(const CTouchTreeItem& item) const;

private:
    bool isCollapsedParent(int index) const;
    void setChecked(int index, bool checked);

    std::vector<std::unique_ptr<CTouchTreeItem>> m_items;
    CTouchTreeNotifier m_ownNotifier;
    CTouchTreeNotifier* m_notifier = nullptr;
    CTouchScrollState m_vscroll;
    CTouchScrollState m_hscroll;
    int m_lineHeight = 20;
    int m_indent = 18;
    int m_imageSize = 16;
    int m_margin = 3;
    int m_checkWidth = 0;
    int m_checkHeight = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_firstShown = 0;
    int m_selection = -1;
    int m_hotItem = -1;
    bool m_filterActive = false;
};
