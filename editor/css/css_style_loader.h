#pragma once
// The style record of an element's inline style (its "style" attribute). An
// element without one loads as an empty block; saving a record that sets
// nothing adds no attribute.

#include "editor/css/css_style_loader_base.h"

#include "platform/html/html_dom.h"

template <>
struct CssStyleAccess<HtmlElement>
{
    static CssDeclarationBlock Read(const HtmlElement& element)
    {
        return CssDeclarationBlock(element.attributeText(QStringLiteral("style")));
    }
    static void Write(HtmlElement& element, const CssDeclarationBlock& block)
    {
        element.setAttribute(QStringLiteral("style"), block.cssText());
    }
};

class CCssStyleLoader : public CCssStyleLoaderBase<HtmlElement>
{
};
