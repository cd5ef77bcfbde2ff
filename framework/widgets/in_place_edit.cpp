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

uint32_t InPlaceEndKey(const QKeyEvent& event, bool keyboardStarted)
{
    if (isEndingKey(event.key()))
        return VirtualKeyFromQtKey(event.key());
    if (isMovingKey(event.key()) && (keyboardStarted || (event.modifiers() & Qt::ControlModifier)))
        return VirtualKeyFromQtKey(event.key());
    return 0;
}

bool InPlaceWantsKey(const QKeyEvent& event)
{
    return isEndingKey(event.key()) || isMovingKey(event.key());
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
    const int width = std::max(edit->width(), std::min(needed, parent->width() - edit->x()));
    if (width == edit->width())
        return;
    edit->resize(width, edit->height());
    cellRect.setWidth(width);
}

CInPlaceEdit::CInPlaceEdit(QWidget* parent, const QRect& rect, uint32_t style, const QString& text, uint32_t firstKey,
                           const WinApi::LOGFONT* font)
    : QLineEdit(parent)
    , CInPlaceEditorBase(text)
    , m_keyboardStarted(firstKey != kFirstKeyMouse)
    , m_cellRect(rect)
{
    setObjectName(QStringLiteral("id%1").arg(kInPlaceEditorId));
    setFrame(style & EditStyle::Border);
    if (style & EditStyle::Right)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (style & EditStyle::Center)
        setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (style & EditStyle::Password)
        setEchoMode(QLineEdit::Password);
    setReadOnly(style & EditStyle::ReadOnly);
    if (style & EditStyle::Number)
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    if (font)
        setFont(LogFontToQFont(*font));
    setGeometry(rect);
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
    if (!RunEditorLoop(this))
        return false;
    return text() != m_initialText;
}

bool CInPlaceEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && InPlaceWantsKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // Tab ends the edit instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    if (const uint32_t endKey = InPlaceEndKey(*event, m_keyboardStarted)) {
        if (endKey == VirtualKey::Escape)
            setText(m_initialText);
        event->accept();
        EndEdit(endKey);
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (InPlaceWantsKey(*event)) {
        // Keys the box has no use for (Up, Down) stay here, never reach the owner.
        event->accept();
        return;
    }
    if (!event->text().isEmpty() && event->text().front().isPrint())
        WidenInPlaceEditor(this, m_cellRect);
}
