#pragma once

// The one place where a view hands an address to the desktop (the user's
// browser for web addresses). Tests put their own opener in its place.

#include <QUrl>

#include <functional>

namespace WebView {

using DesktopOpener = std::function<void(const QUrl&)>;

// Opens the address with the desktop's handler (or the opener set).
void OpenOnDesktop(const QUrl& url);
// Sets the opener (an empty one restores the desktop's) and returns the one before.
DesktopOpener SetDesktopOpener(DesktopOpener opener);

} // namespace WebView
