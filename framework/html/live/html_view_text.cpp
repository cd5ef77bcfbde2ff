/*
 * Adapts the off-screen document text functions to a live view. Reads take a snapshot through
 * WaitForSnapshot and hand it to the document forms of the same name. Writes go through the view's
 * LoadText, with the base address mapped into the page roots first.
 */
#include "framework/html/live/html_view_text.h"

#include "platform/webview/html_view.h"
#include "platform/webview/page_roots.h"
#include "platform/winapi/code_page.h"

#include <QFileInfo>

bool HtmlLoadFromText(CHtmlView& view, const QString& html, const QString& baseUrl)
{
    QUrl base;
    if (!baseUrl.isEmpty()) {
        const QUrl asUrl(baseUrl);
        // An address already in the page scheme is used as it is; anything else is read as a local
        // path when it starts with a slash, otherwise converted from a file URL.
        if (asUrl.scheme() == PageRoots::scheme()) {
            base = asUrl;
        } else {
            const QString path = baseUrl.startsWith(u'/') ? baseUrl : asUrl.toLocalFile();
            if (!path.isEmpty()) {
                // A folder is added as a root of its own; a file gets the page address of that
                // local file.
                if (QFileInfo(path).isDir()) {
                    base = PageRoots::instance().addFolder(path);
                } else {
                    base = PageRoots::instance().urlOfLocalFile(path, true);
                }
            }
        }
    }
    return view.LoadText(html, base);
}

bool SetDocumentHTML(CHtmlView& view, const QString& html)
{
    return view.LoadText(html, view.currentUrl());
}

bool GetDocumentHTML(CHtmlView& view, QString& text)
{
    const HtmlDocument document = view.WaitForSnapshot();
    return HtmlGetDocumentHtml(document, text);
}

QString HtmlGetSource(CHtmlView& view)
{
    return HtmlGetSource(view.WaitForSnapshot());
}

uint32_t HtmlGetCodePage(CHtmlView& view)
{
    return WinApi::codePageOfCharset(view.currentCharset());
}

bool HtmlSaveToFile(CHtmlView& view, const QString& path)
{
    HtmlDocument document = view.WaitForSnapshot();
    // A null snapshot returns false without calling the document save.
    return !document.isNull() && HtmlSaveToFile(document, path);
}
