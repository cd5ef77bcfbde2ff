#pragma once

// The drop-down list editor of a cell: a combo box put over the cell (control
// 8, "id8") that runs the same editor loop as the edit box and answers
// whether the text changed and which key ended the edit. It starts at the
// entry equal to the cell's text. Page and arrow keys end the edit only with
// Ctrl held (otherwise the list moves); Esc puts the first text back and
// ends with 27, Tab with 9, Return with 13; a press outside the box (and
// outside its open list) ends with 0. An editable style types into its edit
// part, CComboEdit (control 1001).

#include "framework/widgets/in_place_editor_loop.h"
#include "platform/archive/windows_records.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <cstdint>

class CInPlaceList;

// Combo box styles an owner passes.
namespace ComboStyle {
inline constexpr uint32_t Simple = 0x0001;
inline constexpr uint32_t DropDown = 0x0002;
inline constexpr uint32_t DropDownList = 0x0003;
inline constexpr uint32_t TypeMask = 0x0003;
} // namespace ComboStyle

// The edit part of an editable list editor: the keys that end an edit go to
// the list editor instead of the edit.
class CComboEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kControlId = 1001;
    explicit CComboEdit(CInPlaceList* owner);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CInPlaceList* m_owner;
};

class CInPlaceList : public QComboBox, public CInPlaceEditorBase
{
    Q_OBJECT
public:
    // How many entries the open list shows.
    static constexpr int kVisibleItems = 4;

    // Over the cell rectangle (parent coordinates) grown by 1 pixel to the
    // left and up and 2 to the right; the open list drops below it.
    CInPlaceList(QWidget* parent, const QRect& rect, uint32_t style, const QStringList& choices,
                 const QString& text, uint32_t firstKey, const WinApi::LOGFONT* font = nullptr);
    ~CInPlaceList() override;

    bool EditModal();
    CComboEdit* GetComboEdit() const { return m_edit; }

    // The key handling the edit part hands on; true when it ended the edit.
    bool HandleKey(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CComboEdit* m_edit = nullptr;
};
