#pragma once

// Duzedorivu's question preview (the first tab of the question view): the
// shared preview working on the one database the program edits.

#include "controls/qapreview/preview_qa.h"

class CMyPreviewQA : public CPreviewQA
{
    Q_OBJECT
public:
    // The database outlives the view.
    explicit CMyPreviewQA(CDatabaseQA& database, QWidget* parent = nullptr);

    CDatabaseQA& GetDatabase() override { return m_database; }

private:
    CDatabaseQA& m_database;
};
