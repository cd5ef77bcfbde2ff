#pragma once

// The style builder's commands on the design view's page: the inline style
// of the chosen element (or of the elements of its scope) set from a style
// record, or a new class rule in the page's own style sheet that these
// elements join while they lose their inline style. Each command is one
// undo step "Formatting" of the view's editing scope.

#include "editor/design/editing_scope.h"
#include "platform/html/html_dom.h"

#include <QString>

#include <vector>

class CCssStyleLoader;
class ICssEditHost;
class QWidget;

// Where the builder's values go: the element only, the elements with its
// tag among its parent's children (itself included), or every element with
// its tag in the page.
enum class StyleScope { Element = 0, SameLevel = 1, Document = 2 };

std::vector<HtmlElement> StyleScopeElements(const HtmlDocument& page, const HtmlElement& element, StyleScope scope);

// The page's first STYLE element; a new one at the end of HEAD when it has
// none.
HtmlElement FindOrCreateLocalStyleSheet(HtmlDocument& page);

// Writes the record into the inline style of every element, in one unit;
// nothing (NoScope) for no elements.
UnitOutcome ApplyStyleToElements(IEditingScope& scope, CCssStyleLoader& style,
                                 const std::vector<HtmlElement>& elements);
// Every element keeps its own classes and gains the class once, and loses
// its inline style, in one unit; nothing (NoScope) for no elements.
UnitOutcome ApplyClassToElements(IEditingScope& scope, const QString& className,
                                 const std::vector<HtmlElement>& elements);

struct StyleClassRequest
{
    HtmlElement element;      // whose inline style, with the record saved into it, gives the declarations
    QString name;             // empty: the first "style<n>" no class of the page uses
    bool globalTemplate = false; // ".name" instead of "TAG.name"
    std::vector<HtmlElement> elements; // the elements that join the class
};
// In one unit: the rule appended to the page's own sheet, and the class
// given to the elements as ApplyClassToElements does. The selector made, or
// empty when the unit did not apply.
QString CreateStyleClass(IEditingScope& scope, CCssStyleLoader& style, const StyleClassRequest& request);

// Command "Format...": the style builder on the element the selection
// names, in one scope of the host's view.
void BuildStyle(ICssEditHost& host, QWidget* parent);
