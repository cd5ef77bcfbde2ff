/*
 * Routes addresses to the desktop's handler unless a replacement opener has been set. Tests swap
 * that opener in and out through one function-local static.
 */
#include "platform/webview/desktop_opener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcDesktopOpener, "tessaly.webview.desktop")

namespace WebView {

namespace {

DesktopOpener& opener()
{
    static DesktopOpener current;
    return current;
}

} // namespace

void OpenOnDesktop(const QUrl& url)
{
    if (opener()) {
        opener()(url);
        return;
    }
    // A refusal is only logged; the caller learns nothing of it.
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcDesktopOpener) << "The desktop could not open" << url.toString();
}

DesktopOpener SetDesktopOpener(DesktopOpener replacement)
{
    // The previous opener is returned so a test can put it back.
    return std::exchange(opener(), std::move(replacement));
}

} // namespace WebView
