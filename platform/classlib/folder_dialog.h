#pragma once

// The folder dialog entry of the message-box presenter: programs show
// QFileDialog in directory mode, tests answer through MessageBoxRecorder.

#include "platform/classlib/message_box.h"

#include <QString>

struct FolderRequest
{
    QString title;
    QString startFolder;          // the folder shown first; empty: the dialog's own choice
    bool newFolderButton = true;  // false: the person cannot make a folder here
};

// Asks through the current presenter; false when the person cancelled, and
// then the folder is left as it was.
bool AskFolder(QWidget* parent, const FolderRequest& request, QString& folder);
