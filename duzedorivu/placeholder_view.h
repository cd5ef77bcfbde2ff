#pragma once

// A view that only says that something else will stand here; the tabs of
// the main view whose own views do not exist yet show it.

#include "platform/classlib/view.h"

class CDatabaseQA;

class CPlaceholderView : public CView
{
    Q_OBJECT
public:
    explicit CPlaceholderView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The views of the Logic and Feedback tabs of the main view.
enum class QuestionTab { Logic, Feedback };
CView* CreateQuestionTabView(QuestionTab tab, CDatabaseQA& database, QWidget* parent);
