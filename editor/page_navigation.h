#pragma once

// What the design view and the preview do with a navigation the page asks
// for: links to virtual instruments, programs and help topics, and web pages
// over plain http, go nowhere (with a message where the person should know).

#include <QString>

// True when the navigation is cancelled; the message, if any, is shown.
bool RefusePageNavigation(const QString& url);
