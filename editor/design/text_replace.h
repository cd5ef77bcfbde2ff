#pragma once

// Replace All of the design page: every place of a text in the page's
// visible text (not in scripts, style blocks or comments) is replaced, case
// ignored. A place that runs across tags is not found.

#include "platform/html/html_dom.h"

#include <QString>

// The number of places replaced.
int ReplaceAllText(HtmlDocument& document, const QString& find, const QString& replacement);
