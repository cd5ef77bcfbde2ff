#pragma once

// The Content pane: the question tree under its own toolbar (toolbar 2),
// whose buttons act on the tree whatever window has the focus.

#include <QDockWidget>

class CContentToolBar;
class CDatabaseQA;
class CTreeViewEditQA;

class CContentBarQA : public QDockWidget
{
    Q_OBJECT
public:
    CContentBarQA(CDatabaseQA& database, QWidget* parent = nullptr);

    CTreeViewEditQA* GetTree() const { return m_tree; }
    CContentToolBar* GetToolBar() const { return m_toolBar; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CTreeViewEditQA* m_tree;
    CContentToolBar* m_toolBar;
};
