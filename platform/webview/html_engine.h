#pragma once

// The web engine's side of every CHtmlView. The engine lives in a library of
// its own that programs load when their first view needs it (after their
// frame is shown), so that a program starts without loading and relocating
// the engine's hundred libraries. The library holds everything that touches
// the engine's types and answers through this interface; HtmlEngine::get()
// loads it once. A program or test that uses the engine's types itself
// (QWebEnginePage through CHtmlView::page(), QWebChannel) links the engine's
// Qt libraries too, never this library.

#include "platform/webview/html_view.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QPrinter;
class QWebChannel;
class QWebEngineProfile;

// The entry point the library exports: its one engine object.
inline constexpr char kHtmlEngineEntryPoint[] = "tessaly_html_engine";
// The library's file name, looked for beside the program, in the installed
// library folder and in the build's program folder (programs of the build only).
inline constexpr char kHtmlEngineLibraryName[] = "libtessaly_webengine.so";

class HtmlEngine
{
public:
    enum class Action { Back, Forward, Reload, Stop, Copy, Cut, Paste };

    virtual ~HtmlEngine() = default;

    // The engine, loaded on the first call; null when the library could not
    // be loaded (the user is told once, and views stay empty).
    static HtmlEngine* get();
    // Loads the engine from the first of the files that exists; null with
    // the reason when none loads.
    static HtmlEngine* load(const QStringList& candidates, QString* error);
    // Where get() looks for the library, in that order.
    static QStringList candidates();
    // For tests of a program without its engine: get() looks here instead.
    static void setCandidatesForTesting(const QStringList& candidates);

    virtual QWebEngineProfile* profile() = 0;

    // Makes the view's engine widget and page and loads what was asked for
    // before; Undoes it when the view goes (a page the engine still holds
    // stays, hidden, until the engine is done with it).
    virtual void create(CHtmlView& view) = 0;
    virtual void destroy(CHtmlView& view) = 0;

    virtual void load(CHtmlView& view, const QUrl& url) = 0;
    virtual void trigger(CHtmlView& view, Action action) = 0;
    virtual bool isEnabled(const CHtmlView& view, Action action) = 0;
    virtual QUrl url(const CHtmlView& view) = 0;
    virtual QString title(const CHtmlView& view) = 0;
    virtual bool canGoBack(const CHtmlView& view) = 0;
    virtual bool canGoForward(const CHtmlView& view) = 0;

    // A new top-level page started loading.
    virtual void newPage(CHtmlView& view) = 0;
    // The page's watchdog: a watch after a load or a command, and whether
    // the page loads.
    virtual void watch(CHtmlView& view) = 0;
    virtual void setLoading(CHtmlView& view, bool loading) = 0;
    // Logs an address refused for the page shown now.
    virtual void noteRefused(CHtmlView& view, const QUrl& address) = 0;

    // Replaces the main-world script of that name run in every document.
    virtual void setMainScript(CHtmlView& view, const QString& name, const QString& source) = 0;
    virtual void addApplicationScript(CHtmlView& view, const QString& name, const QString& source) = 0;
    virtual void runScript(CHtmlView& view, const QString& source, CHtmlView::World world,
                           std::function<void(const QVariant&)> done) = 0;
    virtual void setPageScriptsEnabled(CHtmlView& view, bool enabled) = 0;
    virtual void setApplicationChannel(CHtmlView& view, QWebChannel* channel) = 0;
    virtual void setRemoteContentAllowed(CHtmlView& view, bool allowed) = 0;

    virtual bool print(CHtmlView& view, QPrinter& printer) = 0;
};
