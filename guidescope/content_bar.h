#pragma once

// The left pane of Guidescope: a search edit over two tabs, "Contents" and
// "Index", each a touch tree (the Guidescope build) filled from the chosen
// book. The search text filters the tree of the tab that is active when it
// changes.

#include "platform/classlib/command_ids.h"
#include "reporter/touchtree/touch_tree_view.h"

#include <QDockWidget>

class CHelpPackage;
class CTabControl;
class QLineEdit;

inline constexpr CommandId ID_VIEW_CONTENTS_PANE = 59714;
inline constexpr uint32_t IDC_HELP_SEARCH = 151;
inline constexpr uint32_t IDC_CONTENTS_TREE = 2;
inline constexpr uint32_t IDC_INDEX_TREE = 3;

class CContentBar : public QDockWidget
{
    Q_OBJECT
public:
    explicit CContentBar(QWidget* parent = nullptr);

    void LoadBook(const CHelpPackage& package);
    void Clear();
    void SetNotifier(CTouchTreeNotifier* notifier);

    CTouchTreeControl* GetContents() const { return m_contents; }
    CTouchTreeControl* GetIndex() const { return m_index; }
    CTabControl* GetTabs() const { return m_tabs; }
    QLineEdit* GetSearch() const { return m_search; }

    // The tree the search applies to: the index while its tab is active.
    CTouchTreeControl* ActiveTree() const;
    void ApplySearch(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CTouchTreeControl* makeTree(uint32_t id);

    QLineEdit* m_search = nullptr;
    CTabControl* m_tabs = nullptr;
    CTouchTreeControl* m_contents = nullptr;
    CTouchTreeControl* m_index = nullptr;
};
