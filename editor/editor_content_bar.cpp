/*
 * Builds the course pane as a dock widget that holds the organization combo, the content toolbar
 * and the course view in one column, and hands the pane's focus on to the view.
 */
#include "editor/editor_content_bar.h"

#include "controls/widgets/content_tool_bar.h"
#include "editor/editor_ids.h"
#include "editor/view_tree_content.h"
#include "platform/classlib/message_box.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QVBoxLayout>

CEditorContentBar::CEditorContentBar(QWidget* parent)
    : QDockWidget(LoadResourceString(IDS_COURSE_PANE, QStringLiteral("Course structure")), parent)
{
    setObjectName(QStringLiteral("id%1").arg(kPaneId));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_combo = new QComboBox(client);
    m_combo->setObjectName(QStringLiteral("id%1").arg(IDC_ORGANIZATION_COMBO));
    m_combo->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The drop-down shows as many rows as fit in 200 pixels, so 16-pixel lines give 12 rows. Both
    // qMax calls keep a zero height from dividing by zero or leaving no rows.
    m_combo->setMaxVisibleItems(qMax(1, kComboDropDownHeight / qMax(1, m_combo->fontMetrics().height())));
    m_combo->setEnabled(false);

    m_view = new CViewTreeContent(client);
    m_view->setObjectName(QStringLiteral("id%1").arg(IDC_COURSE_VIEW));
    m_view->setFrameShadow(QFrame::Sunken);
    m_view->SetOrganizationCombo(m_combo);

    m_toolBar = new CContentToolBar(client);
    m_toolBar->setObjectName(QStringLiteral("ContentToolBar"));
    m_toolBar->SetOwner(m_view);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->LoadToolBar(kToolBarResource);
    m_toolBar->SetButtonMenu(ID_ORGANIZATION_MENU, kOrganizationMenu);

    layout->addWidget(m_combo);
    layout->addWidget(m_toolBar);
    // Stretch 1 lets the view take all the height the combo and the toolbar leave.
    layout->addWidget(m_view, 1);
    setWidget(client);
    setFocusProxy(m_view);
}

void CEditorContentBar::focusInEvent(QFocusEvent* event)
{
    QDockWidget::focusInEvent(event);
    // Focus that arrives on the dock itself is passed to the view, as the focus proxy does for
    // focus set from elsewhere.
    m_view->setFocus();
}
