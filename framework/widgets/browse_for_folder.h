#pragma once

// The folder browser and the window test of the shared controls.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

// Shell folder identifiers the browser accepts as its root; 0 is the desktop.
inline constexpr int CSIDL_DESKTOP = 0;

// Asks for a folder through the presenter's folder dialog, titled with the
// string of the id (none for 0 or a missing string). It starts at the
// nearest existing folder of the path (shortened at its last separator
// until one exists), else at the root: the desktop folder, else home.
// With noNewFolder the dialog offers no button that makes a folder. On OK
// the path becomes the chosen folder and the result is true; Cancel gives
// false and leaves the path.
bool BrowseForFolder(QWidget* owner, QString& path, uint32_t titleId, int rootCsidl = CSIDL_DESKTOP,
                     bool noNewFolder = false);

// The folder the browser starts in for the path: see BrowseForFolder.
QString FolderBrowserStart(const QString& path);

// True while the widget the pointer watched still exists.
inline bool IsWindowValid(const QPointer<QWidget>& window)
{
    return !window.isNull();
}
