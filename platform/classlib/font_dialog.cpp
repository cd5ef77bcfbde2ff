/*
 * Shows QFontDialog for the program's presenter and answers font requests from queued answers for
 * the test recorder. The free AskFont forwards to whichever presenter is current.
 */
#include "platform/classlib/font_dialog.h"

#include "platform/classlib/message_box_recorder.h"

#include <QFontDialog>

bool MessageBoxPresenter::AskFont(QWidget* parent, const FontRequest& request, QFont& font)
{
    QFontDialog dialog(request.initial, parent);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.selectedFont();
    return true;
}

bool AskFont(QWidget* parent, const FontRequest& request, QFont& font)
{
    return MessageBoxPresenter::current().AskFont(parent, request, font);
}

void MessageBoxRecorder::QueueFont(const std::optional<QFont>& font)
{
    m_fonts.push_back(font);
}

bool MessageBoxRecorder::AskFont(QWidget*, const FontRequest& request, QFont& font)
{
    // Every request is recorded. A queued empty optional, or no answer left, means cancel, and the
    // font stays as it was.
    m_fontRequests.append(request);
    const std::optional<std::optional<QFont>> answer = TakeAnswer(m_fonts);
    if (!answer || !*answer)
        return false;
    font = **answer;
    return true;
}
