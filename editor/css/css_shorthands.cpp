/*
 * Expands the value of a shorthand property into values for its longhands, in the order the table
 * lists them. Expand looks up the longhands and cuts the value into components with
 * SplitComponents, which keeps each function or bracket whole. It refuses values that use
 * substitution functions or that mix a CSS-wide keyword with other parts, and hands the rest to
 * ExpandValues, which picks a parser by shorthand name. Each parser matches components against
 * keyword sets and predicates and fills omitted parts with default values. A component that fits
 * no slot makes the parser return nothing, and the shorthand is then not taken apart.
 */
#include "editor/css/css_shorthands.h"

#include "editor/css/css_tokenizer.h"

#include <QHash>
#include <QSet>

namespace {

// The order top, right, bottom, left matches the order FourSides fills its values in, so the side
// names and the values line up by index.
const QStringList kSides = {QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom"), QStringLiteral("left")};

QStringList SideNames(const QString& prefix, const QString& suffix)
{
    QStringList names;
    for (const QString& side : kSides)
        names << prefix + side + suffix;
    return names;
}

// Built once on first use, in a function-local static whose initialisation C++ makes thread-safe.
// Each list's order is the order its parser returns values in, because Expand pairs them by index.
const QHash<QString, QStringList>& ShorthandTable()
{
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        t.insert(QStringLiteral("margin"), SideNames(QStringLiteral("margin-"), QString()));
        t.insert(QStringLiteral("padding"), SideNames(QStringLiteral("padding-"), QString()));
        t.insert(QStringLiteral("border-width"), SideNames(QStringLiteral("border-"), QStringLiteral("-width")));
        t.insert(QStringLiteral("border-style"), SideNames(QStringLiteral("border-"), QStringLiteral("-style")));
        t.insert(QStringLiteral("border-color"), SideNames(QStringLiteral("border-"), QStringLiteral("-color")));
        QStringList all;
        // The twelve longhands of border are grouped by kind: all widths, then all styles, then
        // all colours. This is why ExpandValues repeats each of the three border values four times
        // in a row.
        all << t.value(QStringLiteral("border-width")) << t.value(QStringLiteral("border-style")) << t.value(QStringLiteral("border-color"));
        t.insert(QStringLiteral("border"), all);
        // The per-side entries border-top, border-right, border-bottom and border-left each take
        // width, style and colour, matching the order BorderTriple returns.
        for (const QString& side : kSides) {
            const QString name = QStringLiteral("border-") + side;
            t.insert(name, {name + QStringLiteral("-width"), name + QStringLiteral("-style"), name + QStringLiteral("-color")});
        }
        t.insert(QStringLiteral("background"),
                 {QStringLiteral("background-color"), QStringLiteral("background-image"), QStringLiteral("background-repeat"),
                  QStringLiteral("background-attachment"), QStringLiteral("background-position-x"), QStringLiteral("background-position-y")});
        // Listed as x and y so that it lines up with the two position values Background returns
        // last.
        t.insert(QStringLiteral("background-position"), {QStringLiteral("background-position-x"), QStringLiteral("background-position-y")});
        t.insert(QStringLiteral("font"),
                 {QStringLiteral("font-style"), QStringLiteral("font-variant"), QStringLiteral("font-weight"), QStringLiteral("font-stretch"),
                  QStringLiteral("font-size"), QStringLiteral("line-height"), QStringLiteral("font-family")});
        t.insert(QStringLiteral("list-style"),
                 {QStringLiteral("list-style-type"), QStringLiteral("list-style-position"), QStringLiteral("list-style-image")});
        t.insert(QStringLiteral("text-decoration"),
                 {QStringLiteral("text-decoration-line"), QStringLiteral("text-decoration-style"), QStringLiteral("text-decoration-color")});
        return t;
    }();
    return table;
}

QSet<QString> WordSet(const char* words)
{
    QSet<QString> set;
    // Splitting on single spaces with empty parts skipped, so the lists below may be wrapped
    // across string literals freely.
    for (const QString& word : QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts))
        set.insert(word);
    return set;
}

const QSet<QString>& NamedColours()
{
    // Held in lower case and looked up with Component::lower, so the case a colour is written in
    // does not matter. The list includes transparent, currentcolor and the system colour keywords,
    // so any of these fills a colour slot.
    static const QSet<QString> names = WordSet(
        "aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown burlywood "
        "cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan darkgoldenrod darkgray "
        "darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred darksalmon darkseagreen "
        "darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink deepskyblue dimgray dimgrey dodgerblue "
        "firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold goldenrod gray green greenyellow grey honeydew "
        "hotpink indianred indigo ivory khaki lavender lavenderblush lawngreen lemonchiffon lightblue lightcoral lightcyan "
        "lightgoldenrodyellow lightgray lightgreen lightgrey lightpink lightsalmon lightseagreen lightskyblue lightslategray "
        "lightslategrey lightsteelblue lightyellow lime limegreen linen magenta maroon mediumaquamarine mediumblue "
        "mediumorchid mediumpurple mediumseagreen mediumslateblue mediumspringgreen mediumturquoise mediumvioletred "
        "midnightblue mintcream mistyrose moccasin navajowhite navy oldlace olive olivedrab orange orangered orchid "
        "palegoldenrod palegreen paleturquoise palevioletred papayawhip peachpuff peru pink plum powderblue purple "
        "rebeccapurple red rosybrown royalblue saddlebrown salmon sandybrown seagreen seashell sienna silver skyblue "
        "slateblue slategray slategrey snow springgreen steelblue tan teal thistle tomato turquoise violet wheat white "
        "whitesmoke yellow yellowgreen transparent currentcolor "
        "activeborder activecaption appworkspace background buttonface buttonhighlight buttonshadow buttontext captiontext "
        "graytext highlight highlighttext inactiveborder inactivecaption inactivecaptiontext infobackground infotext menu "
        "menutext scrollbar threeddarkshadow threedface threedhighlight threedlightshadow threedshadow window windowframe windowtext");
    return names;
}

// One part of a value: a token, or a function or bracket with its arguments.
struct Component
{
    CssToken::Kind kind = CssToken::Delim;
    QString text;  // as written
    QString lower; // identifiers and function names lower-cased, for matching
    qsizetype start = 0;
};

// Returns nothing when a token cannot begin a component: a stray closer, a brace, a semicolon, or
// a bad string or URL. An empty or all-blank value gives an empty list.
std::optional<std::vector<Component>> SplitComponents(QStringView value)
{
    const std::vector<CssToken> tokens = CssTokenizer::Tokenize(value);
    std::vector<Component> parts;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const CssToken& token = tokens[i];
        // Blank tokens only separate components and are dropped.
        if (token.isBlank())
            continue;
        switch (token.kind) {
        case CssToken::BadString:
        case CssToken::BadUrl:
        case CssToken::CloseParen:
        case CssToken::CloseBracket:
        case CssToken::OpenBrace:
        case CssToken::CloseBrace:
        case CssToken::Semicolon:
            return std::nullopt;
        default:
            break;
        }
        Component part;
        part.kind = token.kind;
        part.start = token.start;
        qsizetype end = token.end();
        // A function or an opening bracket takes in every token up to its matching closer. For
        // example, in "calc(1px + min(2px, 3px))" the depth reaches 2 at min and returns to 0 at
        // the second ")".
        if (token.kind == CssToken::Function || token.kind == CssToken::OpenParen || token.kind == CssToken::OpenBracket) {
            int depth = 1;
            size_t j = i + 1;
            // Any closer lowers the depth, whichever kind of opener it follows.
            for (; j < tokens.size() && depth > 0; ++j) {
                const CssToken::Kind k = tokens[j].kind;
                if (k == CssToken::Function || k == CssToken::OpenParen || k == CssToken::OpenBracket)
                    ++depth;
                else if (k == CssToken::CloseParen || k == CssToken::CloseBracket)
                    --depth;
            }
            if (depth > 0)
                return std::nullopt; // an unclosed function is not taken apart
            // The loop has stepped j one past the closing token, so j - 1 is the closer, and
            // setting i there makes the outer loop resume just after the group.
            end = tokens[j - 1].end();
            i = j - 1;
        }
        // The text is a slice of the source, so spacing and comments inside a function stay as
        // written.
        part.text = value.mid(token.start, end - token.start).toString();
        if (token.kind == CssToken::Ident)
            part.lower = part.text.toLower();
        else if (token.kind == CssToken::Function)
            part.lower = part.text.left(part.text.indexOf(u'(')).toLower();
        parts.push_back(part);
    }
    return parts;
}

bool IsFunction(const Component& c, std::initializer_list<const char*> names)
{
    if (c.kind != CssToken::Function)
        return false;
    for (const char* name : names)
        if (c.lower == QLatin1String(name))
            return true;
    return false;
}

bool IsMathFunction(const Component& c)
{
    return IsFunction(c, {"calc", "min", "max", "clamp", "-webkit-calc", "-moz-calc"});
}

bool IsLengthOrPercentage(const Component& c)
{
    // A math function counts without any look inside it, so calc(1em + 2px) passes as a length.
    if (c.kind == CssToken::Dimension || c.kind == CssToken::Percentage || IsMathFunction(c))
        return true;
    return c.kind == CssToken::Number; // unitless numbers: zero, and quirks-mode lengths of old pages
}

bool IsColour(const Component& c)
{
    // Any hash token counts as a colour, whatever its digits are.
    if (c.kind == CssToken::Hash)
        return true;
    if (c.kind == CssToken::Ident)
        return NamedColours().contains(c.lower);
    return IsFunction(c, {"rgb", "rgba", "hsl", "hsla", "hwb", "lab", "lch", "oklab", "oklch", "color", "color-mix"});
}

bool IsBorderStyle(const Component& c)
{
    static const QSet<QString> styles = WordSet("none hidden dotted dashed solid double groove ridge inset outset");
    return c.kind == CssToken::Ident && styles.contains(c.lower);
}

bool IsBorderWidth(const Component& c)
{
    static const QSet<QString> widths = WordSet("thin medium thick");
    // Percentages pass here too, through IsLengthOrPercentage.
    return (c.kind == CssToken::Ident && widths.contains(c.lower)) || IsLengthOrPercentage(c);
}

bool IsImage(const Component& c)
{
    if (c.kind == CssToken::Url)
        return true;
    return IsFunction(c, {"url", "linear-gradient", "radial-gradient", "repeating-linear-gradient", "repeating-radial-gradient",
                          "conic-gradient", "image", "image-set", "-webkit-linear-gradient", "-webkit-radial-gradient"});
}

bool IsCssWideKeyword(const QString& lower)
{
    return lower == u"inherit" || lower == u"initial" || lower == u"unset" || lower == u"revert" || lower == u"revert-layer";
}

// top right bottom left from one to four values.
std::optional<QStringList> FourSides(const std::vector<Component>& parts, bool (*accepts)(const Component&))
{
    // No value, or more than four values, cannot be mapped onto four sides.
    if (parts.empty() || parts.size() > 4)
        return std::nullopt;
    QStringList v;
    for (const Component& c : parts) {
        if (!accepts(c))
            return std::nullopt;
        v << c.text;
    }
    // A missing side copies its opposite side. One value fills all four; two values give top and
    // bottom, then right and left; with three values, left copies right. For example "1px 2px"
    // becomes 1px 2px 1px 2px.
    if (v.size() == 1)
        v << v[0];
    if (v.size() == 2)
        v << v[0];
    if (v.size() == 3)
        v << v[1];
    return v;
}

bool IsBoxLength(const Component& c)
{
    // Only margin accepts "auto"; padding and the border lists do not.
    return IsLengthOrPercentage(c) || (c.kind == CssToken::Ident && c.lower == u"auto");
}

bool IsPadding(const Component& c)
{
    return IsLengthOrPercentage(c);
}

bool IsBorderColour(const Component& c)
{
    return IsColour(c);
}

// width, style and colour in any order, each at most once.
std::optional<QStringList> BorderTriple(const std::vector<Component>& parts)
{
    QString width, style, colour;
    for (const Component& c : parts) {
        // Each component takes the first free slot it fits, tried as width, then style, then
        // colour. For example "solid red 1px" gives 1px, solid, red, while a second width fails
        // because its slot is full.
        if (width.isEmpty() && IsBorderWidth(c))
            width = c.text;
        else if (style.isEmpty() && IsBorderStyle(c))
            style = c.text;
        else if (colour.isEmpty() && IsColour(c))
            colour = c.text;
        else
            return std::nullopt;
    }
    // A value with no parts reaches this point with all slots empty, and it fails here rather than
    // giving all the defaults.
    if (parts.empty())
        return std::nullopt;
    // Omitted parts take medium, none and currentcolor.
    return QStringList{width.isEmpty() ? QStringLiteral("medium") : width, style.isEmpty() ? QStringLiteral("none") : style,
                       colour.isEmpty() ? QStringLiteral("currentcolor") : colour};
}

bool IsHorizontalKeyword(const Component& c)
{
    return c.kind == CssToken::Ident && (c.lower == u"left" || c.lower == u"right");
}

bool IsVerticalKeyword(const Component& c)
{
    return c.kind == CssToken::Ident && (c.lower == u"top" || c.lower == u"bottom");
}

bool IsPositionPart(const Component& c)
{
    return IsHorizontalKeyword(c) || IsVerticalKeyword(c) || (c.kind == CssToken::Ident && c.lower == u"center")
        || IsLengthOrPercentage(c);
}

// One or two position values as x and y.
std::optional<std::pair<QString, QString>> Position(const std::vector<Component>& parts)
{
    // A single vertical keyword is y with x centred; any other single part is x with y centred. So
    // "top" gives (center, top) and "10px" gives (10px, center).
    if (parts.size() == 1) {
        if (IsVerticalKeyword(parts[0]))
            return std::make_pair(QStringLiteral("center"), parts[0].text);
        return std::make_pair(parts[0].text, QStringLiteral("center"));
    }
    if (parts.size() != 2)
        return std::nullopt;
    // A swapped pair such as "top left" is put back as x then y. A pair that cannot be read either
    // way, such as "left right" or "top top", fails.
    if (IsVerticalKeyword(parts[0]) || IsHorizontalKeyword(parts[1])) {
        if (IsVerticalKeyword(parts[1]) || IsHorizontalKeyword(parts[0]))
            return std::nullopt;
        return std::make_pair(parts[1].text, parts[0].text);
    }
    return std::make_pair(parts[0].text, parts[1].text);
}

std::optional<QStringList> Background(const std::vector<Component>& parts)
{
    static const QSet<QString> repeats = WordSet("repeat repeat-x repeat-y no-repeat space round");
    static const QSet<QString> attachments = WordSet("scroll fixed local");
    QString colour, image, repeat, attachment;
    std::vector<Component> position;
    bool positionDone = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Component& c = parts[i];
        const bool inPosition = !position.empty() && !positionDone;
        // Position parts are collected only as one run of at most two adjacent components. Once
        // anything else follows, positionDone blocks further parts, so a later position word or
        // number finds no slot and fails. For example "url(a.png) no-repeat 10px 20px red" gives
        // red, url(a.png), no-repeat, scroll, 10px, 20px.
        if (IsPositionPart(c) && !positionDone && position.size() < 2 && (position.empty() || inPosition)) {
            position.push_back(c);
            continue;
        }
        if (!position.empty())
            positionDone = true;
        if (c.kind == CssToken::Ident && repeats.contains(c.lower) && repeat.isEmpty()) {
            repeat = c.text;
            // Two repeat keywords in a row, such as "repeat-x repeat", are kept together as one
            // value.
            if (i + 1 < parts.size() && parts[i + 1].kind == CssToken::Ident && repeats.contains(parts[i + 1].lower)) {
                repeat += u' ' + parts[i + 1].text;
                ++i;
            }
        } else if (c.kind == CssToken::Ident && attachments.contains(c.lower) && attachment.isEmpty()) {
            attachment = c.text;
        } else if (image.isEmpty() && (IsImage(c) || (c.kind == CssToken::Ident && c.lower == u"none"))) {
            image = c.text;
        } else if (colour.isEmpty() && IsColour(c)) {
            colour = c.text;
        } else {
            return std::nullopt; // sizes after "/", boxes, layers and unknown words stay unsplit
        }
    }
    if (parts.empty())
        return std::nullopt;
    // With no position given, both coordinates default to 0%.
    QString x = QStringLiteral("0%"), y = QStringLiteral("0%");
    if (!position.empty()) {
        const auto xy = Position(position);
        if (!xy)
            return std::nullopt;
        x = xy->first;
        y = xy->second;
    }
    return QStringList{colour.isEmpty() ? QStringLiteral("transparent") : colour, image.isEmpty() ? QStringLiteral("none") : image,
                       repeat.isEmpty() ? QStringLiteral("repeat") : repeat, attachment.isEmpty() ? QStringLiteral("scroll") : attachment, x, y};
}

std::optional<QStringList> Font(const std::vector<Component>& parts, QStringView value)
{
    static const QSet<QString> styles = WordSet("italic oblique");
    static const QSet<QString> variants = WordSet("small-caps");
    static const QSet<QString> weights = WordSet("bold bolder lighter");
    static const QSet<QString> stretches =
        WordSet("ultra-condensed extra-condensed condensed semi-condensed semi-expanded expanded extra-expanded ultra-expanded");
    static const QSet<QString> sizes = WordSet("xx-small x-small small medium large x-large xx-large xxx-large larger smaller");
    QString style, variant, weight, stretch;
    size_t i = 0;
    int normals = 0;
    // Up to four leading keywords for style, variant, weight and stretch, in any order and each at
    // most once. "normal" is only counted and leaves its slot at the default.
    for (; i < parts.size() && i < 4; ++i) {
        const Component& c = parts[i];
        if (c.kind == CssToken::Ident && c.lower == u"normal")
            ++normals;
        else if (c.kind == CssToken::Ident && styles.contains(c.lower) && style.isEmpty())
            style = c.text;
        else if (c.kind == CssToken::Ident && variants.contains(c.lower) && variant.isEmpty())
            variant = c.text;
        else if (c.kind == CssToken::Ident && weights.contains(c.lower) && weight.isEmpty())
            weight = c.text;
        else if (c.kind == CssToken::Number && weight.isEmpty() && !c.text.contains(u'.') && c.text.size() == 3)
            weight = c.text;
        else if (c.kind == CssToken::Ident && stretches.contains(c.lower) && stretch.isEmpty())
            stretch = c.text;
        else
            break;
    }
    // The loop stops at the first component that is not one of these keywords, and that component
    // must be the size. Running out of components first means there is neither a size nor a
    // family.
    if (i >= parts.size())
        return std::nullopt;
    const Component& size = parts[i];
    // Unlike line-height, the size refuses plain numbers, so "12 Arial" is not taken apart.
    if (!(size.kind == CssToken::Dimension || size.kind == CssToken::Percentage || IsMathFunction(size)
          || (size.kind == CssToken::Ident && sizes.contains(size.lower))))
        return std::nullopt;
    ++i;
    QString lineHeight = QStringLiteral("normal");
    // A "/" right after the size must be followed by a line-height, e.g. "12px/1.5 serif" gives a
    // line-height of 1.5.
    if (i < parts.size() && parts[i].kind == CssToken::Delim && parts[i].text == u"/") {
        if (i + 1 >= parts.size())
            return std::nullopt;
        const Component& lh = parts[i + 1];
        if (!(IsLengthOrPercentage(lh) || (lh.kind == CssToken::Ident && lh.lower == u"normal")))
            return std::nullopt;
        lineHeight = lh.text;
        i += 2;
    }
    // A family is required, so "bold 12px" alone is not taken apart.
    if (i >= parts.size())
        return std::nullopt;
    // The family may hold only identifiers, strings and commas, as in "Times New Roman", serif.
    for (size_t k = i; k < parts.size(); ++k) {
        const Component& c = parts[k];
        if (c.kind != CssToken::Ident && c.kind != CssToken::String && c.kind != CssToken::Comma)
            return std::nullopt;
    }
    // The family list is everything after the size, as written.
    const QString family = value.mid(parts[i].start).toString().trimmed();
    const QString normal = QStringLiteral("normal");
    // Style, variant, weight and stretch default to normal when left out.
    return QStringList{style.isEmpty() ? normal : style, variant.isEmpty() ? normal : variant, weight.isEmpty() ? normal : weight,
                       stretch.isEmpty() ? normal : stretch, size.text, lineHeight, family};
}

std::optional<QStringList> ListStyle(const std::vector<Component>& parts)
{
    static const QSet<QString> types = WordSet(
        "disc circle square decimal decimal-leading-zero lower-roman upper-roman lower-greek lower-latin upper-latin "
        "lower-alpha upper-alpha armenian georgian hebrew cjk-ideographic hiragana katakana hiragana-iroha katakana-iroha");
    static const QSet<QString> positions = WordSet("inside outside");
    QString type, position, image;
    int nones = 0;
    for (const Component& c : parts) {
        if (c.kind == CssToken::Ident && c.lower == u"none")
            ++nones;
        else if (c.kind == CssToken::Ident && types.contains(c.lower) && type.isEmpty())
            type = c.text;
        else if (c.kind == CssToken::Ident && positions.contains(c.lower) && position.isEmpty())
            position = c.text;
        else if (IsImage(c) && image.isEmpty())
            image = c.text;
        else
            return std::nullopt;
    }
    // Three "none"s, or two "none"s alongside a type or an image, cannot all be placed and fail.
    if (parts.empty() || nones > 2 || (nones == 2 && (!type.isEmpty() || !image.isEmpty())))
        return std::nullopt;
    const QString none = QStringLiteral("none");
    if (nones > 0) {
        // "none" is the type unless a type is given, then it is the image.
        if (type.isEmpty())
            type = none;
        if (image.isEmpty())
            image = none;
    }
    // For example "none url(a.png)" gives none, outside, url(a.png), and a value of just "none"
    // gives none, outside, none.
    return QStringList{type.isEmpty() ? QStringLiteral("disc") : type, position.isEmpty() ? QStringLiteral("outside") : position,
                       image.isEmpty() ? none : image};
}

std::optional<QStringList> TextDecoration(const std::vector<Component>& parts)
{
    static const QSet<QString> lines = WordSet("underline overline line-through blink");
    static const QSet<QString> styles = WordSet("solid double dotted dashed wavy");
    QStringList line;
    QString style, colour;
    bool none = false;
    for (const Component& c : parts) {
        // "none" is taken only once and only before any line keyword, and no line keyword follows
        // it. So both "none underline" and "underline none" fail.
        if (c.kind == CssToken::Ident && c.lower == u"none" && line.isEmpty() && !none)
            none = true;
        else if (c.kind == CssToken::Ident && lines.contains(c.lower) && !none)
            line << c.text;
        else if (c.kind == CssToken::Ident && styles.contains(c.lower) && style.isEmpty())
            style = c.text;
        else if (IsColour(c) && colour.isEmpty())
            colour = c.text;
        else
            return std::nullopt;
    }
    if (parts.empty())
        return std::nullopt;
    // Several line keywords are joined with single spaces, so "underline overline red" gives
    // "underline overline", solid, red.
    return QStringList{line.isEmpty() ? QStringLiteral("none") : line.join(u' '), style.isEmpty() ? QStringLiteral("solid") : style,
                       colour.isEmpty() ? QStringLiteral("currentcolor") : colour};
}

std::optional<QStringList> ExpandValues(const QString& name, const std::vector<Component>& parts, QStringView value)
{
    if (name == u"margin")
        return FourSides(parts, IsBoxLength);
    if (name == u"padding")
        return FourSides(parts, IsPadding);
    if (name == u"border-width")
        return FourSides(parts, IsBorderWidth);
    if (name == u"border-style")
        return FourSides(parts, IsBorderStyle);
    if (name == u"border-color")
        return FourSides(parts, IsBorderColour);
    if (name == u"border") {
        const auto triple = BorderTriple(parts);
        if (!triple)
            return std::nullopt;
        QStringList all;
        for (const QString& v : *triple)
            all << v << v << v << v;
        return all;
    }
    // Only border-top, border-right, border-bottom and border-left get here, because the
    // four-sided border names return above and Expand passes only names that are in the table.
    if (name.startsWith(u"border-"))
        return BorderTriple(parts);
    if (name == u"background")
        return Background(parts);
    if (name == u"background-position") {
        // Each part must be a position word or a length, since Position does not check what its
        // parts are.
        for (const Component& c : parts)
            if (!IsPositionPart(c))
                return std::nullopt;
        const auto xy = Position(parts);
        if (!xy)
            return std::nullopt;
        return QStringList{xy->first, xy->second};
    }
    if (name == u"font")
        return Font(parts, value);
    if (name == u"list-style")
        return ListStyle(parts);
    if (name == u"text-decoration")
        return TextDecoration(parts);
    return std::nullopt;
}

} // namespace

const QStringList& CssShorthands::Longhands(const QString& shorthand)
{
    // An empty list that lives as long as the program, so an unknown name can also be returned by
    // reference.
    static const QStringList none;
    const auto& table = ShorthandTable();
    // The lookup is exact, so the name must already be in lower case.
    const auto it = table.constFind(shorthand);
    return it == table.constEnd() ? none : *it;
}

bool CssShorthands::Covers(const QString& shorthand, const QString& longhand)
{
    return Longhands(shorthand).contains(longhand);
}

std::optional<CssShorthands::Expansion> CssShorthands::Expand(const QString& shorthand, QStringView value)
{
    const QStringList& longhands = Longhands(shorthand);
    if (longhands.isEmpty())
        return std::nullopt;
    const auto parts = SplitComponents(value);
    // An empty value, unbalanced brackets or stray punctuation leave the shorthand unexpanded.
    if (!parts || parts->empty())
        return std::nullopt;
    for (const Component& c : *parts) {
        // The whole text of each function is searched, so a var() nested inside calc() is caught
        // as well.
        if (c.kind == CssToken::Function && (c.text.contains(u"var(", Qt::CaseInsensitive) || c.text.contains(u"env(", Qt::CaseInsensitive)
                                              || c.text.contains(u"attr(", Qt::CaseInsensitive)))
            return std::nullopt; // the longhands are known only after substitution
    }
    QStringList values;
    // A lone CSS-wide keyword such as "inherit" is given unchanged to every longhand.
    if (parts->size() == 1 && (*parts)[0].kind == CssToken::Ident && IsCssWideKeyword((*parts)[0].lower)) {
        for (qsizetype i = 0; i < longhands.size(); ++i)
            values << (*parts)[0].text;
    } else {
        // Mixed with other parts, a CSS-wide keyword cannot be placed, so nothing is produced.
        for (const Component& c : *parts)
            if (c.kind == CssToken::Ident && IsCssWideKeyword(c.lower))
                return std::nullopt;
        const auto expanded = ExpandValues(shorthand, *parts, value);
        if (!expanded)
            return std::nullopt;
        values = *expanded;
    }
    Expansion result;
    // values.value(i) gives an empty string past the end of the list. Each parser returns exactly
    // as many values as the table lists for its name, in the same order.
    for (qsizetype i = 0; i < longhands.size(); ++i)
        result.emplace_back(longhands[i], values.value(i));
    return result;
}
