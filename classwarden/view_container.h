#pragma once

// The frame's client: it holds the pages and shows one at a time, sized to
// the whole client area. The page shown carries the object name "id59648",
// the pages put aside "id59649". Commands reach the page shown first.

#include "platform/classlib/view.h"

#include <QList>

class CViewContainer : public CView
{
    Q_OBJECT
public:
    explicit CViewContainer(QWidget* parent = nullptr);
    ~CViewContainer() override;

    // Takes the page as an invisible child; false for none.
    bool AddPage(CView* page);
    // Leaves the current page (its controls are stored; a refusal keeps
    // it) and shows the page at the index. False when the index is the
    // current one or out of range, or the old page refused.
    bool SelectPage(int index);

    int GetPageCount() const { return int(m_pages.size()); }
    CView* GetPage(int index) const;
    int GetCurrentIndex() const { return m_current; }
    CView* GetCurrentPage() const { return GetPage(m_current); }

    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;
    // The pages hear the document themselves.
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<CView*> m_pages;
    int m_current = -1;
};
