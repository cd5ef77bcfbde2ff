/*
 * Implements the in-place line edit box. The constructor styles the box and installs a
 * CInPlaceEditKeys filter on it, which turns ending keys into EndEdit calls and widens the box as
 * the user types; it then places, fills and focuses the box. EditModal runs the shared editor loop
 * and compares the final text with the initial text. The free helpers apply owner styles, type a
 * first key and widen the box; widening also writes the new width back into the editor's cell
 * rectangle.
 */
#include "framework/widgets/in_place_edit.h"

#include "framework/graphics/log_font.h"
#include "framework/widgets/in_place_editor_loop.h"
#include "framework/widgets/key_state.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Keys that always end an edit.
bool isEndingKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return
        || key == Qt::Key_Enter;
}

// Keys that end an edit started by typing, and move the caret otherwise.
bool isMovingKey(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Left || key == Qt::Key_Up
        || key == Qt::Key_Right || key == Qt::Key_Down;
}

} // namespace

CInPlaceEditKeys::CInPlaceEditKeys(QLineEdit* edit, CInPlaceEditorBase* editor)
    : QObject(edit)
    , m_edit(edit)
    , m_editor(editor)
{
    // The filter sits on the box itself, so it sees each key before the line edit handles it.
    edit->installEventFilter(this);
    // textEdited fires only for user edits, not for setText, so putting the initial text back on
    // Escape never widens the box.
    connect(edit, &QLineEdit::textEdited, this, [this] { WidenInPlaceEditor(m_edit, m_editor->m_cellRect); });
}

bool CInPlaceEditKeys::eventFilter(QObject*, QEvent* event)
{
    // ShortcutOverride is claimed as well, otherwise Return or Escape would first trigger
    // shortcuts or the dialog's default button.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ending = isEndingKey(key->key());
    const bool moving = isMovingKey(key->key());
    // Keys with Alt, and keys in neither group, go to the box unchanged.
    if ((!ending && !moving) || (key->modifiers() & Qt::AltModifier))
        return false;
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true; // the box takes the key before shortcuts and default buttons
    // For example, Up in an edit started by the mouse without Ctrl skips this branch and is
    // swallowed below, while Left falls through so the caret moves.
    if (ending || m_editor->IsKeyboardStarted() || (key->modifiers() & Qt::ControlModifier)) {
        if (key->key() == Qt::Key_Escape)
            m_edit->setText(m_editor->GetInitialText());
        // The end key is the virtual key of the Qt key, such as 27 for Escape, as the header
        // describes.
        m_editor->EndEdit(uint32_t(VirtualKeyFromQtKey(key->key())));
        return true;
    }
    // Left and Right move the caret; the other keys have no use here.
    return key->key() != Qt::Key_Left && key->key() != Qt::Key_Right;
}

void ApplyInPlaceEditStyle(QLineEdit* edit, uint32_t style)
{
    // Only these bits act here; MultiLine and the scroll styles change nothing.
    edit->setFrame(style & EditStyle::Border);
    if (style & EditStyle::Right)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (style & EditStyle::Center)
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (style & EditStyle::Password)
        edit->setEchoMode(QLineEdit::Password);
    edit->setReadOnly(style & EditStyle::ReadOnly);
    // The pattern accepts only digits, and also the empty text.
    if (style & EditStyle::Number)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void TypeFirstKey(QLineEdit* edit, uint32_t key)
{
    if (key == uint32_t(VirtualKey::Back))
        edit->del();
    else if (key > 31 && key != 127 && key <= 0x10FFFF)
        edit->insert(QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1));
}

void WidenInPlaceEditor(QLineEdit* edit, QRect& cellRect)
{
    QWidget* parent = edit->parentWidget();
    if (!parent)
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // The line edit keeps 2 pixels on each side of its text.
    const int chrome = edit->width() - contents.width() + margins.left() + margins.right() + 4;
    const int needed = edit->fontMetrics().horizontalAdvance(edit->text() + QStringLiteral("  ")) + chrome;
    if (needed <= edit->width())
        return;
    // For example, with width 100, needed 180, parent width 250 and x at 120, the width becomes
    // min(180, 130) = 130. A box already at the parent's edge keeps its width through the max.
    const int width = std::max(edit->width(), std::min(needed, parent->width() - edit->x()));
    if (width == edit->width())
        return;
    edit->resize(width, edit->height());
    // Only the width changes; the cell's left edge stays.
    cellRect.setWidth(width);
}

CInPlaceEdit::CInPlaceEdit(QWidget* parent, const QRect& rect, uint32_t style, const QString& text, uint32_t firstKey,
                           const WinApi::LOGFONT* font)
    : QLineEdit(parent)
    , CInPlaceEditorBase(text, firstKey != kFirstKeyMouse, rect)
{
    setObjectName(QStringLiteral("id%1").arg(kInPlaceEditorId));
    ApplyInPlaceEditStyle(this, style);
    // The filter is parented to the box and is deleted with it.
    new CInPlaceEditKeys(this, this);
    if (font)
        setFont(LogFontToQFont(*font));
    setGeometry(rect);
    // A printable first key replaces the text; end(false) puts the caret after it without
    // selecting anything.
    if (firstKey > 31) {
        setText(QString::fromUcs4(reinterpret_cast<const char32_t*>(&firstKey), 1));
        end(false);
    } else {
        setText(text);
        selectAll();
    }
    show();
    setFocus(Qt::OtherFocusReason);
}

CInPlaceEdit::~CInPlaceEdit() = default;

bool CInPlaceEdit::EditModal()
{
    // False means the box was destroyed during the loop, so nothing of this object may be touched.
    if (!RunEditorLoop(this))
        return false;
    return text() != m_initialText;
}
