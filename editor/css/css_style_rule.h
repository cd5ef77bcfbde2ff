#pragma once
// A style rule of a sheet: its selector text and its declaration block, each
// kept as written.

#include "editor/css/css_declaration_block.h"

#include <QString>

class CssStyleRule
{
public:
    // prelude: the selector as written up to "{", blank text included;
    // closed: the block ends with "}" (a sheet may end inside a block).
    CssStyleRule(QString prelude, QStringView block, bool closed);

    QString selectorText() const;
    void setSelectorText(const QString& selector);
    CssDeclarationBlock& style() { return m_style; }
    const CssDeclarationBlock& style() const { return m_style; }
    QString cssText() const;

private:
    QString m_prelude;
    CssDeclarationBlock m_style;
    bool m_closed = true;
};
