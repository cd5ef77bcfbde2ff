#pragma once

// A presenter for tests: installs itself for its lifetime (restoring the
// one before it afterwards), records every
// message box, dialog and file prompt, and answers them from queues that the
// test fills beforehand, as a user would.

#include "platform/classlib/message_box.h"

#include <QList>

#include <cstdint>
#include <deque>
#include <functional>

class MessageBoxRecorder : public MessageBoxPresenter
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder() override;

    // The answer to the next message box (IDYES, IDNO, IDCANCEL, ...).
    void QueueAnswer(int answer);
    // The outcome of the next dialog: the dialog is initialised, `input` may
    // fill its controls like a user, then it ends with `result`; IDOK runs
    // the dialog's data exchange and counts only when that succeeds.
    void QueueDialog(int result, std::function<void(CDialog&)> input = {});
    // The next file prompt: the name chosen, or a null string for Cancel.
    void QueueFileName(const QString& fileName);

    // The next text prompt: the answer, or a null string for Cancel.
    void QueueText(const QString& text);
    // The next print dialog: `setup` chooses the printer's settings like a
    // user (an output file, pages); false cancels the dialog.
    void QueuePrintDialog(bool accept, std::function<void(QPrinter&)> setup = {});

    struct Dialog
    {
        uint32_t id = 0;
        int result = 0;
    };

    const QList<MessageBoxRequest>& messages() const { return m_messages; }
    const QList<Dialog>& dialogs() const { return m_dialogs; }
    const QList<FileNameRequest>& fileRequests() const { return m_fileRequests; }
    const QList<TextPromptRequest>& textRequests() const { return m_textRequests; }
    int printDialogs() const { return m_printDialogs; }
    // Page counts of the print previews shown (each laid out, then closed).
    const QList<int>& previewPageCounts() const { return m_previewPages; }
    // Prompts that came without a queued answer (answered with the default
    // button, Cancel or no file). A test that expects none checks this.
    int unanswered() const { return m_unanswered; }

    int ShowMessage(QWidget* parent, const MessageBoxRequest& request) override;
    int RunDialog(CDialog& dialog) override;
    bool AskFileName(QWidget* parent, const FileNameRequest& request, QString& fileName) override;
    bool AskText(QWidget* parent, const TextPromptRequest& request, QString& text) override;
    bool RunPrintDialog(QWidget* parent, QPrinter& printer) override;
    void RunPrintPreview(QPrintPreviewDialog& dialog) override;

private:
    struct DialogAnswer
    {
        int result;
        std::function<void(CDialog&)> input;
    };
    std::deque<int> m_answers;
    std::deque<DialogAnswer> m_dialogAnswers;
    std::deque<QString> m_fileNames;
    std::deque<QString> m_texts;
    std::deque<std::pair<bool, std::function<void(QPrinter&)>>> m_printAnswers;
    QList<TextPromptRequest> m_textRequests;
    int m_printDialogs = 0;
    QList<int> m_previewPages;
    QList<MessageBoxRequest> m_messages;
    QList<Dialog> m_dialogs;
    QList<FileNameRequest> m_fileRequests;
    int m_unanswered = 0;
    MessageBoxPresenter* m_previous = nullptr;
};
