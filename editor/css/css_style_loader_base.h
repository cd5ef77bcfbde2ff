#pragma once
// Moves a style record between a dialog and a style object: a rule of a
// sheet or an element's style attribute. CssStyleAccess<Target> reads the
// object's declaration block and writes it back; the block is written back
// only when its text changed.

#include "editor/css/css_block_exchange.h"
#include "editor/css/css_declaration_block.h"
#include "editor/css/css_style.h"

template <class Target>
struct CssStyleAccess;

template <class Target>
class CCssStyleLoaderBase : public CCssStyle
{
public:
    void Load(const Target& style, const QString& base)
    {
        basePath = base;
        CssBlockExchange::Load(*this, CssStyleAccess<Target>::Read(style));
    }

    void Save(Target& style)
    {
        change(style, [this](CssDeclarationBlock& block) { CssBlockExchange::Save(*this, block); });
    }

    void SetOrRemoveAttribute(Target& style, const QString& name, const QString& value)
    {
        change(style, [&](CssDeclarationBlock& block) { CssBlockExchange::SetOrRemoveAttribute(block, name, value); });
    }

    bool RemoveAttribute(Target& style, const QString& name)
    {
        bool removed = false;
        change(style, [&](CssDeclarationBlock& block) { removed = CssBlockExchange::RemoveAttribute(block, name); });
        return removed;
    }

    void PutClip(Target& style, const QString& text)
    {
        change(style, [&](CssDeclarationBlock& block) { CssBlockExchange::PutClip(block, text); });
    }

private:
    template <class Edit>
    static void change(Target& style, Edit edit)
    {
        CssDeclarationBlock block = CssStyleAccess<Target>::Read(style);
        const QString before = block.cssText();
        edit(block);
        if (block.cssText() != before)
            CssStyleAccess<Target>::Write(style, block);
    }
};
