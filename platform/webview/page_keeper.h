#pragma once

// Keeps a view's engine page alive while the engine still holds a request
// of it (a print, a PDF, a dialog or a call of the page's script that has
// not returned): a view destroyed meanwhile hands its engine widget and page
// here, hidden, and they go once the last such request has ended.

#include <QPointer>

#include <memory>

class QWebEnginePage;
class QWebEngineView;

class PageKeeper
{
public:
    static std::shared_ptr<PageKeeper> create();

    void hold() { ++m_held; }
    // Ends one hold; deletes the orphaned page and widget after the last.
    static void release(const std::shared_ptr<PageKeeper>& keeper);
    bool held() const { return m_held > 0; }

    // Takes the widget and page of a view that goes while held.
    static void adopt(const std::shared_ptr<PageKeeper>& keeper, QWebEngineView* view, QWebEnginePage* page);
    bool orphaned() const { return m_orphaned; }

private:
    static void deleteLater(const std::shared_ptr<PageKeeper>& keeper);

    int m_held = 0;
    bool m_orphaned = false;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
};
