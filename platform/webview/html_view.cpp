/*
 * Implements CHtmlView by handing engine work to the HtmlEngine loaded on demand, while the view
 * keeps its own state here: a deferred load, trusted origins, the page charset, the busy and
 * loaded flags and the host-call depth. The engine starts in the constructor, or, while the
 * program is starting up, on a zero timer after the first paint; anything that needs it sooner
 * starts it through ensureEngine. Navigate and LoadText both end in loadUrl, which records the
 * program's address, trusts its origin, and either passes the URL to the engine or keeps it in
 * m_deferredLoad until createEngine runs. The private note, bridge and termination methods take
 * the page's reports back. While a host method called from the page runs, loads and posted work
 * wait until it returns.
 */
#include "platform/webview/html_view.h"

#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/html/html_charset.h"
#include "platform/webview/desktop_opener.h"
#include "platform/webview/html_engine.h"
#include "platform/webview/live_document.h"
#include "platform/webview/live_script.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/wait_until.h"
#include "platform/winapi/code_page.h"
#include "platform/winapi/lang_id.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>

// Category for the view's warnings: bad calls from pages, failed host methods, refused snapshots
// and failed navigations.
Q_LOGGING_CATEGORY(lcHtmlView, "tessaly.webview.view")

namespace {

// Name under which the bridge goes in as a main-world script; setMainScript replaces the script of
// that name, so each installScripts call swaps the bridge instead of adding another.
const QString kBridgeScript = QStringLiteral("tessaly-bridge");

// Builds {"r": value} with the method's failure value: null when there is no method or no result,
// false for Bool, "" for Text. This matches the "f" value installScripts gives the page, so a Bool
// method that fails answers {"r":false}.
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

QString failWith(const ExternalMethod* method, const QString& why)
{
    qCWarning(lcHtmlView).noquote() << why;
    return failureJson(method);
}

// Takes the flag by reference so that a callback setting it later, while WaitUntil runs events, is
// seen; callers treat the result as "the flag was set within timeoutMs".
bool waitFor(const bool& finished, int timeoutMs)
{
    return WebView::WaitUntil([&finished] { return finished; }, timeoutMs);
}

// The page the view shows in place of one that ended.
QByteArray endedPageHtml(const QString& text, const QString& address)
{
    // Both strings are HTML-escaped, so an address holding < or & shows as text; %1 fills both the
    // title and the bold line.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 2em\"><p><b>%1</b></p>"
                          "<p style=\"color: #555; overflow-wrap: anywhere\">%2</p></body></html>")
        .arg(text.toHtmlEscaped(), address.toHtmlEscaped())
        .toUtf8();
}

} // namespace

CHtmlView::CHtmlView(QWidget* parent)
    : CView(parent)
{
    // Zero margins, so the view's content fills it edge to edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Each edit command starts the engine if needed; without an engine it does nothing.
    const auto trigger = [this](HtmlEngine::Action action) {
        return [this, action] {
            if (HtmlEngine* engine = startedEngine())
                engine->trigger(*this, action);
        };
    };
    OnCommand(ID_EDIT_COPY_HTML, trigger(HtmlEngine::Action::Copy));
    OnCommand(ID_EDIT_CUT_HTML, trigger(HtmlEngine::Action::Cut));
    OnCommand(ID_EDIT_PASTE_HTML, trigger(HtmlEngine::Action::Paste));
    // The update handlers read m_engine directly rather than calling startedEngine, so refreshing
    // the command UI never starts the engine; the commands stay disabled until it runs.
    const auto updateFrom = [this](HtmlEngine::Action action) {
        return [this, action](CCmdUI& ui) { ui.Enable(m_engine && m_engine->isEnabled(*this, action)); };
    };
    OnUpdateCommand(ID_EDIT_COPY_HTML, updateFrom(HtmlEngine::Action::Copy));
    OnUpdateCommand(ID_EDIT_CUT_HTML, updateFrom(HtmlEngine::Action::Cut));
    OnUpdateCommand(ID_EDIT_PASTE_HTML, updateFrom(HtmlEngine::Action::Paste));
    OnCommand(ID_FILE_PRINT_HTML, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW_HTML, [this] { OnFilePrintPreview(); });

    // Loading and starting the engine takes longer than showing a whole
    // frame: a view made while its program starts waits until it has been
    // painted once, so the frame and its other panes show first. Anything
    // that needs the page before then starts the engine at once.
    if (!CWinApp::IsStartingUp())
        createEngine();
}

// Const so that webView() and page() can start the engine lazily; the const_cast is what lets
// those const accessors create it.
void CHtmlView::ensureEngine() const
{
    if (!m_engine)
        const_cast<CHtmlView*>(this)->createEngine();
}

HtmlEngine* CHtmlView::startedEngine()
{
    ensureEngine();
    return m_engine;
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

// Static, through HtmlEngine::get, which loads the library on its first call, so asking for the
// profile loads the engine even when no view has started it.
QWebEngineProfile* CHtmlView::profile()
{
    HtmlEngine* engine = HtmlEngine::get();
    return engine ? engine->profile() : nullptr;
}

// The base paint runs first and the engine starts from a zero timer, so this paint, and the
// frame's, finish before the slow load; m_engineScheduled keeps later paints from queuing more
// starts.
void CHtmlView::paintEvent(QPaintEvent* event)
{
    CView::paintEvent(event);
    if (!m_engine && !m_engineScheduled) {
        m_engineScheduled = true;
        QTimer::singleShot(0, this, [this] { ensureEngine(); });
    }
}

// A failure is remembered per view, so later calls return at once instead of retrying get(). On
// failure the busy flag and any deferred load are dropped. On success the order matters: m_engine
// is set before installScripts, which returns early without it, so the bridge is in place before
// the deferred page loads.
void CHtmlView::createEngine()
{
    if (m_engine || m_engineFailed)
        return;
    HtmlEngine* engine = HtmlEngine::get();
    if (!engine) {
        // The user has been told; the view stays empty.
        m_engineFailed = true;
        m_busy = false;
        m_deferredLoad.reset();
        return;
    }
    engine->create(*this);
    m_engine = engine;
    installScripts();
    if (m_deferredLoad) {
        // std::exchange empties m_deferredLoad before the load, so from here on currentUrl asks
        // the engine.
        const auto [url, programInitiated] = *std::exchange(m_deferredLoad, std::nullopt);
        loadUrl(url, programInitiated);
    }
}

CHtmlView::~CHtmlView()
{
    // Gives back the view's number in the page roots; the engine's part is undone only when it was
    // ever made.
    PageRoots::instance().releaseViewer(m_viewer);
    if (m_engine)
        m_engine->destroy(*this);
}

void CHtmlView::SetRemoteContentAllowed(bool allowed)
{
    // The flag is kept even before the engine starts; a running engine is told at once.
    m_remoteContentAllowed = allowed;
    if (m_engine)
        m_engine->setRemoteContentAllowed(*this, allowed);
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

// A duplicate origin changes nothing; a new one reinstalls the bridge so the page gets the longer
// trusted list.
void CHtmlView::trust(const QUrl& url)
{
    const QString origin = originOf(url);
    if (origin.isEmpty() || m_trusted.contains(origin))
        return;
    m_trusted.insert(origin);
    installScripts();
}

// Each method becomes {"n": name, "k": argument kinds as "t", "n" or "d", "p": whether it works on
// the page, "f": its failure value}. The table is built even without an engine and then dropped;
// createEngine calls this again once the engine runs.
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
    if (!m_engine)
        return; // installed when the engine starts
    // The bridge gets the compact method table and the trusted origins in whatever order the set
    // holds them.
    m_engine->setMainScript(*this, kBridgeScript,
                            LiveScript::bridge(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)),
                                               QStringList(m_trusted.begin(), m_trusted.end())));
}

void CHtmlView::SetExternalMethods(const QList<ExternalMethod>& methods)
{
    m_methods = methods;
    installScripts();
}

// Inside a host call the work waits in m_posted, which bridgeCall flushes when the outermost call
// returns; outside one it still goes on a zero timer, so it never runs before this function
// returns.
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
    // A load asked for by a host method waits until that call has returned.
    if (m_callDepth > 0) {
        PostToView([this, url, programInitiated] { loadUrl(url, programInitiated); });
        return;
    }
    if (programInitiated) {
        m_programUrl = url;
        // The retry after a hang is restored only for a different page; the fragment is ignored,
        // so going from a.html#x to a.html#y keeps the spent retry.
        if (url.adjusted(QUrl::RemoveFragment) != m_pendingProgramUrl.adjusted(QUrl::RemoveFragment))
            m_hangRetried = false;
        m_pendingProgramUrl = url;
        // The origin is known before the first document of it exists.
        trust(url);
    } else {
        // A load the program did not ask for forgets the program's address.
        m_programUrl = QUrl();
    }
    // Busy and not loaded are set before the engine check, so GetBusy reports a deferred load as
    // under way.
    m_loaded = false;
    m_busy = true;
    // With no engine yet only the latest load is kept: each new one overwrites m_deferredLoad.
    // After a failed engine nothing loads and the view is not busy.
    if (!m_engine) {
        if (m_engineFailed)
            m_busy = false;
        else
            m_deferredLoad = std::make_pair(url, programInitiated);
        return;
    }
    m_engine->load(*this, url);
    // The fragment is dropped so noteLoaded can compare addresses without it.
    m_loadingUrl = url.adjusted(QUrl::RemoveFragment);
    m_engine->setLoading(*this, true);
    m_engine->watch(*this);
}

void CHtmlView::Navigate(const QString& target)
{
    QUrl url;
    // "res:html/help.htm" gives rest "html/help.htm": addResources("html") yields the root's
    // address and the path becomes "/help.htm".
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
        // Anything else is parsed as an address as it stands; every target goes through loadUrl as
        // program-initiated.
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
    // Like Forward, Refresh and Stop, this starts the engine if needed and does nothing when it
    // cannot be loaded.
    if (HtmlEngine* engine = startedEngine())
        engine->trigger(*this, HtmlEngine::Action::Back);
}

void CHtmlView::GoForward()
{
    if (HtmlEngine* engine = startedEngine())
        engine->trigger(*this, HtmlEngine::Action::Forward);
}

void CHtmlView::Refresh()
{
    if (HtmlEngine* engine = startedEngine())
        engine->trigger(*this, HtmlEngine::Action::Reload);
}

void CHtmlView::Stop()
{
    if (HtmlEngine* engine = startedEngine())
        engine->trigger(*this, HtmlEngine::Action::Stop);
}

QUrl CHtmlView::currentUrl() const
{
    // Before the engine starts, this reports the deferred address, so the program sees where it
    // asked to go.
    if (!m_engine)
        return m_deferredLoad ? m_deferredLoad->first : QUrl();
    return m_engine->url(*this);
}

QString CHtmlView::GetLocationURL() const
{
    const QUrl url = currentUrl();
    const QString local = PageRoots::instance().localPathOf(url);
    return local.isEmpty() ? url.toString() : local;
}

QString CHtmlView::GetLocationName() const
{
    if (!m_engine)
        return {};
    return m_engine->title(*this);
}

QByteArray CHtmlView::servedBytes() const
{
    if (!m_engine)
        return {};
    // Looks up what the roots served to this view at the engine's current address; no answer gives
    // a null array, which servedText tests with isNull.
    return PageRoots::instance().servedPage(m_viewer, m_engine->url(*this)).value_or(QByteArray());
}

QString CHtmlView::servedText() const
{
    const QByteArray served = servedBytes();
    if (served.isNull())
        return {};
    // An unknown or empty charset gives code page 0, and decoding falls back to UTF-8.
    const uint32_t codePage = WinApi::codePageOfCharset(m_charset);
    return WinApi::decodeWithByteOrderMark(served, codePage ? codePage : WinApi::CodePage::Utf8);
}

void CHtmlView::noteLoadStarted(const QUrl& url)
{
    // A new top-level load: the engine gets a new page, the roots start collecting what they serve
    // this view, and the page is watched as loading.
    m_engine->newPage(*this);
    PageRoots& roots = PageRoots::instance();
    roots.beginServedPages(m_viewer);
    // A text loaded into the view ends when the view goes elsewhere.
    const QUrl text = roots.viewTextUrl(m_viewer);
    // Compared without the fragment, so a jump inside the loaded text keeps it: text at page.html
    // survives a move to page.html#s.
    if (!text.isEmpty() && text != url.adjusted(QUrl::RemoveFragment))
        roots.clearViewText(m_viewer);
    m_loadingUrl = url.adjusted(QUrl::RemoveFragment);
    m_engine->setLoading(*this, true);
    m_engine->watch(*this);
}

void CHtmlView::noteLoaded(const QUrl& url, bool ok, int status)
{
    // Busy ends and loaded is set even when the load failed, so WaitForDocumentComplete returns
    // after a failed load too.
    m_busy = false;
    m_loaded = true;
    PageRoots::instance().keepServedPages(m_viewer, m_engine->url(*this));
    // Once the program's page has loaded it is no longer pending, and a later hang does not retry
    // it.
    if (url.adjusted(QUrl::RemoveFragment) == m_pendingProgramUrl.adjusted(QUrl::RemoveFragment))
        m_pendingProgramUrl.clear();
    // The end of a load the next one replaced leaves that one watched.
    if (url.adjusted(QUrl::RemoveFragment) == m_loadingUrl)
        m_engine->setLoading(*this, false);
    m_engine->watch(*this);
    const QString local = PageRoots::instance().localPathOf(url);
    const QString reported = local.isEmpty() ? url.toString() : local;
    OnHistoryChange(m_engine->canGoBack(*this), m_engine->canGoForward(*this));
    // A failed load reports OnNavigateError, leaves the charset as it was and sends no completion
    // notifications; the cancel value is not read back.
    if (!ok) {
        bool cancel = true;
        OnNavigateError(reported, status, cancel);
        return;
    }
    const QByteArray served = servedBytes();
    // The charset comes from a byte order mark, else a charset declared in the first 4096 bytes;
    // about: pages clear it, and any other page keeps the previous value, such as the one LoadText
    // set just before its load.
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
    // The base address, else the current page. An address no root serves gets a new memory root
    // with /page.html. A root address with an empty path or one ending in '/' gets page.html
    // appended: ".../docs/" becomes ".../docs/page.html".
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
    // UTF-8 text gets no byte order mark; other code pages get whatever byteOrderMark returns for
    // them.
    const QByteArray mark = codePage == WinApi::CodePage::Utf8 ? QByteArray() : WinApi::byteOrderMark(codePage);
    const QByteArray bytes = mark + HtmlCharset::encodeWithReferences(codePage, html);
    const QString charset = WinApi::charsetOfCodePage(codePage);
    // When the roots refuse the text, nothing changes: neither the charset nor the page.
    if (!PageRoots::instance().setViewText(m_viewer, target, bytes, "text/html;charset=" + charset.toLatin1()))
        return false;
    m_charset = charset;
    loadUrl(target, true);
    return true;
}

// The page sends {"m": name, "a": arguments, "s": page snapshot}. Invalid JSON gives an empty
// object and so an empty name. With duplicate names the last method in the table wins. An unknown
// method answers {"r":null}.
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
    // The page must send exactly as many arguments as the method declares.
    if (args.size() != method->arguments.size()) {
        qCWarning(lcHtmlView) << "Wrong arguments for" << name;
        return failureJson(method);
    }
    ExternalCall context;
    context.view = this;
    // Each argument is checked against its declared kind. context.documents runs parallel to
    // context.arguments, so index i holds the document of argument i, or a null document for text
    // and numbers; document arguments are built without source text or path.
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
    // Only methods that work on the page get it, rebuilt from the "s" snapshot with the served
    // text and the page's local path.
    if (method->worksOnPage) {
        const QJsonObject snapshot = call.value(QStringLiteral("s")).toObject();
        QString error;
        context.page = LiveDocument::fromSnapshot(snapshot, servedText(), PageRoots::instance().localPathOf(currentUrl()), &error);
        if (context.page.isNull())
            return failWith(method, name + QStringLiteral(": ") + error);
    }
    QVariant result;
    // The depth is raised around the handler so that loads and posted work it asks for wait. Every
    // exit lowers it again, including both exception paths, and a thrown exception becomes the
    // method's failure reply.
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
    // Posted work is released only when the outermost call returns, each item on its own zero
    // timer in the order it was posted.
    if (m_callDepth == 0 && !m_posted.isEmpty()) {
        for (std::function<void()>& work : m_posted)
            QTimer::singleShot(0, this, std::move(work));
        m_posted.clear();
    }
    QJsonObject reply;
    // The result is converted to the declared kind, so a Text method whose handler returns an
    // empty QVariant answers "".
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
    // The page's journal goes under "j"; journals of document arguments go under "d", keyed by
    // argument index as text, e.g. {"2": [...]} for the third argument.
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
    // Without an engine the callback runs at once with a null document.
    HtmlEngine* engine = startedEngine();
    if (!engine) {
        done(HtmlDocument());
        return;
    }
    engine->watch(*this);
    const QUrl url = engine->url(*this);
    QPointer<CHtmlView> self(this);
    // The script runs in the world asked for. In the callback a destroyed view or a non-string
    // answer gives a null document, and an oversized text is refused before it is parsed.
    engine->runScript(*this, LiveScript::library() + QStringLiteral("window.__tsyLive.take();"), world,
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

// Only documents taken by this view's RequestSnapshot can be applied; any other document, or a
// view without an engine, answers false at once.
void CHtmlView::ApplyJournal(const HtmlDocument& document, std::function<void(bool)> done)
{
    const auto info = m_snapshotInfo.constFind(document.backend().get());
    if (document.isNull() || info == m_snapshotInfo.constEnd() || !m_engine) {
        done(false);
        return;
    }
    const std::optional<QJsonArray> journal = LiveDocument::takeJournal(document);
    if (!journal) {
        // A change the page cannot take: none of them is applied.
        done(false);
        return;
    }
    m_engine->watch(*this);
    // When the page has no __tsyLive the script gives false instead of failing; the callback
    // passes on the answer's truth value.
    const QString script = QStringLiteral("window.__tsyLive ? window.__tsyLive.applyTo(%1, %2) : false;")
                               .arg(info->first)
                               .arg(QString::fromUtf8(QJsonDocument(*journal).toJson(QJsonDocument::Compact)));
    m_engine->runScript(*this, script, info->second,
                        [done = std::move(done)](const QVariant& value) { done(value.toBool()); });
}

HtmlDocument CHtmlView::WaitForSnapshot(World world, int timeoutMs)
{
    // The state is shared with the callback, so an answer that arrives after the timeout writes to
    // live memory, not to a finished stack frame; a late answer is ignored.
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
    // True only when the answer came in time and the journal was applied.
    return waitFor(state->first, timeoutMs) && state->second;
}

bool CHtmlView::WaitForDocumentComplete(int timeoutMs)
{
    // Starts the engine at once; a view still waiting for its first paint would otherwise never
    // finish loading before the timeout.
    ensureEngine();
    return waitFor(m_loaded, timeoutMs);
}

void CHtmlView::SetPageScriptsEnabled(bool enabled)
{
    // The flag is stored even without an engine, because pageTextWorld reads it.
    m_pageScriptsEnabled = enabled;
    if (HtmlEngine* engine = startedEngine())
        engine->setPageScriptsEnabled(*this, enabled);
}

void CHtmlView::SetApplicationChannel(QWebChannel* channel)
{
    if (HtmlEngine* engine = startedEngine())
        engine->setApplicationChannel(*this, channel);
}

void CHtmlView::AddApplicationScript(const QString& name, const QString& source)
{
    if (HtmlEngine* engine = startedEngine())
        engine->addApplicationScript(*this, name, source);
}

void CHtmlView::PrintPage(bool preview, const QString& templatePath)
{
    if (!templatePath.isEmpty())
        qCInfo(lcHtmlView) << "Print template" << templatePath << "found; the engine lays pages out itself";
    // The engine paints every page as an image at the printer's resolution;
    // 300 dpi prints text sharply without images of a hundred megabytes.
    QPrinter printer(QPrinter::PrinterResolution);
    printer.setResolution(300);
    // The dialogs run events and the view may be destroyed meanwhile: self decides whether it can
    // still print or show the failure message.
    const QPointer<CHtmlView> self(this);
    bool failed = false;
    if (preview) {
        // Not the view's child: the view may go while the preview paints.
        QPrintPreviewDialog dialog(&printer);
        // A preview may ask for pages more than once; any paint that fails, or one after the view
        // went, marks the print as failed.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [self, &failed](QPrinter* target) {
            if (!self || !self->PrintToPrinter(*target))
                failed = true;
        });
        MessageBoxPresenter::current().RunPrintPreview(dialog);
    } else {
        // A cancelled print dialog returns without a message.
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
    HtmlEngine* engine = startedEngine();
    return engine && engine->print(*this, printer);
}

void CHtmlView::openIfClicked(const QUrl& url)
{
    const QPointer<CHtmlView> self(this);
    // Reads the last click from the application world. Only an exact match with the address opens
    // it on the desktop, which does not need the view to still exist; any other case is logged as
    // refused, when the view and its engine remain.
    m_engine->runScript(*this, QStringLiteral("window.__tsyClicks ? window.__tsyClicks.take() : ''"),
                        World::Application, [self, url](const QVariant& value) {
                            const QString clicked = value.toString();
                            if (!clicked.isEmpty() && QUrl(clicked) == url) {
                                WebView::OpenOnDesktop(url);
                                return;
                            }
                            if (self && self->m_engine)
                                self->m_engine->noteRefused(*self, url);
                        });
}

void CHtmlView::onRenderProcessTerminated(bool normal)
{
    // A normal end of the render process is ignored.
    if (normal)
        return;
    // The hang flag is reset as it is read, so a later crash is not taken for a hang; after a hang
    // the address saved then is shown rather than the current one.
    const bool hung = std::exchange(m_hungByWatchdog, false);
    const QString address = hung ? m_hungAddress : GetLocationURL();
    // Busy ends and loaded is set so that anyone waiting returns.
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

// One memory root per view, made on first use and reused. The pending program address is cleared
// first, so a hang of the ended page itself is never retried with the old address. If the roots
// refuse the text, nothing is shown.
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

// Only logs; the cancel value is left as given.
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

// False leaves the engine's own menu to show.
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
