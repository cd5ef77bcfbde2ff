/*
 * Stores each hook as its static registrar is built, then runs the whole list once, in
 * registration order, on the first RunBeforeApplicationHooks call.
 */
#include "platform/classlib/pre_application.h"

#include <vector>

namespace {

// A function-local static is built on first use, so registrars in other files' static objects find
// the list ready whatever their initialization order.
std::vector<void (*)()>& hooks()
{
    static std::vector<void (*)()> list;
    return list;
}

} // namespace

PreApplicationHook::PreApplicationHook(void (*hook)())
{
    hooks().push_back(hook);
}

void RunBeforeApplicationHooks()
{
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    for (void (*hook)() : hooks())
        hook();
}
