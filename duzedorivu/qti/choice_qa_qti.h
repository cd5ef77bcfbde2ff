#pragma once

// The QTI writers of single and multiple choice questions: one "response_lid"
// with a label per answer, then one condition per answer and the all-correct
// and one-not-correct conditions.

#include "model/questions/choice_qa.h"

class CQtiExport;

class CSingleChoiceQA_QTI : public CSingleChoiceQA
{
public:
    virtual void WriteQti(CQtiExport& writer);
};

class CMultiChoiceQA_QTI : public CMultiChoiceQA
{
public:
    virtual void WriteQti(CQtiExport& writer);
};
