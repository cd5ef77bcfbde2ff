#include "editor/view_preview.h"

#include "editor/page_navigation.h"
#include "framework/html/live/html_view_text.h"

CViewPreview::CViewPreview(QWidget* parent)
    : CHtmlView(parent)
{
    setObjectName(QStringLiteral("ViewPreview"));
    // An author's page as a browser shows it.
    SetRemoteContentAllowed(true);
    SetFileLinksAllowed(true);
}

void CViewPreview::NavigateTo(const QString& url)
{
    Navigate(url.isEmpty() ? QStringLiteral("about:blank") : url);
}

void CViewPreview::LoadPageText(const QString& text, const QString& pagePath)
{
    HtmlLoadFromText(*this, text, pagePath);
}

void CViewPreview::OnBeforeNavigate2(const QString& url, bool, bool, bool& cancel)
{
    if (RefusePageNavigation(url))
        cancel = true;
}
