#pragma once

// HTML made into XHTML for QTI's "mattext": each piece a well-formed
// fragment. A gap text is cut where its gap placeholders stand; the markup
// open at a cut is closed before it and opened again after it, so each piece
// stays balanced and the response between two pieces sits inside the same
// paragraph, emphasis or cell as the placeholder did.

#include <QList>
#include <QString>
#include <QStringList>

struct XhtmlPieces
{
    // One piece more than there are cuts.
    QStringList pieces;
    // The gap number of each cut, in the order the placeholders stand.
    QList<int> gaps;
};

// The HTML as one XHTML fragment.
QString HtmlToXhtml(const QString& html);

// The HTML cut at the gap placeholders "{n}" of the gaps 1 to lastGap, in
// text (never inside a tag or an attribute): gap by gap, each placeholder
// searched after the one before; a gap whose placeholder is not found there
// gets no cut.
XhtmlPieces SplitXhtmlAtGaps(const QString& html, int lastGap);
