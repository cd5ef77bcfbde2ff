#include "duzedorivu/placeholder_view.h"

#include <QPainter>

CPlaceholderView::CPlaceholderView(QWidget* parent)
    : CView(parent)
{
}

void CPlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawText(QPoint(20, 20 + painter.fontMetrics().ascent()), QStringLiteral("Placeholder..."));
}

CView* CreateQuestionTabView(QuestionTab, CDatabaseQA&, QWidget* parent)
{
    // The logic and feedback forms take these places when they exist.
    return new CPlaceholderView(parent);
}
