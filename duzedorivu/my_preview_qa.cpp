/*
 * Stores the database reference that GetDatabase returns.
 */
#include "duzedorivu/my_preview_qa.h"

CMyPreviewQA::CMyPreviewQA(CDatabaseQA& database, QWidget* parent)
    : CPreviewQA(parent)
    , m_database(database)
{
}
