#include "platform/webview/web_host_page.h"

#include "platform/classlib/message_box.h"
#include "platform/webview/html_view.h"
#include "platform/webview/live_script.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/page_keeper.h"
#include "platform/webview/page_watchdog.h"
#include "platform/webview/request_guard.h"
#include "platform/webview/web_startup.h"

#include <QBuffer>
#include <QTimer>
#include <QLoggingCategory>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

Q_LOGGING_CATEGORY(lcWebPage, "tessaly.webview.page")

namespace {

class PageSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        if (job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QUrl url = job->requestUrl();
        if (url.scheme() != PageRoots::scheme()) {
            // The program's own schemes load nothing.
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // The view the request comes from, as its page's guard marked it.
        const PageRoots::Viewer viewer = job->requestHeaders().value(WebView::kViewerHeader).toULongLong();
        const PageReply reply = PageRoots::instance().resolve(url, viewer);
        if (!reply.ok) {
            qCDebug(lcWebPage) << "Not served:" << url.toString() << reply.error;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        if (reply.mimeType.startsWith("text/html"))
            PageRoots::instance().rememberServedPage(viewer, url, reply.bytes);
        auto* buffer = new QBuffer(job);
        buffer->setData(reply.bytes);
        buffer->open(QIODevice::ReadOnly);
        job->reply(reply.mimeType, buffer);
    }
};

// Schemes that only the program handles: links to them reach the view's
// navigation hook and open nothing.
bool isProgramScheme(const QString& scheme)
{
    return WebView::ProgramSchemes().contains(scheme);
}

// Addresses a clicked link may open in the desktop's browser.
bool isWebScheme(const QString& scheme)
{
    return scheme == u"http" || scheme == u"https";
}

} // namespace

QWebEngineUrlSchemeHandler* CreatePageSchemeHandler(QObject* parent)
{
    return new PageSchemeHandler(parent);
}

WebHostPage::WebHostPage(QWebEngineProfile* profile, CHtmlView* view)
    : QWebEnginePage(profile, view)
    , m_view(view)
{
}

void WebHostPage::newPage()
{
    m_dialogsStopped = false;
    m_lastDialogEnd.invalidate();
}

bool WebHostPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!m_view)
        return false;
    const bool programInitiated = isMainFrame && m_view->m_programUrl.isValid()
        && url.adjusted(QUrl::RemoveFragment) == m_view->m_programUrl.adjusted(QUrl::RemoveFragment);
    if (programInitiated)
        m_view->m_programUrl = QUrl();
    bool cancel = false;
    QString reported = url.toString();
    if (url.scheme() == PageRoots::scheme()) {
        const QString local = PageRoots::instance().localPathOf(url);
        if (!local.isEmpty())
            reported = local;
    }
    m_view->OnBeforeNavigate2(reported, isMainFrame, programInitiated, cancel);
    if (cancel || isProgramScheme(url.scheme()))
        return false;
    if (url.isLocalFile()) {
        // Pages never read file: addresses; an allowed link goes through a
        // root for its folder, without the host.
        if (!m_view->m_fileLinksAllowed || !isMainFrame)
            return false;
        const QUrl mapped = PageRoots::instance().urlOfLocalFile(url.toLocalFile(), true);
        if (mapped.isValid())
            QMetaObject::invokeMethod(m_view, [view = m_view, mapped] { if (view) view->loadUrl(mapped, false); },
                                      Qt::QueuedConnection);
        return false;
    }
    if (url.scheme() != PageRoots::scheme() && url.scheme() != u"about") {
        // Nothing else loads here. A web link the user clicked in the page
        // opens in the desktop's browser; scripts, forms, redirects and
        // refreshes get nothing.
        if (isMainFrame && type == NavigationTypeLinkClicked && isWebScheme(url.scheme()) && !programInitiated)
            m_view->openIfClicked(url);
        else
            m_view->m_guard->log().note(this->url(), url);
        return false;
    }
    if (programInitiated)
        m_view->trust(url);
    return true;
}

bool WebHostPage::runDialog(PageDialog::Kind kind, const QString& text, const QString& defaultAnswer, QString* answer)
{
    if (!m_view || m_dialogsStopped)
        return false;
    // From the second dialog in quick succession on, the page may be stopped.
    const bool offerStop = m_lastDialogEnd.isValid() && m_lastDialogEnd.elapsed() < 1000;
    const std::shared_ptr<PageKeeper> keeper = m_view->m_keeper;
    const QPointer<PageWatchdog> watchdog = m_view->m_watchdog;
    const QPointer<QWidget> window = m_view->window();
    keeper->hold();
    watchdog->pause();
    PageDialog dialog(kind, text, defaultAnswer, offerStop, window);
    const int result = dialog.DoModal();
    if (watchdog)
        watchdog->resume();
    m_lastDialogEnd.start();
    if (dialog.stopChecked() || dialog.closeRequested())
        m_dialogsStopped = true;
    if (dialog.closeRequested() && window)
        QMetaObject::invokeMethod(window, [window] { if (window) window->close(); }, Qt::QueuedConnection);
    const bool accepted = result == IDOK && m_view && !dialog.closeRequested();
    if (accepted && answer)
        *answer = dialog.answer();
    PageKeeper::release(keeper);
    return accepted;
}

bool WebHostPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                   QString* result)
{
    if (!m_view)
        return false;
    const QString fileMarker = QString::fromUtf16(LiveScript::kFileLinkMarker);
    // The engine cuts a prompt's message at 10,240 characters but passes its
    // default text whole: the marker is the message, the payload the default.
    if (msg == fileMarker) {
        const QUrl target(defaultValue);
        if (target.isLocalFile())
            acceptNavigationRequest(target, NavigationTypeLinkClicked, true);
        return false;
    }
    const QString marker = QString::fromUtf16(LiveScript::kPromptMarker);
    if (msg == marker && m_view->isTrustedOrigin(m_view->originOf(securityOrigin))
        && m_view->isTrustedOrigin(m_view->originOf(url()))) {
        // The page waits for the program, which may ask the user.
        const std::shared_ptr<PageKeeper> keeper = m_view->m_keeper;
        const QPointer<PageWatchdog> watchdog = m_view->m_watchdog;
        keeper->hold();
        watchdog->pause();
        *result = m_view->bridgeCall(defaultValue);
        if (watchdog)
            watchdog->resume();
        PageKeeper::release(keeper);
        return true;
    }
    return runDialog(PageDialog::Kind::Prompt, msg, defaultValue, result);
}

void WebHostPage::javaScriptAlert(const QUrl&, const QString& msg)
{
    runDialog(PageDialog::Kind::Alert, msg, QString(), nullptr);
}

bool WebHostPage::javaScriptConfirm(const QUrl&, const QString& msg)
{
    return runDialog(PageDialog::Kind::Confirm, msg, QString(), nullptr);
}

void WebHostPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                           int lineNumber, const QString& sourceID)
{
    qCDebug(lcWebPage).noquote() << "console" << int(level) << sourceID << lineNumber << message;
}

namespace {

// The page a new window of a page gets: it loads nothing, but hands its
// first navigation to the page that asked for the window, which decides it
// as its own navigation; then it goes.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile* profile, WebHostPage* opener)
        : QWebEnginePage(profile, opener)
        , m_opener(opener)
    {
        // A window that never navigates goes too.
        QTimer::singleShot(30000, this, [this] { deleteLater(); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override
    {
        if (!m_done && m_opener && url.scheme() != u"about") {
            m_done = true;
            QMetaObject::invokeMethod(m_opener, [opener = m_opener, url, type] {
                if (opener)
                    opener->navigateFromNewWindow(url, type);
            }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<WebHostPage> m_opener;
    bool m_done = false;
};

} // namespace

void WebHostPage::navigateFromNewWindow(const QUrl& url, NavigationType type)
{
    // A new window's page loads here, as a navigation of the page.
    if (m_view && acceptNavigationRequest(url, type, true))
        m_view->loadUrl(url, false);
}

QWebEnginePage* WebHostPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), this);
}
