#include "platform/webview/html_view.h"

#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/html/html_charset.h"
#include "platform/webview/live_document.h"
#include "platform/webview/live_script.h"
#include "platform/webview/desktop_opener.h"
#include "platform/webview/page_keeper.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/page_watchdog.h"
#include "platform/webview/request_guard.h"
#include "platform/webview/web_host_page.h"
#include "platform/webview/web_startup.h"
#include "platform/winapi/code_page.h"
#include "platform/winapi/lang_id.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>


#include <QElapsedTimer>

#include <limits>
#include <memory>

Q_LOGGING_CATEGORY(lcHtmlView, "tessaly.webview.view")

namespace {

const QString kBridgeScript = QStringLiteral("tessaly-bridge");

QString failureJson(const ExternalMethod* method)
{
    QJsonObject reply;
    if (!method || method->result == ExternalResult::None)
        reply.insert(QStringLiteral("r"), QJsonValue::Null);
    else if (method->result == ExternalResult::Bool)
        reply.insert(QStringLiteral("r"), false);
    else
        reply.insert(QStringLiteral("r"), QString());
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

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

QString failWith(const ExternalMethod* method, const QString& why)
{
    qCWarning(lcHtmlView).noquote() << why;
    return failureJson(method);
}

// Runs events until the condition holds or the time is over (no limit
// when negative).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    if (timeoutMs >= 0)
        timer.start(timeoutMs);
    poll.start(5);
    loop.exec();
    return condition();
}

bool waitFor(const bool& finished, int timeoutMs)
{
    return waitUntil([&finished] { return finished; }, timeoutMs);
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

// The page the view shows in place of one that ended.
QByteArray endedPageHtml(const QString& text, const QString& address)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 2em\"><p><b>%1</b></p>"
                          "<p style=\"color: #555; overflow-wrap: anywhere\">%2</p></body></html>")
        .arg(text.toHtmlEscaped(), address.toHtmlEscaped())
        .toUtf8();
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

QWebEngineProfile* CHtmlView::profile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        if (!WebView::WasPreparedBeforeApplication())
            qCWarning(lcHtmlView) << "The page scheme was not registered before the application started;"
                                     " main must call RunBeforeApplicationHooks first";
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

CHtmlView::CHtmlView(QWidget* parent)
    : CView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_keeper = PageKeeper::create();

    OnCommand(ID_EDIT_COPY_HTML, [this] { page()->triggerAction(QWebEnginePage::Copy); });
    OnCommand(ID_EDIT_CUT_HTML, [this] { page()->triggerAction(QWebEnginePage::Cut); });
    OnCommand(ID_EDIT_PASTE_HTML, [this] { page()->triggerAction(QWebEnginePage::Paste); });
    const auto updateFrom = [this](QWebEnginePage::WebAction action) {
        return [this, action](CCmdUI& ui) { ui.Enable(m_page && m_page->action(action)->isEnabled()); };
    };
    OnUpdateCommand(ID_EDIT_COPY_HTML, updateFrom(QWebEnginePage::Copy));
    OnUpdateCommand(ID_EDIT_CUT_HTML, updateFrom(QWebEnginePage::Cut));
    OnUpdateCommand(ID_EDIT_PASTE_HTML, updateFrom(QWebEnginePage::Paste));
    OnCommand(ID_FILE_PRINT_HTML, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW_HTML, [this] { OnFilePrintPreview(); });

    // Starting the engine takes longer than showing a whole frame: a view
    // made while its program starts waits until it has been painted once,
    // so the frame and its other panes show first. Anything that needs the
    // page before then starts the engine at once.
    if (!CWinApp::IsStartingUp())
        createEngine();
}

void CHtmlView::ensureEngine() const
{
    if (!m_page)
        const_cast<CHtmlView*>(this)->createEngine();
}

QWebEngineView* CHtmlView::webView() const
{
    ensureEngine();
    return m_view;
}

WebHostPage* CHtmlView::page() const
{
    ensureEngine();
    return m_page;
}

void CHtmlView::paintEvent(QPaintEvent* event)
{
    CView::paintEvent(event);
    if (!m_page && !m_engineScheduled) {
        m_engineScheduled = true;
        QTimer::singleShot(0, this, [this] { ensureEngine(); });
    }
}

void CHtmlView::createEngine()
{
    if (m_page)
        return;
    m_view = new HtmlWebEngineView(this);
    m_page = new WebHostPage(profile(), this);
    // Both live with the page, which may outlive the view.
    m_guard = new PageRequestGuard(m_viewer, m_page);
    m_page->setUrlRequestInterceptor(m_guard);
    m_watchdog = new PageWatchdog(m_page, m_page);
    m_view->setPage(m_page);
    layout()->addWidget(m_view);

    connect(m_watchdog, &PageWatchdog::hung, this, [this] {
        m_hungByWatchdog = true;
        m_hungAddress = GetLocationURL();
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { onRenderProcessTerminated(status); });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        m_busy = true;
        m_loaded = false;
    });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) { OnProgressChange(percent); });
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString& title) { OnTitleChange(title); });
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            noteLoadStarted(info.url());
            return;
        }
        noteLoaded(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus, info.errorCode());
    });
    // window.print() holds the page until the request is answered, and the
    // engine needs the page to print it: the Print command runs afterwards.
    connect(m_view, &QWebEngineView::printRequested, this, [this] { OnFilePrint(); }, Qt::QueuedConnection);

    m_page->scripts().insert(makeScript(QStringLiteral("tessaly-live"), LiveScript::library(),
                                        QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld, true));
    m_page->scripts().insert(makeScript(QStringLiteral("tessaly-file-links"), LiveScript::fileLinks(),
                                        QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld, true));
    if (m_remoteContentAllowed)
        m_guard->setRemoteContent(WebView::RemoteContent::ImagesStylesFonts);
    installScripts();
    if (m_deferredLoad) {
        const auto [url, programInitiated] = *std::exchange(m_deferredLoad, std::nullopt);
        loadUrl(url, programInitiated);
    }
}

CHtmlView::~CHtmlView()
{
    PageRoots::instance().releaseViewer(m_viewer);
    if (!m_page)
        return;
    m_page->detachView();
    if (m_keeper->held()) {
        // The engine still holds a print, a dialog or a call of the page:
        // page and widget stay, hidden, until it is done with them.
        layout()->removeWidget(m_view);
        PageKeeper::adopt(m_keeper, m_view, m_page);
        return;
    }
    // The page goes before the view that shows it.
    m_view->setPage(nullptr);
    delete m_page;
}

void CHtmlView::SetRemoteContentAllowed(bool allowed)
{
    m_remoteContentAllowed = allowed;
    if (!m_page)
        return;
    m_guard->setRemoteContent(allowed ? WebView::RemoteContent::ImagesStylesFonts : WebView::RemoteContent::Refused);
}

QString CHtmlView::originOf(const QUrl& url) const
{
    if (!url.isValid() || url.host().isEmpty())
        return {};
    QString origin = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() > 0)
        origin += u':' + QString::number(url.port());
    return origin;
}

bool CHtmlView::isTrustedOrigin(const QString& origin) const
{
    return !origin.isEmpty() && m_trusted.contains(origin);
}

void CHtmlView::trust(const QUrl& url)
{
    const QString origin = originOf(url);
    if (origin.isEmpty() || m_trusted.contains(origin))
        return;
    m_trusted.insert(origin);
    installScripts();
}

void CHtmlView::installScripts()
{
    QJsonArray list;
    for (const ExternalMethod& method : m_methods) {
        QJsonArray kinds;
        for (const ExternalArg arg : method.arguments)
            kinds.append(arg == ExternalArg::Text ? QStringLiteral("t")
                                                  : arg == ExternalArg::Number ? QStringLiteral("n") : QStringLiteral("d"));
        QJsonValue failure = QJsonValue::Null;
        if (method.result == ExternalResult::Bool)
            failure = false;
        else if (method.result == ExternalResult::Text)
            failure = QString();
        list.append(QJsonObject{{QStringLiteral("n"), method.name},
                                {QStringLiteral("k"), kinds},
                                {QStringLiteral("p"), method.worksOnPage},
                                {QStringLiteral("f"), failure}});
    }
    if (!m_page)
        return; // the engine installs them when it starts
    QWebEngineScriptCollection& scripts = m_page->scripts();
    for (const QWebEngineScript& old : scripts.find(kBridgeScript))
        scripts.remove(old);
    scripts.insert(makeScript(kBridgeScript,
                              LiveScript::bridge(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)),
                                                 QStringList(m_trusted.begin(), m_trusted.end())),
                              QWebEngineScript::DocumentCreation, QWebEngineScript::MainWorld, true));
}

void CHtmlView::SetExternalMethods(const QList<ExternalMethod>& methods)
{
    m_methods = methods;
    installScripts();
}

void CHtmlView::PostToView(std::function<void()> work)
{
    if (m_callDepth > 0) {
        m_posted.append(std::move(work));
        return;
    }
    QTimer::singleShot(0, this, std::move(work));
}

void CHtmlView::loadUrl(const QUrl& url, bool programInitiated)
{
    if (m_callDepth > 0) {
        PostToView([this, url, programInitiated] { loadUrl(url, programInitiated); });
        return;
    }
    if (programInitiated) {
        m_programUrl = url;
        if (url.adjusted(QUrl::RemoveFragment) != m_pendingProgramUrl.adjusted(QUrl::RemoveFragment))
            m_hangRetried = false;
        m_pendingProgramUrl = url;
        // The origin is known before the first document of it exists.
        trust(url);
    } else {
        m_programUrl = QUrl();
    }
    m_loaded = false;
    m_busy = true;
    if (!m_page) {
        m_deferredLoad = std::make_pair(url, programInitiated);
        return;
    }
    m_page->load(url);
    m_loadingUrl = url.adjusted(QUrl::RemoveFragment);
    m_watchdog->setLoading(true);
    m_watchdog->watch();
}

void CHtmlView::Navigate(const QString& target)
{
    QUrl url;
    if (target.compare(QStringLiteral("about:blank"), Qt::CaseInsensitive) == 0) {
        url = QUrl(QStringLiteral("about:blank"));
    } else if (target.startsWith(QStringLiteral("res:"), Qt::CaseInsensitive)) {
        const QString rest = target.mid(4);
        const qsizetype slash = rest.indexOf(u'/');
        url = PageRoots::instance().addResources(rest.left(slash));
        url.setPath(u'/' + rest.mid(slash + 1));
    } else if (target.startsWith(u'/') || target.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QString path = target.startsWith(u'/') ? target : QUrl(target).toLocalFile();
        const qsizetype hash = target.startsWith(u'/') ? -1 : target.indexOf(u'#');
        url = PageRoots::instance().urlOfLocalFile(path, true);
        if (hash >= 0)
            url.setFragment(target.mid(hash + 1));
    } else {
        url = QUrl(target);
    }
    if (!url.isValid()) {
        qCWarning(lcHtmlView) << "Not an address:" << target;
        return;
    }
    loadUrl(url, true);
}

void CHtmlView::GoBack()
{
    ensureEngine();
    m_page->triggerAction(QWebEnginePage::Back);
}

void CHtmlView::GoForward()
{
    ensureEngine();
    m_page->triggerAction(QWebEnginePage::Forward);
}

void CHtmlView::Refresh()
{
    ensureEngine();
    m_page->triggerAction(QWebEnginePage::Reload);
}

void CHtmlView::Stop()
{
    ensureEngine();
    m_page->triggerAction(QWebEnginePage::Stop);
}

QUrl CHtmlView::currentUrl() const
{
    if (!m_page)
        return m_deferredLoad ? m_deferredLoad->first : QUrl();
    return m_page->url();
}

QString CHtmlView::GetLocationURL() const
{
    const QUrl url = currentUrl();
    const QString local = PageRoots::instance().localPathOf(url);
    return local.isEmpty() ? url.toString() : local;
}

QString CHtmlView::GetLocationName() const
{
    if (!m_page)
        return {};
    return m_page->title();
}

QByteArray CHtmlView::servedBytes() const
{
    if (!m_page)
        return {};
    return PageRoots::instance().servedPage(m_viewer, m_page->url()).value_or(QByteArray());
}

QString CHtmlView::servedText() const
{
    const QByteArray served = servedBytes();
    if (served.isNull())
        return {};
    const uint32_t codePage = WinApi::codePageOfCharset(m_charset);
    return WinApi::decodeWithByteOrderMark(served, codePage ? codePage : WinApi::CodePage::Utf8);
}

void CHtmlView::noteLoadStarted(const QUrl& url)
{
    m_page->newPage();
    m_guard->newPage();
    PageRoots& roots = PageRoots::instance();
    roots.beginServedPages(m_viewer);
    // A text loaded into the view ends when the view goes elsewhere.
    const QUrl text = roots.viewTextUrl(m_viewer);
    if (!text.isEmpty() && text != url.adjusted(QUrl::RemoveFragment))
        roots.clearViewText(m_viewer);
    m_loadingUrl = url.adjusted(QUrl::RemoveFragment);
    m_watchdog->setLoading(true);
    m_watchdog->watch();
}

void CHtmlView::noteLoaded(const QUrl& url, bool ok, int status)
{
    m_busy = false;
    m_loaded = true;
    PageRoots::instance().keepServedPages(m_viewer, m_page->url());
    if (url.adjusted(QUrl::RemoveFragment) == m_pendingProgramUrl.adjusted(QUrl::RemoveFragment))
        m_pendingProgramUrl.clear();
    // The end of a load the next one replaced leaves that one watched.
    if (url.adjusted(QUrl::RemoveFragment) == m_loadingUrl)
        m_watchdog->setLoading(false);
    m_watchdog->watch();
    const QString local = PageRoots::instance().localPathOf(url);
    const QString reported = local.isEmpty() ? url.toString() : local;
    OnHistoryChange(m_page->history()->canGoBack(), m_page->history()->canGoForward());
    if (!ok) {
        bool cancel = true;
        OnNavigateError(reported, status, cancel);
        return;
    }
    const QByteArray served = servedBytes();
    const QString declared = HtmlCharset::declaredCharset(served.left(4096));
    const WinApi::ByteOrderMark mark = WinApi::detectByteOrderMark(served.left(4));
    if (mark.found())
        m_charset = WinApi::charsetOfCodePage(mark.codePage);
    else if (!declared.isEmpty())
        m_charset = declared.toLower();
    else if (url.scheme() == u"about")
        m_charset.clear();
    OnNavigateComplete2(reported);
    OnDocumentComplete(reported);
}

bool CHtmlView::LoadText(const QString& html, const QUrl& baseUrl)
{
    QUrl target = baseUrl;
    if (target.isEmpty())
        target = currentUrl();
    if (!PageRoots::instance().isRootUrl(target)) {
        target = PageRoots::instance().addMemoryRoot();
        target.setPath(QStringLiteral("/page.html"));
    } else if (target.path().isEmpty() || target.path().endsWith(u'/')) {
        target.setPath(target.path() + QStringLiteral("page.html"));
    }
    // The charset the text declares, else the page's, else the interface
    // language's ANSI code page.
    uint32_t codePage = WinApi::codePageOfCharset(HtmlCharset::declaredCharset(html.left(4096).toUtf8()));
    if (!codePage && !m_charset.isEmpty())
        codePage = WinApi::codePageOfCharset(m_charset);
    if (!codePage)
        codePage = WinApi::ansiCodePageOf(WinApi::userDefaultUILanguage());
    const QByteArray mark = codePage == WinApi::CodePage::Utf8 ? QByteArray() : WinApi::byteOrderMark(codePage);
    const QByteArray bytes = mark + HtmlCharset::encodeWithReferences(codePage, html);
    const QString charset = WinApi::charsetOfCodePage(codePage);
    if (!PageRoots::instance().setViewText(m_viewer, target, bytes, "text/html;charset=" + charset.toLatin1()))
        return false;
    m_charset = charset;
    loadUrl(target, true);
    return true;
}

QString CHtmlView::bridgeCall(const QString& payload)
{
    const QJsonDocument json = QJsonDocument::fromJson(payload.toUtf8());
    const QJsonObject call = json.object();
    const QString name = call.value(QStringLiteral("m")).toString();
    const ExternalMethod* method = nullptr;
    for (const ExternalMethod& m : m_methods) {
        if (m.name == name)
            method = &m;
    }
    if (!json.isObject() || !method) {
        qCWarning(lcHtmlView) << "A page called an unknown host method:" << name.left(80);
        return failureJson(method);
    }
    const QJsonArray args = call.value(QStringLiteral("a")).toArray();
    if (args.size() != method->arguments.size()) {
        qCWarning(lcHtmlView) << "Wrong arguments for" << name;
        return failureJson(method);
    }
    ExternalCall context;
    context.view = this;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QJsonValue value = args.at(i);
        switch (method->arguments.at(i)) {
        case ExternalArg::Text:
            if (!value.isString())
                return failWith(method, QStringLiteral("Wrong arguments for ") + name);
            context.arguments.append(value.toString());
            context.documents.append(HtmlDocument());
            break;
        case ExternalArg::Number:
            if (!value.isDouble())
                return failWith(method, QStringLiteral("Wrong arguments for ") + name);
            context.arguments.append(value.toDouble());
            context.documents.append(HtmlDocument());
            break;
        case ExternalArg::Document: {
            QString error;
            const HtmlDocument document = LiveDocument::fromSnapshot(value.toObject(), QString(), QString(), &error);
            if (document.isNull())
                return failWith(method, name + QStringLiteral(": ") + error);
            context.arguments.append(QVariant());
            context.documents.append(document);
            break;
        }
        }
    }
    if (method->worksOnPage) {
        const QJsonObject snapshot = call.value(QStringLiteral("s")).toObject();
        QString error;
        context.page = LiveDocument::fromSnapshot(snapshot, servedText(), PageRoots::instance().localPathOf(m_page->url()), &error);
        if (context.page.isNull())
            return failWith(method, name + QStringLiteral(": ") + error);
    }
    QVariant result;
    ++m_callDepth;
    try {
        result = method->handler ? method->handler(context) : QVariant();
    } catch (const std::exception& e) {
        --m_callDepth;
        qCWarning(lcHtmlView) << "The host method" << name << "failed:" << e.what();
        return failureJson(method);
    } catch (...) {
        --m_callDepth;
        qCWarning(lcHtmlView) << "The host method" << name << "failed";
        return failureJson(method);
    }
    --m_callDepth;
    if (m_callDepth == 0 && !m_posted.isEmpty()) {
        for (std::function<void()>& work : m_posted)
            QTimer::singleShot(0, this, std::move(work));
        m_posted.clear();
    }
    QJsonObject reply;
    switch (method->result) {
    case ExternalResult::Bool: reply.insert(QStringLiteral("r"), result.toBool()); break;
    case ExternalResult::Text: reply.insert(QStringLiteral("r"), result.toString()); break;
    case ExternalResult::None: reply.insert(QStringLiteral("r"), QJsonValue::Null); break;
    }
    // A journal that cannot reach its page goes as false, which the page refuses whole.
    const auto journalValue = [](const HtmlDocument& document) -> QJsonValue {
        const std::optional<QJsonArray> journal = LiveDocument::takeJournal(document);
        return journal ? QJsonValue(*journal) : QJsonValue(false);
    };
    if (!context.page.isNull())
        reply.insert(QStringLiteral("j"), journalValue(context.page));
    QJsonObject documentJournals;
    for (qsizetype i = 0; i < context.documents.size(); ++i) {
        if (!context.documents.at(i).isNull())
            documentJournals.insert(QString::number(i), journalValue(context.documents.at(i)));
    }
    if (!documentJournals.isEmpty())
        reply.insert(QStringLiteral("d"), documentJournals);
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

void CHtmlView::RequestSnapshot(World world, std::function<void(HtmlDocument)> done)
{
    ensureEngine();
    m_watchdog->watch();
    const quint32 worldId = world == World::Main ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
    const QUrl url = m_page->url();
    QPointer<CHtmlView> self(this);
    m_page->runJavaScript(LiveScript::library() + QStringLiteral("window.__tsyLive.take();"), worldId,
                          [self, url, world, done = std::move(done)](const QVariant& value) {
                              if (!self || value.typeId() != QMetaType::QString) {
                                  done(HtmlDocument());
                                  return;
                              }
                              const QString text = value.toString();
                              if (text.size() > LiveDocument::kMaxSnapshotChars) {
                                  qCWarning(lcHtmlView) << "The page's snapshot is larger than 64 MiB";
                                  done(HtmlDocument());
                                  return;
                              }
                              const QJsonObject snapshot = QJsonDocument::fromJson(text.toUtf8()).object();
                              QString error;
                              HtmlDocument document = LiveDocument::fromSnapshot(
                                  snapshot, self->servedText(), PageRoots::instance().localPathOf(url), &error);
                              if (document.isNull())
                                  qCWarning(lcHtmlView) << error;
                              else
                                  self->m_snapshotInfo.insert(document.backend().get(),
                                                              {snapshot.value(QStringLiteral("gen")).toInt(), world});
                              done(document);
                          });
}

void CHtmlView::ApplyJournal(const HtmlDocument& document, std::function<void(bool)> done)
{
    const auto info = m_snapshotInfo.constFind(document.backend().get());
    if (document.isNull() || info == m_snapshotInfo.constEnd()) {
        done(false);
        return;
    }
    const std::optional<QJsonArray> journal = LiveDocument::takeJournal(document);
    if (!journal) {
        // A change the page cannot take: none of them is applied.
        done(false);
        return;
    }
    m_watchdog->watch();
    const quint32 worldId = info->second == World::Main ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
    const QString script = QStringLiteral("window.__tsyLive ? window.__tsyLive.applyTo(%1, %2) : false;")
                               .arg(info->first)
                               .arg(QString::fromUtf8(QJsonDocument(*journal).toJson(QJsonDocument::Compact)));
    m_page->runJavaScript(script, worldId, [done = std::move(done)](const QVariant& value) { done(value.toBool()); });
}

HtmlDocument CHtmlView::WaitForSnapshot(World world, int timeoutMs)
{
    auto state = std::make_shared<std::pair<bool, HtmlDocument>>(false, HtmlDocument());
    RequestSnapshot(world, [state](HtmlDocument document) {
        state->second = std::move(document);
        state->first = true;
    });
    return waitFor(state->first, timeoutMs) ? state->second : HtmlDocument();
}

bool CHtmlView::WaitForJournal(const HtmlDocument& document, int timeoutMs)
{
    auto state = std::make_shared<std::pair<bool, bool>>(false, false);
    ApplyJournal(document, [state](bool applied) {
        state->second = applied;
        state->first = true;
    });
    return waitFor(state->first, timeoutMs) && state->second;
}

bool CHtmlView::WaitForDocumentComplete(int timeoutMs)
{
    ensureEngine();
    return waitFor(m_loaded, timeoutMs);
}

void CHtmlView::SetPageScriptsEnabled(bool enabled)
{
    ensureEngine();
    m_pageScriptsEnabled = enabled;
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void CHtmlView::SetApplicationChannel(QWebChannel* channel)
{
    ensureEngine();
    m_page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (file.open(QIODevice::ReadOnly))
        AddApplicationScript(QStringLiteral("tessaly-webchannel"), QString::fromUtf8(file.readAll()));
    else
        qCWarning(lcHtmlView) << "qwebchannel.js is missing";
}

void CHtmlView::AddApplicationScript(const QString& name, const QString& source)
{
    ensureEngine();
    m_page->scripts().insert(
        makeScript(name, source, QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld, false));
}

void CHtmlView::PrintPage(bool preview, const QString& templatePath)
{
    if (!templatePath.isEmpty())
        qCInfo(lcHtmlView) << "Print template" << templatePath << "found; the engine lays pages out itself";
    // The engine paints every page as an image at the printer's resolution;
    // 300 dpi prints text sharply without images of a hundred megabytes.
    QPrinter printer(QPrinter::PrinterResolution);
    printer.setResolution(300);
    const QPointer<CHtmlView> self(this);
    bool failed = false;
    if (preview) {
        // Not the view's child: the view may go while the preview paints.
        QPrintPreviewDialog dialog(&printer);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [self, &failed](QPrinter* target) {
            if (!self || !self->PrintToPrinter(*target))
                failed = true;
        });
        MessageBoxPresenter::current().RunPrintPreview(dialog);
    } else {
        if (!MessageBoxPresenter::current().RunPrintDialog(this, printer))
            return;
        failed = !PrintToPrinter(printer);
    }
    if (failed && self) {
        MessageBoxRequest request;
        request.text = WebViewString(WebViewText::PageNotPrinted);
        request.flags = MB_OK | MB_ICONEXCLAMATION;
        ShowMessageBox(request);
    }
}

bool CHtmlView::PrintToPrinter(QPrinter& printer)
{
    ensureEngine();
    // Only copies from here on: the view may be destroyed while this waits.
    const QPointer<CHtmlView> self(this);
    const std::shared_ptr<PageKeeper> keeper = m_keeper;
    const QPointer<PageWatchdog> watchdog = m_watchdog;
    QWebEnginePage* page = m_page;
    QWebEngineView* engineView = m_view;
    struct Job
    {
        bool fitted = false;
        bool ended = false; // the page's render process ended
        bool done = false;
        bool ok = false;
    };
    auto job = std::make_shared<Job>();
    QList<QMetaObject::Connection> connections;
    connections.append(connect(page, &QWebEnginePage::renderProcessTerminated, page, [job] { job->ended = true; }));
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
            livePage->runJavaScript(QStringLiteral("true"), QWebEngineScript::MainWorld, [back, answered](const QVariant& value) {
                *answered = true;
                *back = value.toBool();
            });
            waitUntil([&] { return *answered || !livePage; }, 200);
        }
    };

    const double printableCssPixels = printer.pageLayout().paintRect(QPageLayout::Inch).width() * 96.0;
    page->runJavaScript(fitToWidthScript(printableCssPixels), QWebEngineScript::ApplicationWorld,
                        [job](const QVariant&) { job->fitted = true; });
    waitUntil(
        [&] {
            keepWatching();
            return job->fitted || job->ended || !self;
        },
        -1);
    if (!self || job->ended) {
        disconnectAll();
        restoreScripts(false);
        qCWarning(lcHtmlView) << "The page ended before it was printed";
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
    connections.append(connect(page, &QWebEnginePage::renderProcessTerminated, page, [finish] { finish(false); }));
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing to a file: the engine writes the PDF itself, with its text
        // as text rather than as pictures of the pages.
        connections.append(connect(page, &QWebEnginePage::pdfPrintingFinished, page,
                                   [finish](const QString&, bool ok) { finish(ok); }));
        page->printToPdf(printer.outputFileName(), printer.pageLayout(), printer.pageRanges());
    } else {
        connections.append(connect(engineView, &QWebEngineView::printFinished, engineView, [finish](bool ok) { finish(ok); }));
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
        qCWarning(lcHtmlView) << "Printing the page failed";
    return job->ok;
}

void CHtmlView::openIfClicked(const QUrl& url)
{
    const QPointer<CHtmlView> self(this);
    m_page->runJavaScript(QStringLiteral("window.__tsyClicks ? window.__tsyClicks.take() : ''"),
                          QWebEngineScript::ApplicationWorld, [self, url](const QVariant& value) {
                              const QString clicked = value.toString();
                              if (!clicked.isEmpty() && QUrl(clicked) == url) {
                                  WebView::OpenOnDesktop(url);
                                  return;
                              }
                              if (self)
                                  self->m_guard->log().note(self->m_page->url(), url);
                          });
}

void CHtmlView::onRenderProcessTerminated(int status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    const bool hung = std::exchange(m_hungByWatchdog, false);
    const QString address = hung ? m_hungAddress : GetLocationURL();
    m_busy = false;
    m_loaded = true;
    // A navigation the program asked for while the page hung gets one more try.
    if (hung && m_pendingProgramUrl.isValid() && !m_hangRetried) {
        m_hangRetried = true;
        loadUrl(m_pendingProgramUrl, true);
        return;
    }
    showEndedPage(hung ? WebViewText::PageStoppedResponding : WebViewText::PageEnded, address);
}

void CHtmlView::showEndedPage(WebViewText text, const QString& address)
{
    PageRoots& roots = PageRoots::instance();
    if (m_endedRoot.isEmpty())
        m_endedRoot = roots.addMemoryRoot();
    QUrl url = m_endedRoot;
    url.setPath(QStringLiteral("/ended.html"));
    if (!roots.setViewText(m_viewer, url, endedPageHtml(WebViewString(text), address), "text/html;charset=utf-8"))
        return;
    m_charset = QStringLiteral("utf-8");
    m_pendingProgramUrl.clear();
    loadUrl(url, false);
}

void CHtmlView::OnBeforeNavigate2(const QString&, bool, bool, bool&)
{
}

void CHtmlView::OnNavigateComplete2(const QString&)
{
}

void CHtmlView::OnDocumentComplete(const QString&)
{
}

void CHtmlView::OnNavigateError(const QString& url, int status, bool&)
{
    qCInfo(lcHtmlView) << "Navigation failed:" << url << status;
}

void CHtmlView::OnHistoryChange(bool, bool)
{
}

void CHtmlView::OnProgressChange(int)
{
}

void CHtmlView::OnTitleChange(const QString&)
{
}

bool CHtmlView::OnShowContextMenu(ContextKind, const QPoint&)
{
    return false;
}

void CHtmlView::OnFilePrint()
{
    PrintPage(false);
}

void CHtmlView::OnFilePrintPreview()
{
    PrintPage(true);
}
