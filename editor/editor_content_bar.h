#pragma once

// The course pane: the organization list at the top, the pane's toolbar
// under it and the course structure view filling the rest. The toolbar's
// buttons run on the course view and take their states from it, whatever
// view of the frame is active; its last button opens the organization menu.

#include <QDockWidget>

class CContentToolBar;
class CViewTreeContent;
class QComboBox;

class CEditorContentBar : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr uint32_t kPaneId = 59651;
    static constexpr uint32_t kToolBarResource = 41;
    static constexpr uint32_t kOrganizationMenu = 11;
    static constexpr int kComboDropDownHeight = 200;

    explicit CEditorContentBar(QWidget* parent = nullptr);

    CViewTreeContent* GetCourseView() const { return m_view; }
    QComboBox* GetOrganizationCombo() const { return m_combo; }
    CContentToolBar* GetToolBar() const { return m_toolBar; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QComboBox* m_combo;
    CContentToolBar* m_toolBar;
    CViewTreeContent* m_view;
};
