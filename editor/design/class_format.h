#pragma once

// The class drop-down's commands on an element: entry 0 takes away the
// element's class and inline style; another entry becomes its class, or is
// added to the class it has when `add` (Shift held) is given.

#include "platform/html/html_dom.h"

#include <QString>

void ApplyClassFormat(HtmlElement& element, int entryIndex, const QString& entry, bool add);
