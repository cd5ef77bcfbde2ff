/*
 * Shows the installation's report page in an HTML view and lets the page's scripts call four
 * methods through window.external, which the constructor registers. On the initial update, when
 * the view is visible, and on every showing, it reads the report address from the application
 * profile under "Settings". It navigates only when that address differs from the last one, and
 * shows the bundled introduction when the address is empty. GetHistory and GetResultQA read one
 * learner's store through the document. GetConfig hands out the configuration XML with its
 * connection strings masked.
 */
#include "classwarden/view_html_report.h"

#include "classwarden/the_doc.h"
#include "framework/core/system_utilities.h"
#include "framework/sql/initialization_string.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/win_app.h"
#include "userdata/user_data_storage.h"

#include <QFileInfo>

namespace {
// The user's store of the login, opened read-only for one call and closed
// before it returns; a file that cannot be read is named in a message.
template<class Read>
void withUserFile(CTheDoc* document, const QString& login, Read read)
{
    // With no document or an empty login the callback never runs, so each caller returns its empty
    // default text.
    if (document && !login.isEmpty())
        document->ReadUserFile(login, [&](CUserDataStorage& storage) { read(static_cast<CUserDataBase&>(storage)); });
}
} // namespace

CViewHtmlReport::CViewHtmlReport(QWidget* parent)
    : CHtmlView(parent)
{
    // Each entry gives the name scripts call, the argument kinds (two texts for the learner
    // lookups, none for the configuration), the result kind and the handler. Every handler wraps
    // its QString in a QVariant.
    SetExternalMethods({
        {QStringLiteral("GetHistory"), {ExternalArg::Text, ExternalArg::Text}, ExternalResult::Text, false,
         [this](ExternalCall& call) { return QVariant(GetHistory(call.text(0), call.text(1))); }},
        {QStringLiteral("GetResultQA"), {ExternalArg::Text, ExternalArg::Text}, ExternalResult::Text, false,
         [this](ExternalCall& call) { return QVariant(GetResultQA(call.text(0), call.text(1))); }},
        {QStringLiteral("GetConfigName"), {}, ExternalResult::Text, false,
         [this](ExternalCall&) { return QVariant(GetConfigName()); }},
        {QStringLiteral("GetConfig"), {}, ExternalResult::Text, false,
         [this](ExternalCall&) { return QVariant(GetConfig()); }},
    });
}

CViewHtmlReport::~CViewHtmlReport() = default;

CTheDoc* CViewHtmlReport::theDoc() const
{
    return dynamic_cast<CTheDoc*>(GetDocument());
}

QString CViewHtmlReport::ProfileValueName()
{
    return FormatWithLanguageAbbrev(QStringLiteral("Reports%s"));
}

void CViewHtmlReport::OnInitialUpdate()
{
    CHtmlView::OnInitialUpdate();
    // A hidden view does not navigate here; showEvent does it later, on each showing.
    if (isVisible())
        showStartPage();
}

void CViewHtmlReport::showEvent(QShowEvent* event)
{
    CHtmlView::showEvent(event);
    showStartPage();
}

void CViewHtmlReport::showStartPage()
{
    const CWinApp* app = AfxGetApp();
    // Without an application object the address is empty, so the introduction is shown.
    const QString address = app ? app->GetProfileString(QStringLiteral("Settings"), ProfileValueName()) : QString();
    // The same address again keeps the report as it was between page switches.
    if (address == m_lastAddress)
        return;
    // The empty address is remembered too, so once the introduction is shown it is not loaded
    // again until the profile holds an address.
    m_lastAddress = address;
    if (!address.isEmpty())
        Navigate(address);
    else
        Navigate(QStringLiteral("res:23/intro.html"));
}

QString CViewHtmlReport::GetHistory(const QString& login, const QString& course) const
{
    QString xml;
    withUserFile(theDoc(), login, [&](CUserDataBase& store) { xml = store.GetHistoryXml(course); });
    return xml;
}

QString CViewHtmlReport::GetResultQA(const QString& login, const QString& course) const
{
    QString xml;
    withUserFile(theDoc(), login, [&](CUserDataBase& store) {
        // A course with no score returns empty text without building a question database; a failed
        // LoadScore also leaves the text empty.
        if (!store.HasScore(course))
            return;
        CDatabaseQA database;
        if (store.LoadScore(course, database))
            xml = database.GetResultsXml();
    });
    return xml;
}

QString CViewHtmlReport::GetConfigName() const
{
    const CTheDoc* document = theDoc();
    return document ? document->GetConfigPath() : QString();
}

QString CViewHtmlReport::GetConfig() const
{
    const CTheDoc* document = theDoc();
    if (!document || !document->HasConfig() || document->GetXmlDocument().isNull())
        return {};
    // A copy whose connections carry no password: the page may be remote.
    XmlDocument copy;
    // The copy comes from serialising and reparsing the document's XML, so the masking below never
    // changes the document itself. A parse failure returns empty text, not the unmasked XML.
    if (!XmlLoadText(copy, XmlGetXml(document->GetXmlDocument())))
        return {};
    const XmlNodeList connections = XmlSelectNodes(copy, QStringLiteral("//Connections/Connection"));
    for (int32_t i = 0; i < XmlGetLength(connections); ++i) {
        const XmlNode connection = XmlGetItem(connections, i);
        // The whole text of each Connection element is taken as an initialization string and
        // replaced by its masked form.
        XmlSetText(connection, CInitializationString::Masked(XmlGetText(connection)));
    }
    return XmlGetXml(copy);
}
