#pragma once

// What the document tells its views, and the views one another, about the
// one question database. Every pane and view of the program hears these on
// one path: the document's SendHint.

class CItemQA;

enum ViewHint : long {
    // A database was created, opened, imported into, re-identified,
    // translated or merged: reload everything.
    HINT_RELOAD = 600,
    // Opening failed or the database was closed: show nothing.
    HINT_CLEAR = 601,
    // The tree selection changed; the item of the selected question, none
    // for a group or the root.
    HINT_SELECT = 602,
    // The score of the selected question changed in the Metadata pane.
    HINT_SCORE_CHANGED = 604,
    // A question was made from a template: show its form.
    HINT_SHOW_FORM = 605,
    // The tree selection is about to change: store pending edits.
    HINT_SELECTION_CHANGING = 607,
    // The automatic-logic flag of the question shown changes (argument: the flag).
    HINT_AUTOMATIC_LOGIC = 608,
    // Before a save or the question whether to save: store pending edits.
    HINT_STORE_EDITS = 609,
};

// A pane or view that is not one of the document's views but hears its hints.
class IViewHintSink
{
public:
    virtual ~IViewHintSink() = default;
    // item: the question for HINT_SELECT (may be null); flag: the argument of
    // HINT_AUTOMATIC_LOGIC.
    virtual void OnViewHint(long hint, CItemQA* item, bool flag) = 0;
};
