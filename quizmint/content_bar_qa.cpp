/*
 * Builds the question pool dock. A client widget stacks the pool toolbar above the tree with no
 * margins or spacing. The toolbar is given the tree as its owner and loaded from its resource. The
 * filter command's button is then turned into a drop-down of the filter menu. Focus that reaches
 * the dock is passed on to the tree.
 */
#include "quizmint/content_bar_qa.h"

#include "controls/widgets/content_tool_bar.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"
#include "quizmint/quizmint_ids.h"
#include "quizmint/tree_view_qa.h"

#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The pane's toolbar; its filter button opens the filter menu.
class CPoolToolBar : public CContentToolBar
{
public:
    using CContentToolBar::CContentToolBar;

    // Does nothing when the toolbar has no such button or the resources have no such menu. A menu
    // whose single top item is a popup is unwrapped, so its children become the drop-down's items.
    // InstantPopup makes a click open the menu at once instead of running the button's command.
    void MakeMenuButton(CommandId command, uint32_t menuId)
    {
        auto* button = qobject_cast<QToolButton*>(ButtonOf(int(command)));
        const auto menu = Resources::ResourceLookup::current().menu(menuId);
        if (!button || !menu)
            return;
        QList<Resources::MenuItem> items = menu->items;
        if (items.size() == 1 && items.first().kind == Resources::MenuItem::Kind::Popup)
            items = items.first().children;
        if (QMenu* built = BuildMenu(items, button)) {
            button->setMenu(built);
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
};
} // namespace

CContentBarQA::CContentBarQA(QWidget* parent)
    : QDockWidget(LoadResourceString(IDS_POOL_PANE, QStringLiteral("Question pool")), parent)
{
    setObjectName(QStringLiteral("pane%1").arg(ID_VIEW_POOL_PANE));
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tree = new CTreeViewQA(client);
    m_tree->setObjectName(QStringLiteral("id2"));
    auto* toolBar = new CPoolToolBar(client);
    m_toolBar = toolBar;
    m_toolBar->setObjectName(QStringLiteral("PoolToolBar"));
    m_toolBar->SetOwner(m_tree);
    m_toolBar->LoadToolBar(IDR_POOL_TOOLBAR);
    // Runs after LoadToolBar so that ButtonOf can find the filter command's button; before loading
    // the lookup would fail and no menu would be attached.
    toolBar->MakeMenuButton(ID_POOL_DEFINE_FILTER, IDR_FILTER_MENU);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 15));
    layout->addWidget(m_toolBar);
    // Stretch factor 1 gives the tree all spare height while the toolbar keeps its own.
    layout->addWidget(m_tree, 1);
    setWidget(client);
    // Focus set on the dock is redirected to the tree, and focusInEvent moves it there as well
    // when the dock itself receives it.
    setFocusProxy(m_tree);
    resize(200, 200);
}

void CContentBarQA::focusInEvent(QFocusEvent* event)
{
    QDockWidget::focusInEvent(event);
    m_tree->setFocus();
}
