#pragma once

// The file choice of the insert dialogs' path fields: the program's own
// "browse in the course" (a file dialog in the current page's folder, the
// chosen file made relative to it), handed in by the command that opens the
// dialog. A browse notification of the field runs it on the field's text
// and always answers it, so the field's own file dialog never opens.

#include <QString>

#include <cstdint>
#include <functional>

class CBrowseEdit;

// The path (changed on OK) and the filter's string id; false on Cancel.
using ProjectFileBrowser = std::function<bool(QString& path, uint32_t filterId)>;

// Connects the field: on its browse notification the browser runs with the
// filter; a chosen path goes into the field and then to `chosen` (which may
// be empty).
void ConnectProjectBrowse(CBrowseEdit& edit, uint32_t filterId, const ProjectFileBrowser& browse,
                          std::function<void(const QString& path)> chosen = {});
