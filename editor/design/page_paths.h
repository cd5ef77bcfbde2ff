#pragma once

// Paths the page dialogs write into a page: a page chosen as a link target,
// relative to the course folder, and a picture named in a CSS url(...).

#include <QString>

// Makes the path relative to the folder: a leading "./" or single "\" goes,
// a path without an extension gets ".html", and the folder ends with a
// separator. When an absolute path cannot be made relative the folder is
// emptied, the person is told (string 506) and the path stays as it was;
// the result is then false.
bool MakePagePathRelative(QString& folder, QString& path);

// The CSS value for a path typed or chosen in a dialog: "url(...)" with "/"
// separators, empty for an empty path.
QString CssUrlFromPath(const QString& path);
// The path a CSS value names, with the system's separators, for the dialog
// to show; a value that is no url(...) is shown as it stands.
QString PathFromCssUrl(const QString& value);
