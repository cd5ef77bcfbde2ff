/*
 * Shows the real colour dialog for programs. The recorder logs each request and answers from a
 * queue of colours. The free AskColor routes through whichever presenter is current.
 */
#include "platform/classlib/color_dialog.h"

#include "platform/classlib/message_box_recorder.h"

#include <QColorDialog>

bool MessageBoxPresenter::AskColor(QWidget* parent, const ColorRequest& request, QColor& color)
{
    // An invalid initial colour starts the dialog at white.
    QColorDialog dialog(request.initial.isValid() ? request.initial : QColor(Qt::white), parent);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setOption(QColorDialog::ShowAlphaChannel, request.alpha);
    // Cancelling, or picking an invalid colour, returns false before color is written.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return false;
    color = dialog.selectedColor();
    return true;
}

bool AskColor(QWidget* parent, const ColorRequest& request, QColor& color)
{
    return MessageBoxPresenter::current().AskColor(parent, request, color);
}

void MessageBoxRecorder::QueueColor(const QColor& color)
{
    m_colors.push_back(color);
}

bool MessageBoxRecorder::AskColor(QWidget*, const ColorRequest& request, QColor& color)
{
    m_colorRequests.append(request);
    const std::optional<QColor> answer = TakeAnswer(m_colors);
    // No queued answer, or an invalid one, behaves as a cancel; the request has been logged either
    // way.
    if (!answer || !answer->isValid())
        return false;
    color = *answer;
    return true;
}
