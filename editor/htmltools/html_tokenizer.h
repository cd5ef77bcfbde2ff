#pragma once

// A restartable character-level HTML tokenizer. It cuts a text into tokens
// without building a tree and never rejects input: whatever cannot be read as
// a tag comes out as other markup. Script and style contents, comments,
// declarations and ASP blocks each come out as one token.
//
// A caller may stop after any token and continue later from its end with its
// state word; nothing else is kept between calls.

#include <QStringView>

#include <cstdint>
#include <optional>

enum class HtmlTokenKind : uint8_t {
    Text,           // characters outside markup up to the next "<" (may be empty)
    Open,           // the "<" of a tag, comment, declaration or other markup
    EndTagMark,     // empty: the "<" is followed by "/"
    Slash,          // the "/" of an end tag
    TagName,
    TagSpace,       // white space between the parts of a tag (may be empty)
    AttributeName,
    Equals,
    DoubleQuote,
    SingleQuote,
    AttributeValue, // without its quotes
    SelfClose,      // "/>"
    Close,          // ">"
    Comment,        // from "!" up to and including the closing "--"
    Declaration,    // "!DOCTYPE ..." without "<" and ">"
    AspBlock,       // from "<" up to and including "%>"
    Script,         // the content of a script element
    Style,          // the content of a style element
    OtherMarkup,    // what follows a "<" that no tag can be read from, up to before ">"
};

// The state word: the state number in the low byte, the script and style
// modes above it. Opaque to callers, who pass it back unchanged.
namespace HtmlTokenState {
inline constexpr uint32_t Initial = 0;
}

struct HtmlToken
{
    HtmlTokenKind kind = HtmlTokenKind::Text;
    qsizetype start = 0;
    qsizetype end = 0; // exclusive
    uint32_t state = HtmlTokenState::Initial; // where the next call continues
    QStringView text;  // input[start, end): the caller's text must outlive the token
};

class CHtmlTokenizer
{
public:
    explicit CHtmlTokenizer(QStringView input, qsizetype position = 0, uint32_t state = HtmlTokenState::Initial);

    // The next token, or none at the end of the input.
    std::optional<HtmlToken> Next();
    // The token Next() would return, without consuming it.
    std::optional<HtmlToken> Peek() const { return NextToken(m_input, m_position, m_state); }

    qsizetype Position() const { return m_position; }
    uint32_t State() const { return m_state; }

    // One step of the machine: the token at the position in that state.
    static std::optional<HtmlToken> NextToken(QStringView input, qsizetype position, uint32_t state);

    static bool IsNameChar(QChar c);
    static bool IsWhiteSpace(QChar c);

private:
    QStringView m_input;
    qsizetype m_position;
    uint32_t m_state;
};

const char* HtmlTokenKindName(HtmlTokenKind kind);
