#pragma once

// Ids for new elements of a page.

#include "platform/html/html_dom.h"

#include <QString>

// The prefix followed by four upper-case hexadecimal digits ("txt03AF") that
// no element of the page uses as its id or name. The digits come from one
// random generator of the process.
QString CreateUniqueId(const HtmlDocument& document, const QString& prefix);
