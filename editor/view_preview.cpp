/*
 * Connects the preview's web view to page scripts. The constructor allows remote content and file
 * links and gives PageScriptMethods two callbacks: the course folder and question creation.
 * CreateQA uses the view's formatter, or else the application's, and inserts the question through
 * a CDatabaseQA set to the course database path. Each navigation is checked by
 * RefusePageNavigation.
 */
#include "editor/view_preview.h"

#include "editor/design/page_script_methods.h"
#include "editor/page_navigation.h"
#include "editor/the_app.h"
#include "framework/html/live/html_view_text.h"
#include "model/questions/database_qa.h"

CViewPreview::CViewPreview(QWidget* parent)
    : CHtmlView(parent)
{
    setObjectName(QStringLiteral("ViewPreview"));
    // An author's page as a browser shows it.
    SetRemoteContentAllowed(true);
    SetFileLinksAllowed(true);
    SetExternalMethods(PageScriptMethods({
        [this] { return m_course.folder ? m_course.folder() : QString(); },
        [this](const HtmlDocument& page, const QString& ident) { return CreateQA(page, ident); },
    }));
}

void CViewPreview::NavigateTo(const QString& url)
{
    Navigate(url.isEmpty() ? QStringLiteral("about:blank") : url);
}

void CViewPreview::LoadPageText(const QString& text, const QString& pagePath)
{
    HtmlLoadFromText(*this, text, pagePath);
}

bool CViewPreview::CreateQA(const HtmlDocument& page, const QString& ident)
{
    // With neither a formatter of its own nor an application, nothing is rendered and false is
    // returned.
    CFormatterQA* formatter = m_formatter;
    if (!formatter && GetTheApp())
        formatter = &GetTheApp()->GetFormatter();
    if (!formatter)
        return false;
    CDatabaseQA database;
    // Without a databasePath callback the path is left empty.
    database.path = m_course.databasePath ? m_course.databasePath() : QString();
    return database.InsertItemHtml(page, ident, *formatter);
}

void CViewPreview::OnBeforeNavigate2(const QString& url, bool, bool, bool& cancel)
{
    if (RefusePageNavigation(url))
        cancel = true;
}
