/*
 * Decides for each request whether it may leave the engine: page-scheme addresses always pass, and
 * remote http or https images, stylesheets and fonts pass only when the view allows them. The
 * profile's guard asks as if every view allowed remote content, leaving that choice to each page's
 * guard. The page's guard also stamps page-scheme requests with its viewer number for the scheme
 * handler. Refusals go to a RefusalLog, which logs each page and address pair once.
 */
#include "platform/webview/request_guard.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRequestGuard, "tessaly.webview.requests")

namespace {

// Pages that log more refusals than this start a new list.
constexpr qsizetype kMaxLoggedRefusals = 4096;

bool isRemoteScheme(const QString& scheme)
{
    return scheme == u"http" || scheme == u"https";
}

} // namespace

namespace WebView {

bool IsRequestAllowed(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType type, RemoteContent remote)
{
    if (url.scheme() == PageRoots::scheme())
        return true;
    if (remote != RemoteContent::ImagesStylesFonts || !isRemoteScheme(url.scheme()))
        return false;
    return type == QWebEngineUrlRequestInfo::ResourceTypeImage || type == QWebEngineUrlRequestInfo::ResourceTypeStylesheet
        || type == QWebEngineUrlRequestInfo::ResourceTypeFontResource;
}

} // namespace WebView

void RefusalLog::note(const QUrl& page, const QUrl& address)
{
    // The key leaves out the page's fragment, so moving within one page does not log the same
    // refusal again.
    const QString key = page.toString(QUrl::RemoveFragment) + u' ' + address.toString();
    {
        QMutexLocker lock(&m_mutex);
        // The whole set is emptied at the limit, so a pair may be logged twice, but the memory the
        // set uses stays bounded.
        if (m_logged.size() >= kMaxLoggedRefusals)
            m_logged.clear();
        if (m_logged.contains(key))
            return;
        m_logged.insert(key);
    }
    qCWarning(lcRequestGuard).noquote() << "Refused a request of" << page.toString(QUrl::RemoveFragment) << "to"
                                        << address.toString().left(2048);
}

void RefusalLog::clear()
{
    QMutexLocker lock(&m_mutex);
    m_logged.clear();
}

void ProfileRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    // Remote images, styles and fonts are left to the page's guard, which
    // knows whether its view allows them.
    if (WebView::IsRequestAllowed(info.requestUrl(), info.resourceType(), WebView::RemoteContent::ImagesStylesFonts))
        return;
    info.block(true);
    m_log.note(info.firstPartyUrl(), info.requestUrl());
}

PageRequestGuard::PageRequestGuard(PageRoots::Viewer viewer, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_viewer(viewer)
{
}

void PageRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    if (!WebView::IsRequestAllowed(url, info.resourceType(), m_remote)) {
        info.block(true);
        m_log.note(info.firstPartyUrl(), url);
        return;
    }
    // Only page-scheme requests carry the header; the scheme handler reads it to serve this view's
    // texts instead of what the root holds.
    if (url.scheme() == PageRoots::scheme())
        info.setHttpHeader(WebView::kViewerHeader, QByteArray::number(m_viewer));
}
