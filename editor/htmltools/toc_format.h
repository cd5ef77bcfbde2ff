#pragma once

// The line format of a table of contents, taken from the templates folder.
// It is a printf-style text, but it is data: it is checked once and filled by
// our own code, never handed to printf with arguments it might not match.

#include <QString>
#include <QStringList>

#include <optional>

struct TocLineValues
{
    int level = 1;
    QString heading;  // escaped for HTML when filled in
    QString parentId; // escaped for HTML when filled in
    int page = 0;
};

class CTocFormat
{
public:
    // Checks the format: it may hold "%%" and up to four conversions, which
    // take in this order an integer ("d", "i", "u", "x", "X"), a text ("s"),
    // a text and an integer, each with flags ("-+ #0"), a width and a
    // precision (at most 1000 each). Anything else ("%n", "%5$s", "%*d",
    // length modifiers, a fifth conversion) is refused, with the reason.
    static std::optional<CTocFormat> Parse(const QString& format, QString* reason = nullptr);

    // The line with the values put in.
    QString Fill(const TocLineValues& values) const;

private:
    struct Piece
    {
        QString literal;   // text before the conversion (with "%%" already made "%")
        QChar conversion;  // none for the trailing text
        QString flags;
        int width = -1;
        int precision = -1;
    };
    QList<Piece> m_pieces;
};

// A text put into markup the page tools write (a table-of-contents line, a
// fragment's placeholder): "&", "<", ">" and the double quote as entities,
// so it stays text in element content and in a quoted attribute.
QString EscapeMarkupText(const QString& text);
