#pragma once
// The style record of a rule of a style sheet.

#include "editor/css/css_style_loader_base.h"
#include "editor/css/css_style_rule.h"

template <>
struct CssStyleAccess<CssStyleRule*>
{
    static CssDeclarationBlock Read(CssStyleRule* rule) { return rule ? rule->style() : CssDeclarationBlock(); }
    static void Write(CssStyleRule* rule, const CssDeclarationBlock& block)
    {
        if (rule)
            rule->style() = block;
    }
};

class CCssRuleStyleLoader : public CCssStyleLoaderBase<CssStyleRule*>
{
};
