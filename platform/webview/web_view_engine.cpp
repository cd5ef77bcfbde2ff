#include "platform/webview/web_view_engine.h"

#include "platform/webview/live_script.h"
#include "platform/webview/page_keeper.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/page_watchdog.h"
#include "platform/webview/request_guard.h"
#include "platform/webview/wait_until.h"
#include "platform/webview/web_host_page.h"
#include "platform/webview/web_startup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QPrinter>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcViewEngine, "tessaly.webview.engine")

namespace {

QWebEngineScript makeScript(const QString& name, const QString& source, QWebEngineScript::InjectionPoint point,
                            quint32 world, bool subFrames)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(world);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

quint32 worldId(CHtmlView::World world)
{
    return world == CHtmlView::World::Main ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
}

QWebEnginePage::WebAction webAction(HtmlEngine::Action action)
{
    switch (action) {
    case HtmlEngine::Action::Back: return QWebEnginePage::Back;
    case HtmlEngine::Action::Forward: return QWebEnginePage::Forward;
    case HtmlEngine::Action::Reload: return QWebEnginePage::Reload;
    case HtmlEngine::Action::Stop: return QWebEnginePage::Stop;
    case HtmlEngine::Action::Copy: return QWebEnginePage::Copy;
    case HtmlEngine::Action::Cut: return QWebEnginePage::Cut;
    case HtmlEngine::Action::Paste: return QWebEnginePage::Paste;
    }
    return QWebEnginePage::NoWebAction;
}

// The page scheme and the program's own schemes, registered once before the
// engine's first profile exists.
void registerSchemes()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    QWebEngineUrlScheme scheme(PageRoots::scheme().toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure and CORS-enabled, but without access to local files: a page
    // reads its own root and nothing else.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    for (const QString& name : WebView::ProgramSchemes()) {
        QWebEngineUrlScheme program(name.toLatin1());
        program.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(program);
    }
}

// Scales content wider than the paper (the page overflows its view and is
// wider than the printable width, in CSS pixels) down to that width, for
// print only. Answers the factor.
QString fitToWidthScript(double printableCssPixels)
{
    return QStringLiteral(R"JS(
(function (w) {
  var id = 'tsy-print-fit', old = document.getElementById(id);
  if (old) old.remove();
  var d = document.documentElement;
  if (!d) return 1;
  var need = Math.max(d.scrollWidth, document.body ? document.body.scrollWidth : 0);
  if (need <= d.clientWidth + 1 || need <= w) return 1;
  var f = Math.floor(w / need * 1000) / 1000;
  var s = document.createElement('style');
  s.id = id;
  s.setAttribute('data-tessaly-host', '');
  s.textContent = '@media print { html { zoom: ' + f + ' !important; } }';
  (document.head || d).appendChild(s);
  return f;
})(%1);
)JS")
        .arg(printableCssPixels);
}

const QString kRemoveFitScript =
    QStringLiteral("(function () { var s = document.getElementById('tsy-print-fit'); if (s) s.remove(); })();");

bool waitFor(const bool& finished, int timeoutMs)
{
    return WebView::WaitUntil([&finished] { return finished; }, timeoutMs);
}

} // namespace

// The engine's widget, for the context-menu hook.
class HtmlWebEngineView : public QWebEngineView
{
public:
    HtmlWebEngineView(CHtmlView* owner)
        : QWebEngineView(owner)
        , m_owner(owner)
    {
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
        CHtmlView::ContextKind kind = CHtmlView::ContextKind::Default;
        if (request) {
            if (request->isContentEditable())
                kind = CHtmlView::ContextKind::Editable;
            else if (request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage)
                kind = CHtmlView::ContextKind::Image;
            else if (request->linkUrl().isValid())
                kind = CHtmlView::ContextKind::Link;
            else if (!request->selectedText().isEmpty())
                kind = CHtmlView::ContextKind::Selection;
        }
        if (m_owner->OnShowContextMenu(kind, event->globalPos()))
            return;
        QMenu* menu = createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    CHtmlView* m_owner;
};

QWebEngineProfile* WebViewEngine::profile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        registerSchemes();
        // Off the record: nothing of a session stays on disk.
        profile = new QWebEngineProfile(qApp);
        profile->setUrlRequestInterceptor(new ProfileRequestGuard(profile));
        profile->installUrlSchemeHandler(PageRoots::scheme().toLatin1(), CreatePageSchemeHandler(profile));
        for (const QString& scheme : WebView::ProgramSchemes())
            profile->installUrlSchemeHandler(scheme.toLatin1(), CreatePageSchemeHandler(profile));
        QWebEngineSettings* settings = profile->settings();
        settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        settings->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
    }
    return profile;
}

void WebViewEngine::create(CHtmlView& v)
{
    CHtmlView* self = &v;
    v.m_keeper = PageKeeper::create();
    v.m_view = new HtmlWebEngineView(self);
    v.m_page = new WebHostPage(profile(), self);
    // Both live with the page, which may outlive the view.
    v.m_guard = new PageRequestGuard(v.m_viewer, v.m_page);
    v.m_page->setUrlRequestInterceptor(v.m_guard);
    v.m_watchdog = new PageWatchdog(v.m_page, v.m_page);
    v.m_view->setPage(v.m_page);
    v.layout()->addWidget(v.m_view);

    QObject::connect(v.m_watchdog, &PageWatchdog::hung, self, [self] {
        self->m_hungByWatchdog = true;
        self->m_hungAddress = self->GetLocationURL();
    });
    QObject::connect(v.m_page, &QWebEnginePage::renderProcessTerminated, self,
                     [self](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                         self->onRenderProcessTerminated(status == QWebEnginePage::NormalTerminationStatus);
                     });
    QObject::connect(v.m_page, &QWebEnginePage::loadStarted, self, [self] {
        self->m_busy = true;
        self->m_loaded = false;
    });
    QObject::connect(v.m_page, &QWebEnginePage::loadProgress, self, [self](int percent) { self->OnProgressChange(percent); });
    QObject::connect(v.m_page, &QWebEnginePage::titleChanged, self,
                     [self](const QString& title) { self->OnTitleChange(title); });
    QObject::connect(v.m_page, &QWebEnginePage::loadingChanged, self, [self](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            self->noteLoadStarted(info.url());
            return;
        }
        self->noteLoaded(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus, info.errorCode());
    });
    // window.print() holds the page until the request is answered, and the
    // engine needs the page to print it: the Print command runs afterwards.
    QObject::connect(v.m_view, &QWebEngineView::printRequested, self, [self] { self->OnFilePrint(); },
                     Qt::QueuedConnection);

    v.m_page->scripts().insert(makeScript(QStringLiteral("tessaly-live"), LiveScript::library(),
                                          QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld, true));
    v.m_page->scripts().insert(makeScript(QStringLiteral("tessaly-file-links"), LiveScript::fileLinks(),
                                          QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld, true));
    if (v.m_remoteContentAllowed)
        v.m_guard->setRemoteContent(WebView::RemoteContent::ImagesStylesFonts);
}

void WebViewEngine::destroy(CHtmlView& v)
{
    v.m_page->detachView();
    if (v.m_keeper->held()) {
        // The engine still holds a print, a dialog or a call of the page:
        // page and widget stay, hidden, until it is done with them.
        v.layout()->removeWidget(v.m_view);
        PageKeeper::adopt(v.m_keeper, v.m_view, v.m_page);
        return;
    }
    // The page goes before the view that shows it.
    v.m_view->setPage(nullptr);
    delete v.m_page;
}

void WebViewEngine::load(CHtmlView& v, const QUrl& url)
{
    v.m_page->load(url);
}

void WebViewEngine::trigger(CHtmlView& v, Action action)
{
    v.m_page->triggerAction(webAction(action));
}

bool WebViewEngine::isEnabled(const CHtmlView& v, Action action)
{
    return v.m_page->action(webAction(action))->isEnabled();
}

QUrl WebViewEngine::url(const CHtmlView& v)
{
    return v.m_page->url();
}

QString WebViewEngine::title(const CHtmlView& v)
{
    return v.m_page->title();
}

bool WebViewEngine::canGoBack(const CHtmlView& v)
{
    return v.m_page->history()->canGoBack();
}

bool WebViewEngine::canGoForward(const CHtmlView& v)
{
    return v.m_page->history()->canGoForward();
}

void WebViewEngine::newPage(CHtmlView& v)
{
    v.m_page->newPage();
    v.m_guard->newPage();
}

void WebViewEngine::watch(CHtmlView& v)
{
    v.m_watchdog->watch();
}

void WebViewEngine::setLoading(CHtmlView& v, bool loading)
{
    v.m_watchdog->setLoading(loading);
}

void WebViewEngine::noteRefused(CHtmlView& v, const QUrl& address)
{
    v.m_guard->log().note(v.m_page->url(), address);
}

void WebViewEngine::setMainScript(CHtmlView& v, const QString& name, const QString& source)
{
    QWebEngineScriptCollection& scripts = v.m_page->scripts();
    for (const QWebEngineScript& old : scripts.find(name))
        scripts.remove(old);
    scripts.insert(makeScript(name, source, QWebEngineScript::DocumentCreation, QWebEngineScript::MainWorld, true));
}

void WebViewEngine::addApplicationScript(CHtmlView& v, const QString& name, const QString& source)
{
    v.m_page->scripts().insert(
        makeScript(name, source, QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld, false));
}

void WebViewEngine::runScript(CHtmlView& v, const QString& source, CHtmlView::World world,
                              std::function<void(const QVariant&)> done)
{
    if (done)
        v.m_page->runJavaScript(source, worldId(world), std::move(done));
    else
        v.m_page->runJavaScript(source, worldId(world));
}

void WebViewEngine::setPageScriptsEnabled(CHtmlView& v, bool enabled)
{
    v.m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void WebViewEngine::setApplicationChannel(CHtmlView& v, QWebChannel* channel)
{
    v.m_page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (file.open(QIODevice::ReadOnly))
        addApplicationScript(v, QStringLiteral("tessaly-webchannel"), QString::fromUtf8(file.readAll()));
    else
        qCWarning(lcViewEngine) << "qwebchannel.js is missing";
}

void WebViewEngine::setRemoteContentAllowed(CHtmlView& v, bool allowed)
{
    v.m_guard->setRemoteContent(allowed ? WebView::RemoteContent::ImagesStylesFonts : WebView::RemoteContent::Refused);
}

bool WebViewEngine::print(CHtmlView& v, QPrinter& printer)
{
    // Only copies from here on: the view may be destroyed while this waits.
    const QPointer<CHtmlView> self(&v);
    const std::shared_ptr<PageKeeper> keeper = v.m_keeper;
    const QPointer<PageWatchdog> watchdog = v.m_watchdog;
    QWebEnginePage* page = v.m_page;
    QWebEngineView* engineView = v.m_view;
    struct Job
    {
        bool fitted = false;
        bool ended = false; // the page's render process ended
        bool done = false;
        bool ok = false;
    };
    auto job = std::make_shared<Job>();
    QList<QMetaObject::Connection> connections;
    connections.append(
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page, [job] { job->ended = true; }));
    const auto disconnectAll = [&connections] {
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
    };
    // Every wait goes on only while the page answers.
    const auto keepWatching = [watchdog] {
        if (watchdog && !watchdog->watching())
            watchdog->watch();
    };

    // The page's scripts stay off while the engine prints: a page that hung
    // while the engine holds its print could not be ended without ending
    // the program with it. A page that hangs before (its scripts were busy
    // already) is ended by the watchdog before the print starts.
    QWebEngineSettings* settings = page->settings();
    const bool scripts = settings->testAttribute(QWebEngineSettings::JavascriptEnabled);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    const QPointer<QWebEnginePage> livePage(page);
    const auto restoreScripts = [livePage, scripts](bool waitForPage) {
        if (!livePage)
            return;
        livePage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
        // The page learns of it in its own time: the caller's next script
        // should find them on.
        auto back = std::make_shared<bool>(!scripts || !waitForPage);
        QElapsedTimer waited;
        waited.start();
        while (!*back && livePage && waited.elapsed() < PageWatchdog::kLimitMs) {
            auto answered = std::make_shared<bool>(false);
            livePage->runJavaScript(QStringLiteral("true"), QWebEngineScript::MainWorld,
                                    [back, answered](const QVariant& value) {
                                        *answered = true;
                                        *back = value.toBool();
                                    });
            WebView::WaitUntil([&] { return *answered || !livePage; }, 200);
        }
    };

    const double printableCssPixels = printer.pageLayout().paintRect(QPageLayout::Inch).width() * 96.0;
    page->runJavaScript(fitToWidthScript(printableCssPixels), QWebEngineScript::ApplicationWorld,
                        [job](const QVariant&) { job->fitted = true; });
    WebView::WaitUntil(
        [&] {
            keepWatching();
            return job->fitted || job->ended || !self;
        },
        -1);
    if (!self || job->ended) {
        disconnectAll();
        restoreScripts(false);
        qCWarning(lcViewEngine) << "The page ended before it was printed";
        return false;
    }

    // The engine holds the page (and the printer) until it reports back or
    // the page's process ends.
    keeper->hold();
    const auto finish = [job, keeper](bool ok) {
        if (job->done)
            return;
        job->done = true;
        job->ok = ok;
        PageKeeper::release(keeper);
    };
    connections.append(
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page, [finish] { finish(false); }));
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing to a file: the engine writes the PDF itself, with its text
        // as text rather than as pictures of the pages.
        connections.append(QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, page,
                                            [finish](const QString&, bool ok) { finish(ok); }));
        page->printToPdf(printer.outputFileName(), printer.pageLayout(), printer.pageRanges());
    } else {
        connections.append(QObject::connect(engineView, &QWebEngineView::printFinished, engineView,
                                            [finish](bool ok) { finish(ok); }));
        engineView->print(&printer);
    }
    // Without scripts the page lays itself out and answers; the engine's own
    // work is never ended (that would end the program), so this waits for it.
    if (watchdog)
        watchdog->pause();
    waitFor(job->done, -1);
    if (watchdog)
        watchdog->resume();
    disconnectAll();
    restoreScripts(job->ok);
    if (self)
        page->runJavaScript(kRemoveFitScript, QWebEngineScript::ApplicationWorld);
    if (!job->ok)
        qCWarning(lcViewEngine) << "Printing the page failed";
    return job->ok;
}

// The library's entry point, resolved by HtmlEngine::load().
extern "C" Q_DECL_EXPORT HtmlEngine* tessaly_html_engine()
{
    static WebViewEngine engine;
    return &engine;
}
