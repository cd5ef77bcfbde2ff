#pragma once

// What a page may ask for: addresses of the page scheme, nothing else.
// Sub-resources, XHR, fetch, sockets, beacons, forms and navigations to any
// other scheme are refused before they leave the engine. A view may allow
// one thing more: remote images, styles and fonts (over http and https),
// for views that show an author's page as a browser would.
//
// The profile's guard refuses what no view may load; each page's guard
// refuses remote content its view does not allow, marks the page's own
// requests with the view's number (so the scheme answers that view) and
// logs every refused address once per page.

#include "platform/webview/page_roots.h"

#include <QMutex>
#include <QSet>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

namespace WebView {

// The request header that carries the number of the view a request comes from.
inline constexpr char kViewerHeader[] = "X-Tessaly-Viewer";

enum class RemoteContent { Refused, ImagesStylesFonts };

// Whether a request of that type may go to the address.
bool IsRequestAllowed(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType type, RemoteContent remote);

} // namespace WebView

// Refusals logged once for each page and address; thread-safe.
class RefusalLog
{
public:
    // Logs the refusal unless it was logged for the page already.
    void note(const QUrl& page, const QUrl& address);
    void clear();

private:
    QMutex m_mutex;
    QSet<QString> m_logged;
};

class ProfileRequestGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    RefusalLog m_log;
};

class PageRequestGuard : public QWebEngineUrlRequestInterceptor
{
public:
    PageRequestGuard(PageRoots::Viewer viewer, QObject* parent);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    void setRemoteContent(WebView::RemoteContent remote) { m_remote = remote; }
    WebView::RemoteContent remoteContent() const { return m_remote; }
    // A new top-level page: its refusals are logged anew.
    void newPage() { m_log.clear(); }
    RefusalLog& log() { return m_log; }

private:
    PageRoots::Viewer m_viewer;
    std::atomic<WebView::RemoteContent> m_remote{WebView::RemoteContent::Refused};
    RefusalLog m_log;
};
