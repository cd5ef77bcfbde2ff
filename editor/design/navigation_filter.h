#pragma once

// What the design view and the preview let a navigation do. Prefixes are
// compared without regard to case.

#include <QString>

enum class NavigationVerdict {
    Proceed,
    VirtualInstrument, // "kv-vi:" and "kv-exec:": cancelled with the virtual-instrument message
    Silent,            // "kv-hlp:": cancelled without a message
    ExternalRefused,   // "http:": cancelled with the external-page message
};

NavigationVerdict FilterNavigation(const QString& url);
