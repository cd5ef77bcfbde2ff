#pragma once
// One style sheet of a page: the text of a STYLE element, or the file a
// LINK with rel "stylesheet" names, with what is needed to write it back.

#include "editor/css/css_sheet_encoding.h"
#include "editor/css/css_style_sheet.h"

#include "platform/html/html_dom.h"

#include <QString>
#include <QUrl>

class CssPageSheet
{
public:
    enum Kind { StyleElement, LinkedFile };

    Kind kind = StyleElement;
    HtmlElement element;   // the STYLE or LINK element in the page
    QString href;          // a LINK's href as written
    QUrl url;              // the href resolved against the page
    QString path;          // the local file a LINK names; empty for other URLs
    bool readable = false; // the file was there and read
    CssSheetEncoding encoding;
    QString originalText;  // the text at loading, for Cancel and to know what changed
    CssStyleSheet sheet;

    bool changed() const { return sheet.cssText() != originalText; }
};
