#pragma once

// The few page operations the question model needs, on the off-screen (or
// live) page document.

#include "platform/html/html_dom.h"

#include <QString>

// The element whose id or name is the text receives the HTML; with a class
// name (an empty one clears it) its class too. False when there is none.
bool SetElementInnerHtml(const HtmlDocument& page, const QString& id, const QString& html,
                         const QString* className);

// The page's address: its file path, else its base address.
QString GetHtmlDocumentUrl(const HtmlDocument& page);
QString GetFormElementName(const HtmlElement& form);

// The page's address with "\" turned to "/" and cut after its last "/",
// followed by the relative name; empty when the result is no local file
// path (a URL of another scheme), which the question model never opens.
QString ResolvePageRelativePath(const HtmlDocument& page, const QString& relative);

bool IsCheckOrRadioInput(const HtmlElement& input);

class CResultRec;
// The answer of one form field (an input, a text area, a list; the first
// entry of a list stands for no choice) as a record with the field's id;
// false for any other element.
bool ReadAnswerElement(const HtmlElement& element, CResultRec& record);
