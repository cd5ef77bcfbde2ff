/*
 * Implements a tab strip widget that holds one window per tab. It keeps each tab's label, image,
 * colours, visibility and geometry as records in m_tabs, and shows the active tab's window in the
 * area beside the strip. Most changes end in RecalcLayout, which places the buttons and the
 * optional shared scroll bar and computes the strip and window rectangles; it then runs
 * AdjustTabs, AdjustTabsScroll and UpdateButtons in that order, and the scrolling paths rerun
 * those three. Activation first asks the parent and then the top-level window, through
 * CTabControlNotify, whether it may happen, and reports it to an event sink or to those windows,
 * plus the tabActivated signal. m_iActiveTab and m_iLastActiveTab are indices into m_tabs and must
 * be shifted whenever records are inserted, removed or reordered.
 */
#include "controls/tabs/tab_control.h"

#include "controls/tabs/tab_metrics.h"
#include "controls/widgets/image_strip.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/graphics/log_font.h"
#include "platform/archive/archive.h"
#include "platform/resources/resource_data.h"
#include "platform/resources/resource_lookup.h"

#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QApplication>
#include <QBitmap>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {

// Strings of the buttons and the close box.
constexpr uint32_t kStrClose = 16032;
// Resource string ids for the arrow tooltips. kStrActiveFiles replaces the right button's tip
// while the documents menu is on.
constexpr uint32_t kStrScrollLeft = 16034;
constexpr uint32_t kStrScrollRight = 16035;
constexpr uint32_t kStrActiveFiles = 17043;

// Pixels moved per press of an arrow in the looks that scroll by pixels rather than by whole tabs.
constexpr int kScrollStep = 20;
// Auto-repeat interval, in milliseconds, of the arrow buttons while one is held down.
constexpr int kButtonRepeatMs = 50;

// Rectangles in Windows terms: right and bottom exclusive.
QRect MakeRect(int left, int top, int right, int bottom)
{
    // Negative extents collapse to zero, so a reversed pair gives an empty rectangle: MakeRect(10,
    // 0, 4, 5) is 0 wide.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}
// Exclusive edges, unlike QRect::right(), which is x + width - 1: a rectangle at x 10 that is 5
// wide gives Right 15.
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

QString LoadString(uint32_t id)
{
    // A missing string gives an empty text rather than an error, so a button simply has no
    // tooltip.
    const auto text = Resources::ResourceLookup::current().string(id);
    return text ? *text : QString();
}

// The palette for automatic tab backgrounds: the short list at 8 bits per pixel or fewer, the
// longer list above that. Both are function statics, so they are built once and shared by every
// strip.
const QList<WinApi::COLORREF>& DefaultAutoColors(int bitsPerPixel)
{
    // Packs in COLORREF order: red in the low byte, green in the second byte and blue in the
    // third.
    auto rgb = [](int r, int g, int b) { return WinApi::COLORREF(r | (g << 8) | (b << 16)); };
    static const QList<WinApi::COLORREF> few = {rgb(0, 255, 0), rgb(0, 255, 255), rgb(255, 0, 255),
                                                rgb(192, 192, 192), rgb(255, 255, 0)};
    static const QList<WinApi::COLORREF> many = {
        rgb(197, 212, 242), rgb(255, 220, 120), rgb(190, 206, 161), rgb(240, 160, 161),
        rgb(188, 168, 225), rgb(156, 193, 182), rgb(247, 184, 134), rgb(217, 173, 194),
        rgb(165, 194, 215), rgb(179, 166, 190), rgb(234, 214, 163), rgb(246, 250, 125),
        rgb(181, 233, 157), rgb(95, 195, 207),  rgb(193, 131, 131), rgb(202, 202, 213)};
    return bitsPerPixel < 9 ? few : many;
}

} // namespace

// ---------------------------------------------------------------------------
// Records and helpers

CMFCTabInfo::CMFCTabInfo(const QString& label, uint32_t image, QWidget* window, int tabId, bool detachable)
    : m_strText(label)
    , m_uiIcon(image)
    , m_pWnd(window)
    , m_iTabID(tabId)
    , m_bIsDetachable(detachable)
{
    // Windows that list items get the list's own scroll in the shared bar.
    m_bIsListView = qobject_cast<QListView*>(window) != nullptr;
}

// Reads the numeric id kept in the object name as "id" followed by a number. It gives 0 when
// window is null, the prefix is missing or the rest is not a number: "id42" gives 42, "idx" gives
// 0.
int GetWindowControlId(const QWidget* window)
{
    if (!window)
        return 0;
    const QString name = window->objectName();
    if (!name.startsWith(QLatin1String("id")))
        return 0;
    bool ok = false;
    const int id = name.mid(2).toInt(&ok);
    return ok ? id : 0;
}

// The counterpart of GetWindowControlId: it writes the id into the object name, replacing any name
// the widget had.
void SetWindowControlId(QWidget* window, int id)
{
    if (window)
        window->setObjectName(QStringLiteral("id%1").arg(id));
}

// The two-argument sink forms forward to the id-only forms. Their defaults allow every change and
// do nothing on activation.
bool CMFCTabEventSink::OnTabChanging(CTabControl*, int tabId) { return OnTabChanging(tabId); }
bool CMFCTabEventSink::OnTabChanging(int) { return true; }
long CMFCTabEventSink::OnTabActivated(CTabControl*, int tabId)
{
    OnTabActivated(tabId);
    return 0;
}
void CMFCTabEventSink::OnTabActivated(int) {}

// Default notifications: each returns 0 or does nothing, so a window that overrides none of them
// never vetoes or handles a tab event.
long CTabControlNotify::OnChangingActiveTab(CTabControl*, int) { return 0; }
long CTabControlNotify::OnChangeActiveTab(CTabControl*, int) { return 0; }
void CTabControlNotify::OnMoveTab(CTabControl*, int, int) {}
void CTabControlNotify::OnMoveTabComplete(CTabControl*, QPoint) {}
long CTabControlNotify::OnTabGroupMouseMove(CTabControl*, Qt::KeyboardModifiers, QPoint) { return 0; }
void CTabControlNotify::OnCancelTabMove(CTabControl*) {}
long CTabControlNotify::OnRenameTab(CTabControl*, int, const QString&) { return 0; }
long CTabControlNotify::OnGetDragBounds(CTabControl*, QRect&) { return 0; }
void CTabControlNotify::OnDragComplete(CTabControl*, const QRect&) {}
void CTabControlNotify::OnHScroll(CTabControl*, int, int) {}
QString CTabControlNotify::OnGetTabToolTip(CTabControl*, int) { return {}; }

// ---------------------------------------------------------------------------
// Construction

CTabControl::CTabControl(QWidget* parent, std::shared_ptr<CTabMetrics> metrics)
    : QWidget(parent)
    , m_metrics(metrics ? std::move(metrics) : std::make_shared<CTabMetrics>())
{
    // The palette depends on the colour depth reported by the metrics, which the constructor
    // either received or created itself.
    m_arAutoColors = DefaultAutoColors(m_metrics->BitsPerPixel());
    // Qt does not clear the background before paint events, so painting must cover every pixel of
    // the widget. Mouse tracking delivers move events even with no button pressed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
}

CTabControl::~CTabControl()
{
    // With auto-destroy the strip destroys the tabs' windows wherever they
    // live; otherwise those that are its children go with its window tree.
    if (m_bAutoDestoyWindow)
        for (auto& tab : m_tabs)
            delete tab->m_pWnd.data();
    m_tabs.clear();
}

bool CTabControl::Create(int look, const QRect& rect, QWidget* parent, int controlId, int location,
                         bool stripCloseButton)
{
    // A look outside the TabLook range is refused before any state changes.
    if (look < TabLook::ThreeD || look > TabLook::RoundedScrolled)
        return false;
    if (parent && parent != parentWidget())
        setParent(parent);
    // The control id lives in the object name; see SetWindowControlId.
    SetWindowControlId(this, controlId);
    setWindowTitle(QString());
    m_location = location;
    m_bStripCloseButton = stripCloseButton;
    m_nLook = look;
    SetLookFlags(look);
    // Only the 3D and rounded looks lack scroll buttons; AdjustTabs shrinks their tabs to fit
    // instead.
    m_bScroll = look != TabLook::ThreeD && look != TabLook::Rounded;
    m_bSharedScroll = look == TabLook::FlatSharedScroll;
    // Wrapping into docking panes needs a parent frame; there is none here.
    m_bEnableWrapping = false;
    // The buttons must exist before SetTabsHeight and RecalcLayout run, because those size and
    // place them.
    if (m_bScroll)
        CreateButtons();
    if (m_bSharedScroll) {
        // The shared bar is a child of the strip. Only user actions on it reach OnSharedScroll.
        m_sharedScroll = new QScrollBar(Qt::Horizontal, this);
        connect(m_sharedScroll, &QScrollBar::actionTriggered, this, &CTabControl::OnSharedScroll);
    }
    // Height first, then geometry, then layout, so that RecalcLayout sees both the strip height
    // and the final size.
    SetTabsHeight();
    setGeometry(rect);
    show();
    RecalcLayout();
    return true;
}

void CTabControl::SetLookFlags(int look)
{
    // Derives the drawing flags from the look. The notebook look both highlights its tabs and
    // counts as notebook.
    m_bFlat = look == TabLook::Flat || look == TabLook::FlatSharedScroll;
    m_bIsNoteBook = look == TabLook::NoteBook;
    m_bHighLightTabs = look == TabLook::NoteBook;
    m_bIsAngled = look == TabLook::Angled;
    m_bIsRounded = look == TabLook::Rounded || look == TabLook::RoundedScrolled;
}

void CTabControl::CreateButtons()
{
    // Each button is appended to m_buttons in creation order, and RecalcLayout places them in that
    // order: Left, Right, then First and Last in flat looks only, then Close.
    auto make = [this](QStyle::StandardPixmap icon, uint32_t tipId, ScrollButton which) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Flat looks give their buttons no tooltips, and a tip id of 0 means no tip.
        if (!m_bFlat && tipId)
            button->setToolTip(LoadString(tipId));
        connect(button, &QToolButton::clicked, this, [this, which] { PressScrollButton(which); });
        m_buttons.append(button);
        return button;
    };
    m_btnLeft = make(QStyle::SP_ArrowLeft, kStrScrollLeft, ScrollButton::Left);
    m_btnRight = make(QStyle::SP_ArrowRight, kStrScrollRight, ScrollButton::Right);
    if (m_bFlat) {
        m_btnFirst = make(QStyle::SP_MediaSkipBackward, 0, ScrollButton::First);
        m_btnLast = make(QStyle::SP_MediaSkipForward, 0, ScrollButton::Last);
    }
    m_btnClose = make(QStyle::SP_TitleBarCloseButton, kStrClose, ScrollButton::Close);
    // The whole-tab looks step one tab per press: no repeat.
    const bool repeat = !(m_bIsNoteBook || m_bIsAngled);
    // Only the two arrows repeat; First, Last and Close act once per click.
    for (QToolButton* button : {m_btnLeft, m_btnRight}) {
        button->setAutoRepeat(repeat);
        button->setAutoRepeatInterval(kButtonRepeatMs);
    }
}

QToolButton* CTabControl::GetScrollButton(ScrollButton button) const
{
    // A button that was not created for this look is null: for example, First and Last outside the
    // flat looks, or every button in the 3D and rounded looks.
    switch (button) {
    case ScrollButton::Left: return m_btnLeft;
    case ScrollButton::Right: return m_btnRight;
    case ScrollButton::First: return m_btnFirst;
    case ScrollButton::Last: return m_btnLast;
    case ScrollButton::Close: return m_btnClose;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Tabs

void CTabControl::CheckIndex(int index) const
{
    // Throws for any index outside 0 to count - 1. The accessors that need a real tab call this
    // first.
    if (index < 0 || index >= GetTabCount())
        throw std::invalid_argument("tab index out of range");
}

int CTabControl::ResolveIndex(int index) const
{
    // -1 stands for the active tab, and the active tab may itself be -1.
    return index == -1 ? m_iActiveTab : index;
}

int CTabControl::AddTab(QWidget* window, const QString& label, uint32_t image, bool detachable)
{
    // Only a window whose name reads "id-1" is refused here. A null window passes with id 0 and
    // throws in InsertTab.
    if (GetWindowControlId(window) == -1)
        return -1;
    // -1 appends, so the new tab is always the last index.
    InsertTab(window, label, -1, image, detachable);
    return GetTabCount() - 1;
}

int CTabControl::AddTab(QWidget* window, uint32_t labelStringId, uint32_t image, bool detachable)
{
    // A missing language string throws rather than giving an empty label.
    const auto label = FindLangString(labelStringId);
    if (!label)
        throw std::invalid_argument("tab label string missing");
    return AddTab(window, *label, image, detachable);
}

void CTabControl::InsertTab(QWidget* window, const QString& label, int position, uint32_t image,
                            bool detachable)
{
    if (!window)
        throw std::invalid_argument("tab without window");
    // Any position outside 0 to count, including -1, appends.
    if (position < 0 || position > GetTabCount())
        position = GetTabCount();
    // Only docking panes can be torn off, and the suite puts none in a strip.
    (void)detachable;
    // Ids count upward from m_nNextTabID and are not reused until RemoveAllTabs resets the counter
    // to 1.
    auto tab = std::make_unique<CMFCTabInfo>(label, image, window, m_nNextTabID++, false);
    // The strip becomes the window's parent, so the window moves and hides together with the
    // strip.
    if (window->parentWidget() != this)
        window->setParent(this);
    // A new tab's window starts hidden; adding a tab never activates it.
    window->hide();
    m_tabs.insert(m_tabs.begin() + position, std::move(tab));
    // Inserting at or before the active index shifts that index, so it keeps naming the same
    // record. With tab 2 active, an insert at 1 makes the active index 3.
    if (m_iActiveTab >= position)
        ++m_iActiveTab;
    if (m_iLastActiveTab >= position)
        ++m_iLastActiveTab;
    // The automatic colour is chosen by the insert position, not by the tab id.
    ApplyAutoColor(position);
}

void CTabControl::InsertTab(QWidget* window, uint32_t labelStringId, int position, uint32_t image,
                            bool detachable)
{
    const auto label = FindLangString(labelStringId);
    if (!label)
        throw std::invalid_argument("tab label string missing");
    InsertTab(window, *label, position, image, detachable);
}

// Successor order: the last visible tab when that option is set. Otherwise the first visible tab
// at or after from, where the removed slot now holds the next tab, and failing that the nearest
// visible tab before it. -1 when no tab is visible.
int CTabControl::ChooseSuccessor(int from) const
{
    if (m_bActivateLastVisibleTab)
        return GetLastVisibleTab();
    for (int i = from; i < GetTabCount(); ++i)
        if (Tab(i).m_bVisible)
            return i;
    for (int i = std::min(from, GetTabCount()) - 1; i >= 0; --i)
        if (Tab(i).m_bVisible)
            return i;
    return -1;
}

bool CTabControl::RemoveTab(int index, bool recalculate)
{
    CheckIndex(index);
    // Removing the only tab takes the full reset path, which also notifies -1.
    if (GetTabCount() == 1) {
        RemoveAllTabs();
        return true;
    }
    // Both flags are taken before the erase, because the indices shift afterwards.
    const bool removedBeforeActive = index < m_iActiveTab;
    const bool removedActive = index == m_iActiveTab;
    // The record is moved out so its window can still be deleted or hidden after the vector
    // shrinks.
    std::unique_ptr<CMFCTabInfo> record = std::move(m_tabs[size_t(index)]);
    m_tabs.erase(m_tabs.begin() + index);
    // The last-active index follows the same shift, or is forgotten when it named the removed tab.
    if (m_iLastActiveTab == index)
        m_iLastActiveTab = -1;
    else if (m_iLastActiveTab > index)
        --m_iLastActiveTab;
    // m_iEditedTab is still compared against the index before removal.
    if (m_iEditedTab == index)
        EndRenameTab();

    int chosen = m_iActiveTab;
    if (removedActive) {
        chosen = ChooseSuccessor(index);
        // The active index is cleared so SetActiveTab(chosen) cannot return early on an equal
        // index, and the chosen tab's window is shown. With tabs 0 to 3, tab 2 active and tab 1
        // removed, chosen becomes 1.
        m_iActiveTab = -1;
    } else if (removedBeforeActive) {
        // The active tab moved down one place and stays the active tab.
        chosen = m_iActiveTab - 1;
        m_iActiveTab = -1;
    }
    // With auto-destroy the window is deleted here; otherwise it is only hidden and stays a child
    // of the strip.
    if (record->m_pWnd) {
        if (m_bAutoDestoyWindow)
            delete record->m_pWnd.data();
        else
            record->m_pWnd->hide();
    }
    record.reset();

    // Layout comes first, so the successor's rectangle exists when SetActiveTab calls
    // EnsureTabVisible.
    if (recalculate) {
        RecalcLayout();
        if (chosen >= 0) {
            // The last-active option overrides the successor whenever a last-active tab remains.
            if (m_bActivateLastActiveTab && m_iLastActiveTab >= 0)
                chosen = m_iLastActiveTab;
            // GetFirstVisibleTab wraps around, so a hidden choice still lands on a visible tab if
            // there is one.
            const int target = GetFirstVisibleTab(chosen);
            if (target >= 0) {
                SetActiveTab(target);
                FireChangeActiveTab(m_iActiveTab);
            }
        }
    } else if (!removedActive && !removedBeforeActive) {
        // Without recalculation the active index is restored only when the removal did not touch
        // it. After a removal at or before it, m_iActiveTab stays -1 until the caller activates a
        // tab.
        m_iActiveTab = chosen;
    }
    update();
    return true;
}

void CTabControl::RemoveAllTabs()
{
    // Any open rename ends before the records go.
    EndRenameTab();
    for (auto& tab : m_tabs) {
        if (!tab->m_pWnd)
            continue;
        if (m_bAutoDestoyWindow)
            delete tab->m_pWnd.data();
        else
            tab->m_pWnd->hide();
    }
    m_tabs.clear();
    m_iActiveTab = -1;
    m_iLastActiveTab = -1;
    m_iHighlighted = -1;
    m_iPressed = -1;
    m_nNextTabID = 1;
    m_nTabsHorzOffset = 0;
    m_nFirstVisibleTab = 0;
    RecalcLayout();
    update();
    // -1 tells the listeners that no tab is active now.
    FireChangeActiveTab(-1);
}

// Tearing tabs off is not supported, so this is always false.
bool CTabControl::DetachTab(int, int, bool)
{
    return false;
}

int CTabControl::GetVisibleTabCount() const
{
    return int(std::count_if(m_tabs.begin(), m_tabs.end(), [](const auto& t) { return t->m_bVisible; }));
}

QWidget* CTabControl::GetActiveWindow() const
{
    return m_iActiveTab < 0 ? nullptr : GetTabWindow(m_iActiveTab);
}

QWidget* CTabControl::GetTabWindow(int index) const
{
    // Unlike most accessors, this returns null instead of throwing for a bad index.
    if (index < 0 || index >= GetTabCount())
        return nullptr;
    return Tab(index).m_pWnd.data();
}

int CTabControl::GetTabId(int index) const
{
    CheckIndex(index);
    return Tab(index).m_iTabID;
}

int CTabControl::FindTabById(int id) const
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (Tab(i).m_iTabID == id)
            return i;
    return -1;
}

int CTabControl::FindTabByWindow(const QWidget* window) const
{
    if (!window)
        return -1;
    for (int i = 0; i < GetTabCount(); ++i)
        if (Tab(i).m_pWnd == window)
            return i;
    return -1;
}

bool CTabControl::GetTabRect(int index, QRect& rect) const
{
    // False with an empty rectangle for hidden tabs, for tabs not laid out yet, and for tabs the
    // documents menu left unplaced.
    if (index < 0 || index >= GetTabCount() || !Tab(index).m_bVisible || Tab(index).m_rect.isEmpty()) {
        rect = QRect();
        return false;
    }
    rect = Tab(index).m_rect;
    return true;
}

bool CTabControl::GetTabLabel(int index, QString& label) const
{
    CheckIndex(index);
    // An icon-only tab reports an empty label, though m_strText keeps its text.
    label = Tab(index).m_bIconOnly ? QString() : Tab(index).m_strText;
    return true;
}

QString CTabControl::GetTabLabel(int index) const
{
    QString label;
    GetTabLabel(index, label);
    return label;
}

int CTabControl::GetTabFullWidth(int index) const
{
    CheckIndex(index);
    return Tab(index).m_nFullWidth;
}

const CMFCTabInfo& CTabControl::GetTabInfo(int index) const
{
    CheckIndex(index);
    return Tab(index);
}

bool CTabControl::SetTabLabel(int index, const QString& label)
{
    CheckIndex(index);
    Tab(index).m_strText = label;
    // The tab's window takes the label as its window title.
    if (QWidget* window = Tab(index).m_pWnd)
        window->setWindowTitle(label);
    RecalcLayout();
    return true;
}

uint32_t CTabControl::GetTabImage(int index) const
{
    CheckIndex(index);
    return Tab(index).m_uiIcon;
}

bool CTabControl::SetTabImage(int index, uint32_t image)
{
    CheckIndex(index);
    Tab(index).m_uiIcon = image;
    // Clearing the icon and its key makes the image list index the only image source again; see
    // HasImage.
    Tab(index).m_icon = QIcon();
    Tab(index).m_iconKey = 0;
    RecalcLayout();
    return true;
}

bool CTabControl::IsTabIconOnly(int index) const
{
    CheckIndex(index);
    return Tab(index).m_bIconOnly;
}

bool CTabControl::SetTabIconOnly(int index, bool iconOnly, bool alwaysTooltip)
{
    CheckIndex(index);
    Tab(index).m_bIconOnly = iconOnly;
    Tab(index).m_bAlwaysShowToolTip = alwaysTooltip;
    RecalcLayout();
    return true;
}

bool CTabControl::SetTabIcon(int index, const QIcon& icon)
{
    CheckIndex(index);
    CMFCTabInfo& tab = Tab(index);
    tab.m_icon = icon;
    // A null icon gets key 0 and is not added to the icon cache. Other keys are cached once.
    tab.m_iconKey = icon.isNull() ? 0 : icon.cacheKey();
    if (tab.m_iconKey && !m_iconCache.contains(tab.m_iconKey))
        m_iconCache.append(tab.m_iconKey);
    // uint32_t(-1) marks that there is no image list entry, so HasImage relies on the icon alone.
    tab.m_uiIcon = uint32_t(-1);
    const int small = m_metrics->SystemMetric(CTabMetrics::System::CxSmIcon);
    // The image size only grows here, to at least a small-icon square, so the strip height leaves
    // room for the icon.
    m_sizeImage = m_sizeImage.expandedTo(QSize(small, small));
    SetTabsHeight();
    RecalcLayout();
    return true;
}

QIcon CTabControl::GetTabIcon(int index) const
{
    CheckIndex(index);
    return Tab(index).m_icon;
}

WinApi::COLORREF CTabControl::GetTabBkColor(int index) const
{
    CheckIndex(index);
    return Tab(index).m_clrBack;
}

bool CTabControl::SetTabBkColor(int index, WinApi::COLORREF color)
{
    CheckIndex(index);
    Tab(index).m_clrBack = color;
    // An explicit colour ends automatic colouring for this tab, so EnableAutoColor and
    // SetAutoColors leave it alone afterwards.
    Tab(index).m_bAutoColor = false;
    update();
    return true;
}

WinApi::COLORREF CTabControl::GetTabTextColor(int index) const
{
    CheckIndex(index);
    return Tab(index).m_clrText;
}

bool CTabControl::SetTabTextColor(int index, WinApi::COLORREF color)
{
    CheckIndex(index);
    Tab(index).m_clrText = color;
    update();
    return true;
}

bool CTabControl::IsTabDetachable(int index) const
{
    CheckIndex(index);
    return Tab(index).m_bIsDetachable;
}

bool CTabControl::EnableTabDetach(int index, bool enable)
{
    CheckIndex(index);
    // Only docking panes can be torn off; the suite's tabs hold none.
    (void)enable;
    // Detaching is always switched off, whatever the argument says.
    Tab(index).m_bIsDetachable = false;
    return true;
}

bool CTabControl::IsTabVisible(int index) const
{
    CheckIndex(index);
    return Tab(index).m_bVisible;
}

bool CTabControl::EnableTab(int index, bool enable)
{
    CheckIndex(index);
    // A disabled tab stays visible, but IsTabSelectable rejects it.
    Tab(index).m_bDisabled = !enable;
    update();
    return true;
}

bool CTabControl::IsTabEnabled(int index) const
{
    CheckIndex(index);
    return !Tab(index).m_bDisabled;
}

QWidget* CTabControl::ReplaceTabWindow(int index, QWidget* window)
{
    CheckIndex(index);
    if (!window)
        throw std::invalid_argument("tab without window");
    CMFCTabInfo& tab = Tab(index);
    QWidget* old = tab.m_pWnd;
    // The same window again changes nothing.
    if (old == window)
        return old;
    if (window->parentWidget() != this)
        window->setParent(this);
    tab.m_pWnd = window;
    tab.m_bIsListView = qobject_cast<QListView*>(window) != nullptr;
    // The old window is hidden, not deleted, and returned to the caller.
    if (old)
        old->hide();
    if (index == m_iActiveTab) {
        // When the tab is active, the new window takes the window area and the shared bar takes
        // its scroll range.
        if (m_bSizeWindows)
            window->setGeometry(m_rectWndArea);
        window->show();
        window->raise();
        SynchronizeScrollBar();
    } else {
        window->hide();
    }
    return old;
}

bool CTabControl::IsTabSelectable(int index) const
{
    // A check that never throws, for any index.
    return index >= 0 && index < GetTabCount() && Tab(index).m_bVisible && !Tab(index).m_bDisabled;
}

bool CTabControl::ShowTab(int index, bool show, bool recalculate, bool activate)
{
    CheckIndex(index);
    CMFCTabInfo& tab = Tab(index);
    if (tab.m_bVisible == show)
        return true;
    // Counted before the change, so that showing the first visible tab can be detected.
    const int visibleBefore = GetVisibleTabCount();
    tab.m_bVisible = show;
    int toActivate = -1;
    bool successorChosen = false;
    if (!show) {
        if (m_bHideInactiveWindow && tab.m_pWnd)
            tab.m_pWnd->hide();
        if (index == m_iActiveTab) {
            // As for a removal, but the last-visible option does not apply.
            const bool lastVisible = m_bActivateLastVisibleTab;
            m_bActivateLastVisibleTab = false;
            toActivate = ChooseSuccessor(index);
            m_bActivateLastVisibleTab = lastVisible;
            m_iActiveTab = -1;
            successorChosen = true;
        }
    } else {
        // Showing a tab when none was visible makes it the candidate. Otherwise the current active
        // tab stays the candidate and is activated again only when activate is set.
        toActivate = visibleBefore == 0 ? index : m_iActiveTab;
    }
    if (recalculate) {
        RecalcLayout();
        // Activation needs a recalculated layout. Without recalculate, hiding the active tab
        // leaves m_iActiveTab at -1.
        if (toActivate >= 0 && (successorChosen || activate || visibleBefore == 0)) {
            SetActiveTab(toActivate);
            FireChangeActiveTab(m_iActiveTab);
        }
    }
    update();
    return true;
}

bool CTabControl::MoveTab(int from, int to)
{
    CheckIndex(from);
    // to may be -1 for the end; any other target outside the tabs throws.
    if (to < -1 || to >= GetTabCount())
        throw std::invalid_argument("tab position out of range");
    if (from == to)
        return true;
    // The active record is tracked by its address, since the indices shift on erase and insert.
    CMFCTabInfo* active = m_iActiveTab >= 0 ? &Tab(m_iActiveTab) : nullptr;
    auto record = std::move(m_tabs[size_t(from)]);
    m_tabs.erase(m_tabs.begin() + from);
    // -1 means after the last tab. The count here is already one smaller because of the erase.
    if (to == -1 || to > GetTabCount())
        to = GetTabCount();
    m_tabs.insert(m_tabs.begin() + to, std::move(record));
    if (active) {
        const int now = int(std::find_if(m_tabs.begin(), m_tabs.end(),
                                         [active](const auto& t) { return t.get() == active; })
                            - m_tabs.begin());
        if (now != m_iActiveTab) {
            // The old index names another record now: activate the moved one.
            RecalcLayout();
            // If activation is vetoed or fails, the index is still corrected, so it names the same
            // record as before.
            if (!SetActiveTab(now))
                m_iActiveTab = now;
            FireChangeActiveTab(m_iActiveTab);
        }
    }
    RecalcLayout();
    // Whole-tab scrolling restarts from the first tab and then brings the active tab back into
    // view.
    if (IsWholeTabScroll()) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        if (m_iActiveTab >= 0)
            EnsureTabVisible(m_iActiveTab);
    }
    update();
    return true;
}

void CTabControl::SwapTabs(int first, int second)
{
    CheckIndex(first);
    CheckIndex(second);
    // Only the records swap. m_iActiveTab and m_iLastActiveTab keep their numbers, and no layout
    // is recalculated here.
    std::swap(m_tabs[size_t(first)], m_tabs[size_t(second)]);
    if (IsWholeTabScroll()) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
    }
}

bool CTabControl::SetTabsOrder(const QList<int>& order)
{
    // order must be a permutation of 0 to count - 1: the right length, each index in range and
    // none repeated. Otherwise false, and nothing changes.
    if (order.size() != GetTabCount())
        return false;
    QList<bool> used(GetTabCount(), false);
    for (int old : order) {
        if (old < 0 || old >= GetTabCount() || used[old])
            return false;
        used[old] = true;
    }
    std::vector<std::unique_ptr<CMFCTabInfo>> rebuilt;
    rebuilt.reserve(m_tabs.size());
    int active = -1;
    // order[i] is the old index of the tab that goes to position i. With order {2, 0, 1} and tab 0
    // active, the old tab 0 lands at 1, so the active index becomes 1.
    for (int i = 0; i < order.size(); ++i) {
        if (order[i] == m_iActiveTab)
            active = i;
        rebuilt.push_back(std::move(m_tabs[size_t(order[i])]));
    }
    m_tabs = std::move(rebuilt);
    m_iActiveTab = active;
    // The last-active index is dropped rather than remapped.
    m_iLastActiveTab = -1;
    RecalcLayout();
    return true;
}

int CTabControl::GetFirstVisibleTab(int from) const
{
    if (GetTabCount() == 0)
        return -1;
    // A bad starting point starts the search at 0.
    if (from < 0 || from >= GetTabCount())
        from = 0;
    // Searches forward from from, then wraps once to the start, and gives -1 only when no tab is
    // visible. With tabs 0 and 3 visible and from 1, the result is 3.
    for (int i = from; i < GetTabCount(); ++i)
        if (Tab(i).m_bVisible)
            return i;
    // Once round from the start.
    for (int i = 0; i < from; ++i)
        if (Tab(i).m_bVisible)
            return i;
    return -1;
}

int CTabControl::GetLastVisibleTab() const
{
    for (int i = GetTabCount() - 1; i >= 0; --i)
        if (Tab(i).m_bVisible)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Activation

CTabControlNotify* CTabControl::ParentNotify() const
{
    // The parent is notified only when it also derives from CTabControlNotify.
    return dynamic_cast<CTabControlNotify*>(parentWidget());
}

CTabControlNotify* CTabControl::TopNotify() const
{
    QWidget* top = window();
    // The top window is skipped when it is this strip or the parent, so no window hears the same
    // notification twice.
    if (top == this || top == parentWidget())
        return nullptr;
    return dynamic_cast<CTabControlNotify*>(top);
}

// Calls the parent, then the top window. With stopOnNonZero the top window is skipped once the
// parent returns non-zero; otherwise the result is that of the last window called.
long CTabControl::NotifyParentThenTop(const std::function<long(CTabControlNotify&)>& call, bool stopOnNonZero)
{
    long result = 0;
    if (CTabControlNotify* parent = ParentNotify())
        result = call(*parent);
    if (stopOnNonZero && result != 0)
        return result;
    if (CTabControlNotify* top = TopNotify())
        result = call(*top);
    return result;
}

long CTabControl::NotifyParent(const std::function<long(CTabControlNotify&)>& call)
{
    CTabControlNotify* parent = ParentNotify();
    return parent ? call(*parent) : 0;
}

long CTabControl::FireChangingActiveTab(int index)
{
    // Any non-zero answer from either window vetoes the change.
    return NotifyParentThenTop([&](CTabControlNotify& n) { return n.OnChangingActiveTab(this, index); }, true);
}

long CTabControl::FireChangeActiveTab(int index)
{
    long result = 0;
    // An event sink replaces the window notifications and receives the tab id, or -1, instead of
    // the index. The signal is emitted in both cases.
    if (m_pEventSink) {
        const int id = index >= 0 && index < GetTabCount() ? Tab(index).m_iTabID : -1;
        result = m_pEventSink->OnTabActivated(this, id);
    } else {
        result = NotifyParentThenTop([&](CTabControlNotify& n) { return n.OnChangeActiveTab(this, index); }, false);
    }
    emit tabActivated(index);
    return result;
}

bool CTabControl::SetActiveTab(int index, bool force)
{
    if (index < 0 || index >= GetTabCount())
        return false;
    // Choosing the active tab again does nothing unless force is set.
    if (index == m_iActiveTab && !force)
        return true;
    // A veto leaves the current tab and its window untouched.
    if (FireChangingActiveTab(index) != 0)
        return false;
    const int previous = m_iActiveTab;
    // In hidden-inactive mode the previous window is hidden. Otherwise windows stay shown and
    // raise decides which one is on top.
    if (m_bHideInactiveWindow && previous >= 0 && previous != index)
        if (QWidget* old = Tab(previous).m_pWnd)
            old->hide();
    m_iActiveTab = index;
    QWidget* window = Tab(index).m_pWnd;
    // With the shared bar, the window's own horizontal bar is switched off.
    if (m_bSharedScroll)
        if (auto* area = qobject_cast<QAbstractScrollArea*>(window))
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tab without a window still becomes active, but the call returns false and fires nothing.
    if (!window)
        return false;
    window->show();
    if (!m_bHideInactiveWindow)
        window->raise();
    if (m_bSizeWindows) {
        // One pixel wider first, so the window is always told of a size.
        window->setGeometry(m_rectWndArea.adjusted(0, 0, 1, 0));
        window->setGeometry(m_rectWndArea);
    }
    // EnsureTabVisible may move the tab to the front when the documents menu is on, which changes
    // m_iActiveTab. That is why m_iActiveTab is read again afterwards.
    EnsureTabVisible(m_iActiveTab);
    SynchronizeScrollBar();
    // A bold active label or the active tab's close box changes tab widths, so the layout is
    // redone.
    if (m_bIsActiveTabBold || m_bActiveTabCloseButton)
        RecalcLayout();
    update();
    // Recorded only on a real change, so forcing the same tab keeps the earlier last-active tab.
    if (previous >= 0 && previous != m_iActiveTab)
        m_iLastActiveTab = previous;
    if (m_btnClose)
        m_btnClose->setEnabled(true);
    FireChangeActiveTab(m_iActiveTab);
    return true;
}

// ---------------------------------------------------------------------------
// Appearance

void CTabControl::SetLocation(int location)
{
    m_location = location;
    RecalcLayout();
    // The parent repaints as well, since the strip moves relative to its content.
    if (parentWidget())
        parentWidget()->update();
}

bool CTabControl::ChangeLook(int look)
{
    if (look < TabLook::ThreeD || look > TabLook::RoundedScrolled)
        return false;
    m_nLook = look;
    SetLookFlags(look);
    SetTabsHeight();
    RecalcLayout();
    update();
    return true;
}

bool CTabControl::SetImageList(uint32_t bitmapId, int imageWidth, WinApi::COLORREF transparent)
{
    // Returns false when no image strip could be loaded for the id.
    const auto images = LoadImageStrip(bitmapId, imageWidth, transparent);
    if (!images)
        return false;
    return SetImageList(*images);
}

bool CTabControl::SetImageList(const QList<QPixmap>& images)
{
    m_images = images;
    // The first image sets the image size for all tabs; an empty list clears it.
    m_sizeImage = images.isEmpty() ? QSize() : images.first().size();
    SetTabsHeight();
    RecalcLayout();
    return true;
}

void CTabControl::ClearImageList()
{
    m_images.clear();
    m_sizeImage = QSize();
    SetTabsHeight();
    RecalcLayout();
}

bool CTabControl::HasImage(int index) const
{
    const CMFCTabInfo& tab = Tab(index);
    // An explicit icon comes first; otherwise the image index must fall inside the image list.
    // Index 3 with 3 images gives no image.
    return !tab.m_icon.isNull() || (tab.m_uiIcon != uint32_t(-1) && int(tab.m_uiIcon) < m_images.size());
}

void CTabControl::SetTabBorderSize(int size, bool repaint)
{
    // -1 selects the default border of 2 pixels.
    m_nTabBorderSize = size == -1 ? 2 : size;
    if (repaint) {
        RecalcLayout();
        update();
    }
}

int CTabControl::GetTabBorderSize() const
{
    // A hidden strip reports no border.
    return IsStripHidden() ? 0 : m_nTabBorderSize;
}

void CTabControl::SetFlatFrame(bool flat, bool repaint)
{
    m_bFlatFrame = flat;
    if (repaint)
        update();
}

void CTabControl::SetActiveTabColor(WinApi::COLORREF color)
{
    m_clrActiveTabBk = color;
    update();
}

void CTabControl::SetActiveTabTextColor(WinApi::COLORREF color)
{
    m_clrActiveTabFg = color;
    update();
}

WinApi::COLORREF CTabControl::GetActiveTabColor() const
{
    // kTabDefaultColor means the palette's base colour is used; the text colour below follows the
    // palette's text colour the same way.
    return m_clrActiveTabBk == kTabDefaultColor ? QColorToColorRef(palette().color(QPalette::Base)) : m_clrActiveTabBk;
}

WinApi::COLORREF CTabControl::GetActiveTabTextColor() const
{
    return m_clrActiveTabFg == kTabDefaultColor ? QColorToColorRef(palette().color(QPalette::Text)) : m_clrActiveTabFg;
}

void CTabControl::ApplyAutoColor(int index)
{
    // Does nothing when automatic colour is off or the palette is empty, which also keeps the
    // modulo below from dividing by zero.
    if (!m_bAutoColor || m_arAutoColors.isEmpty())
        return;
    CMFCTabInfo& tab = Tab(index);
    // Only tabs on the default colour or already auto-coloured are recoloured; an explicit colour
    // stays. Colours cycle by index, so with 5 colours tab 7 gets colour 2.
    if (tab.m_clrBack == kTabDefaultColor || tab.m_bAutoColor) {
        tab.m_clrBack = m_arAutoColors[index % m_arAutoColors.size()];
        tab.m_bAutoColor = true;
    }
}

void CTabControl::EnableAutoColor(bool enable)
{
    m_bAutoColor = enable;
    for (int i = 0; i < GetTabCount(); ++i) {
        if (enable)
            ApplyAutoColor(i);
        else if (Tab(i).m_bAutoColor) {
            Tab(i).m_clrBack = kTabDefaultColor;
            Tab(i).m_bAutoColor = false;
        }
    }
    update();
}

void CTabControl::SetAutoColors(const QList<WinApi::COLORREF>& colors)
{
    // An empty list selects the built-in palette for the current colour depth.
    m_bDefaultAutoColor = colors.isEmpty();
    m_arAutoColors = colors.isEmpty() ? DefaultAutoColors(m_metrics->BitsPerPixel()) : colors;
    for (int i = 0; i < GetTabCount(); ++i) {
        // Auto-coloured tabs are reset first, so ApplyAutoColor picks from the new list.
        if (Tab(i).m_bAutoColor) {
            Tab(i).m_clrBack = kTabDefaultColor;
            Tab(i).m_bAutoColor = false;
        }
        ApplyAutoColor(i);
    }
    update();
}

void CTabControl::HideSingleTab(bool hide)
{
    m_bHideSingleTab = hide;
    RecalcLayout();
}

void CTabControl::HideNoTabs(bool hide)
{
    m_bHideNoTabs = hide;
    RecalcLayout();
}

void CTabControl::EnableTabDocumentsMenu(bool enable)
{
    // A flat look that does not scroll has no button for the menu.
    if (m_bFlat && !m_bScroll)
        return;
    m_bTabDocumentsMenu = enable;
    if (m_btnRight) {
        m_btnRight->setToolTip(m_bFlat ? QString() : LoadString(enable ? kStrActiveFiles : kStrScrollRight));
        m_btnRight->setIcon(style()->standardIcon(enable ? QStyle::SP_ArrowDown : QStyle::SP_ArrowRight));
        // With the documents menu the right button opens a menu, so neither arrow repeats; the
        // notebook look also steps one tab at a time.
        const bool repeat = !(enable || m_bIsNoteBook);
        m_btnRight->setAutoRepeat(repeat);
        m_btnLeft->setAutoRepeat(repeat);
    }
    // Scrolling starts over, since the menu changes which tabs get placed.
    m_nTabsHorzOffset = 0;
    m_nFirstVisibleTab = 0;
    RecalcLayout();
    if (m_iActiveTab >= 0)
        EnsureTabVisible(m_iActiveTab);
}

void CTabControl::EnableInPlaceEdit(bool enable)
{
    // In-place renaming is possible in the flat looks only.
    m_bLabelEdit = enable && m_bFlat;
}

void CTabControl::SetResizeMode(int mode)
{
    // Clamped to 0, 1 or 2. RecalcLayout puts a resize grip at the right edge for 1, at the bottom
    // for 2, and none for 0.
    m_nResizeMode = std::clamp(mode, 0, 2);
    RecalcLayout();
}

void CTabControl::SetTabMaxWidth(int width)
{
    // 0 means no limit, because AdjustTabs cuts only when the limit is above 0.
    m_nTabMaxWidth = std::max(0, width);
    RecalcLayout();
}

QFont CTabControl::TabFont(bool bold) const
{
    QFont f = font();
    if (m_bFlat) {
        // The flat looks' own "Arial" at the size of the regular font, made
        // smaller until it fits the strip.
        f.setFamily(QStringLiteral("Arial"));
        // Shrinks one pixel at a time until the text height fits the strip less half the small
        // gap, never going below 1 pixel.
        int px = QFontInfo(font()).pixelSize();
        const int room = m_nTabsHeight - m_metrics->SmallGap() / 2;
        f.setPixelSize(std::max(1, px));
        while (px > 1 && m_metrics->TextHeight(f) > room) {
            --px;
            f.setPixelSize(px);
        }
    }
    f.setBold(bold);
    return f;
}

void CTabControl::SetTabsHeight()
{
    const int gap = m_metrics->SmallGap();
    const int textHeight = m_metrics->TextHeight(font());
    // The image part is the image height plus 7 pixels of padding, or 0 without images.
    const int imagePart = m_sizeImage.isEmpty() ? 0 : m_sizeImage.height() + 7;
    // Flat looks take the horizontal scroll bar height, so the shared bar fits in the strip. The
    // others fit the image or text height, and all but the angled look pass it through
    // TouchItemHeight.
    if (m_bFlat)
        m_nTabsHeight = gap / 2 + m_metrics->SystemMetric(CTabMetrics::System::CyHScroll);
    else if (m_bIsAngled)
        m_nTabsHeight = std::max(imagePart, textHeight + 4);
    else
        m_nTabsHeight = m_metrics->TouchItemHeight(std::max(imagePart, textHeight + 5));
}

bool CTabControl::IsStripHidden() const
{
    // The shared-scroll look always shows its strip.
    if (m_bSharedScroll)
        return false;
    const int visible = GetVisibleTabCount();
    // With HideSingleTab set and one visible tab, the strip height is 0 and the window fills the
    // control.
    return (m_bHideSingleTab && visible <= 1) || (m_bHideNoTabs && visible == 0);
}

int CTabControl::GetTabsHeight() const
{
    return IsStripHidden() ? 0 : m_nTabsHeight;
}

// ---------------------------------------------------------------------------
// Layout

void CTabControl::RecalcLayout()
{
    const bool hidden = IsStripHidden();
    int cl = 0, ct = 0, cr = width(), cb = height();
    m_rectResize = QRect();
    // Each resize mode reserves a 5-pixel grip and takes 6 pixels from the content. With width 200
    // in mode 1, the grip spans x 195 to 200 and the content ends at 194.
    if (m_nResizeMode == 1) {
        m_rectResize = MakeRect(cr - 5, ct, cr, cb);
        cr -= 6;
    } else if (m_nResizeMode == 2) {
        m_rectResize = MakeRect(cl, cb - 5, cr, cb);
        cb -= 6;
    }
    const int border = m_nTabBorderSize;
    const int tabHeight = hidden ? 0 : m_nTabsHeight;

    int al = cl + 2, ar = cr - 2;
    int buttonSize = 0;
    QList<QToolButton*> shown;
    if (m_bScroll) {
        // Non-flat buttons are at most the strip height less 4; flat buttons get 2 pixels extra.
        buttonSize = m_metrics->MenuImageWidth() + 4;
        if (!m_bFlat)
            buttonSize = std::min(buttonSize, m_nTabsHeight - 4);
        else
            buttonSize += 2;
        for (QToolButton* b : m_buttons) {
            // The strip's close button is left out when it was not asked for, or when the active
            // tab carries its own close box.
            if (b == m_btnClose && (!m_bStripCloseButton || m_bActiveTabCloseButton))
                continue;
            // The documents menu uses only the right button.
            if (b == m_btnLeft && m_bTabDocumentsMenu)
                continue;
            shown.append(b);
        }
    }
    // Each shown button takes its size plus 3 pixels of spacing, so 3 buttons of 18 pixels take
    // 63.
    const int stripWidth = hidden ? 0 : int(shown.size()) * (buttonSize + 3);
    int at = 0, ab = 0;
    if (m_location == kTabLocationTop) {
        at = ct;
        ab = at + tabHeight;
    } else {
        ab = cb;
        at = ab - tabHeight;
    }
    // All buttons are hidden first and the shown ones made visible below, so any button dropped by
    // the filters stays hidden.
    for (QToolButton* b : m_buttons)
        b->setVisible(false);

    if (m_bFlat) {
        // A flat strip shifts by border - 1 away from the edge it sits on.
        if (border > 1) {
            if (m_location == kTabLocationTop) {
                at += border - 1;
                ab += border - 1;
            } else {
                at -= border - 1;
                ab -= border - 1;
            }
        }
        // Flat looks put their buttons to the left of the tabs.
        al += stripWidth + 1;
        int bx = cl + border + 1;
        for (QToolButton* b : shown) {
            b->setGeometry(bx, at + (tabHeight - buttonSize) / 2, buttonSize, buttonSize);
            b->setVisible(!hidden);
            bx += buttonSize + 3;
        }
        // Too narrow for the buttons: the tabs span the full inner width instead.
        if (ar < al) {
            al = cl + border;
            ar = cr - border;
        }
        // Too short for the strip plus the border: the tab area collapses to zero width.
        if (cb - ct < m_nTabsHeight + border)
            ar = al;
    } else {
        // The other looks put their buttons at the right end.
        int bx = ar - stripWidth;
        ar -= stripWidth;
        QList<QToolButton*> right = shown;
        if (IsWholeTabScroll() && m_bScroll && !m_bTabDocumentsMenu && !shown.isEmpty()) {
            // The first button stands left of the tabs.
            QToolButton* first = right.takeFirst();
            first->setGeometry(al, at + (tabHeight - buttonSize) / 2, buttonSize, buttonSize);
            first->setVisible(!hidden);
            al += buttonSize;
            bx += buttonSize + 3;
        }
        for (QToolButton* b : right) {
            b->setGeometry(bx + 3, at + (tabHeight - buttonSize) / 2, buttonSize, buttonSize);
            b->setVisible(!hidden);
            bx += buttonSize + 3;
        }
    }
    // max keeps the area from getting a negative width.
    m_rectTabsArea = MakeRect(al, at, std::max(al, ar), ab);
    // The shared bar ends one vertical-scrollbar width short of the tab area's right edge.
    m_nScrollBarRight = Right(m_rectTabsArea) - m_metrics->SystemMetric(CTabMetrics::System::CxVScroll);

    // The window area.
    int wl = cl + border + 1, wt = ct + border + 1, wr = cr - border - 1, wb = cb - border - 1;
    if (m_nResizeMode == 1)
        wr += border + 2;
    else if (m_nResizeMode == 2)
        wb += border + 2;
    if (m_location == kTabLocationTop) {
        // With the strip on top, the window area starts below it plus the border; with the strip
        // at the bottom, it ends above it.
        wt = ab + border;
    } else {
        wb = m_bFlat ? at : at - border;
    }
    if (m_bFlat && border == 0) {
        wl += 1;
        if (m_location == kTabLocationTop)
            wb -= 1;
        else
            wt += 1;
    }
    if (hidden) {
        // The window takes the whole area when the strip is hidden.
        wl = cl + border;
        wt = ct + border;
        wr = cr - border;
        wb = cb - border;
    }
    m_rectWndArea = MakeRect(wl, wt, wr, wb);
    // Every visible tab window is resized, not only the active one.
    if (m_bSizeWindows)
        for (auto& tab : m_tabs)
            if (tab->m_bVisible && tab->m_pWnd)
                tab->m_pWnd->setGeometry(m_rectWndArea);

    // Order matters: the shared bar trims m_rectTabsArea before AdjustTabs places tabs in it,
    // AdjustTabsScroll needs the total width that AdjustTabs computed, and UpdateButtons needs the
    // clamped offset.
    PlaceSharedScrollBar();
    AdjustTabs();
    AdjustTabsScroll();
    UpdateButtons();
    update();
}

void CTabControl::PlaceSharedScrollBar()
{
    m_rectTabSplitter = QRect();
    if (!m_bSharedScroll || !m_sharedScroll)
        return;
    const int hscroll = m_metrics->SystemMetric(CTabMetrics::System::CxHScroll);
    // The first placement takes half the room left after four vertical-bar widths and the borders,
    // or all of it when half would be under two arrow widths. The width then stays fixed.
    if (m_nScrollBarWidth == 0) {
        const int room = width() - 4 * m_metrics->SystemMetric(CTabMetrics::System::CxVScroll) - 2 * m_nTabBorderSize;
        if (room > 2 * hscroll)
            m_nScrollBarWidth = room / 2 > 2 * hscroll ? room / 2 : room;
    }
    int barWidth = std::min(m_nScrollBarWidth, m_nScrollBarRight - m_rectTabsArea.x() - m_metrics->TouchGap());
    // A bar narrower than two arrow widths is hidden instead.
    if (barWidth < 2 * hscroll || IsStripHidden()) {
        m_sharedScroll->hide();
        return;
    }
    const int gap = m_metrics->TouchGap();
    const QRect bar = MakeRect(m_nScrollBarRight - barWidth, m_rectTabsArea.y() + 1, m_nScrollBarRight,
                               Bottom(m_rectTabsArea) - 2);
    m_sharedScroll->setGeometry(bar);
    m_sharedScroll->show();
    // A gap-wide splitter sits left of the bar, and the tab area ends just before it.
    m_rectTabSplitter = MakeRect(bar.x() - gap, m_rectTabsArea.y(), bar.x(), Bottom(m_rectTabsArea));
    m_rectTabsArea.setRight(m_rectTabSplitter.x() - 1);
}

int CTabControl::LabelWidth(int index) const
{
    const CMFCTabInfo& tab = Tab(index);
    if (tab.m_bIconOnly)
        return 0;
    // The notebook and angled looks measure every label bold; the others do so only for the active
    // label when bold active is on.
    const bool bold = (m_bIsActiveTabBold && index == m_iActiveTab) || m_bIsNoteBook || m_bIsAngled;
    return m_metrics->TextWidth(tab.m_strText, TabFont(bold));
}

void CTabControl::AdjustTabs()
{
    const QRect area = m_rectTabsArea;
    const int h = area.height();
    const int gap = m_metrics->SmallGap();
    const int imageWidth = m_sizeImage.isEmpty() ? 0 : m_sizeImage.width();
    const int yTop = area.y() + (m_location == kTabLocationTop ? 2 : 0);
    const int tabBottomOffset = 2;
    // Tabs start to the left of the area by the scroll offset.
    int x = area.x() - m_nTabsHorzOffset;
    m_nTabsTotalWidth = 0;
    m_bHiddenDocuments = false;
    m_rectCloseButton = QRect();
    int overlap = 0;
    bool first = true;
    for (int i = 0; i < GetTabCount(); ++i) {
        CMFCTabInfo& tab = Tab(i);
        if (!tab.m_bVisible || IsStripHidden()) {
            tab.m_nFullWidth = 0;
            tab.m_rect = QRect();
            tab.m_rectTip = QRect();
            continue;
        }
        const int image = HasImage(i) ? imageWidth : 0;
        // The width is the label plus 3 gaps plus the image, plus a look-specific slant.
        // Neighbours overlap by that slant: in the rounded look with h 20, each tab gets 10 wider
        // and overlaps 10.
        int w = LabelWidth(i) + 3 * gap + image;
        overlap = 0;
        if (m_bIsRounded) {
            w += h / 2;
            overlap = h / 2;
        } else if (m_bIsNoteBook) {
            w += 2 * gap + h;
            overlap = h - gap - 1;
        } else if (m_bIsAngled) {
            w += h - gap;
            overlap = h - gap - 1;
        }
        // The active tab's close box adds h - 2.
        if (m_bActiveTabCloseButton && i == m_iActiveTab)
            w += h - 2;
        tab.m_nFullWidth = w;
        bool cut = false;
        // Only scrolling looks cut tabs at the maximum width. m_nFullWidth keeps the uncut width
        // for tooltips and EnsureTabVisible.
        if (m_bScroll && m_nTabMaxWidth > 0 && w > m_nTabMaxWidth) {
            w = m_nTabMaxWidth;
            cut = true;
        }
        QRect rect = MakeRect(x, yTop, x + w, yTop + h - tabBottomOffset);
        // With the documents menu, a tab that would cross the right edge is not placed, and the
        // menu is marked as holding hidden tabs. Only an active first tab is kept, clipped, and
        // only when the overlap plus two gaps still fit.
        if (m_bTabDocumentsMenu && Right(rect) > Right(area)) {
            if (i == m_iActiveTab && i == 0 && Right(area) - x >= overlap + 2 * gap) {
                rect.setRight(Right(area) - 1);
            } else {
                tab.m_rect = QRect();
                tab.m_rectTip = QRect();
                m_bHiddenDocuments = true;
                continue;
            }
        }
        tab.m_rect = rect;
        const bool outside = rect.x() < area.x() || Right(rect) > Right(area);
        // A tooltip area is kept when tips are forced or custom, or when the label may be hidden
        // because the tab sits partly outside or was cut.
        tab.m_rectTip = (tab.m_bAlwaysShowToolTip || m_bCustomToolTips || outside || cut) ? rect : QRect();
        // The next tab starts one pixel past this one, less the overlap; the total counts the
        // overlap only between tabs.
        x += w - overlap + 1;
        m_nTabsTotalWidth += w + 1 - (first ? 0 : overlap);
        first = false;
    }

    const int visible = GetVisibleTabCount();
    // Scrolling looks and strips that fit only add half a height of slack; the others share out
    // the width.
    if (m_bScroll || m_nTabsTotalWidth <= area.width() || visible == 0 || IsStripHidden()) {
        m_nTabsTotalWidth += h / 2;
    } else {
        // The 3D and rounded looks shrink their tabs to fit.
        int share = area.width() / visible - 1;
        if (m_bIsRounded)
            share = std::max((area.width() - h / 3) / visible, h / 2 + imageWidth);
        int pool = 0;
        int wide = 0;
        for (int i = 0; i < GetTabCount(); ++i) {
            if (!Tab(i).m_bVisible)
                continue;
            if (Tab(i).m_nFullWidth < share)
                pool += share - Tab(i).m_nFullWidth;
            else
                ++wide;
        }
        if (pool > 0 && wide > 0)
            share += pool / wide;
        x = area.x();
        for (int i = 0; i < GetTabCount(); ++i) {
            CMFCTabInfo& tab = Tab(i);
            if (!tab.m_bVisible)
                continue;
            const int image = HasImage(i) ? imageWidth : 0;
            int w;
            // When the share cannot hold an image and gaps, the width is split evenly; icon-only
            // or unlabeled tabs get the image plus two gaps.
            if (share < gap + image)
                w = (area.width() + 2 * m_nTabBorderSize) / visible;
            else if (tab.m_strText.isEmpty() || tab.m_bIconOnly)
                w = image + 2 * gap;
            else
                w = std::min(share, tab.m_nFullWidth);
            if (m_bIsRounded)
                w += h / 2 - 1;
            tab.m_rect = MakeRect(x, yTop, x + w, yTop + h - tabBottomOffset);
            // A tooltip area is kept when the label is shortened or tips are forced.
            tab.m_rectTip = (share < tab.m_nFullWidth || tab.m_bAlwaysShowToolTip || m_bCustomToolTips) ? tab.m_rect
                                                                                                      : QRect();
            x += w;
            if (m_bIsRounded)
                x -= h / 2;
            if (pool > 0)
                x += 1;
        }
    }

    // The close box is the tab's right-hand square, inset 2 and nudged 1 pixel toward the content.
    if (m_bActiveTabCloseButton && m_iActiveTab >= 0 && !Tab(m_iActiveTab).m_rect.isEmpty()) {
        const QRect r = Tab(m_iActiveTab).m_rect;
        QRect box = MakeRect(Right(r) - r.height(), r.y(), Right(r), Bottom(r)).adjusted(2, 2, -2, -2);
        box.translate(0, m_location == kTabLocationTop ? 1 : -1);
        m_rectCloseButton = box;
    }
}

void CTabControl::AdjustTabsScroll()
{
    if (!m_bScroll) {
        m_nTabsHorzOffset = 0;
        m_nTabsHorzOffsetMax = 0;
        return;
    }
    // The maximum offset is how far the tabs overrun the area: a total of 500 in an area 400 wide
    // gives 100.
    m_nTabsHorzOffsetMax = std::max(0, m_nTabsTotalWidth + m_rectTabsArea.x() - Right(m_rectTabsArea));
    const int before = m_nTabsHorzOffset;
    // Whole-tab scrolling may go past the maximum, because its offset advances by tab widths.
    if (IsWholeTabScroll())
        m_nTabsHorzOffset = std::max(0, m_nTabsHorzOffset);
    else
        m_nTabsHorzOffset = std::clamp(m_nTabsHorzOffset, 0, m_nTabsHorzOffsetMax);
    // When the offset was clamped, the tabs are placed again at the corrected offset.
    if (before != m_nTabsHorzOffset)
        AdjustTabs();
}

void CTabControl::UpdateButtons()
{
    // The buttons of flat looks always stay enabled.
    if (!m_bScroll || m_bFlat)
        return;
    if (m_btnLeft)
        m_btnLeft->setEnabled(IsWholeTabScroll() ? m_nFirstVisibleTab > 0 : m_nTabsHorzOffset > 0);
    if (m_btnRight) {
        bool more = m_nTabsHorzOffset < m_nTabsHorzOffsetMax;
        if (IsWholeTabScroll()) {
            const int last = GetLastVisibleTab();
            // In whole-tab scrolling, right stays enabled while the last visible tab still ends
            // beyond the area.
            more = last >= 0 && Right(Tab(last).m_rect) > Right(m_rectTabsArea);
        }
        // With the documents menu, right is always enabled, and its icon shows whether some tabs
        // are hidden.
        m_btnRight->setEnabled(m_bTabDocumentsMenu || more);
        if (m_bTabDocumentsMenu)
            m_btnRight->setIcon(style()->standardIcon(m_bHiddenDocuments ? QStyle::SP_ToolBarHorizontalExtensionButton
                                                                          : QStyle::SP_ArrowDown));
    }
}

void CTabControl::PressScrollButton(ScrollButton button)
{
    ScrollTabs(button);
}

void CTabControl::ScrollTabs(ScrollButton button)
{
    const int h = m_rectTabsArea.height();
    const int gap = m_metrics->SmallGap();
    // The laid-out width, or the full width for a tab that was not placed.
    auto widthOf = [this](int i) { return Tab(i).m_rect.isEmpty() ? Tab(i).m_nFullWidth : Tab(i).m_rect.width(); };
    switch (button) {
    case ScrollButton::Left:
        if (IsWholeTabScroll()) {
            if (m_nFirstVisibleTab > 0) {
                --m_nFirstVisibleTab;
                // Whole-tab steps move by the tab's width less the slant, because neighbouring
                // tabs overlap.
                m_nTabsHorzOffset -= widthOf(m_nFirstVisibleTab) - (h - gap - 2);
            }
        } else {
            m_nTabsHorzOffset -= kScrollStep;
        }
        break;
    case ScrollButton::Right:
        if (m_bTabDocumentsMenu) {
            if (m_btnRight) {
                const QRect r = m_btnRight->geometry();
                // The menu opens at the button's bottom corner on the side where reading starts.
                ShowDocumentsMenu(layoutDirection() == Qt::RightToLeft ? r.bottomRight() : r.bottomLeft());
            }
            return;
        }
        if (IsWholeTabScroll()) {
            if (m_nFirstVisibleTab < GetTabCount() - 1) {
                m_nTabsHorzOffset += widthOf(m_nFirstVisibleTab) - (h - gap - 1);
                ++m_nFirstVisibleTab;
            }
        } else {
            m_nTabsHorzOffset += kScrollStep;
        }
        break;
    case ScrollButton::First:
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        break;
    case ScrollButton::Last:
        // Last jumps to the end; AdjustTabsScroll then keeps the offset in range.
        m_nTabsHorzOffset = m_nTabsHorzOffsetMax;
        break;
    case ScrollButton::Close:
        // Close asks the active window to close; the tab itself is not removed here.
        if (QWidget* active = GetActiveWindow())
            active->close();
        return;
    }
    AdjustTabs();
    AdjustTabsScroll();
    UpdateButtons();
    update();
}

bool CTabControl::EnsureTabVisible(int index)
{
    if (index < 0 || index >= GetTabCount())
        return false;
    const QRect area = m_rectTabsArea;
    const int h = area.height();
    const int gap = m_metrics->SmallGap();
    if (m_bTabDocumentsMenu) {
        const QRect rect = Tab(index).m_rect;
        // With the documents menu, a tab out of view moves to the front instead of scrolling, and
        // the first tab never moves.
        if ((rect.isEmpty() || Right(rect) > Right(area)) && index != 0) {
            // The tab moves to the front; the active tab stays active.
            CMFCTabInfo* active = m_iActiveTab >= 0 ? &Tab(m_iActiveTab) : nullptr;
            auto record = std::move(m_tabs[size_t(index)]);
            m_tabs.erase(m_tabs.begin() + index);
            m_tabs.insert(m_tabs.begin(), std::move(record));
            // The active index is found again by record address after the move.
            if (active)
                for (int i = 0; i < GetTabCount(); ++i)
                    if (&Tab(i) == active)
                        m_iActiveTab = i;
            m_iLastActiveTab = -1;
            if (IsWholeTabScroll()) {
                m_nTabsHorzOffset = 0;
                m_nFirstVisibleTab = 0;
            }
            RecalcLayout();
            // Listeners hear the active index again, since it may have changed.
            FireChangeActiveTab(m_iActiveTab);
        }
        return true;
    }
    // Non-scrolling looks always show every tab, so there is nothing to scroll.
    if (!m_bScroll)
        return true;
    const QRect rect = Tab(index).m_rect;
    if (IsWholeTabScroll()) {
        if (!rect.isEmpty() && rect.x() >= area.x() && Right(rect) <= Right(area))
            return true;
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        // Whole-tab mode rebuilds the offset from the start. Each tab counts its width, capped by
        // the maximum, less the overlap, and leading tabs are dropped until the sum up to index
        // fits. Widths 80, 90 and 100 in an area 200 wide with index 2: sum 270, drop tab 0
        // (offset 80), sum 190, first visible tab 1.
        auto reduced = [&](int i) {
            const int w = m_nTabMaxWidth > 0 ? std::min(Tab(i).m_nFullWidth, m_nTabMaxWidth) : Tab(i).m_nFullWidth;
            return w - (h - gap - 1);
        };
        int sum = 0;
        for (int i = 0; i <= index; ++i)
            if (Tab(i).m_bVisible)
                sum += reduced(i);
        while (sum > area.width() && m_nFirstVisibleTab < index) {
            const int dropped = Tab(m_nFirstVisibleTab).m_bVisible ? reduced(m_nFirstVisibleTab) : 0;
            m_nTabsHorzOffset += dropped;
            sum -= dropped;
            ++m_nFirstVisibleTab;
        }
    } else if (!rect.isEmpty()) {
        // Pixel mode scrolls just far enough to bring the left or right edge into view. A tab
        // wider than the area is only aligned at its left edge.
        if (rect.x() < area.x())
            m_nTabsHorzOffset -= area.x() - rect.x();
        else if (Right(rect) > Right(area) && rect.width() <= area.width())
            m_nTabsHorzOffset += Right(rect) - Right(area);
    }
    AdjustTabs();
    AdjustTabsScroll();
    UpdateButtons();
    update();
    return true;
}

// ---------------------------------------------------------------------------
// Shared scroll bar

void CTabControl::SynchronizeScrollBar()
{
    if (!m_sharedScroll)
        return;
    auto* area = qobject_cast<QAbstractScrollArea*>(GetActiveWindow());
    QScrollBar* own = area ? area->horizontalScrollBar() : nullptr;
    // Signals are blocked, so setting the range and value does not loop back into OnSharedScroll.
    const QSignalBlocker block(m_sharedScroll);
    if (!own) {
        m_sharedScroll->setRange(0, 0);
        m_sharedScroll->setEnabled(false);
        return;
    }
    // The window's own bar is hidden. The shared bar mirrors its range, steps and value, and is
    // disabled when there is nothing to scroll.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sharedScroll->setRange(own->minimum(), own->maximum());
    m_sharedScroll->setPageStep(own->pageStep());
    m_sharedScroll->setSingleStep(own->singleStep());
    m_sharedScroll->setValue(own->value());
    m_sharedScroll->setEnabled(own->maximum() > own->minimum());
}

void CTabControl::OnSharedScroll(int action)
{
    // Prevents re-entry while the window's bar is being set.
    if (m_bSharedScrollGuard)
        return;
    m_bSharedScrollGuard = true;
    auto* area = qobject_cast<QAbstractScrollArea*>(GetActiveWindow());
    if (area) {
        QScrollBar* own = area->horizontalScrollBar();
        // sliderPosition is where the action leaves the bar.
        own->setValue(m_sharedScroll->sliderPosition());
        const QSignalBlocker block(m_sharedScroll);
        // Read back after the window applies its limits, so both bars show the same value.
        m_sharedScroll->setValue(own->value());
        const int position = own->value();
        // Only the parent hears the scroll, with the action and the new position.
        NotifyParent(
            [&](CTabControlNotify& n) {
                n.OnHScroll(this, action, position);
                return 1L;
            });
    }
    m_bSharedScrollGuard = false;
}

// ---------------------------------------------------------------------------
// Persistence

void CTabControl::Serialize(CArchive& archive)
{
    // Layout: a version word of 1 and the count, then for each tab its label, visible flag,
    // control id, detachable flag, text colour, background colour and image, and finally the
    // active index.
    if (archive.IsStoring()) {
        archive.WriteWord(1);
        archive.WriteInt32(GetTabCount());
        for (const auto& tab : m_tabs) {
            archive.WriteString(tab->m_strText);
            archive.WriteInt32(tab->m_bVisible ? 1 : 0);
            // Windows are stored by the id in their object name, or 0 when there is none.
            archive.WriteInt32(GetWindowControlId(tab->m_pWnd));
            archive.WriteInt32(tab->m_bIsDetachable ? 1 : 0);
            archive.WriteDWord(tab->m_clrText);
            archive.WriteDWord(tab->m_clrBack);
            archive.WriteDWord(tab->m_uiIcon);
        }
        archive.WriteInt32(m_iActiveTab);
        return;
    }
    // Loading does not touch m_tabs: the records go to m_arTabsInfo, and the active tab is kept
    // separately.
    m_arTabsInfo.clear();
    m_nRestoredActiveTabID = -1;
    // The version word is read but not checked.
    archive.ReadWord();
    const int32_t count = archive.ReadInt32();
    // A negative count fails the archive.
    if (count < 0)
        archive.Fail(CArchiveException::badIndex, QStringLiteral("negative tab count"));
    // Records are read one by one without reserving, so a count larger than
    // the data fails at the first missing record with what was read kept.
    for (int32_t i = 0; i < count; ++i) {
        CMFCRestoredTabInfo info;
        info.m_strText = archive.ReadString();
        info.m_bVisible = archive.ReadInt32() != 0;
        info.m_nControlBarID = archive.ReadInt32();
        info.m_bDetachable = archive.ReadInt32() != 0;
        info.m_clrText = archive.ReadDWord();
        info.m_clrBack = archive.ReadDWord();
        info.m_nImage = archive.ReadInt32();
        m_arTabsInfo.append(info);
    }
    // Receives the active tab index that was written when storing.
    m_nRestoredActiveTabID = archive.ReadInt32();
}
