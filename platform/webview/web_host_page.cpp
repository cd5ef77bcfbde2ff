#include "platform/webview/web_host_page.h"

#include "platform/classlib/message_box.h"
#include "platform/webview/html_view.h"
#include "platform/webview/live_script.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/web_startup.h"

#include <QBuffer>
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
        const PageReply reply = PageRoots::instance().resolve(url);
        if (!reply.ok) {
            qCDebug(lcWebPage) << "Not served:" << url.toString() << reply.error;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        if (reply.mimeType.startsWith("text/html"))
            PageRoots::instance().rememberServedPage(url, reply.bytes);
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

bool WebHostPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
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
            QMetaObject::invokeMethod(m_view, [view = m_view, mapped] { view->loadUrl(mapped, false); },
                                      Qt::QueuedConnection);
        return false;
    }
    if (programInitiated)
        m_view->trust(url);
    return true;
}

bool WebHostPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                   QString* result)
{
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
        *result = m_view->bridgeCall(defaultValue);
        return true;
    }
    TextPromptRequest request;
    request.text = msg;
    request.defaultText = defaultValue;
    return MessageBoxPresenter::current().AskText(m_view, request, *result);
}

void WebHostPage::javaScriptAlert(const QUrl&, const QString& msg)
{
    MessageBoxRequest request;
    request.text = msg;
    request.flags = MB_OK | MB_ICONEXCLAMATION;
    ShowMessageBox(request);
}

bool WebHostPage::javaScriptConfirm(const QUrl&, const QString& msg)
{
    MessageBoxRequest request;
    request.text = msg;
    request.flags = MB_OKCANCEL | MB_ICONQUESTION;
    return ShowMessageBox(request) == IDOK;
}

void WebHostPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                           int lineNumber, const QString& sourceID)
{
    qCDebug(lcWebPage).noquote() << "console" << int(level) << sourceID << lineNumber << message;
}

QWebEnginePage* WebHostPage::createWindow(WebWindowType)
{
    // A new window's page loads here, as a navigation of the page.
    return this;
}
