#pragma once

// The class layer's HTML view: a view that shows pages in the web engine.
// Every page comes through the internal page scheme (page_roots.h), and
// nothing a page asks for leaves it (request_guard.h); a web link the user
// clicks opens in the desktop's browser (desktop_opener.h). A page that stops
// answering is ended and replaced by a short page of the view's own
// (page_watchdog.h). The program navigates to addresses, local paths,
// resources or "about:blank",
// hears of navigations through the virtual notifications, offers page
// scripts a method table as window.external, reads and changes the live page
// as an HtmlDocument, and prints.

#include "platform/classlib/view.h"
#include "platform/classlib/view_printing.h"
#include "platform/html/html_dom.h"
#include "platform/webview/external_methods.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/webview_strings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class HtmlEngine;
class PageKeeper;
class PageRequestGuard;
class PageWatchdog;
class QWebEngineView;
class QWebEngineProfile;
class QWebChannel;
class QPrinter;
class WebHostPage;

inline constexpr CommandId ID_EDIT_COPY_HTML = 57650;
inline constexpr CommandId ID_EDIT_CUT_HTML = 57651;
inline constexpr CommandId ID_EDIT_PASTE_HTML = 57653;
inline constexpr CommandId ID_FILE_PRINT_HTML = 57608;
inline constexpr CommandId ID_FILE_PRINT_PREVIEW_HTML = 57610;

class CHtmlView : public CView
{
    Q_OBJECT
public:
    explicit CHtmlView(QWidget* parent = nullptr);
    ~CHtmlView() override;

    // --- Navigation ---
    // An address of the page scheme, "about:blank", a "file:" URL or a local
    // path (a file outside the roots makes its folder a root), or a resource
    // ("res:<type>/<name>"). Program-initiated: its origin gets the host.
    void Navigate(const QString& target);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    bool GetBusy() const { return m_busy; }
    // The current address; pages of a folder root as a local path.
    QString GetLocationURL() const;
    QString GetLocationName() const;
    QUrl currentUrl() const;

    // --- Page text ---
    // Loads the text as the page at the address (a new private root when the
    // address is empty or not served by a root). The text is this view's
    // alone: other views get what the root holds there, and it ends when
    // this view navigates elsewhere. The text is encoded in the charset it
    // declares, else the current page's, else the interface language's ANSI
    // code page.
    bool LoadText(const QString& html, const QUrl& baseUrl = QUrl());
    // The bytes served for the page shown now; empty when unknown.
    QByteArray servedBytes() const;
    // The same decoded: the page's source text.
    QString servedText() const;
    // The charset of the page shown now ("utf-8", "windows-1252"); empty before a page.
    QString currentCharset() const { return m_charset; }

    // --- window.external ---
    void SetExternalMethods(const QList<ExternalMethod>& methods);
    // Runs after the current host call returns (at once outside one).
    void PostToView(std::function<void()> work);
    bool inExternalCall() const { return m_callDepth > 0; }

    // --- Live page ---
    enum class World { Main, Application };
    // Takes a snapshot of the top-level page; the callback gets a live
    // document, or a null one when the page gave none.
    void RequestSnapshot(World world, std::function<void(HtmlDocument)> done);
    // Sends the document's journal to the page: true when all applied.
    void ApplyJournal(const HtmlDocument& document, std::function<void(bool)> done);
    // The same, waiting (events keep running) at most timeoutMs; null / false
    // when the time ran out.
    HtmlDocument WaitForSnapshot(World world, int timeoutMs = 5000);
    // In the world the page's text is read in: the main world, or the
    // application world while page scripts are off (nothing answers in the
    // main world then).
    HtmlDocument WaitForSnapshot() { return WaitForSnapshot(pageTextWorld()); }
    World pageTextWorld() const { return m_pageScriptsEnabled ? World::Main : World::Application; }
    bool WaitForJournal(const HtmlDocument& document, int timeoutMs = 5000);
    // Runs events until the page has completed loading, at most timeoutMs.
    bool WaitForDocumentComplete(int timeoutMs = 5000);

    // --- Design mode room ---
    // Page scripts on or off (host scripts of the application world run
    // either way).
    void SetPageScriptsEnabled(bool enabled);
    // A channel to C++ for application-world scripts (qwebchannel.js is
    // injected there).
    void SetApplicationChannel(QWebChannel* channel);
    // A script run in every document, in the application world.
    void AddApplicationScript(const QString& name, const QString& source);

    // --- Page links to file: URLs outside the roots (refused by default) ---
    void SetFileLinksAllowed(bool allowed) { m_fileLinksAllowed = allowed; }
    // --- Remote images, styles and fonts (refused by default), for views
    // that show an author's page as a browser would; never scripts, frames,
    // XHR, fetch, sockets, forms or navigations ---
    void SetRemoteContentAllowed(bool allowed);

    // --- Printing ---
    // Content wider than the paper is scaled down to its width.
    // Prints the page through the print dialog; with a print template
    // (which the engine cannot apply: it is logged). A print that fails
    // tells the user.
    void PrintPage(bool preview, const QString& templatePath = QString());
    // Prints the page on a printer the caller set up; waits (events keep
    // running) until the engine is done with the printer or the page has
    // ended (a page that stops answering is ended). The view may be
    // destroyed meanwhile: its page is kept until the engine is done.
    bool PrintToPrinter(QPrinter& printer);

    // The engine's view and page; a view still waiting for its first paint
    // starts the engine now. Null when the engine could not be loaded.
    QWebEngineView* webView() const;
    // The number under which the page scheme answers this view (its texts).
    PageRoots::Viewer viewer() const { return m_viewer; }
    WebHostPage* page() const;
    // Whether the engine runs for this view yet (it waits for the first
    // paint when the view was made while the program started).
    bool engineStarted() const { return m_engine != nullptr; }
    static QWebEngineProfile* profile();

    // --- Notifications (the defaults do nothing) ---
    virtual void OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel);
    virtual void OnNavigateComplete2(const QString& url);
    virtual void OnDocumentComplete(const QString& url);
    virtual void OnNavigateError(const QString& url, int status, bool& cancel);
    virtual void OnHistoryChange(bool canGoBack, bool canGoForward);
    virtual void OnProgressChange(int percent);
    virtual void OnTitleChange(const QString& title);
    enum class ContextKind { Default, Image, Link, Selection, Editable };
    // True when the view showed its own menu (the engine's then stays hidden).
    virtual bool OnShowContextMenu(ContextKind kind, const QPoint& globalPos);
    // Print (57608) and Page Preview (57610) of the page; the print commands
    // of the framework override these.
    virtual void OnFilePrint();
    virtual void OnFilePrintPreview();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WebHostPage;
    friend class WebViewEngine;
    void createEngine();
    void ensureEngine() const;
    // The engine, started now if it was not; null when it could not be loaded.
    HtmlEngine* startedEngine();
    void installScripts();
    QString originOf(const QUrl& url) const;
    bool isTrustedOrigin(const QString& origin) const;
    void trust(const QUrl& url);
    void loadUrl(const QUrl& url, bool programInitiated);
    QString bridgeCall(const QString& payload);
    void noteLoaded(const QUrl& url, bool ok, int status);
    void noteLoadStarted(const QUrl& url);
    // Opens a web address in the desktop's browser when the user's last
    // click in the page was on a link to it.
    void openIfClicked(const QUrl& url);
    void onRenderProcessTerminated(bool normal);
    // Shows the view's own page with the text and the address of the page it replaces.
    void showEndedPage(WebViewText text, const QString& address);

    PageRoots::Viewer m_viewer = PageRoots::newViewer();
    // The engine's part of the view, made by the engine library.
    HtmlEngine* m_engine = nullptr;
    bool m_engineFailed = false;
    QWebEngineView* m_view = nullptr;
    WebHostPage* m_page = nullptr;
    bool m_engineScheduled = false;
    bool m_remoteContentAllowed = false;
    // A load asked for before the engine started: made when it has.
    std::optional<std::pair<QUrl, bool>> m_deferredLoad;
    PageRequestGuard* m_guard = nullptr;
    PageWatchdog* m_watchdog = nullptr;
    std::shared_ptr<PageKeeper> m_keeper;
    QUrl m_loadingUrl;         // the page loading now, or the last one loaded
    QUrl m_pendingProgramUrl;  // the program's last navigation, until it has loaded
    bool m_hangRetried = false; // that navigation was tried again after a hang
    bool m_hungByWatchdog = false;
    QString m_hungAddress;
    QUrl m_endedRoot;
    QList<ExternalMethod> m_methods;
    QSet<QString> m_trusted;
    QUrl m_programUrl; // the address the program asked for, until it loads
    QString m_charset;
    bool m_busy = false;
    bool m_loaded = false;
    bool m_fileLinksAllowed = false;
    bool m_pageScriptsEnabled = true;
    int m_callDepth = 0;
    QList<std::function<void()>> m_posted;
    // Snapshots taken by the host: their generation in the page and world.
    QHash<const void*, std::pair<int, World>> m_snapshotInfo;
};
