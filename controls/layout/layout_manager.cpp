/*
 * Binds a pane tree to one window. CWidgetLayoutControl wraps a child widget for the panes, and
 * FindControl and CreateGroupPane look children up by object name. RecalcLayout first bounds a
 * top-level window by the tree's minimum and maximum sizes, then hands the rectangle inside the
 * borders to the root. The placement is read and written as one binary profile entry through the
 * application object.
 */
#include "controls/layout/layout_manager.h"

#include "platform/archive/windows_records.h"
#include "platform/classlib/win_app.h"
#include "platform/classlib/window_placement.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {
// The entry name used under the key's profile section by both LoadPlacement and SavePlacement.
const QString kPlacementEntry = QStringLiteral("WindowPlacement");
}

// ---- CWidgetLayoutControl

class CWidgetLayoutControl::Private
{
public:
    // QPointer becomes null when the widget is deleted, so the methods below check it before use.
    QPointer<QWidget> widget;
};

CWidgetLayoutControl::CWidgetLayoutControl(QWidget* widget)
    : d(std::make_shared<Private>())
{
    d->widget = widget;
}

QSize CWidgetLayoutControl::CurrentSize() const
{
    if (!d->widget)
        return {};
    // Until something has resized the widget, its preferred size, grown to at least its minimum
    // hint, stands in for size(). PaneItem reads this for widths and heights given as 0 or -1.
    if (!d->widget->testAttribute(Qt::WA_Resized))
        return d->widget->sizeHint().expandedTo(d->widget->minimumSizeHint());
    return d->widget->size();
}

bool CWidgetLayoutControl::KeepsHeight() const
{
    return qobject_cast<QComboBox*>(d->widget.data()) != nullptr;
}

void CWidgetLayoutControl::Place(const QRect& rect)
{
    if (d->widget) {
        d->widget->setGeometry(rect);
        d->widget->update();
    }
}

QWidget* CWidgetLayoutControl::GetWidget() const
{
    return d->widget;
}

// ---- CLayoutManager

CLayoutManager::CLayoutManager(QWidget* window)
    : m_window(window)
{
}

CLayoutManager::~CLayoutManager() = default;

std::shared_ptr<Layout::Pane> CLayoutManager::CreateRoot(int orientation, int gap, int extraBorder)
{
    m_root.reset();
    auto root = NewPane(orientation, gap, extraBorder);
    m_root = root;
    return root;
}

std::shared_ptr<Layout::Pane> CLayoutManager::NewPane(int orientation, int gap, int extraBorder)
{
    return std::make_shared<Layout::Pane>(this, orientation, gap, extraBorder);
}

void CLayoutManager::SetRootPane(Layout::CPaneBase root)
{
    m_root = std::move(root);
    RecalcLayout();
}

QWidget* CLayoutManager::findChildControl(uint32_t id) const
{
    // Identifier 42 is looked up as "id42" among all descendants of the window.
    return m_window ? m_window->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

std::shared_ptr<Layout::ILayoutControl> CLayoutManager::FindControl(uint32_t id)
{
    QWidget* widget = findChildControl(id);
    if (!widget)
        return nullptr;
    // A new wrapper is made on each call; it holds the widget only through the guarded pointer.
    return std::make_shared<CWidgetLayoutControl>(widget);
}

std::shared_ptr<Layout::PaneGroup> CLayoutManager::CreateGroupPane(uint32_t controlId, int followers,
                                                                   int orientation, uint32_t mode, int gap,
                                                                   int border, int extraHeight, int fixedSize)
{
    QWidget* frame = findChildControl(controlId);
    if (!frame)
        return nullptr;
    return std::make_shared<Layout::PaneGroup>(this, frame, followers, orientation, mode, gap, border, extraHeight,
                                               fixedSize);
}

void CLayoutManager::SetBorders(int horizontal, int vertical)
{
    m_borderX = horizontal;
    m_borderY = vertical;
}

QRect CLayoutManager::GetLayoutRect() const
{
    return m_window ? m_window->rect() : QRect();
}

QSize CLayoutManager::frameSize() const
{
    const QRect layout = GetLayoutRect();
    // Zero for a window whose layout rectangle is its whole rect; for CLayoutDialog with a grip,
    // the height taken off the bottom.
    return {m_window->width() - layout.width(), m_window->height() - layout.height()};
}

QSize CLayoutManager::MinimumWindowSize() const
{
    if (!m_root || !m_window)
        return {};
    const QSize frame = frameSize();
    // Worked example: a root minimum of 200x100, borders of 5 and a frame of 0x6 give 210x116.
    return {m_root->GetMinimumWidth() + 2 * m_borderX + frame.width(),
            m_root->GetMinimumHeight() + 2 * m_borderY + frame.height()};
}

QSize CLayoutManager::MaximumWindowSize() const
{
    if (!m_root || !m_window)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QSize frame = frameSize();
    const QSize minimum = MinimumWindowSize();
    const int maxWidth = m_root->GetMaximumWidth();
    const int maxHeight = m_root->GetMaximumHeight();
    // A root maximum of -1 means no limit. Otherwise the maximum is never below the minimum, so
    // setMaximumSize cannot undercut setMinimumSize.
    return {maxWidth < 0 ? QWIDGETSIZE_MAX : std::max(minimum.width(), maxWidth + 2 * m_borderX + frame.width()),
            maxHeight < 0 ? QWIDGETSIZE_MAX
                          : std::max(minimum.height(), maxHeight + 2 * m_borderY + frame.height())};
}

void CLayoutManager::RecalcLayout()
{
    // m_inRecalc blocks re-entry, since resize() below can send a resize event whose handler calls
    // RecalcLayout again.
    if (!m_root || !m_window || m_inRecalc)
        return;
    m_inRecalc = true;
    // Only a top-level window gets size limits; a child widget is laid out within whatever size it
    // has.
    if (m_window->isWindow()) {
        // The window's tracking sizes, and its size brought within them.
        const QSize minimum = MinimumWindowSize();
        const QSize maximum = MaximumWindowSize();
        m_window->setMinimumSize(minimum);
        m_window->setMaximumSize(maximum);
        const QSize bounded = m_window->size().expandedTo(minimum).boundedTo(maximum);
        if (bounded != m_window->size())
            m_window->resize(bounded);
    }
    const QRect rect = GetLayoutRect().adjusted(m_borderX, m_borderY, -m_borderX, -m_borderY);
    DoLayout(rect);
    m_window->update();
    m_inRecalc = false;
}

void CLayoutManager::DoLayout(const QRect& rect)
{
    // A collapsed rectangle leaves the controls where they are.
    if (m_root && rect.width() != 0 && rect.height() != 0)
        m_root->Resize(rect);
}

bool CLayoutManager::LoadPlacement(const QString& key)
{
    CWinApp* app = AfxGetApp();
    if (!app || !m_window)
        return false;
    QByteArray bytes;
    if (!app->GetProfileBinary(key, kPlacementEntry, bytes))
        return false;
    const auto placement = Placement::FromBytes(bytes);
    // Bytes that do not form a placement record apply nothing.
    if (!placement)
        return false;
    Placement::Apply(*m_window, *placement);
    return true;
}

bool CLayoutManager::SavePlacement(const QString& key)
{
    CWinApp* app = AfxGetApp();
    if (!app || !m_window)
        return false;
    // Written in the same record form that Placement::FromBytes reads back in LoadPlacement.
    return app->WriteProfileBinary(key, kPlacementEntry, WinApi::toBytes(Placement::Of(*m_window)));
}
