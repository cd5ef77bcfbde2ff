/*
 * Hooks a path field's browse notification to the program's own file chooser. Only a browse
 * notification is handled, and it is always answered, so the field's built-in dialog stays closed
 * even when no browser is given or the user cancels.
 */
#include "editor/dialogs/ui/insert_dialog_browse.h"

#include "framework/widgets/browse_edit.h"

void ConnectProjectBrowse(CBrowseEdit& edit, uint32_t filterId, const ProjectFileBrowser& browse,
                          std::function<void(const QString& path)> chosen)
{
    QObject::connect(&edit, &CBrowseEdit::notify, &edit,
                     [filterId, browse, chosen = std::move(chosen)](CBrowseEditNotify& record, int& reply) {
                         if (record.code != BEN_BROWSE)
                             return;
                         reply = 1;
                         QString path = record.text;
                         if (!browse || !browse(path, filterId))
                             return;
                         record.text = path;
                         if (chosen)
                             chosen(path);
                     });
}
