/*
 * Builds the file name editor over a cell, types a first key into it if that key types text, then
 * runs the shared editor loop and reports whether the text changed.
 */
#include "controls/base/in_place_file_edit.h"

#include "framework/graphics/log_font.h"
#include "framework/widgets/in_place_edit.h"
#include "framework/widgets/key_state.h"


CInPlaceFileEdit::CInPlaceFileEdit(QWidget* parent, const QRect& rect, uint32_t style, uint32_t browseStyle,
                                   const QString& text, uint32_t firstKey, const WinApi::LOGFONT* font)
    : CBrowseEdit(parent)
    , CInPlaceEditorBase(text, firstKey != kFirstKeyMouse, rect)
{
    Create(browseStyle, rect, parent, kInPlaceEditorId);
    ApplyInPlaceEditStyle(this, style | EditStyle::Border);
    new CInPlaceEditKeys(this, this);
    if (font)
        setFont(LogFontToQFont(*font));
    setText(text);
    selectAll();
    show();
    setFocus(Qt::OtherFocusReason);
    // The mouse, Tab, Return and the codes from Space to Down start the edit without typing
    // anything; any other key, such as a letter, is typed into the fully selected text.
    const bool typed = firstKey != kFirstKeyMouse && firstKey != uint32_t(VirtualKey::Tab)
        && firstKey != uint32_t(VirtualKey::Return)
        && !(firstKey >= uint32_t(VirtualKey::Space) && firstKey <= uint32_t(VirtualKey::Down));
    if (typed)
        TypeFirstKey(this, firstKey);
}

CInPlaceFileEdit::~CInPlaceFileEdit() = default;

bool CInPlaceFileEdit::EditModal()
{
    const bool ran = RunEditorLoop(this, [this](CInPlaceEditorLoop& loop) {
        // The browse button lies inside the box: there the box has the mouse itself.
        loop.SetReleaseArea([this](QPoint global) { return rect().contains(mapFromGlobal(global)); });
    });
    // A loop that did not run counts as no change, whatever the box holds.
    if (!ran)
        return false;
    return text() != m_initialText;
}
