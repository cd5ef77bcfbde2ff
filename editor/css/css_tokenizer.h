#pragma once
// Splits style-sheet text into tokens after the CSS syntax rules. Every
// character of the input belongs to exactly one token, so the tokens laid end
// to end give the text back; nothing is unescaped or normalised here.

#include <QString>
#include <QStringView>

#include <vector>

struct CssToken
{
    enum Kind {
        Whitespace,
        Comment,     // "/* ... */", or to the end of the text when unterminated
        Ident,
        Function,    // an identifier with its "("
        AtKeyword,
        Hash,
        String,
        BadString,   // a string cut by a line break; the break is not part of it
        Url,         // url(...) without quotes, with its ")"
        BadUrl,
        Number,
        Percentage,
        Dimension,
        Delim,
        Colon,
        Semicolon,
        Comma,
        OpenBrace,
        CloseBrace,
        OpenParen,
        CloseParen,
        OpenBracket,
        CloseBracket,
        Cdo,
        Cdc,
    };
    Kind kind = Delim;
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    QStringView text(QStringView source) const { return source.mid(start, length); }
    bool isBlank() const { return kind == Whitespace || kind == Comment; }
};

class CssTokenizer
{
public:
    static std::vector<CssToken> Tokenize(QStringView text);
};
