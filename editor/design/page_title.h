#pragma once

// Gives a page a new title: the document's title, and the first of the
// page's own title places that it has (the element with id or name
// "pageTitle"; else the first td of class "title", whose text is replaced
// inside its markup; else the first h1 of class "topic"; else the first div
// of class "page-header-text").

#include "platform/html/html_dom.h"

#include <QString>

void ApplyPageTitle(HtmlDocument& document, const QString& title);
