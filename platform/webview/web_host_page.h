#pragma once

// The engine page of a CHtmlView: decides navigations (nothing but the page
// scheme loads; a web link the user clicks opens on the desktop), answers
// the bridge prompts of trusted documents, shows alert/confirm/prompt in a
// page dialog and logs console messages.

#include "platform/webview/html_view.h"
#include "platform/webview/page_dialog.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWebEnginePage>

class PageRequestGuard;

class WebHostPage : public QWebEnginePage
{
    Q_OBJECT
public:
    WebHostPage(QWebEngineProfile* profile, CHtmlView* view);

    // The view goes: the page (kept until the engine is done with it)
    // answers nothing more.
    void detachView() { m_view = nullptr; }
    // A new top-level page: dialogs and refusals start anew.
    void newPage();
    // The first address a new window of the page went to: decided as a
    // navigation of the page itself.
    void navigateFromNewWindow(const QUrl& url, NavigationType type);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    // Shows the page's dialog; false when it was not shown or not accepted.
    bool runDialog(PageDialog::Kind kind, const QString& text, const QString& defaultAnswer, QString* answer);

    QPointer<CHtmlView> m_view;
    QElapsedTimer m_lastDialogEnd;
    bool m_dialogsStopped = false;
};

// Serves the page scheme from PageRoots.
class QWebEngineUrlSchemeHandler;
QWebEngineUrlSchemeHandler* CreatePageSchemeHandler(QObject* parent);
