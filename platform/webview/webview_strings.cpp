/*
 * Looks up each WebViewText by using its enum value as the resource id, and passes the matching
 * English text along as the fallback; a value outside the enum leaves that fallback empty.
 */
#include "platform/webview/webview_strings.h"

#include "platform/classlib/message_box.h"

QString WebViewString(WebViewText text)
{
    QString fallback;
    switch (text) {
    case WebViewText::PageStoppedResponding: fallback = QStringLiteral("This page stopped responding."); break;
    case WebViewText::PageEnded: fallback = QStringLiteral("This page ended unexpectedly."); break;
    case WebViewText::StopPageDialogs: fallback = QStringLiteral("Don't let this page show more dialogs"); break;
    case WebViewText::PageNotPrinted: fallback = QStringLiteral("The page could not be printed."); break;
    case WebViewText::EngineNotLoaded:
        fallback = QStringLiteral("Pages cannot be shown: the web engine could not be loaded.\n\n%1");
        break;
    }
    return LoadResourceString(static_cast<uint32_t>(text), fallback);
}
