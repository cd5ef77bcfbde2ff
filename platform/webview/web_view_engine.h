#pragma once

// The engine library's HtmlEngine: every CHtmlView's widget, page, request
// guard and watchdog, made and driven on the engine's own types. Only the
// engine library builds this; programs reach it through HtmlEngine::get().

#include "platform/webview/html_engine.h"

class WebViewEngine : public HtmlEngine
{
public:
    QWebEngineProfile* profile() override;
    void create(CHtmlView& view) override;
    void destroy(CHtmlView& view) override;
    void load(CHtmlView& view, const QUrl& url) override;
    void trigger(CHtmlView& view, Action action) override;
    bool isEnabled(const CHtmlView& view, Action action) override;
    QUrl url(const CHtmlView& view) override;
    QString title(const CHtmlView& view) override;
    bool canGoBack(const CHtmlView& view) override;
    bool canGoForward(const CHtmlView& view) override;
    void newPage(CHtmlView& view) override;
    void watch(CHtmlView& view) override;
    void setLoading(CHtmlView& view, bool loading) override;
    void noteRefused(CHtmlView& view, const QUrl& address) override;
    void setMainScript(CHtmlView& view, const QString& name, const QString& source) override;
    void addApplicationScript(CHtmlView& view, const QString& name, const QString& source) override;
    void runScript(CHtmlView& view, const QString& source, CHtmlView::World world,
                   std::function<void(const QVariant&)> done) override;
    void setPageScriptsEnabled(CHtmlView& view, bool enabled) override;
    void setApplicationChannel(CHtmlView& view, QWebChannel* channel) override;
    void setRemoteContentAllowed(CHtmlView& view, bool allowed) override;
    bool print(CHtmlView& view, QPrinter& printer) override;
};
