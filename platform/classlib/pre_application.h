#pragma once

// Work that must happen before the application object exists (a library
// registering URL schemes, for instance). A library registers its hook with a
// static PreApplicationHook; main calls RunBeforeApplicationHooks first.

#include <functional>

class PreApplicationHook
{
public:
    explicit PreApplicationHook(void (*hook)());
};

// Runs every registered hook once, in registration order.
void RunBeforeApplicationHooks();
