#pragma once
// Moves a style record to and from a declaration block. Saving writes only
// the properties whose text differs from what loading the block gives, so a
// record loaded and saved unchanged leaves the block's text as it was, and
// properties the record does not know are never touched.

class CCssStyle;
class CssDeclarationBlock;
class QString;

class CssBlockExchange
{
public:
    static void Load(CCssStyle& style, const CssDeclarationBlock& block);
    // Spreads the first text of each side group whose "same" flag is set to
    // the other three sides of the record, then writes what differs.
    static void Save(CCssStyle& style, CssDeclarationBlock& block);
    // name: a script name ("fontFamily") or a CSS name. True when the text changed.
    static bool SetOrRemoveAttribute(CssDeclarationBlock& block, const QString& name, const QString& value);
    // True when the property was there.
    static bool RemoveAttribute(CssDeclarationBlock& block, const QString& name);
    static void PutClip(CssDeclarationBlock& block, const QString& text);
};
