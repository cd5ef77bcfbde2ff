#pragma once

// What the design view keeps of a page for its undo stack: the head's and
// the body's markup and the body's attributes, and where the caret stood.
// Putting a state back replaces these in the live page in place, so the
// document and its design mode stay, and puts the caret back.

#include "platform/html/html_dom.h"

#include <QList>
#include <QPair>
#include <QString>

// A caret or selection by the page's element numbers (1, 2, ... in document
// order, the html element first) with character offsets into each element's
// text; a control, when one is selected whole. Number 0: no such end.
struct DesignCaret
{
    int startElement = 0;
    int startOffset = 0;
    int endElement = 0;
    int endOffset = 0;
    int control = 0;

    bool isSet() const { return startElement > 0 || control > 0; }
    bool operator==(const DesignCaret& other) const = default;
    // The number of an element of the document; 0 for one outside it.
    static int numberOf(const HtmlDocument& document, const HtmlElement& element);
};

struct DesignPageState
{
    QString head;
    QString body;
    QList<QPair<QString, QString>> bodyAttributes;
    // Where the caret stands in this state; a caret that moved alone makes
    // no other state.
    DesignCaret caret;

    bool operator==(const DesignPageState& other) const
    {
        return head == other.head && body == other.body && bodyAttributes == other.bodyAttributes;
    }

    // The state of a document; an empty state for a null one.
    static DesignPageState of(const HtmlDocument& document);
    // Gives the document this state (head and body content, body attributes);
    // false when the document has no head or body to take it.
    bool applyTo(HtmlDocument& document) const;
};
