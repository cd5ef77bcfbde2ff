#pragma once

// Edits the text of one node (variable, constant, number, label, user
// function) over its symbol, in the node's font. Every keystroke goes into
// the node at once so that the layout follows the typing; losing the focus
// ends the editing and the editor closes itself.

#include <QLineEdit>

class CFormulaCtrl;
class CNode;

class CFormulaInPlaceEdit : public QLineEdit
{
    Q_OBJECT

public:
    // The editor's object name, as its control id.
    static constexpr int kControlId = 8;

    // Opens over the rectangle (viewport coordinates of the formula window)
    // with the node's text and takes the focus. The first character decides
    // how editing starts: 13 or 1 the caret at the end; 8 the last character
    // removed; 0, 9 or 0x20 to 0x28 all text selected; any other character
    // replaces the text.
    CFormulaInPlaceEdit(CFormulaCtrl* owner, const QRect& rect, CNode* node, QChar first);

    // Moves the editor over the node's rectangle again (after scrolling).
    void Reposition(const QRect& rect);
    CNode* GetNode() const { return m_node; }
    // The key that ended the editing: 9, 13 or 27; 0 until then.
    int GetEndKey() const { return m_endKey; }
    const QString& GetOriginalText() const { return m_originalText; }
    // Ends the editing as losing the focus does (once).
    void EndEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    static QRect editorRect(const QRect& symbol);
    void copyToNode();

    CFormulaCtrl* m_owner;
    CNode* m_node;
    QString m_originalText;
    int m_endKey = 0;
    bool m_ending = false;
};
