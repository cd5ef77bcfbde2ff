/*
 * A line edit laid over one node's symbol in the formula window's viewport. The constructor opens
 * it and takes the focus. Each user edit, and the final end, copy its text into the node. Tab,
 * Return or Esc record an end key and hand the focus back to the owner, and that focus loss ends
 * the editing. EndEdit runs once: it clears the node's hidden flag, tells the owner, and deletes
 * the editor later.
 */
#include "editor/formula/widgets/formula_in_place_edit.h"

#include "editor/formula/node.h"
#include "editor/formula/painter_formula_dc.h"
#include "editor/formula/widgets/formula_ctrl.h"

#include <QKeyEvent>

CFormulaInPlaceEdit::CFormulaInPlaceEdit(CFormulaCtrl* owner, const QRect& rect, CNode* node, QChar first)
    : QLineEdit(owner->viewport())
    , m_owner(owner)
    , m_node(node)
    , m_originalText(node->m_text)
{
    setObjectName(QStringLiteral("id%1").arg(kControlId));
    setAttribute(Qt::WA_DeleteOnClose);
    setAlignment(Qt::AlignCenter);
    setFont(CPainterFormulaDC(nullptr).MakeFont(node->GetFont()));
    setText(node->m_text);
    setGeometry(editorRect(rect));
    show();
    setFocus(Qt::OtherFocusReason);

    // Typing goes into the node at once, so that the formula follows it.
    connect(this, &QLineEdit::textEdited, this, [this] {
        copyToNode();
        m_owner->RepaintNow();
    });

    // The first character picks how editing starts. 13 or 1 put the caret at the end, 8 deletes
    // the last character, and 0, 9 or 0x20 to 0x28 select everything. Any other character replaces
    // the whole text. The backspace and replacing cases copy the result into the node right away.
    const ushort code = first.unicode();
    if (code == 13 || code == 1) {
        deselect();
        end(false);
    } else if (code == 8) {
        end(false);
        backspace();
        copyToNode();
    } else if (code == 0 || code == 9 || (code >= 0x20 && code <= 0x28)) {
        selectAll();
    } else {
        selectAll();
        insert(QString(first));
        copyToNode();
    }
}

QRect CFormulaInPlaceEdit::editorRect(const QRect& symbol)
{
    // The rectangle is widened by 5 pixels on the left, 10 on the right and 2 above and below. So
    // a symbol 20×15 at (40,30) gets an editor 35×19 at (35,28).
    return symbol.adjusted(-5, -2, 10, 2);
}

void CFormulaInPlaceEdit::Reposition(const QRect& rect)
{
    const QRect target = editorRect(rect);
    // Geometry is set only when it differs, so repeated calls after scrolling cause no extra
    // moves.
    if (geometry() != target)
        setGeometry(target);
}

void CFormulaInPlaceEdit::copyToNode()
{
    if (m_node)
        m_node->SetText(text());
}

void CFormulaInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc restores the text from when editing began, and EndEdit then copies it back into the
        // node, which drops the typing.
        setText(m_originalText);
        m_endKey = 27;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        m_endKey = 9;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_endKey = 13;
        break;
    default:
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // Giving the focus back ends the editing.
    m_owner->setFocus(Qt::OtherFocusReason);
    // When the focus change has already ended the editing through focusOutEvent, this call is
    // skipped.
    if (!m_ending)
        EndEdit();
}

bool CFormulaInPlaceEdit::event(QEvent* event)
{
    // The dialog's mnemonics and default buttons must not fire while editing:
    // every key, Tab and Esc included, belongs to the editor.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are taken here because the widget's default event handling would
        // otherwise use them to move the focus. Passing them to keyPressEvent records end key 9.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CFormulaInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    EndEdit();
}

void CFormulaInPlaceEdit::EndEdit()
{
    if (m_ending)
        return;
    m_ending = true;
    copyToNode();
    if (m_node)
        m_node->SetFlags(m_node->GetFlags() & ~NodeFlags::hidden);
    m_owner->OnEndInPlaceEdit();
    hide();
    // The widget is deleted later rather than now, because EndEdit runs from inside this widget's
    // own event handlers.
    deleteLater();
}
