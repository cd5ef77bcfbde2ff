/*
 * Small helpers the page dialogs share: filling combo boxes from ";"-separated lists, exchanging a
 * CSS url value with a path edit, and picking a file relative to a folder. The dialog helpers look
 * up their control by id and do nothing when that lookup returns null.
 */
#include "editor/design/ui/page_dialog_data.h"

#include "editor/design/page_paths.h"
#include "framework/core/file_path.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/line_parser.h"
#include "framework/widgets/fec_file_dialog.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QComboBox>
#include <QLineEdit>

void FillComboFromList(CDialog& dialog, uint32_t controlId, const QString& text)
{
    if (auto* combo = dialog.Item<QComboBox>(controlId))
        combo->addItems(CLineParser(text, QLatin1Char(';')));
}

void FillComboFromResource(CDialog& dialog, uint32_t controlId, uint32_t stringId)
{
    if (auto* combo = dialog.Item<QComboBox>(controlId))
        combo->addItems(CLineParser::FromResource(stringId, QLatin1Char(';')));
}

void DDX_CssUrl(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& value)
{
    auto* edit = dialog.Item<QLineEdit>(controlId);
    if (!edit)
        return;
    if (saveAndValidate)
        value = CssUrlFromPath(edit->text());
    else
        edit->setText(PathFromCssUrl(value));
}

bool BrowseRelativeFile(QString& path, const QString& baseFolder, uint32_t filterId, QWidget* parent)
{
    // true opens the dialog in open mode; the flags hide the read-only box and require the chosen
    // file to exist.
    CFECFileDialog dialog(true, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, LangString(filterId), parent);
    dialog.SetInitialDir(baseFolder);
    if (dialog.DoModal() != IDOK)
        return false;
    QString chosen = dialog.GetPathName();
    // With an empty base folder the full chosen path is kept.
    if (!baseFolder.isEmpty())
        MakeRelativePath(chosen, baseFolder, 0, false);
    path = chosen;
    return true;
}
