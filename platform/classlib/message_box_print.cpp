// The presenter entries for text prompts, the print and page setup dialogs
// and the print preview: Qt's own dialogs by default, answers from the queues in tests.

#include "platform/classlib/message_box.h"
#include "platform/classlib/message_box_recorder.h"

#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

bool MessageBoxPresenter::AskText(QWidget* parent, const TextPromptRequest& request, QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, request.title, request.text, QLineEdit::Normal,
                                                 request.defaultText, &ok);
    if (ok)
        text = answer;
    return ok;
}

bool MessageBoxPresenter::RunPrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool MessageBoxPresenter::RunPageSetupDialog(QWidget* parent, QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void MessageBoxPresenter::RunPrintPreview(QPrintPreviewDialog& dialog)
{
    dialog.exec();
}

void MessageBoxRecorder::QueueText(const QString& text)
{
    m_texts.push_back(text);
}

void MessageBoxRecorder::QueuePrintDialog(bool accept, std::function<void(QPrinter&)> setup)
{
    m_printAnswers.emplace_back(accept, std::move(setup));
}

void MessageBoxRecorder::QueuePageSetupDialog(bool accept, std::function<void(QPrinter&)> setup)
{
    m_pageSetupAnswers.emplace_back(accept, std::move(setup));
}

bool MessageBoxRecorder::AskText(QWidget*, const TextPromptRequest& request, QString& text)
{
    m_textRequests.append(request);
    const std::optional<QString> answer = TakeAnswer(m_texts);
    if (!answer || answer->isNull())
        return false;
    text = *answer;
    return true;
}

bool MessageBoxRecorder::AnswerPrinterDialog(std::deque<PrinterAnswer>& queue, QPrinter& printer)
{
    if (queue.empty()) {
        ++m_unanswered;
        return false;
    }
    auto [accept, setup] = std::move(queue.front());
    queue.pop_front();
    if (accept && setup)
        setup(printer);
    return accept;
}

bool MessageBoxRecorder::RunPrintDialog(QWidget*, QPrinter& printer)
{
    ++m_printDialogs;
    return AnswerPrinterDialog(m_printAnswers, printer);
}

bool MessageBoxRecorder::RunPageSetupDialog(QWidget*, QPrinter& printer)
{
    ++m_pageSetupDialogs;
    return AnswerPrinterDialog(m_pageSetupAnswers, printer);
}

void MessageBoxRecorder::RunPrintPreview(QPrintPreviewDialog& dialog)
{
    // Lays the pages out as the dialog would on showing, then closes it.
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (!preview) {
        m_previewPages.append(-1);
        return;
    }
    preview->updatePreview();
    m_previewPages.append(preview->pageCount());
}
