#pragma once

// A question's own scoring conditions written as QTI response conditions,
// where QTI can say what they test: answer tests ("CHECK(n)" of a choice,
// "SEL(n, v)" of a selection field), "UNANSWERED", "INCOMPLETE", "OTHER",
// joined by "~", "&", "|" and parentheses. Each condition keeps its score, its
// feedback and whether the walk goes on after it, so a QTI reader gives every
// response the points the database's own evaluation gives it.

class CItemQA;
class CQtiExport;

struct QtiResponses
{
    enum class Kind {
        Choice, // one response "TF01" whose labels are the answers, from 0
        Fields, // one response per field, "gap_0" ..., whose labels are the entries, from 0
    };
    Kind kind = Kind::Choice;
    int count = 0; // answers or fields
};

// Writes the item's resprocessing from its conditions; false, writing
// nothing, when a condition has a test QTI cannot express (or there are none).
bool WriteOwnLogic(CQtiExport& writer, const CItemQA& item, const QtiResponses& responses);
