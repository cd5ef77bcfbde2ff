/*
 * Cuts HTML text into tokens one step at a time. NextToken is a pure function of the input, a
 * position and a state word. It returns the token found there together with the state word the
 * following call must use, and CHtmlTokenizer keeps only that position and word between calls. The
 * low byte of the word is a TokenizerState. The bits above it record an open script or style
 * element, so that after its start tag the raw content up to the matching end tag comes out as one
 * token.
 */
#include "editor/htmltools/html_tokenizer.h"

#include <QStringLiteral>

namespace {

enum TokenizerState : uint32_t {
    StText,
    StTagOpen,
    StAfterOpen,
    StEndSlash,
    StEndName,
    StTagName,
    StInTag,
    StAttributeName,
    StAfterName,
    StBeforeValue,
    StDoubleOpen,
    StDoubleValue,
    StDoubleClose,
    StSingleOpen,
    StSingleValue,
    StSingleClose,
    StUnquoted,
    StSelfClose,
    StBogus,
    StClose,
    StAsp,
    StScript,
    StStyle,
    StBang,
    StBangDash,
    StDeclaration,
    StComment,
    StCommentDash,
    StCommentDashDash,
};

constexpr uint32_t kStateMask = 0xFF;
constexpr uint32_t kScriptMode = 0x100;
constexpr uint32_t kStyleMode = 0x200;
constexpr uint32_t kModeMask = kScriptMode | kStyleMode;

// A tag name switches the modes: "script" toggles script mode and ends style
// mode, "style" the other way round, any other name ends both.
uint32_t modesAfterTagName(QStringView name, uint32_t modes)
{
    // Worked through: with modes 0, "script" gives 0x100. With 0x100, the end tag's "script" gives
    // 0 again. With 0x100, "style" gives (0x100 & 0x200) ^ 0x200 = 0x200, which drops script mode.
    // Case is ignored, so "SCRIPT" counts too.
    if (name.compare(u"script", Qt::CaseInsensitive) == 0)
        return (modes & kScriptMode) ^ kScriptMode;
    if (name.compare(u"style", Qt::CaseInsensitive) == 0)
        return (modes & kStyleMode) ^ kStyleMode;
    return 0;
}

} // namespace

// Letters and digits are judged by QChar's Unicode classes, so non-ASCII letters count, plus '#',
// '-', ':', '_' and '.'. Tag names, attribute names and unquoted values must begin with one of
// these.
bool CHtmlTokenizer::IsNameChar(QChar c)
{
    return c.isLetter() || c.isDigit() || c == u'#' || c == u'-' || c == u':' || c == u'_' || c == u'.';
}

bool CHtmlTokenizer::IsWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

CHtmlTokenizer::CHtmlTokenizer(QStringView input, qsizetype position, uint32_t state)
    : m_input(input), m_position(position), m_state(state)
{
}

std::optional<HtmlToken> CHtmlTokenizer::Next()
{
    std::optional<HtmlToken> token = NextToken(m_input, m_position, m_state);
    if (token) {
        m_position = token->end;
        m_state = token->state;
    }
    return token;
}

// None for a position outside the input, so empty input yields no token at all, not even empty
// text. Otherwise the loop runs from the position until some state returns a token.
std::optional<HtmlToken> CHtmlTokenizer::NextToken(QStringView input, qsizetype position, uint32_t state)
{
    const qsizetype length = input.size();
    if (position < 0 || position >= length)
        return std::nullopt;

    qsizetype start = position;
    uint32_t st = state & kStateMask;
    uint32_t modes = state & kModeMask;
    // The mode bits ride along in every returned state word, so script or style mode survives from
    // the tag name to its '>'. States that end a mode clear modes before building the token.
    const auto makeToken = [&](HtmlTokenKind kind, qsizetype end, uint32_t next) {
        return HtmlToken{kind, start, end, next | modes, input.sliced(start, end - start)};
    };
    const auto next = [&](qsizetype i) { return i + 1 < length ? input[i + 1] : QChar(); };

    for (qsizetype i = position; i < length; ++i) {
        const QChar c = input[i];
        switch (st) {
        case StText:
            if (c == u'<')
                return makeToken(HtmlTokenKind::Text, i, StTagOpen);
            break;
        case StTagOpen:
            // "<%" makes an ASP block from '<' through "%>", or to the end of the input when
            // unterminated; in "<%= x %>" the token is all eight characters. Modes are cleared.
            if (c == u'<' && next(i) == u'%') {
                start = i;
                const qsizetype found = input.indexOf(u"%>", i);
                const qsizetype end = found < 0 ? length : found + 2;
                modes = 0;
                return makeToken(HtmlTokenKind::AspBlock, end, StText);
            }
            if (c == u'<')
                return makeToken(HtmlTokenKind::Open, i + 1, StAfterOpen);
            st = StText; // only a forged state word gets here
            break;
        case StAfterOpen:
            // An end tag gives an empty EndTagMark at the '/' and then a one-character Slash. So
            // "</p>" yields Open "<", EndTagMark "", Slash "/", TagName "p" and Close ">".
            if (c == u'/')
                return makeToken(HtmlTokenKind::EndTagMark, i, StEndSlash);
            if (c == u'!') {
                start = i;
                st = StBang;
            } else if (IsNameChar(c)) {
                start = i;
                st = StTagName;
            } else {
                st = StBogus;
            }
            break;
        case StEndSlash:
            if (c == u'/')
                return makeToken(HtmlTokenKind::Slash, i + 1, StEndName);
            st = StBogus;
            break;
        case StEndName:
            if (IsNameChar(c)) {
                start = i;
                st = StTagName;
            } else {
                st = StBogus;
            }
            break;
        case StTagName:
            // The character that ends the name picks the next state, and the name's text sets the
            // modes, so "<script>" hands on StClose with script mode set.
            if (IsWhiteSpace(c) || c == u'>' || c == u'/') {
                const uint32_t target = c == u'>' ? StClose : c == u'/' ? StSelfClose : StInTag;
                HtmlToken token = makeToken(HtmlTokenKind::TagName, i, target);
                token.state = target | modesAfterTagName(token.text, modes);
                return token;
            }
            if (!IsNameChar(c))
                st = StBogus;
            break;
        case StInTag:
            if (IsNameChar(c))
                return makeToken(HtmlTokenKind::TagSpace, i, StAttributeName);
            if (c == u'/')
                return makeToken(HtmlTokenKind::TagSpace, i, StSelfClose);
            if (c == u'>')
                return makeToken(HtmlTokenKind::TagSpace, i, StClose);
            if (!IsWhiteSpace(c))
                st = StBogus;
            break;
        case StAttributeName:
            if (IsWhiteSpace(c) || c == u'=')
                return makeToken(HtmlTokenKind::AttributeName, i, StAfterName);
            if (c == u'/')
                return makeToken(HtmlTokenKind::AttributeName, i, StSelfClose);
            if (c == u'>')
                return makeToken(HtmlTokenKind::AttributeName, i, StClose);
            if (!IsNameChar(c))
                st = StBogus;
            break;
        case StAfterName:
            if (c == u'=') {
                // start moves to the '=' so Equals is just that character; the blank in "a =b"
                // falls into no token.
                start = i;
                return makeToken(HtmlTokenKind::Equals, i + 1, StBeforeValue);
            }
            if (c == u'/') {
                modes = 0;
                return makeToken(HtmlTokenKind::TagSpace, i, StSelfClose);
            }
            if (c == u'>')
                return makeToken(HtmlTokenKind::TagSpace, i, StClose);
            if (IsNameChar(c))
                return makeToken(HtmlTokenKind::TagSpace, i, StAttributeName);
            if (!IsWhiteSpace(c))
                st = StBogus;
            break;
        case StBeforeValue:
            if (c == u'"')
                return makeToken(HtmlTokenKind::TagSpace, i, StDoubleOpen);
            if (c == u'\'')
                return makeToken(HtmlTokenKind::TagSpace, i, StSingleOpen);
            if (IsNameChar(c))
                return makeToken(HtmlTokenKind::TagSpace, i, StUnquoted);
            if (!IsWhiteSpace(c))
                st = StBogus;
            break;
        case StDoubleOpen:
        case StSingleOpen: {
            const bool dbl = st == StDoubleOpen;
            if (c == (dbl ? u'"' : u'\''))
                return makeToken(dbl ? HtmlTokenKind::DoubleQuote : HtmlTokenKind::SingleQuote, i + 1,
                            dbl ? StDoubleValue : StSingleValue);
            st = StBogus;
            break;
        }
        case StDoubleValue:
        case StSingleValue: {
            const bool dbl = st == StDoubleValue;
            // The value may hold '>' or blanks and ends only at its own quote. When the input ends
            // first, the unfinished value comes out as OtherMarkup.
            if (c == (dbl ? u'"' : u'\''))
                return makeToken(HtmlTokenKind::AttributeValue, i, dbl ? StDoubleClose : StSingleClose);
            break;
        }
        case StDoubleClose:
        case StSingleClose: {
            const bool dbl = st == StDoubleClose;
            if (c == (dbl ? u'"' : u'\''))
                return makeToken(dbl ? HtmlTokenKind::DoubleQuote : HtmlTokenKind::SingleQuote, i + 1, StInTag);
            st = StBogus;
            break;
        }
        case StUnquoted:
            if (IsWhiteSpace(c))
                return makeToken(HtmlTokenKind::AttributeValue, i, StInTag);
            if (c == u'>')
                return makeToken(HtmlTokenKind::AttributeValue, i, StClose);
            // A '/' ends an unquoted value only before '>'. So in href=a/b the slash stays in the
            // value, while href=a/> stops before "/>".
            if (c == u'/' && next(i) == u'>')
                return makeToken(HtmlTokenKind::AttributeValue, i, StSelfClose);
            break;
        case StSelfClose:
            // SelfClose covers both characters and clears the modes, so "<script/>" is not
            // followed by a script block.
            if (c == u'/' && next(i) == u'>') {
                modes = 0;
                return makeToken(HtmlTokenKind::SelfClose, i + 2, StText);
            }
            st = StBogus;
            break;
        case StBogus:
            // Broken markup runs up to the next '>', which then comes out as a normal Close. For
            // <a"b> the OtherMarkup token is a"b, starting where the name began.
            if (c == u'>')
                return makeToken(HtmlTokenKind::OtherMarkup, i, StClose);
            break;
        case StClose:
            if (c == u'>') {
                // The modes set by the tag name choose where the content goes: after "<style>" the
                // next token is the whole style content.
                const uint32_t target = (modes & kScriptMode) ? StScript : (modes & kStyleMode) ? StStyle : StText;
                return makeToken(HtmlTokenKind::Close, i + 1, target);
            }
            st = StBogus;
            break;
        case StAsp: {
            const qsizetype found = input.indexOf(u"%>", i);
            modes = 0;
            return makeToken(HtmlTokenKind::AspBlock, found < 0 ? length : found + 2, StText);
        }
        case StScript:
        case StStyle: {
            const bool script = st == StScript;
            // Raw content runs to the matching end tag, found ignoring case, and stops before its
            // '<' in StTagOpen. The end tag is then read as usual and its name clears the mode, so
            // "x</SCRIPT>" gives Script "x". Without an end tag the content runs to the end and
            // keeps its state.
            const qsizetype found = input.indexOf(script ? u"</script>" : u"</style>", i, Qt::CaseInsensitive);
            if (found < 0)
                return makeToken(script ? HtmlTokenKind::Script : HtmlTokenKind::Style, length, st);
            return makeToken(script ? HtmlTokenKind::Script : HtmlTokenKind::Style, found, StTagOpen);
        }
        case StBang:
            if (c == u'-')
                st = StBangDash;
            else if (IsNameChar(c))
                st = StDeclaration;
            else
                st = StBogus;
            break;
        case StBangDash:
            st = c == u'-' ? StComment : StBogus;
            break;
        case StDeclaration:
            if (c == u'>')
                return makeToken(HtmlTokenKind::Declaration, i, StClose);
            break;
        // Comments end at "-->", with the dashes counted by StCommentDash and StCommentDashDash;
        // "<!-- x -->" gives Open, Comment "!-- x --" and Close.
        case StComment:
            if (c == u'-')
                st = StCommentDash;
            break;
        case StCommentDash:
            st = c == u'-' ? StCommentDashDash : StComment;
            break;
        case StCommentDashDash:
            if (c == u'>')
                return makeToken(HtmlTokenKind::Comment, i, StClose);
            st = StComment;
            break;
        default:
            st = StBogus;
            break;
        }
    }

    // The input ran out before a token was complete.
    switch (st) {
    // At the end of the input the unfinished part becomes a token up to the end. Text, tag space,
    // attribute names, unquoted values, ASP blocks and raw content keep their kind, and the other
    // unfinished states give OtherMarkup with StBogus.
    case StText:
        return makeToken(HtmlTokenKind::Text, length, StText);
    case StInTag:
        return makeToken(HtmlTokenKind::TagSpace, length, StInTag);
    case StAttributeName:
        return makeToken(HtmlTokenKind::AttributeName, length, StInTag);
    case StUnquoted:
        return makeToken(HtmlTokenKind::AttributeValue, length, StInTag);
    case StAsp:
        return makeToken(HtmlTokenKind::AspBlock, length, StText);
    case StScript:
        return makeToken(HtmlTokenKind::Script, length, StScript);
    case StStyle:
        return makeToken(HtmlTokenKind::Style, length, StStyle);
    // An unfinished "<!" or comment becomes a Comment token with state StComment, so a call on
    // longer text goes on inside the comment.
    case StBang:
    case StBangDash:
    case StComment:
    case StCommentDash:
    case StCommentDashDash:
        return makeToken(HtmlTokenKind::Comment, length, StComment);
    default:
        return makeToken(HtmlTokenKind::OtherMarkup, length, StBogus);
    }
}

const char* HtmlTokenKindName(HtmlTokenKind kind)
{
    switch (kind) {
    case HtmlTokenKind::Text: return "text";
    case HtmlTokenKind::Open: return "open";
    case HtmlTokenKind::EndTagMark: return "end-tag mark";
    case HtmlTokenKind::Slash: return "slash";
    case HtmlTokenKind::TagName: return "tag name";
    case HtmlTokenKind::TagSpace: return "tag space";
    case HtmlTokenKind::AttributeName: return "attribute name";
    case HtmlTokenKind::Equals: return "equals";
    case HtmlTokenKind::DoubleQuote: return "double quote";
    case HtmlTokenKind::SingleQuote: return "single quote";
    case HtmlTokenKind::AttributeValue: return "attribute value";
    case HtmlTokenKind::SelfClose: return "self-close";
    case HtmlTokenKind::Close: return "close";
    case HtmlTokenKind::Comment: return "comment";
    case HtmlTokenKind::Declaration: return "declaration";
    case HtmlTokenKind::AspBlock: return "ASP block";
    case HtmlTokenKind::Script: return "script";
    case HtmlTokenKind::Style: return "style";
    case HtmlTokenKind::OtherMarkup: return "other markup";
    }
    return "?";
}
