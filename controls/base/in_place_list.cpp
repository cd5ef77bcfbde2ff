/*
 * Puts a combo box over a cell as its list editor. Ending keys from both the box and its edit part
 * go through HandleKey, which puts the first text back on Esc and then ends the edit with the
 * key's code. EditModal runs the shared editor loop and compares the final text with the first
 * text.
 */
#include "controls/base/in_place_list.h"

#include "framework/graphics/log_font.h"
#include "framework/widgets/in_place_edit.h"
#include "framework/widgets/key_state.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {

bool isPageOrArrowKey(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Left || key == Qt::Key_Up
        || key == Qt::Key_Right || key == Qt::Key_Down;
}

bool isEndingKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return
        || key == Qt::Key_Enter;
}

// Keys the list editor decides on before anything else sees them.
bool isEditorKey(const QKeyEvent& event)
{
    // Ending keys always count. Page and arrow keys count only with Ctrl held, so Ctrl+Down ends
    // the edit while a bare Down moves the selection.
    return isEndingKey(event.key()) || (isPageOrArrowKey(event.key()) && (event.modifiers() & Qt::ControlModifier));
}

} // namespace

CComboEdit::CComboEdit(CInPlaceList* owner)
    : QLineEdit(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("id%1").arg(kControlId));
}

bool CComboEdit::event(QEvent* event)
{
    // Accepting the ShortcutOverride keeps these keys from firing shortcuts of the windows around
    // the editor, so they arrive as key presses.
    if (event->type() == QEvent::ShortcutOverride && isEditorKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // The press goes to the owner before the line edit can act on it.
    if (event->type() == QEvent::KeyPress && isEditorKey(*static_cast<QKeyEvent*>(event))) {
        m_owner->HandleKey(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void CComboEdit::keyPressEvent(QKeyEvent* event)
{
    if (isEditorKey(*event) && m_owner->HandleKey(event))
        return;
    QLineEdit::keyPressEvent(event);
}

CInPlaceList::CInPlaceList(QWidget* parent, const QRect& rect, uint32_t style, const QStringList& choices,
                           const QString& text, uint32_t firstKey, const WinApi::LOGFONT* font)
    : QComboBox(parent)
    , CInPlaceEditorBase(text, false, rect)
{
    setObjectName(QStringLiteral("id%1").arg(kInPlaceEditorId));
    // Only the DropDownList style (3) stays non-editable. Simple (1) and DropDown (2) get a
    // CComboEdit whose typed text is never added as an item or completed.
    const bool dropDownList = (style & ComboStyle::TypeMask) == ComboStyle::DropDownList;
    if (!dropDownList) {
        setEditable(true);
        m_edit = new CComboEdit(this);
        setLineEdit(m_edit);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
    }
    if (font)
        setFont(LogFontToQFont(*font));
    setMaxVisibleItems(kVisibleItems);
    addItems(choices);
    setGeometry(rect.adjusted(-1, -1, 2, 0));
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A text that is not among the choices gives index -1, so no entry is current; an editable box
    // then shows the text itself in its edit part.
    setCurrentIndex(index);
    if (index < 0 && m_edit)
        m_edit->setText(text);
    show();
    setFocus(Qt::OtherFocusReason);
    if (m_edit) {
        m_edit->selectAll();
        // The mouse, Return and the codes from Prior to Down start the edit without typing; any
        // other first key is typed into the selected text.
        const bool typed = firstKey != kFirstKeyMouse && firstKey != uint32_t(VirtualKey::Return)
            && !(firstKey >= uint32_t(VirtualKey::Prior) && firstKey <= uint32_t(VirtualKey::Down));
        if (typed)
            TypeFirstKey(m_edit, firstKey);
    }
}

CInPlaceList::~CInPlaceList() = default;

bool CInPlaceList::EditModal()
{
    const auto onList = [this](QPoint global) {
        if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global))
            return true;
        QWidget* popup = view()->window();
        // The open list lives in its own popup window, so a press on it counts as inside even
        // though it lies outside the box.
        return popup->isVisible() && QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()).contains(global);
    };
    const bool ran = RunEditorLoop(this, [&](CInPlaceEditorLoop& loop) {
        loop.SetInsideArea(onList);
        // Inside the box, and anywhere while its list is open, the box has the mouse itself.
        loop.SetReleaseArea([this, onList](QPoint global) { return onList(global) || view()->window()->isVisible(); });
    });
    if (!ran)
        return false;
    // For a non-editable box left without an entry, currentText is empty, and that empty text is
    // what gets compared.
    return currentText() != m_initialText;
}

bool CInPlaceList::HandleKey(QKeyEvent* event)
{
    if (!isEditorKey(*event))
        return false;
    if (event->key() == Qt::Key_Escape) {
        // Esc searches for the first text the same way the constructor did, so the box returns to
        // the entry or the typed text it started with.
        const int index = findText(m_initialText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        setCurrentIndex(index);
        if (index < 0 && m_edit)
            m_edit->setText(m_initialText);
    }
    event->accept();
    EndEdit(uint32_t(VirtualKeyFromQtKey(event->key())));
    return true;
}

bool CInPlaceList::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isEditorKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QComboBox::event(event);
}

void CInPlaceList::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(event))
        return;
    QComboBox::keyPressEvent(event);
    // Keys the box has no use for stay here, never reach the owner.
    if (isPageOrArrowKey(event->key()))
        event->accept();
}
