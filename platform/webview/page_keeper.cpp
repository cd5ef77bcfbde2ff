/*
 * Counts outstanding holds on a view's page and deletes an adopted view and page once no hold
 * remains. Whichever of release() and adopt() comes last schedules the deletion, which runs from
 * the event loop rather than at once.
 */
#include "platform/webview/page_keeper.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineView>

std::shared_ptr<PageKeeper> PageKeeper::create()
{
    return std::make_shared<PageKeeper>();
}

void PageKeeper::release(const std::shared_ptr<PageKeeper>& keeper)
{
    // A release without a hold leaves the count at zero.
    if (keeper->m_held > 0)
        --keeper->m_held;
    if (keeper->m_held == 0 && keeper->m_orphaned)
        deleteLater(keeper);
}

void PageKeeper::adopt(const std::shared_ptr<PageKeeper>& keeper, QWebEngineView* view, QWebEnginePage* page)
{
    keeper->m_orphaned = true;
    keeper->m_view = view;
    keeper->m_page = page;
    view->hide();
    view->setParent(nullptr);
    page->setParent(view);
    if (keeper->m_held == 0)
        deleteLater(keeper);
}

void PageKeeper::deleteLater(const std::shared_ptr<PageKeeper>& keeper)
{
    // Never inside the engine's own call: once it has returned.
    QMetaObject::invokeMethod(
        qApp,
        [keeper] {
            QWebEngineView* view = keeper->m_view;
            QWebEnginePage* page = keeper->m_page;
            keeper->m_view = nullptr;
            keeper->m_page = nullptr;
            // The view lets go of its page before the page is deleted, then the view; a QPointer
            // already null skips its object.
            if (view)
                view->setPage(nullptr);
            delete page;
            delete view;
        },
        Qt::QueuedConnection);
}
