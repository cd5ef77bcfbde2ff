#pragma once

// The question pool pane: the pool tree under its own toolbar (toolbar 5),
// whose buttons act on the tree whatever window has the focus; its filter
// button drops down the filter menu (menu 7).

#include <QDockWidget>

class CContentToolBar;
class CTreeViewQA;

class CContentBarQA : public QDockWidget
{
    Q_OBJECT
public:
    explicit CContentBarQA(QWidget* parent = nullptr);

    CTreeViewQA* GetTree() const { return m_tree; }
    CContentToolBar* GetToolBar() const { return m_toolBar; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CTreeViewQA* m_tree;
    CContentToolBar* m_toolBar;
};
