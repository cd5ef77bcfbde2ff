#pragma once

// List boxes that show an item cut off at the list's edge in a popup text
// (popup_text.h) while the mouse is over it. They attach to a list control
// of a dialog (found by its identifier) or to any item view.

#include "framework/widgets/popup_text.h"
#include "platform/classlib/object_guard.h"

#include <QObject>

#include <cstdint>

#include <QAbstractItemView>
class CDialog;

class CListBox : public QObject
{
    Q_OBJECT
public:
    explicit CListBox(QObject* parent = nullptr);
    ~CListBox() override;

    bool Attach(QAbstractItemView* list);
    // Attaches to the dialog's control with the identifier; false when it is
    // no list.
    bool SubclassDlgItem(uint32_t controlId, CDialog* dialog);
    QAbstractItemView* GetList() const { return m_list.get(); }

    // On by default.
    void EnablePopup(bool enable);
    bool IsPopupEnabled() const { return m_popupEnabled; }
    // Pixels between the item's left edge and its text (a check box, an icon).
    void SetTextOffset(int offset) { m_textOffset = offset; }
    int GetTextOffset() const { return m_textOffset; }

    CPopupText* GetPopup() const { return m_popup.get(); }
    // The row the mouse was last over, -1 for none.
    int GetLastItem() const { return m_lastItem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMouseMove(QPoint position);

    CObjectGuard<QAbstractItemView> m_list;
    CObjectGuard<QWidget> m_viewport; // its events reach the filter while the list is being destroyed
    std::unique_ptr<CPopupText> m_popup;
    bool m_popupEnabled = true;
    int m_lastItem = -1;
    int m_textOffset = 0;
};

// The same for a list whose items have check boxes: the text starts after
// the check box.
class CCheckListBox : public CListBox
{
    Q_OBJECT
public:
    using CListBox::CListBox;
    bool Attach(QAbstractItemView* list);
    bool SubclassDlgItem(uint32_t controlId, CDialog* dialog);
};
