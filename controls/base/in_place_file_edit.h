#pragma once

// The file name editor of a cell: a browse edit (a path field with its
// browse button) over the cell, control 8 ("id8"), running the same editor
// loop and keys as the plain in-place edit box. A click on its browse button
// opens the file or folder dialog and does not end the edit; Alt+Down and
// Alt+Right browse too.

#include "framework/widgets/browse_edit.h"
#include "framework/widgets/in_place_editor_loop.h"
#include "platform/archive/windows_records.h"

#include <cstdint>

class CInPlaceFileEdit : public CBrowseEdit, public CInPlaceEditorBase
{
    Q_OBJECT
public:
    // browseStyle is the browse edit's style word (BES_FILE_OPEN, ...). The
    // text starts fully selected; a first key other than the mouse (1), Tab,
    // Return and the codes 32 to 40 is typed over it.
    CInPlaceFileEdit(QWidget* parent, const QRect& rect, uint32_t style, uint32_t browseStyle, const QString& text,
                     uint32_t firstKey, const WinApi::LOGFONT* font = nullptr);
    ~CInPlaceFileEdit() override;

    // Runs the edit; true when the text now differs from the initial text.
    bool EditModal();
};
