#pragma once

// The Preview tab: the page as a browser shows it, from its file or from the
// text the page views hand it. Only what the page views ask of it is here.

#include "platform/webview/html_view.h"

class CViewPreview : public CHtmlView
{
    Q_OBJECT
public:
    explicit CViewPreview(QWidget* parent = nullptr);

    // An empty address shows "about:blank".
    void NavigateTo(const QString& url);
    // Shows the text as the page at the page file's address.
    void LoadPageText(const QString& text, const QString& pagePath);

    void OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel) override;
};
