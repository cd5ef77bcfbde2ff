/*
 * Formats a question source into memory and serves it under a per-view page name inside a folder
 * registered with PageRoots, so the page's relative links resolve against that folder. The
 * constructor installs the window.external methods. ShowSource chooses the folder, formats the
 * source, drops an earlier override at another address and loads the text. releasePage drops the
 * served override; NavigateBlank and the destructor both call it.
 */
#include "controls/qapreview/preview_qa.h"

#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/database_qa.h"
#include "platform/webview/page_roots.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

CPreviewQA::CPreviewQA(QWidget* parent)
    : CHtmlView(parent)
    // A name of this view only: its page never meets another view's, nor a
    // file of the folder that a user named alike.
    , m_pageName(QStringLiteral("preview-%1.html").arg(QUuid::createUuid().toString(QUuid::Id128)))
{
    // Both EvalQA forms share this handler. It reads only the first text argument and throws when
    // the call carries no page.
    const auto evaluate = [this](ExternalCall& call) {
        if (call.page.isNull())
            throw std::invalid_argument("the preview has no page");
        const QString text = call.text(0);
        return QVariant(GetDatabase().EvaluateForms(call.page, &text));
    };
    SetExternalMethods({
        {QStringLiteral("IsTessalyStandAlone"), {}, ExternalResult::Bool, false,
         [](ExternalCall&) { return QVariant(true); }},
        {QStringLiteral("EvalQA"), {ExternalArg::Text}, ExternalResult::Bool, true, evaluate},
        {QStringLiteral("EvalQA2"), {ExternalArg::Text, ExternalArg::Text}, ExternalResult::Bool, true, evaluate},
    });
}

CPreviewQA::~CPreviewQA()
{
    releasePage();
}

QString CPreviewQA::PreviewFolder()
{
    const QString path = GetDatabase().path;
    if (!path.isEmpty())
        return QFileInfo(path).absolutePath();
    // Made once and kept for the view's life, so a database without a path previews in the same
    // folder on every call.
    if (!m_privateFolder)
        m_privateFolder = std::make_unique<QTemporaryDir>();
    return m_privateFolder->isValid() ? m_privateFolder->path() : QString();
}

bool CPreviewQA::ShowSource(CFormatterQA& formatter, const QString& source)
{
    const QString folder = PreviewFolder();
    if (folder.isEmpty())
        return false;
    const QString html = formatter.FormatPage(source);
    if (html.isEmpty())
        return false;
    QUrl address = PageRoots::instance().addFolder(folder);
    address.setPath(address.path() + m_pageName);
    // A new folder gives a new address, so the override at the old address is dropped before the
    // new text is loaded there.
    if (address != m_address)
        releasePage();
    m_address = address;
    return LoadText(html, address);
}

void CPreviewQA::NavigateBlank()
{
    Navigate(QStringLiteral("about:blank"));
    // The blank page is requested first, and then the old page text stops being served.
    releasePage();
}

void CPreviewQA::OnNavigateError(const QString&, int, bool& cancel)
{
    cancel = true;
}

void CPreviewQA::releasePage()
{
    if (!m_address.isEmpty())
        PageRoots::instance().removeOverride(m_address);
    m_address.clear();
}
