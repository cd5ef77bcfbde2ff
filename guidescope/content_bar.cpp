/*
 * Builds the dockable help pane: a search edit above a tab control, with tabs at the bottom, that
 * holds the contents tree and the index tree. LoadBook fills both trees from a package, and Clear
 * empties them and the search. Each edit of the search text filters only the tree whose tab is
 * active at that moment; switching tabs does not carry a filter over. The contents tree takes
 * focus for the whole pane.
 */
#include "guidescope/content_bar.h"

#include "controls/tabs/tab_control.h"
#include "framework/core/lang_resource_manager.h"
#include "guidescope/core/help_rows.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QVBoxLayout>

CContentBar::CContentBar(QWidget* parent)
    : QDockWidget(LangString(307), parent)
{
    setObjectName(QStringLiteral("id59714"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(1, 1, 1, 0);
    layout->setSpacing(2);

    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("id151"));
    m_search->setPlaceholderText(LangString(309));
    m_search->setClearButtonEnabled(true);
    m_search->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    layout->addWidget(m_search);

    // The tab control must exist before makeTree runs, because each tree is created inside it.
    m_tabs = new CTabControl(body);
    m_tabs->Create(TabLook::ThreeD, QRect(), body, 1, kTabLocationBottom);
    m_tabs->SetImageList(3, 16, 0x00FF00FF);
    m_contents = makeTree(IDC_CONTENTS_TREE);
    m_index = makeTree(IDC_INDEX_TREE);
    m_tabs->AddTab(m_contents, LangString(307), 0, false);
    m_tabs->AddTab(m_index, LangString(308), 1, false);
    m_tabs->SetActiveTab(0);
    layout->addWidget(m_tabs, 1);
    setWidget(body);
    setFocusProxy(m_contents);

    connect(m_search, &QLineEdit::textChanged, this, &CContentBar::ApplySearch);
}

CTouchTreeControl* CContentBar::makeTree(uint32_t id)
{
    auto* tree = new CTouchTreeControl;
    tree->m_bGuidescope = true;
    tree->CreateTree(m_tabs, id);
    tree->Initialize(1001);
    return tree;
}

CTouchTreeControl* CContentBar::ActiveTree() const
{
    return m_tabs->GetActiveWindow() == m_index ? m_index : m_contents;
}

void CContentBar::ApplySearch(const QString& search)
{
    ActiveTree()->SetFilter(search);
}

void CContentBar::LoadBook(const CHelpPackage& package)
{
    // LoadContents appends rows, so Clear must run before another book is loaded or the old
    // contents rows stay.
    HelpRows::LoadContents(*m_contents, package);
    HelpRows::LoadIndex(*m_index, package);
}

void CContentBar::Clear()
{
    // A search that stands applies to rows that are gone: it ends with them.
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    // With signals blocked, clearing the edit never reached ApplySearch, so each tree's filter is
    // reset here, not just the active one's.
    for (CTouchTreeControl* tree : {m_contents, m_index}) {
        tree->SetFilter(QString());
        tree->DeleteAllItems();
        tree->UpdateScrollBar(true);
    }
}

void CContentBar::SetNotifier(CTouchTreeNotifier* notifier)
{
    m_contents->SetNotifier(notifier);
    m_index->SetNotifier(notifier);
}

void CContentBar::focusInEvent(QFocusEvent* event)
{
    QDockWidget::focusInEvent(event);
    m_contents->setFocus();
}
