/*
 * Maps a CCssStyle record to a declaration block through tables of member pointers. Single-text
 * properties are one field each; side groups have four texts and a "same" flag. Load reads
 * effective values, removes quotes from a single font family, splits text-decoration into flags,
 * treats background "none" as empty and parses clip's rect(). Save spreads same-flagged sides and
 * loads the block into a fresh record. It then writes only the texts that differ, so unchanged
 * fields leave the block's text alone.
 */
#include "editor/css/css_block_exchange.h"

#include "editor/css/css_declaration_block.h"
#include "editor/css/css_engine_names.h"
#include "editor/css/css_style.h"
#include "editor/css/css_tokenizer.h"

#include <QRegularExpression>

namespace {

// Pairs a CSS property name with the record's text member that Load fills and Save compares.
struct TextProperty
{
    const char* css;
    QString CCssStyle::*field;
};

// The properties held as one text each, in the order of the record.
const TextProperty kTextProperties[] = {
    {"font-size", &CCssStyle::fontSize},
    {"font-weight", &CCssStyle::fontWeight},
    {"font-style", &CCssStyle::fontStyle},
    {"font-variant", &CCssStyle::fontVariant},
    {"text-transform", &CCssStyle::textTransform},
    {"color", &CCssStyle::color},
    {"line-height", &CCssStyle::lineHeight},
    {"vertical-align", &CCssStyle::verticalAlign},
    {"text-align", &CCssStyle::textAlign},
    {"text-indent", &CCssStyle::textIndent},
    {"white-space", &CCssStyle::whiteSpace},
    {"word-spacing", &CCssStyle::wordSpacing},
    {"letter-spacing", &CCssStyle::letterSpacing},
    {"background-color", &CCssStyle::backgroundColor},
    {"background-repeat", &CCssStyle::backgroundRepeat},
    {"background-attachment", &CCssStyle::backgroundAttachment},
    {"background-position-x", &CCssStyle::backgroundPositionX},
    {"background-position-y", &CCssStyle::backgroundPositionY},
    {"position", &CCssStyle::position},
    {"z-index", &CCssStyle::zIndex},
    {"width", &CCssStyle::width},
    {"height", &CCssStyle::height},
    {"top", &CCssStyle::top},
    {"right", &CCssStyle::right},
    {"bottom", &CCssStyle::bottom},
    {"left", &CCssStyle::left},
    {"visibility", &CCssStyle::visibility},
    {"display", &CCssStyle::display},
    {"float", &CCssStyle::styleFloat},
    {"clear", &CCssStyle::clear},
    {"cursor", &CCssStyle::cursor},
    {"overflow", &CCssStyle::overflow},
    {"page-break-before", &CCssStyle::pageBreakBefore},
    {"page-break-after", &CCssStyle::pageBreakAfter},
    {"list-style-type", &CCssStyle::listStyleType},
    {"list-style-image", &CCssStyle::listStyleImage},
    {"list-style-position", &CCssStyle::listStylePosition},
    {"table-layout", &CCssStyle::tableLayout},
    {"border-collapse", &CCssStyle::borderCollapse},
    {"scrollbar-base-color", &CCssStyle::scrollbarBaseColor},
    {"scrollbar-face-color", &CCssStyle::scrollbarFaceColor},
    {"scrollbar-3dlight-color", &CCssStyle::scrollbar3dLightColor},
    {"scrollbar-shadow-color", &CCssStyle::scrollbarShadowColor},
    {"scrollbar-highlight-color", &CCssStyle::scrollbarHighlightColor},
    {"scrollbar-darkshadow-color", &CCssStyle::scrollbarDarkShadowColor},
    {"scrollbar-arrow-color", &CCssStyle::scrollbarArrowColor},
    {"scrollbar-track-color", &CCssStyle::scrollbarTrackColor},
    {"behavior", &CCssStyle::behavior},
    {"filter", &CCssStyle::filter},
};

// A family of four side properties. The CSS name is prefix, side and suffix; sides holds the four
// texts, and same says they hold one value.
struct SideGroup
{
    const char* prefix;
    const char* suffix;
    CssFourSides CCssStyle::*sides;
    bool CCssStyle::*same;
};

const SideGroup kSideGroups[] = {
    {"border-", "-width", &CCssStyle::borderWidth, &CCssStyle::sameBorderWidth},
    {"border-", "-style", &CCssStyle::borderStyle, &CCssStyle::sameBorderStyle},
    {"border-", "-color", &CCssStyle::borderColor, &CCssStyle::sameBorderColor},
    {"padding-", "", &CCssStyle::padding, &CCssStyle::samePadding},
    {"margin-", "", &CCssStyle::margin, &CCssStyle::sameMargin},
};

// Side index order 0-3 for every side group and for clip's edges.
const char* const kSideNames[] = {"top", "right", "bottom", "left"};

// E.g. the padding group with side 1 gives "padding-right", and the border-style group with side 3
// gives "border-left-style".
QString SideProperty(const SideGroup& group, int side)
{
    return QString::fromLatin1(group.prefix) + QLatin1String(kSideNames[side]) + QString::fromLatin1(group.suffix);
}

// One quoted family loses its quotes; a list keeps all of them.
QString UnquoteSingleFamily(const QString& value)
{
    // E.g. "'Times New Roman'" is one string token and becomes Times New Roman. "Arial, 'Times'"
    // has several non-blank tokens and comes back unchanged.
    const std::vector<CssToken> tokens = CssTokenizer::Tokenize(value);
    const CssToken* only = nullptr;
    for (const CssToken& token : tokens) {
        if (token.isBlank())
            continue;
        if (only)
            return value;
        only = &token;
    }
    // An unclosed string such as "'Arial" has no matching end quote, so it is kept as written.
    if (!only || only->kind != CssToken::String || only->length < 2 || value[only->end() - 1] != value[only->start])
        return value;
    return value.mid(only->start + 1, only->length - 2);
}

// A single family name that is not a run of plain words is written in quotes.
QString QuoteFamilyIfNeeded(const QString& value)
{
    // Lists, text that already has quotes, and empty text go back unchanged.
    if (value.contains(u',') || value.contains(u'"') || value.contains(u'\'') || value.isEmpty())
        return value;
    static const QRegularExpression plainWords(QStringLiteral("^-?[A-Za-z_\\x{80}-\\x{FFFF}][A-Za-z0-9_\\-\\x{80}-\\x{FFFF}]*$"));
    bool plain = true;
    const QStringList words = value.split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words)
        plain = plain && plainWords.match(word).hasMatch();
    // E.g. "Arial" stays. "Times New Roman" (three words) and "3D" (a leading digit) both become
    // quoted with single quotes.
    if (plain && words.size() == 1)
        return value;
    return u'\'' + value + u'\'';
}

CssFourSides ClipEdges(const QString& value)
{
    CssFourSides edges;
    QString text = value.trimmed();
    // Closing parentheses are dropped first, so "rect(1px, 2px, auto, 4px)" splits into 1px, 2px,
    // auto and 4px.
    while (text.endsWith(u')'))
        text.chop(1);
    const qsizetype rect = text.indexOf(QStringLiteral("rect("), 0, Qt::CaseInsensitive);
    // Text without "rect(" loads as four empty edges.
    if (rect < 0)
        return edges;
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList fields = text.mid(rect + 5).split(separators, Qt::SkipEmptyParts);
    for (int i = 0; i < 4 && i < fields.size(); ++i)
        edges[i] = fields[i];
    return edges;
}

QString ClipText(const CssFourSides& edges)
{
    // No edges give no clip. Otherwise empty edges are written as auto, e.g. {1px, "", "", 4px}
    // gives "rect(1px auto auto 4px)".
    if (edges[0].isEmpty() && edges[1].isEmpty() && edges[2].isEmpty() && edges[3].isEmpty())
        return QString();
    QStringList parts;
    for (const QString& edge : edges)
        parts << (edge.isEmpty() ? QStringLiteral("auto") : edge);
    return QStringLiteral("rect(") + parts.join(u' ') + u')';
}

QString DecorationText(const CCssStyle& style)
{
    // "none" outweighs any word flags that are also set; no flags at all give empty text.
    if (style.noDecoration)
        return QStringLiteral("none");
    QStringList words;
    if (style.underline)
        words << QStringLiteral("underline");
    if (style.overline)
        words << QStringLiteral("overline");
    if (style.lineThrough)
        words << QStringLiteral("line-through");
    if (style.blink)
        words << QStringLiteral("blink");
    return words.join(u' ');
}

void Spread(CCssStyle& style)
{
    for (const SideGroup& group : kSideGroups) {
        // Only groups marked same are spread, copying side 0 (top) to the other three.
        if (!(style.*group.same))
            continue;
        CssFourSides& sides = style.*group.sides;
        sides[3] = sides[0];
        sides[2] = sides[0];
        sides[1] = sides[0];
    }
}

} // namespace

void CssBlockExchange::Load(CCssStyle& style, const CssDeclarationBlock& block)
{
    // Values come from propertyValue, so a longhand set only through a shorthand still loads.
    const auto value = [&block](const char* name) { return block.propertyValue(QString::fromLatin1(name)); };
    style.fontFamily = UnquoteSingleFamily(value("font-family"));
    for (const TextProperty& property : kTextProperties)
        style.*property.field = value(property.css);

    // The longhand text-decoration-line is used in preference to text-decoration.
    QString decoration = value("text-decoration-line");
    if (decoration.isEmpty())
        decoration = value("text-decoration");
    // Compared in lower case, so "Underline Blink" sets underline and blink.
    const QStringList words = decoration.toLower().split(u' ', Qt::SkipEmptyParts);
    style.underline = words.contains(u"underline");
    style.overline = words.contains(u"overline");
    style.lineThrough = words.contains(u"line-through");
    style.blink = words.contains(u"blink");
    style.noDecoration = words.contains(u"none");

    style.backgroundImage = value("background-image");
    // An empty field therefore means no image, whether the block says "none" or nothing.
    if (style.backgroundImage.compare(u"none", Qt::CaseInsensitive) == 0)
        style.backgroundImage.clear();

    for (const SideGroup& group : kSideGroups) {
        CssFourSides& sides = style.*group.sides;
        for (int side = 0; side < 4; ++side)
            sides[side] = block.propertyValue(SideProperty(group, side));
        style.*group.same = FoldFourSides(sides);
    }
    style.clip = ClipEdges(value("clip"));
}

// The record is changed too: its same-flagged sides are spread before the compare.
void CssBlockExchange::Save(CCssStyle& style, CssDeclarationBlock& block)
{
    Spread(style);
    CCssStyle current;
    Load(current, block);
    // current is spread the same way, so unchanged sides compare equal.
    Spread(current);

    if (style.fontFamily != current.fontFamily)
        block.setProperty(QStringLiteral("font-family"), QuoteFamilyIfNeeded(style.fontFamily));
    for (const TextProperty& property : kTextProperties) {
        if (style.*property.field != current.*property.field)
            block.setProperty(QString::fromLatin1(property.css), style.*property.field);
    }
    const QString decoration = DecorationText(style);
    if (decoration != DecorationText(current)) {
        // Removing first clears every declaration of it, so the new text, or none for an empty
        // value, is the only one left.
        RemoveAttribute(block, QStringLiteral("textDecoration"));
        SetOrRemoveAttribute(block, QStringLiteral("textDecoration"), decoration);
    }
    if (style.backgroundImage != current.backgroundImage)
        SetOrRemoveAttribute(block, QStringLiteral("backgroundImage"), style.backgroundImage);
    for (const SideGroup& group : kSideGroups) {
        for (int side = 0; side < 4; ++side) {
            if ((style.*group.sides)[side] != (current.*group.sides)[side])
                block.setProperty(SideProperty(group, side), (style.*group.sides)[side]);
        }
    }
    // The compare uses the written clip text, so an empty edge and "auto" count as the same.
    if (ClipText(style.clip) != ClipText(current.clip))
        PutClip(block, ClipText(style.clip));
}

bool CssBlockExchange::SetOrRemoveAttribute(CssDeclarationBlock& block, const QString& name, const QString& value)
{
    // setProperty trims the value, removes the property when it is empty, and reports false when
    // that value is already in effect.
    return block.setProperty(CssEngineNames::ToCssName(name), value);
}

bool CssBlockExchange::RemoveAttribute(CssDeclarationBlock& block, const QString& name)
{
    return block.removeProperty(CssEngineNames::ToCssName(name));
}

void CssBlockExchange::PutClip(CssDeclarationBlock& block, const QString& text)
{
    block.setProperty(QStringLiteral("clip"), text);
}
