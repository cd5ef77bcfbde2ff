#include "platform/classlib/help_context.h"

#include <utility>

namespace {
HtmlHelpHandler& handler()
{
    static HtmlHelpHandler current;
    return current;
}
} // namespace

HtmlHelpHandler SetHtmlHelpHandler(HtmlHelpHandler replacement)
{
    return std::exchange(handler(), std::move(replacement));
}

void AfxHtmlHelp(QWidget* window, uint32_t data, uint32_t command)
{
    if (handler())
        handler()(window, data, command);
}
