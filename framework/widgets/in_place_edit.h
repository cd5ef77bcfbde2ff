#pragma once

// The edit box that grids, property grids and editable lists put exactly
// over a cell or row while its text is edited. It runs its own loop
// (EditModal) until a key or a click elsewhere ends the edit, and answers
// whether the text changed and which key ended it, so that the owner can
// move on. The box is control 8 of its parent (object name "id8").
//
// Keys: Esc puts the text back and ends with 27; Tab (also Shift+Tab) ends
// with 9 and Return with 13; Page Up/Down and the arrow keys end with their
// key when the edit was started by typing or Ctrl is held, and move the
// caret otherwise. A press outside the box ends with 0. Typing past the
// right edge widens the box up to its parent's right edge.

#include "framework/widgets/in_place_editor_loop.h"
#include "platform/archive/windows_records.h"

#include <QLineEdit>
#include <QPointer>

#include <cstdint>

// Edit control styles an owner passes; those without effect here are
// accepted and ignored.
namespace EditStyle {
inline constexpr uint32_t Left = 0x0000;
inline constexpr uint32_t Center = 0x0001;
inline constexpr uint32_t Right = 0x0002;
inline constexpr uint32_t MultiLine = 0x0004;
inline constexpr uint32_t Password = 0x0020;
inline constexpr uint32_t AutoVScroll = 0x0040;
inline constexpr uint32_t AutoHScroll = 0x0080;
inline constexpr uint32_t ReadOnly = 0x0800;
inline constexpr uint32_t Number = 0x2000;
inline constexpr uint32_t Border = 0x00800000; // the window border
} // namespace EditStyle

// The first key that starts an edit by the mouse.
inline constexpr uint32_t kFirstKeyMouse = 1;
// The control identifier of every in-place editor.
inline constexpr int kInPlaceEditorId = 8;

class CInPlaceEdit : public QLineEdit, public CInPlaceEditorBase
{
    Q_OBJECT
public:
    // Created visible over the rectangle (parent coordinates), holding the
    // text, with the font the description gives (the parent's when null).
    // A printable first key (above 31) replaces the text, the caret after
    // it; any other leaves the text fully selected.
    CInPlaceEdit(QWidget* parent, const QRect& rect, uint32_t style, const QString& text, uint32_t firstKey,
                 const WinApi::LOGFONT* font = nullptr);
    ~CInPlaceEdit() override;

    // Runs the edit; true when the text now differs from the initial text.
    // Ends at once (false) when the box is not visible.
    bool EditModal();
};

// The keys both in-place edit boxes share (this one and the file editor's),
// watched on the box before anything else sees them: Esc puts the initial
// text back and ends with 27, Tab and Shift+Tab end with 9, Return with 13;
// page and arrow keys end with their virtual key when the edit was started
// by typing or Ctrl is held, else Left and Right move the caret and the
// others do nothing (they never reach the owner). Keys with Alt are the
// box's own. Typing widens the box (WidenInPlaceEditor).
class CInPlaceEditKeys : public QObject
{
public:
    CInPlaceEditKeys(QLineEdit* edit, CInPlaceEditorBase* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    CInPlaceEditorBase* m_editor;
};
// Applies the edit styles an owner passed (alignment, password, read-only,
// digits only, border) to an in-place box.
void ApplyInPlaceEditStyle(QLineEdit* edit, uint32_t style);
// Types the first key of an edit into the box as a character, replacing
// its selection (Backspace deletes the selection; other control characters
// do nothing).
void TypeFirstKey(QLineEdit* edit, uint32_t key);
// Widens the box so that its text plus two spaces shows, up to its
// parent's right edge; the rectangle follows the box.
void WidenInPlaceEditor(QLineEdit* edit, QRect& cellRect);
