#pragma once

// The tab strip of the suite: a row of tabs and, below or above it, the
// window of the active tab. It has eight looks (TabLook), scrolls by buttons
// in the scrolling looks, can show a menu of all tabs, rename tabs, reorder
// them by dragging, colour them automatically, and share a horizontal scroll
// bar with the active window (look 2). Tabs are laid out from the display
// metrics (gaps, touch heights) through CTabMetrics.
//
// Activation reports go to the event sink when one is set, else to the
// parent's and top-level window's CTabControlNotify. Several operations
// report an activation twice (once from SetActiveTab, once more themselves):
// owners that switch menus per tab rely on that.
//
// Indices are zero-based; an index outside the tabs throws
// std::invalid_argument where no result is named for it.

#include "controls/tabs/tab_event_sink.h"
#include "controls/tabs/tab_info.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CTabMetrics;
class QLineEdit;
class QMenu;
class QScrollBar;
class QToolButton;

namespace TabLook {
enum : int {
    ThreeD = 0,
    Flat = 1,
    FlatSharedScroll = 2,
    ThreeDScrolled = 3,
    NoteBook = 4,
    Angled = 5,
    Rounded = 6,
    RoundedScrolled = 7,
};
}

// Where the tabs stand.
inline constexpr int kTabLocationBottom = 0;
inline constexpr int kTabLocationTop = 1;

class CTabControl : public QWidget
{
    Q_OBJECT
public:
    // metrics: where sizes come from; null for the screen's.
    explicit CTabControl(QWidget* parent = nullptr, std::shared_ptr<CTabMetrics> metrics = {});
    ~CTabControl() override;

    // Makes the strip a visible child of the parent with that control id.
    bool Create(int look, const QRect& rect, QWidget* parent, int controlId, int location = kTabLocationBottom,
                bool stripCloseButton = false);

    // Tabs --------------------------------------------------------------
    // -1 for a window whose control id is -1; otherwise the new tab's index.
    int AddTab(QWidget* window, const QString& label, uint32_t image = uint32_t(-1), bool detachable = true);
    int AddTab(QWidget* window, uint32_t labelStringId, uint32_t image = uint32_t(-1), bool detachable = true);
    // position -1 (or past the end) appends. Does not activate or lay out.
    void InsertTab(QWidget* window, const QString& label, int position, uint32_t image = uint32_t(-1),
                   bool detachable = true);
    void InsertTab(QWidget* window, uint32_t labelStringId, int position, uint32_t image = uint32_t(-1),
                   bool detachable = true);
    virtual bool RemoveTab(int index, bool recalculate = true);
    virtual void RemoveAllTabs();
    // Floating panes are not built: always false.
    virtual bool DetachTab(int method, int index = -1, bool hide = false);

    int GetTabCount() const { return int(m_tabs.size()); }
    int GetVisibleTabCount() const;
    int GetActiveTab() const { return m_iActiveTab; }
    QWidget* GetActiveWindow() const;
    QWidget* GetTabWindow(int index) const;
    int GetTabId(int index) const;
    int FindTabById(int id) const;
    int FindTabByWindow(const QWidget* window) const;
    int HitTestTab(QPoint point) const;
    // False and an empty rectangle for a hidden tab.
    bool GetTabRect(int index, QRect& rect) const;
    // Empty for an icon-only tab.
    bool GetTabLabel(int index, QString& label) const;
    QString GetTabLabel(int index) const;
    int GetTabFullWidth(int index) const;
    const CMFCTabInfo& GetTabInfo(int index) const;

    bool SetTabLabel(int index, const QString& label);
    uint32_t GetTabImage(int index) const;
    bool SetTabImage(int index, uint32_t image);
    bool IsTabIconOnly(int index) const;
    bool SetTabIconOnly(int index, bool iconOnly = true, bool alwaysTooltip = false);
    bool SetTabIcon(int index, const QIcon& icon);
    QIcon GetTabIcon(int index) const;
    WinApi::COLORREF GetTabBkColor(int index) const;
    bool SetTabBkColor(int index, WinApi::COLORREF color = kTabDefaultColor);
    WinApi::COLORREF GetTabTextColor(int index) const;
    bool SetTabTextColor(int index, WinApi::COLORREF color = kTabDefaultColor);
    bool IsTabDetachable(int index) const;
    bool EnableTabDetach(int index, bool enable);
    bool IsTabVisible(int index) const;

    // A disabled tab draws its label grey and is not activated by the mouse,
    // the keyboard or the menu of all tabs; SetActiveTab still activates it.
    bool EnableTab(int index, bool enable = true);
    bool IsTabEnabled(int index) const;
    // Puts another window in the tab; the tab keeps its id, label and image,
    // and the new window shows when the tab is active. Returns the old one
    // (not destroyed).
    QWidget* ReplaceTabWindow(int index, QWidget* window);

    bool ShowTab(int index, bool show = true, bool recalculate = true, bool activate = false);
    bool MoveTab(int from, int to);
    void SwapTabs(int first, int second);
    // The new order as old indices; false when its length is not the tab count.
    bool SetTabsOrder(const QList<int>& order);
    bool EnsureTabVisible(int index);

    // Activation ---------------------------------------------------------
    bool SetActiveTab(int index, bool force = false);
    long FireChangingActiveTab(int index);
    long FireChangeActiveTab(int index);
    void SetTabEventSink(CMFCTabEventSink* sink) { m_pEventSink = sink; }
    CMFCTabEventSink* GetTabEventSink() const { return m_pEventSink; }

    // Appearance ---------------------------------------------------------
    int GetLook() const { return m_nLook; }
    int GetLocation() const { return m_location; }
    void SetLocation(int location);
    bool ChangeLook(int look);
    bool IsFlatTab() const { return m_bFlat; }
    bool IsSharedScroll() const { return m_bSharedScroll; }
    bool IsNoteBookTab() const { return m_bIsNoteBook; }
    bool IsAngledTab() const { return m_bIsAngled; }
    bool IsRoundedTab() const { return m_bIsRounded; }
    bool IsScrolled() const { return m_bScroll; }

    // The bitmap resource cut into images `imageWidth` wide; a transparent
    // colour (-1: none) is masked. False when the bitmap is missing.
    bool SetImageList(uint32_t bitmapId, int imageWidth = 15, WinApi::COLORREF transparent = 0x00FF00FF);
    // Images shared with another owner.
    bool SetImageList(const QList<QPixmap>& images);
    void ClearImageList();
    QSize GetImageSize() const { return m_sizeImage; }
    bool HasImage(int index) const;

    void SetTabBorderSize(int size, bool repaint = true);
    int GetTabBorderSize() const;
    void SetFlatFrame(bool flat = true, bool repaint = true);
    void SetActiveTabBold(bool bold = true) { m_bIsActiveTabBold = bold; }
    bool IsActiveTabBold() const { return m_bIsActiveTabBold; }
    void SetActiveTabColor(WinApi::COLORREF color);
    void SetActiveTabTextColor(WinApi::COLORREF color);
    // The active tab's colours: -1 gives the system window and window-text colours.
    WinApi::COLORREF GetActiveTabColor() const;
    WinApi::COLORREF GetActiveTabTextColor() const;
    void EnableAutoColor(bool enable = true);
    // A non-empty table replaces the colours; an empty one restores the default.
    void SetAutoColors(const QList<WinApi::COLORREF>& colors);
    const QList<WinApi::COLORREF>& GetAutoColors() const { return m_arAutoColors; }
    void HideSingleTab(bool hide = true);
    bool IsHideSingleTab() const { return m_bHideSingleTab; }
    void HideNoTabs(bool hide = true);
    void EnableTabDocumentsMenu(bool enable = true);
    bool IsTabDocumentsMenu() const { return m_bTabDocumentsMenu; }
    // Only the flat looks edit labels.
    void EnableInPlaceEdit(bool enable);
    bool IsInPlaceEdit() const { return m_bLabelEdit; }
    void EnableCustomToolTips(bool enable = true) { m_bCustomToolTips = enable; }
    void SetResizeMode(int mode);
    // Widest label before a scrolling look cuts it (0: no limit).
    void SetTabMaxWidth(int width);

    virtual void RecalcLayout();
    int GetTabsHeight() const;
    QRect GetTabArea() const { return m_rectTabsArea; }
    QRect GetWndArea() const { return m_rectWndArea; }
    int GetScrollOffset() const { return m_nTabsHorzOffset; }
    int GetMaxScrollOffset() const { return m_nTabsHorzOffsetMax; }
    int GetFirstVisibleTabIndex() const { return m_nFirstVisibleTab; }
    bool HasHiddenTabs() const { return m_bHiddenDocuments; }
    bool IsStripHidden() const;
    int GetFirstVisibleTab(int from = 0) const;
    int GetLastVisibleTab() const;
    // Pressing the scroll buttons from code: left, right, first, last.
    enum class ScrollButton { Left, Right, First, Last, Close };
    void PressScrollButton(ScrollButton button);
    QToolButton* GetScrollButton(ScrollButton button) const;
    QScrollBar* GetSharedScrollBar() const { return m_sharedScroll; }
    // Synchronises the shared scroll bar with the active window.
    void SynchronizeScrollBar();

    // Label editing, driven by a double click in the flat looks.
    bool StartRenameTab(int index);
    // Confirms the edited label: an empty text, a refusal of the rename
    // check or of the parent keeps the edit open with a beep.
    virtual bool RenameTab();
    bool IsEditingLabel() const { return m_pInPlaceEdit != nullptr; }
    QLineEdit* GetInPlaceEdit() const { return m_pInPlaceEdit; }
    void EndRenameTab();

    // The menu of all tabs at the point (control coordinates).
    void ShowDocumentsMenu(QPoint point);

    void Serialize(CArchive& archive);
    const QList<CMFCRestoredTabInfo>& GetRestoredTabs() const { return m_arTabsInfo; }
    int GetRestoredActiveTab() const { return m_nRestoredActiveTabID; }

    // Options that owners set directly, with their defaults.
    bool m_bAutoDestoyWindow = true;
    bool m_bHideInactiveWindow = true;
    bool m_bActivateOnBtnUp = false;
    bool m_bEnableTabSwap = true;
    bool m_bEnableWrapping = false;
    bool m_bActivateLastVisibleTab = false;
    bool m_bActivateLastActiveTab = false;
    bool m_bActiveTabCloseButton = false;
    bool m_bDrawFrame = true;
    bool m_bTopEdge = false;
    bool m_bSizeWindows = true;
    bool m_bActivateTabOnRightClick = false;
    bool m_bTrackTabs = false; // a press follows the mouse to reorder tabs

signals:
    // After every activation report, with the reported index (-1 = none).
    void tabActivated(int index);

protected:
    // Tests choose from the menu of all tabs like a user: the default runs it.
    virtual QAction* ExecDocumentsMenu(QMenu& menu, QPoint globalPoint);
    // The check that RenameTab applies before asking the parent.
    virtual bool IsTabRenameAllowed(int index, const QString& text) const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CTabPainter;
    friend class CTabKeyFilter;

    void CheckIndex(int index) const;
    int ResolveIndex(int index) const;
    CMFCTabInfo& Tab(int index) { return *m_tabs[size_t(index)]; }
    const CMFCTabInfo& Tab(int index) const { return *m_tabs[size_t(index)]; }
    bool IsWholeTabScroll() const { return m_bIsNoteBook || m_bIsAngled || m_bIsRounded; }
    void SetLookFlags(int look);
    void SetTabsHeight();
    void CreateButtons();
    void UpdateButtons();
    void AdjustTabs();
    void AdjustTabsScroll();
    void PlaceSharedScrollBar();
    void ScrollTabs(ScrollButton button);
    int ChooseSuccessor(int from) const;
    void ActivateAfterChange(int index);
    long NotifyParentThenTop(const std::function<long(CTabControlNotify&)>& call, bool stopOnNonZero);
    long NotifyParent(const std::function<long(CTabControlNotify&)>& call);
    CTabControlNotify* ParentNotify() const;
    CTabControlNotify* TopNotify() const;
    void ApplyAutoColor(int index);
    QFont TabFont(bool bold) const;
    int LabelWidth(int index) const;
    bool IsTabSelectable(int index) const;
    // Asks the event sink whether the person may change to the tab; every
    // route by mouse, keyboard, drag or menu asks before it activates.
    bool IsTabChangeAllowed(int index);
    void ActivateTabUnderDrag(QPoint point);
    void ActivateNeighbour(int direction);
    void EndDrags(bool cancelled);
    void PassOutsideToParent(QMouseEvent* event, QPoint pos);
    void OnSharedScroll(int action);
    QRect ToolTipTabRect(QPoint point, int* index) const;

    std::shared_ptr<CTabMetrics> m_metrics;
    std::vector<std::unique_ptr<CMFCTabInfo>> m_tabs;
    int m_iActiveTab = -1;
    int m_iLastActiveTab = -1;
    int m_iTabBeforeDrag = -1;
    int m_iDragRefusedTab = -1; // the tab under a drag whose change was refused
    int m_nNextTabID = 1;

    int m_nLook = TabLook::ThreeD;
    bool m_bFlat = false;
    bool m_bSharedScroll = false;
    bool m_bIsNoteBook = false;
    bool m_bIsAngled = false;
    bool m_bIsRounded = false;
    bool m_bScroll = false;
    bool m_bHighLightTabs = false;
    int m_location = kTabLocationBottom;
    bool m_bStripCloseButton = false;

    bool m_bHideSingleTab = false;
    bool m_bHideNoTabs = false;
    bool m_bLabelEdit = false;
    bool m_bAutoColor = false;
    bool m_bDefaultAutoColor = true;
    bool m_bIsActiveTabBold = false;
    bool m_bTabDocumentsMenu = false;
    bool m_bFlatFrame = true;
    bool m_bCustomToolTips = false;
    WinApi::COLORREF m_clrActiveTabBk = kTabDefaultColor;
    WinApi::COLORREF m_clrActiveTabFg = kTabDefaultColor;
    int m_nTabBorderSize = 2;
    int m_nTabMaxWidth = 0;
    int m_nResizeMode = 0;
    QList<WinApi::COLORREF> m_arAutoColors;

    QList<QPixmap> m_images;
    QSize m_sizeImage;
    QList<qint64> m_iconCache; // icon keys handed to SetTabIcon, once each

    int m_nTabsHeight = 0;
    QRect m_rectTabsArea;
    QRect m_rectWndArea;
    QRect m_rectTabSplitter;
    QRect m_rectResize;
    QRect m_rectResizeDrag;
    QRect m_rectResizeBounds;
    int m_nTabsHorzOffset = 0;
    int m_nTabsHorzOffsetMax = 0;
    int m_nTabsTotalWidth = 0;
    int m_nFirstVisibleTab = 0;
    int m_nScrollBarWidth = 0;
    int m_nScrollBarRight = 0;
    bool m_bHiddenDocuments = false;
    QRect m_rectCloseButton;
    bool m_bCloseHot = false;
    bool m_bClosePressed = false;

    QToolButton* m_btnLeft = nullptr;
    QToolButton* m_btnRight = nullptr;
    QToolButton* m_btnFirst = nullptr;
    QToolButton* m_btnLast = nullptr;
    QToolButton* m_btnClose = nullptr;
    QList<QToolButton*> m_buttons; // those that exist, in order
    QScrollBar* m_sharedScroll = nullptr;
    QLineEdit* m_pInPlaceEdit = nullptr;
    QObject* m_keyFilter = nullptr;
    int m_iEditedTab = -1;

    int m_iHighlighted = -1;
    int m_iPressed = -1;
    QPoint m_ptPress;
    int m_nOffsetFromTabLeft = 0;
    bool m_bTrackingTab = false;
    bool m_bReadyToDetach = false;
    bool m_bSplitterDrag = false;
    bool m_bResizeDrag = false;
    bool m_bActivationReported = false;
    bool m_bSharedScrollGuard = false;

    QList<CMFCRestoredTabInfo> m_arTabsInfo;
    int m_nRestoredActiveTabID = -1;

    CMFCTabEventSink* m_pEventSink = nullptr;
};
