#pragma once

// The engine page of a CHtmlView: decides navigations, answers the bridge
// prompts of trusted documents, shows alert/confirm/prompt through the
// message-box presenter and logs console messages.

#include <QWebEnginePage>

class CHtmlView;

class WebHostPage : public QWebEnginePage
{
    Q_OBJECT
public:
    WebHostPage(QWebEngineProfile* profile, CHtmlView* view);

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
    CHtmlView* m_view;
};

// Serves the page scheme from PageRoots.
class QWebEngineUrlSchemeHandler;
QWebEngineUrlSchemeHandler* CreatePageSchemeHandler(QObject* parent);
