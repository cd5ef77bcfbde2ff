#pragma once

// The QTI writer of gap-text questions: the HTML of the gap text cut at the
// placeholders, with a response per gap in between, then one condition per
// gap and the all-correct and one-not-correct conditions.
//
// A gap's condition becomes terms a QTI reader can score: a text compared
// with or without regard to case, "{n} = v", "NEARLY(n, v, t)" (also with
// "t %") and the range "{n} >= a & {n} <= b" as bounds, a word list as the
// index of its right word. Any other expression is written as it stands and
// reported to the writer as unscored.

#include "model/questions/gap_text_qa.h"

#include <QList>

class CQtiExport;

class CGapTextQA_QTI : public CGapTextQA
{
public:
    // One condition term: its element ("varequal", "vargte", "vargt",
    // "varlte", "varlt"), its text and, for "varequal" of a text, "case".
    struct Term
    {
        QString element;
        QString value;
        QString caseAttribute;
        bool operator==(const Term&) const = default;
    };

    virtual void WriteQti(CQtiExport& writer);
    // Appends the terms of gap g (from 0) under the parent.
    void WriteGapVarequal(CQtiExport& writer, qsizetype g, const XmlNode& parent) const;
    // The terms of gap g; *scorable false when the condition has no form a
    // QTI reader scores as the question means.
    QList<Term> GapTerms(qsizetype g, bool* scorable = nullptr) const;
};
