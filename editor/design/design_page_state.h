#pragma once

// What the design view keeps of a page for its undo stack: the head's and
// the body's markup and the body's attributes. Putting a state back replaces
// these in the live page in place, so the document and its design mode stay.

#include "platform/html/html_dom.h"

#include <QList>
#include <QPair>
#include <QString>

struct DesignPageState
{
    QString head;
    QString body;
    QList<QPair<QString, QString>> bodyAttributes;

    bool operator==(const DesignPageState& other) const = default;

    // The state of a document; an empty state for a null one.
    static DesignPageState of(const HtmlDocument& document);
    // Gives the document this state (head and body content, body attributes);
    // false when the document has no head or body to take it.
    bool applyTo(HtmlDocument& document) const;
};
