#pragma once

// A presenter for tests: installs itself for its lifetime (restoring the
// one before it afterwards), records every
// message box, dialog and file prompt, and answers them from queues that the
// test fills beforehand, as a user would.

#include "platform/classlib/color_dialog.h"
#include "platform/classlib/folder_dialog.h"
#include "platform/classlib/font_dialog.h"
#include "platform/classlib/message_box.h"

#include <QList>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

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
    // The next file prompt: the files chosen (an empty list for Cancel) and
    // the filter the person left selected (-1: the one the request showed).
    void QueueFileNames(const QStringList& files, int filterIndex = -1);
    // The next folder dialog: the folder chosen, or a null string for Cancel.
    void QueueFolder(const QString& folder);
    // The next colour dialog: the colour chosen, or an invalid colour for Cancel.
    void QueueColor(const QColor& color);
    // The next font dialog: the font chosen, or no font for Cancel.
    void QueueFont(const std::optional<QFont>& font);

    // The next text prompt: the answer, or a null string for Cancel.
    void QueueText(const QString& text);
    // The next print dialog: `setup` chooses the printer's settings like a
    // user (an output file, pages); false cancels the dialog.
    void QueuePrintDialog(bool accept, std::function<void(QPrinter&)> setup = {});
    // The next page setup dialog, answered the same way.
    void QueuePageSetupDialog(bool accept, std::function<void(QPrinter&)> setup = {});

    struct Dialog
    {
        uint32_t id = 0;
        int result = 0;
    };

    const QList<MessageBoxRequest>& messages() const { return m_messages; }
    const QList<Dialog>& dialogs() const { return m_dialogs; }
    // File requests as the dialog got them (with the scope's start folder).
    const QList<FileNameRequest>& fileRequests() const { return m_fileRequests; }
    const QList<FolderRequest>& folderRequests() const { return m_folderRequests; }
    const QList<ColorRequest>& colorRequests() const { return m_colorRequests; }
    const QList<FontRequest>& fontRequests() const { return m_fontRequests; }
    const QList<TextPromptRequest>& textRequests() const { return m_textRequests; }
    int printDialogs() const { return m_printDialogs; }
    int pageSetupDialogs() const { return m_pageSetupDialogs; }
    // Page counts of the print previews shown (each laid out, then closed).
    const QList<int>& previewPageCounts() const { return m_previewPages; }
    // Prompts that came without a queued answer (answered with the default
    // button, Cancel or no file). A test that expects none checks this.
    int unanswered() const { return m_unanswered; }

    int ShowMessage(QWidget* parent, const MessageBoxRequest& request) override;
    int RunDialog(CDialog& dialog) override;
    bool AskFolder(QWidget* parent, const FolderRequest& request, QString& folder) override;
    bool AskColor(QWidget* parent, const ColorRequest& request, QColor& color) override;
    bool AskFont(QWidget* parent, const FontRequest& request, QFont& font) override;
    bool AskText(QWidget* parent, const TextPromptRequest& request, QString& text) override;
    bool RunPrintDialog(QWidget* parent, QPrinter& printer) override;
    bool RunPageSetupDialog(QWidget* parent, QPrinter& printer) override;
    void RunPrintPreview(QPrintPreviewDialog& dialog) override;

protected:
    bool ShowFileDialog(QWidget* parent, const FileNameRequest& request, FileNameAnswer& answer) override;

private:
    // The front of the queue, or nothing (counted as unanswered) when empty.
    template<class T>
    std::optional<T> TakeAnswer(std::deque<T>& queue)
    {
        if (queue.empty()) {
            ++m_unanswered;
            return std::nullopt;
        }
        std::optional<T> answer(std::move(queue.front()));
        queue.pop_front();
        return answer;
    }

    struct DialogAnswer
    {
        int result;
        std::function<void(CDialog&)> input;
    };
    std::deque<int> m_answers;
    std::deque<DialogAnswer> m_dialogAnswers;
    std::deque<FileNameAnswer> m_fileNames; // no files: Cancel; filter -1: the request's
    std::deque<QString> m_folders;
    std::deque<QColor> m_colors;
    std::deque<std::optional<QFont>> m_fonts;
    QList<FolderRequest> m_folderRequests;
    QList<ColorRequest> m_colorRequests;
    QList<FontRequest> m_fontRequests;
    std::deque<QString> m_texts;
    using PrinterAnswer = std::pair<bool, std::function<void(QPrinter&)>>;
    bool AnswerPrinterDialog(std::deque<PrinterAnswer>& queue, QPrinter& printer);
    std::deque<PrinterAnswer> m_printAnswers;
    std::deque<PrinterAnswer> m_pageSetupAnswers;
    int m_pageSetupDialogs = 0;
    QList<TextPromptRequest> m_textRequests;
    int m_printDialogs = 0;
    QList<int> m_previewPages;
    QList<MessageBoxRequest> m_messages;
    QList<Dialog> m_dialogs;
    QList<FileNameRequest> m_fileRequests;
    int m_unanswered = 0;
    MessageBoxPresenter* m_previous = nullptr;
};
