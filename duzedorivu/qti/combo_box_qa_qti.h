#pragma once

// The QTI writer of selection questions: a table of the fields' labels, each
// with a choice response over the shared entries; one condition per field and
// entry, then the all-correct and one-not-correct conditions. A response
// names the chosen entry by its label ident, the entry's index.

#include "model/questions/combo_box_qa.h"

class CQtiExport;

class CComboBoxQA_QTI : public CComboBoxQA
{
public:
    // A field whose right entry number names no entry throws
    // std::invalid_argument before anything of the question is written.
    virtual void WriteQti(CQtiExport& writer);
};
