#include "platform/classlib/message_box_recorder.h"

#include "platform/classlib/dialog.h"

MessageBoxRecorder::MessageBoxRecorder()
    : m_previous(MessageBoxPresenter::setCurrent(this))
{
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    MessageBoxPresenter::setCurrent(m_previous);
}

void MessageBoxRecorder::QueueAnswer(int answer)
{
    m_answers.push_back(answer);
}

void MessageBoxRecorder::QueueDialog(int result, std::function<void(CDialog&)> input)
{
    m_dialogAnswers.push_back({result, std::move(input)});
}

void MessageBoxRecorder::QueueFileName(const QString& fileName)
{
    QueueFileNames(fileName.isNull() ? QStringList() : QStringList{fileName});
}

void MessageBoxRecorder::QueueFileNames(const QStringList& files, int filterIndex)
{
    m_fileNames.push_back({files, filterIndex});
}

int MessageBoxRecorder::ShowMessage(QWidget*, const MessageBoxRequest& request)
{
    m_messages.append(request);
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    ++m_unanswered;
    switch (request.flags & MB_TYPEMASK) {
    case MB_YESNOCANCEL:
    case MB_YESNO: return (request.flags & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

int MessageBoxRecorder::RunDialog(CDialog& dialog)
{
    DialogAnswer answer{IDCANCEL, {}};
    if (!m_dialogAnswers.empty()) {
        answer = std::move(m_dialogAnswers.front());
        m_dialogAnswers.pop_front();
    } else {
        ++m_unanswered;
    }
    dialog.OnInitDialog();
    if (answer.input)
        answer.input(dialog);
    int result = answer.result;
    if (result == IDOK && !dialog.UpdateData(true))
        result = IDCANCEL; // a user could not have left the dialog with OK
    m_dialogs.append({dialog.GetDialogId(), result});
    return result;
}

bool MessageBoxRecorder::ShowFileDialog(QWidget*, const FileNameRequest& request, FileNameAnswer& answer)
{
    m_fileRequests.append(request);
    std::optional<FileNameAnswer> chosen = TakeAnswer(m_fileNames);
    if (!chosen || chosen->files.isEmpty())
        return false;
    answer.files = chosen->files;
    answer.filterIndex = chosen->filterIndex < 0 ? request.filterIndex : chosen->filterIndex;
    return true;
}
