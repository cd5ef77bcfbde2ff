#pragma once

// Waiting for the engine while events keep running.

#include <functional>

namespace WebView {

// Runs events until the condition holds or the time is over (no limit when
// negative); answers the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace WebView
