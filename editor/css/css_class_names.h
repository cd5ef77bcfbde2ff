#pragma once
// Class names the style builder gives elements: a name the user types must
// be a CSS identifier; an empty one is replaced by "style" and the smallest
// number from 1 that no element of the page has as a class.

#include "platform/html/html_dom.h"

#include <QString>

class CssClassNames
{
public:
    static bool IsCssIdentifier(const QString& name);
    static QString UnusedClassName(const HtmlDocument& page);
    // The class attribute with the name added once; the element's own classes stay.
    static QString AddClass(const QString& classAttribute, const QString& name);
};
