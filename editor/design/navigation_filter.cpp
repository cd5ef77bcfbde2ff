/*
 * Maps a URL to a verdict by its scheme prefix, checked in the order shown. Only "http:" is
 * refused as external, so "https:" and any other scheme proceed.
 */
#include "editor/design/navigation_filter.h"

NavigationVerdict FilterNavigation(const QString& url)
{
    const auto startsWith = [&](const char* prefix) {
        return url.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (startsWith("kv-vi:") || startsWith("kv-exec:"))
        return NavigationVerdict::VirtualInstrument;
    if (startsWith("kv-hlp:"))
        return NavigationVerdict::Silent;
    if (startsWith("http:"))
        return NavigationVerdict::ExternalRefused;
    return NavigationVerdict::Proceed;
}
