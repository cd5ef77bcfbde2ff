/*
 * Shows the score report for the document's current user and content in an HTML view, and exposes
 * a set of host methods that the page can call back. RefreshReport picks either the content's own
 * report page (in extended mode) or the ScoreList.html template and passes the user and content in
 * the URL. Row commands are forwarded to the summary list before the page is refreshed. Export
 * reads the same score data as text from the content's question database.
 */
#include "reporter/view_report.h"

#include "framework/core/lang_resource_manager.h"
#include "framework/html/page_cleanup.h"
#include "framework/sql/initialization_string.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/templates.h"
#include "model/questions/condition_lexer.h"
#include "model/questions/database_qa_score.h"
#include "platform/classlib/message_box.h"
#include "platform/webview/page_roots.h"
#include "platform/winapi/lang_id.h"
#include "reporter/core/cell_texts.h"
#include "reporter/grid_export_dialog.h"
#include "reporter/reporter_ids.h"
#include "framework/widgets/wait_cursor.h"
#include "reporter/the_doc.h"
#include "reporter/view_list.h"

#include <QApplication>
#include <QUrlQuery>

namespace {

// Builds one page-callable method description. worksOnPage marks methods whose handler is given
// the calling page in call.page.
ExternalMethod method(const char16_t* name, QList<ExternalArg> arguments, ExternalResult result,
                      std::function<QVariant(ExternalCall&)> handler, bool worksOnPage = false)
{
    ExternalMethod m;
    m.name = QString::fromUtf16(name);
    m.arguments = std::move(arguments);
    m.result = result;
    m.worksOnPage = worksOnPage;
    m.handler = std::move(handler);
    return m;
}

} // namespace

CViewReport::CViewReport(CViewList* summaryList, QWidget* parent)
    : CHtmlView(parent), m_summaryList(summaryList)
{
    installHostMethods();
    OnCommand(ID_EXTENDED_REPORT, [this] { OnExtendedReport(); });
    OnUpdateCommand(ID_EXTENDED_REPORT, [this](CCmdUI& ui) {
        ui.Enable(m_contentPage);
        ui.SetCheck(m_extended);
    });
    // Next and previous row move the summary list's focus, which changes the current user and
    // content, and then reload the page for the new row.
    for (const bool next : {true, false}) {
        const CommandId id = next ? ID_NEXT_ROW : ID_PREV_ROW;
        OnCommand(id, [this, next] {
            if (m_summaryList)
                m_summaryList->MoveRow(next);
            RefreshReport();
        });
        OnUpdateCommand(id, [this, next](CCmdUI& ui) { ui.Enable(m_summaryList && m_summaryList->CanMoveRow(next)); });
    }
    OnCommand(ID_FILE_EXPORT, [this] { OnFileExport(); });
    OnUpdateCommand(ID_FILE_EXPORT, [this](CCmdUI& ui) {
        CTheDoc* doc = GetTheDoc();
        ui.Enable(doc && doc->CanShowResultsList());
    });
}

CTheDoc* CViewReport::GetTheDoc() const
{
    return dynamic_cast<CTheDoc*>(GetDocument());
}

// A hidden report is not refreshed on selection changes.
void CViewReport::OnUpdate(CView* sender, long hint, CObject*)
{
    (void)sender;
    if (hint == HINT_SELECTION && isVisible())
        RefreshReport();
}

void CViewReport::RefreshReport()
{
    CTheDoc* doc = GetTheDoc();
    CContent* content = doc ? doc->GetCurrentContent() : nullptr;
    const QString own = content ? content->GetReportPath() : QString();
    m_contentPage = !own.isEmpty();
    QString page = own;
    // The content's own page is used only when extended mode is on. In every other case the
    // ScoreList.html template is used.
    if (!m_contentPage || !m_extended) {
        CTemplates templates;
        page = templates.FindFile(QStringLiteral("ScoreList.html"));
    }
    m_pagePath = page;
    if (page.isEmpty()) {
        Navigate(QStringLiteral("about:blank"));
        // Once, not at every row: the list would otherwise stay blank without a word.
        if (!m_toldNoScoreList) {
            m_toldNoScoreList = true;
            AfxMessageBox(LoadResourceString(IDS_NO_SCORE_LIST,
                                             QStringLiteral("The Results List needs the page %1 of the templates "
                                                            "folder, which is not installed; the list stays empty."))
                              .arg(QStringLiteral("ScoreList.html")),
                          MB_OK | MB_ICONEXCLAMATION);
        }
        return;
    }
    // Reset after a successful lookup, so the message can appear again if the page later goes
    // missing again.
    m_toldNoScoreList = false;
    // The page asks for the history by login and content id: it finds
    // them in its address.
    QUrl url = PageRoots::instance().urlOfLocalFile(page, true);
    // Without a current user or content, the page is opened without a query.
    if (CUser* user = doc ? doc->GetCurrentUser() : nullptr; user && content) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("user"), user->m_strLoginName);
        query.addQueryItem(QStringLiteral("content"), content->m_strName);
        url.setQuery(query);
    }
    Navigate(url.toString());
}

void CViewReport::OnExtendedReport()
{
    m_extended = !m_extended;
    RefreshReport();
}

bool CViewReport::OnShowContextMenu(ContextKind kind, const QPoint& globalPos)
{
    (void)globalPos;
    // The page's own menu would offer navigation away from the report.
    return kind == ContextKind::Default || kind == ContextKind::Image;
}

// Returns the configuration XML with each Connection's text masked. A missing or unparsable
// configuration gives an empty string.
QString CViewReport::ConfigText() const
{
    CTheDoc* doc = GetTheDoc();
    if (!doc || doc->GetConfig().m_doc.isNull())
        return QString();
    // A copy, with every connection's password masked: the page is not
    // trusted with the installation's database credentials.
    XmlDocument copy = XmlDocument::create();
    bool parsed = false;
    copy.loadXML(doc->GetConfig().m_doc.xml(), &parsed);
    if (!parsed)
        return QString();
    const XmlNodeList connections = XmlSelectNodes(copy, QStringLiteral("//Connections/Connection"));
    for (int32_t i = 0; i < XmlGetLength(connections); ++i) {
        const XmlNode connection = XmlGetItem(connections, i);
        XmlSetText(connection, CInitializationString::Masked(XmlGetText(connection)));
    }
    return copy.xml();
}

// Fills the page's title element with "content title (display name)" and its resTree element with
// the score HTML. Missing elements are skipped.
void CViewReport::showScore(HtmlDocument& page)
{
    CTheDoc* doc = GetTheDoc();
    CUser* user = doc ? doc->GetCurrentUser() : nullptr;
    CContent* content = doc ? doc->GetCurrentContent() : nullptr;
    if (!user || !content)
        return;
    const QString name = CResultTableBuilder::DisplayName(*user);
    if (HtmlElement title = page.elementById(QStringLiteral("title")); !title.isNull())
        title.setInnerText(FormatInsertions(QStringLiteral("%s (%s)"), {content->m_strTitle, name}));
    CDatabaseQAScore database;
    // If the content's database fails to load, the title has already been set but the tree is left
    // unchanged.
    if (!database.Load(content->GetDatabasePath()))
        return;
    QString html;
    try {
        html = database.GetScoreHtml(doc->FindScore(user->m_strLoginName, content->m_strName), doc->IsCourseMode());
    } catch (const CConditionError&) {
        // The evaluator showed its message; the page keeps what it had.
        return;
    }
    if (HtmlElement tree = page.elementById(QStringLiteral("resTree")); !tree.isNull())
        tree.setInnerHtml(html);
}

void CViewReport::installHostMethods()
{
    using A = ExternalArg;
    using R = ExternalResult;
    // Each entry gives the name the page calls, its argument and result kinds, and its handler.
    // Handlers give empty results when there is no document.
    SetExternalMethods({
        method(
            u"ScoPreparePrint", {}, R::None,
            [this](ExternalCall& call) -> QVariant {
                CTheDoc* doc = GetTheDoc();
                if (!doc || call.page.isNull())
                    return {};
                // The page's answers are restored before its form fields are frozen, so the frozen
                // fields show the saved answers when printed.
                doc->RestorePageAnswers(call.page);
                HtmlFreezeFormFields(call.page);
                if (CUser* user = doc->GetCurrentUser()) {
                    if (HtmlElement name = call.page.elementById(QStringLiteral("UserName")); !name.isNull())
                        name.setInnerText(u'(' + CResultTableBuilder::DisplayName(*user) + u')');
                }
                return {};
            },
            true),
        method(u"PrepareDocForPrint", {A::Document}, R::None,
               [](ExternalCall& call) -> QVariant {
                   if (!call.documents.isEmpty() && !call.documents.first().isNull())
                       HtmlFreezeFormFields(call.documents.first());
                   return {};
               }),
        method(u"GetHistory", {A::Text, A::Text}, R::Text,
               [this](ExternalCall& call) -> QVariant {
                   CTheDoc* doc = GetTheDoc();
                   return doc ? doc->GetHistoryXml(call.text(0), call.text(1)) : QString();
               }),
        method(u"GetResultQA", {A::Text, A::Text}, R::Text,
               [this](ExternalCall& call) -> QVariant {
                   CTheDoc* doc = GetTheDoc();
                   return doc ? doc->GetResultQA(call.text(0), call.text(1)) : QString();
               }),
        method(u"GetConfigName", {}, R::Text,
               [this](ExternalCall&) -> QVariant {
                   CTheDoc* doc = GetTheDoc();
                   return doc ? doc->GetConfigPath() : QString();
               }),
        method(u"GetConfig", {}, R::Text, [this](ExternalCall&) -> QVariant { return ConfigText(); }),
        method(u"GetLangId", {}, R::Text,
               [](ExternalCall&) -> QVariant {
                   return WinApi::languageInfo(GetLangResourceManager().GetLanguage()).abbreviation;
               }),
        method(
            u"ShowScore", {}, R::None,
            [this](ExternalCall& call) -> QVariant {
                if (!call.page.isNull())
                    showScore(call.page);
                return {};
            },
            true),
        method(u"ScoWriteData", {A::Text, A::Text}, R::Bool, [](ExternalCall&) -> QVariant { return false; }),
        method(u"ScoReadData", {A::Text}, R::Text,
               [this](ExternalCall& call) -> QVariant {
                   CTheDoc* doc = GetTheDoc();
                   return doc ? doc->ReadDataText(call.text(0)) : QString();
               }),
    });
}

// Builds a text export: a header line with the content title and the user's display name, followed
// by the score lines. Course mode adds an Attempts column. Any missing data or evaluation error
// gives an empty string.
QString CViewReport::ExportText(const QString& separator)
{
    CTheDoc* doc = GetTheDoc();
    CUser* user = doc ? doc->GetCurrentUser() : nullptr;
    CContent* content = doc ? doc->GetCurrentContent() : nullptr;
    if (!user || !content)
        return QString();
    CDatabaseQAScore database;
    if (!database.Load(content->GetDatabasePath()))
        return QString();
    const bool courses = doc->IsCourseMode();
    const QString header =
        courses ? ResourceText(IDS_EXPORT_COURSE_HEADER, QStringLiteral("%s (%s)\tAttempts\tMax. points\tPoints\r\n"))
                : ResourceText(IDS_EXPORT_EXAM_HEADER, QStringLiteral("%s (%s)\tMax. points\tPoints\r\n"));
    QString text = FormatInsertions(header, {content->m_strTitle, CResultTableBuilder::DisplayName(*user)});
    const CCourseScore* score = doc->FindScore(user->m_strLoginName, content->m_strName);
    try {
        // An empty separator uses GetScoreText's own default form. Otherwise the chosen separator
        // is passed in.
        text += separator.isEmpty() ? database.GetScoreText(score, courses)
                                    : database.GetScoreText(score, courses, &separator);
    } catch (const CConditionError&) {
        return QString();
    }
    return text;
}

void CViewReport::OnFileExport()
{
    CTheDoc* doc = GetTheDoc();
    if (!doc || !doc->CanShowResultsList())
        return;
    CGridExportDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // The wait cursor lasts while the database is loaded and the text is built. An empty result is
    // not delivered.
    CWaitCursor cursor;
    const QString text = ExportText(dialog.Separator());
    if (!text.isEmpty())
        DeliverExportText(text, dialog);
}
