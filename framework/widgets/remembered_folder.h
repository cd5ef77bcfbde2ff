#pragma once

// A folder remembered per dialog in the profile section "Directories".
// While the object lives, the file dialogs opened through the message-box
// presenter without a start folder of their own start in the remembered
// folder. The process's current folder is never changed: relative paths
// resolved meanwhile would go wrong.

#include "platform/classlib/message_box.h"

#include <QString>

class CRememberedFolder
{
public:
    // Reads the folder remembered under the key (value name).
    explicit CRememberedFolder(const QString& key);

    const QString& GetKey() const { return m_key; }
    // The folder read at construction; empty when none was remembered.
    const QString& GetFolder() const { return m_remembered; }

    // Writes the folder under the key; without a folder, the folder of the
    // last file chosen in a file dialog while this object was the innermost
    // one. False when there is nothing to store or no profile to store it in.
    bool Store(const QString& folder = {});

    // The profile section of remembered folders.
    static QString Section();

private:
    QString m_key;
    QString m_remembered;
    FileDialogFolderScope m_scope;
};
