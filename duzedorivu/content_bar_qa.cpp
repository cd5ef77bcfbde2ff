/*
 * Builds the Content dock pane: a client widget with a zero-margin vertical layout stacks the
 * content toolbar above the question tree, and the tree takes all the extra height. The toolbar
 * gets the tree as its owner, and focus that reaches the pane is passed on to the tree.
 */
#include "duzedorivu/content_bar_qa.h"

#include "controls/widgets/content_tool_bar.h"
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/tree_view_qa.h"
#include "platform/classlib/message_box.h"

#include <QVBoxLayout>

CContentBarQA::CContentBarQA(CDatabaseQA& database, QWidget* parent)
    : QDockWidget(LoadResourceString(IDS_CONTENT_PANE, QStringLiteral("Content")), parent)
{
    // The object name carries the view command's number, which gives "pane59650".
    setObjectName(QStringLiteral("pane%1").arg(ID_VIEW_CONTENT_PANE));
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tree = new CTreeViewEditQA(database, client);
    m_tree->setObjectName(QStringLiteral("id2"));
    m_toolBar = new CContentToolBar(client);
    m_toolBar->setObjectName(QStringLiteral("ContentToolBar"));
    m_toolBar->SetOwner(m_tree);
    m_toolBar->LoadToolBar(IDR_CONTENT_TOOLBAR);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 15));
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tree, 1);
    setWidget(client);
    setFocusProxy(m_tree);
}

void CContentBarQA::focusInEvent(QFocusEvent* event)
{
    QDockWidget::focusInEvent(event);
    m_tree->setFocus();
}
