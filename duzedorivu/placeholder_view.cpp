/*
 * Supplies the views of the Logic and Feedback tabs. Each is a form from CreateTabForm when one is
 * made for the tab, and otherwise a view that only paints the text "Placeholder...".
 */
#include "duzedorivu/placeholder_view.h"

#include "duzedorivu/forms/form_factory.h"
#include "duzedorivu/forms/form_qa.h"

#include <QPainter>

CPlaceholderView::CPlaceholderView(QWidget* parent)
    : CView(parent)
{
}

void CPlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The baseline is placed one ascent below y = 20, so the top of the text sits about 20 pixels
    // from the top-left corner.
    painter.drawText(QPoint(20, 20 + painter.fontMetrics().ascent()), QStringLiteral("Placeholder..."));
}

CView* CreateQuestionTabView(QuestionTab tab, CDatabaseQA& database, QWidget* parent)
{
    // The logic and feedback forms take these places when they exist.
    if (CFormQA* form = CreateTabForm(tab == QuestionTab::Logic ? 3 : 4, &database, parent))
        return form;
    return new CPlaceholderView(parent);
}
