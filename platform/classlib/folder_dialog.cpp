/*
 * Shows a folder chooser for the program's presenter and answers folder requests from queued
 * answers for the test recorder. The free AskFolder forwards to whichever presenter is current.
 */
#include "platform/classlib/folder_dialog.h"

#include "platform/classlib/message_box_recorder.h"

#include <QFileDialog>

bool MessageBoxPresenter::AskFolder(QWidget* parent, const FolderRequest& request, QString& folder)
{
    QFileDialog dialog(parent, request.title, request.startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A read-only dialog offers no "new folder" button.
    if (!request.newFolderButton)
        dialog.setOption(QFileDialog::ReadOnly);
    // An accepted dialog with nothing selected counts as a cancel, and the folder is left
    // unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder = dialog.selectedFiles().constFirst();
    return true;
}

bool AskFolder(QWidget* parent, const FolderRequest& request, QString& folder)
{
    return MessageBoxPresenter::current().AskFolder(parent, request, folder);
}

void MessageBoxRecorder::QueueFolder(const QString& folder)
{
    m_folders.push_back(folder);
}

bool MessageBoxRecorder::AskFolder(QWidget*, const FolderRequest& request, QString& folder)
{
    // Every request is recorded, even one that gets no answer. A null QString in the queue, or no
    // answer left, means the person cancelled.
    m_folderRequests.append(request);
    const std::optional<QString> answer = TakeAnswer(m_folders);
    if (!answer || answer->isNull())
        return false;
    folder = *answer;
    return true;
}
