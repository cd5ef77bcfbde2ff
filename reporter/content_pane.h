#pragma once

// The dockable "Configuration" pane: a small toolbar (courses or exams,
// expand or collapse all), a search field that filters the tree, and the
// content tree of groups with their users and their courses or exams.

#include "reporter/touchtree/touch_tree_view.h"

#include <QDockWidget>

class CContentToolBar;
class CTheDoc;
class QLineEdit;

// The content tree; nothing of its own but its class.
class CReporterContent : public CTouchTreeControl
{
    Q_OBJECT
public:
    using CTouchTreeControl::CTouchTreeControl;
};

class CContentPane : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr uint32_t kTreeId = 2;
    static constexpr uint32_t kSearchId = 151;

    // owner: the window whose commands the toolbar's buttons are (the frame).
    explicit CContentPane(QWidget* owner, QWidget* parent = nullptr);

    // Rebuilds the tree from the document with courses or exams; a selected
    // group (or heading) stays selected and expanded, without a notice to
    // the document, which becomes the tree's notifier afterwards.
    void Fill(CTheDoc& document, bool courses);
    // The users' pictures after their data were read: with data or without.
    void UpdateUserImages(const CTheDoc& document);
    // Every parent item gets (true) or loses its expanded flag.
    void ExpandAll(bool expand);

    CReporterContent* GetTree() const { return m_tree; }
    CContentToolBar* GetToolBar() const { return m_toolBar; }
    QLineEdit* GetSearch() const { return m_search; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CContentToolBar* m_toolBar = nullptr;
    QLineEdit* m_search = nullptr;
    CReporterContent* m_tree = nullptr;
};
