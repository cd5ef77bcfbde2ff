/*
 * Builds both viewer dialogs from one Kind record: its dialog id, file label, smallest allowed
 * size, default width and height, whether a file is required, and the browse filters for frame and
 * object use. The form is laid out in code, and DoDataExchange moves the file, caption and sizes
 * between the controls and m_values.
 */
#include "editor/dialogs/ui/insert_viewer_dlg.h"

#include "editor/design/ui/size_unit_control.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "editor/dialogs/ui/table_dialog_form.h"
#include "framework/widgets/browse_edit.h"
#include "platform/classlib/message_box.h"

#include <QLineEdit>

CInsertViewerDlg::CInsertViewerDlg(const Kind& kind, bool iframe, TableBrowseFunction browse, QWidget* parent)
    : CDialog(kind.dialogId, parent)
    , m_kind(kind)
{
    m_values.iframe = iframe;
    m_values.width = QLatin1String(kind.width);
    m_values.height = QLatin1String(kind.height);
    CTableDialogForm form(*this);
    // The frame flag picks the filter once, at construction, and the browse lambda captures that
    // filter by value.
    const uint32_t filter = iframe ? kind.frameFilter : kind.objectFilter;
    auto* file = form.Add(151, QLatin1String(kind.fileLabel), new CBrowseEdit(form.Parent()));
    file->SetBrowseFile(filter, QString(), true);
    ConnectTableBrowse(file, browse, [filter] { return filter; });
    form.Add(152, QStringLiteral("Caption (optional):"), new QLineEdit(form.Parent()));
    form.Add(901, QStringLiteral("&Width:"), new CSizeUnitControl(form.Parent()));
    form.Add(902, QStringLiteral("&Height:"), new CSizeUnitControl(form.Parent()));
    // This runs after the form is built, so it replaces the minimum width the form sets.
    setMinimumWidth(420);
}

bool CInsertViewerDlg::DoDataExchange(bool save)
{
    auto* file = Item<QLineEdit>(151);
    auto* caption = Item<QLineEdit>(152);
    if (!save) {
        file->setText(m_values.file);
        caption->setText(m_values.caption);
    } else {
        m_values.file = file->text().trimmed();
        // A required file that is empty after trimming stops the save with a message and puts the
        // focus on the field; the caption and sizes are then left as they were.
        if (m_kind.fileRequired && m_values.file.isEmpty()) {
            AfxMessageBox(IDS_ENTER_FILENAME, MB_OK | MB_ICONEXCLAMATION);
            file->setFocus();
            return false;
        }
        m_values.caption = caption->text();
    }
    DDX_SizeUnitRange(*this, save, 901, m_values.width, m_kind.minimumSize, 1000);
    DDX_SizeUnitRange(*this, save, 902, m_values.height, m_kind.minimumSize, 1000);
    return true;
}

// PictView requires a file and allows sizes from 1; DivorIved allows an empty file and sizes from
// 10.
CInsertPictViewDlg::CInsertPictViewDlg(bool iframe, TableBrowseFunction browse, QWidget* parent)
    : CInsertViewerDlg({IDD, "File with placeholder:", 1, "400pt", "300pt", true, IDS_FILTER_SVG, IDS_FILTER_METAFILES},
                       iframe, std::move(browse), parent)
{
}

CInsertDivorIvedDlg::CInsertDivorIvedDlg(bool iframe, TableBrowseFunction browse, QWidget* parent)
    : CInsertViewerDlg({IDD, "Layout file:", 10, "470pt", "330pt", false, IDS_FILTER_HTML_LAYOUT,
                        IDS_FILTER_TABLE_LAYOUT},
                       iframe, std::move(browse), parent)
{
}
