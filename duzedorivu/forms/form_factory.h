#pragma once

// How the tabbed question view gets its forms.

#include <cstdint>

class CDatabaseQA;
class CFormQA;
class QWidget;

// The editing form of a question type, working on the database; null for
// a type that has no form in this program (the Question tab then keeps
// what it shows).
CFormQA* CreateQuestionForm(uint32_t type, CDatabaseQA* database, QWidget* parent = nullptr);

// The form of the Logic (3) or Feedback (4) tab; null for any other tab.
CFormQA* CreateTabForm(int tab, CDatabaseQA* database, QWidget* parent = nullptr);
