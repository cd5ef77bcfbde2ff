#pragma once

// What the design view decides about the element a command works on: which
// context menu it gets, whether its HTML may be edited directly, the markup
// that wraps a selection, and how a simple CSS selector splits.

#include "platform/html/html_dom.h"

#include <QString>

#include <cstdint>

// The markup of a page break; the printable version counts its pages by it.
inline QString PageBreakHtml()
{
    return QStringLiteral("<hr class=\"PageBreak\" />");
}

// Menu resources of the design view's context menus.
enum DesignContextMenu : uint32_t {
    kMenuElement = 60,
    kMenuTable = 61,
    kMenuTableCell = 62,
    kMenuImage = 63,
    kMenuObject = 64,
    kMenuScript = 65,
    kMenuComment = 66,
    kMenuLayout = 67,
    kMenuFlash = 68,
    kMenuPlugin = 69,
    kMenuQuestion = 70,
};

// The question the element lies in: the element itself or its nearest
// ancestor that is a form whose name, or a div whose id, begins with "QA".
HtmlElement QuestionElementOf(const HtmlElement& element);

// The context menu for the element under the click (a comment node counts
// as the tag "!"); 0 without an element.
uint32_t ContextMenuForElement(const HtmlElement& element);

// Edit HTML is offered for every element but the parts of a page and of a
// table that cannot stand alone (BODY, HEAD, TD, TR, ...); the tag name is
// the upper-case one.
bool CanEditElementHtml(const QString& upperCaseTag);

// The selection's HTML inside a new element of the tag, with the class and
// id given (empty ones left out, class first). Values are escaped; the start
// tag ends with a blank before ">".
QString WrapSelectionHtml(const QString& tag, const QString& id, const QString& className,
                          const QString& selectedHtml);

// A selector of one word split into its first part and the rest: ".a" and
// "#a" give the mark and the name, "p.a.b" the tag and the first class ("p",
// "a"). False, with both parts empty, for a selector of several words.
bool SplitSimpleSelector(const QString& selector, QString& first, QString& second);
