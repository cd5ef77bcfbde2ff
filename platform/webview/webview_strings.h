#pragma once

// The texts the web view host shows itself, from the framework's strings.

#include <QString>

#include <cstdint>

enum class WebViewText : uint32_t {
    PageStoppedResponding = 61880, // "This page stopped responding."
    PageEnded = 61881,             // "This page ended unexpectedly."
    StopPageDialogs = 61882,       // "Don't let this page show more dialogs"
    PageNotPrinted = 61883,        // "The page could not be printed."
    EngineNotLoaded = 61884,       // "Pages cannot be shown: the web engine could not be loaded.\n\n%1"
};

QString WebViewString(WebViewText text);
