/*
 * A line edit that can hold a fixed-width mask. The template gives the characters shown, '_' in it
 * marks the input positions, and the mask letter at the same position says which characters fit
 * there. Typed keys are handled one character at a time in keyPressEvent. Pasted or programmatic
 * edits are held back by a validator that accepts only text passing FitsMask. SetMaskedText and
 * GetInputText map between the full shown text and the input characters alone. Without a mask, the
 * edit only limits which characters are allowed and can force capitals.
 */
#include "controls/propgrid/mask_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>

namespace {

// Keeps pasted or programmatic edits within the mask and the valid characters.
class CMaskValidator : public QValidator
{
public:
    explicit CMaskValidator(CMaskEdit* edit) : QValidator(edit), m_edit(edit) {}
    // The validator never answers Intermediate: any text that does not fit the whole mask is
    // refused outright.
    State validate(QString& input, int&) const override { return m_edit->FitsMask(input) ? Acceptable : Invalid; }

private:
    CMaskEdit* m_edit;
};

} // namespace

CMaskEdit::CMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new CMaskValidator(this));
}

void CMaskEdit::EnableMask(const QString& mask, const QString& templ, QChar inputChar)
{
    // An empty mask, or one whose length differs from the template's, turns masking off
    // altogether.
    if (mask.isEmpty() || mask.size() != templ.size()) {
        m_mask.clear();
        m_template.clear();
        return;
    }
    m_mask = mask;
    m_template = templ;
    m_blank = inputChar;
    // The current text is refitted to the new mask.
    SetMaskedText(text());
}

void CMaskEdit::SetValidChars(const QString& validChars)
{
    m_validChars = validChars;
}

bool CMaskEdit::MaskAccepts(QChar maskLetter, QChar ch, QChar blank)
{
    const bool isBlank = ch == blank;
    switch (maskLetter.unicode()) {
    case 'D': return ch.isDigit();
    // The lower-case mask letters also accept the blank character; the upper-case ones require a
    // real character.
    case 'd': return ch.isDigit() || isBlank;
    case '+': return ch == u'+' || ch == u'-' || isBlank;
    case 'C': return ch.isLetter();
    case 'c': return ch.isLetter() || isBlank;
    case 'A': return ch.isLetterOrNumber();
    case 'a': return ch.isLetterOrNumber() || isBlank;
    // Any mask letter not listed here accepts nothing.
    case '*': return ch.isPrint();
    default: return false;
    }
}

bool CMaskEdit::IsInputPosition(int pos) const
{
    return pos >= 0 && pos < m_template.size() && m_template[pos] == u'_';
}

int CMaskEdit::NextInputPosition(int pos, int step) const
{
    // A backward search starts one before pos, so from the cursor it finds the input position to
    // the left. Example: with template "ab_c_", searching backward from 5 finds 4, and searching
    // forward from 3 finds 4.
    for (int p = step > 0 ? pos : pos - 1; p >= 0 && p < m_template.size(); p += step)
        if (IsInputPosition(p))
            return p;
    return -1;
}

bool CMaskEdit::MayType(int pos, QChar ch) const
{
    // The valid-character list applies on top of the mask, and an empty list allows every
    // character.
    if (!m_validChars.isEmpty() && !m_validChars.contains(ch))
        return false;
    return !HasMask() || MaskAccepts(m_mask[pos], ch, m_blank);
}

bool CMaskEdit::FitsMask(const QString& text) const
{
    if (!HasMask())
        return m_validChars.isEmpty() || std::all_of(text.begin(), text.end(), [&](QChar c) { return m_validChars.contains(c); });
    // With a mask, the text must have the template's exact length, every fixed position must match
    // the template, and each input position must hold either the blank or an allowed character.
    if (text.size() != m_template.size())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (!IsInputPosition(i)) {
            if (text[i] != m_template[i])
                return false;
        } else if (text[i] != m_blank && !MayType(i, text[i])) {
            return false;
        }
    }
    return true;
}

void CMaskEdit::SetMaskedText(const QString& value)
{
    if (!HasMask()) {
        setText(value);
        return;
    }
    if (FitsMask(value)) {
        setText(value);
        return;
    }
    // Otherwise the value is poured into the template. Each input position takes the next fitting
    // character of the value, skipping those that do not fit, and stays blank once the value runs
    // out. Example: template "__-__", mask "DD DD" and value "1a234" give "12-34".
    QString shown = m_template;
    int source = 0;
    for (int i = 0; i < shown.size(); ++i) {
        if (!IsInputPosition(i))
            continue;
        shown[i] = m_blank;
        while (source < value.size()) {
            const QChar ch = value[source++];
            if (MayType(i, ch)) {
                shown[i] = ch;
                break;
            }
        }
    }
    setText(shown);
}

QString CMaskEdit::GetInputText() const
{
    if (!HasMask())
        return text();
    QString out;
    const QString current = text();
    // Only input positions are kept, blanks included, so "12-34" yields "1234".
    for (int i = 0; i < current.size() && i < m_template.size(); ++i)
        if (IsInputPosition(i))
            out += current[i];
    return out;
}

void CMaskEdit::BlankRange(int from, int to)
{
    QString current = text();
    // Only input positions are blanked; fixed characters stay as they are.
    for (int i = from; i < to && i < current.size(); ++i)
        if (IsInputPosition(i))
            current[i] = m_blank;
    setText(current);
}

void CMaskEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // When the edit is read-only, or has no mask and no capitals to force on a printable key, the
    // line edit handles the key itself.
    if (isReadOnly() || (!HasMask() && !(printable && m_upper))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!HasMask()) {
        // Only capitals to do: type the upper-case form.
        insert(typed.toUpper());
        return;
    }
    const int pos = cursorPosition();
    if (printable) {
        QChar ch = typed[0];
        if (m_upper)
            ch = ch.toUpper();
        // A typed character overwrites the first input position at or after the cursor, skipping
        // fixed characters, so typing at a '-' lands just past it.
        const int at = NextInputPosition(pos, 1);
        if (at < 0 || !MayType(at, ch)) {
            // A character with no place to go, or one that does not fit, is dropped with a beep.
            QApplication::beep();
            return;
        }
        QString current = text();
        current[at] = ch;
        setText(current);
        const int next = NextInputPosition(at + 1, 1);
        // The cursor moves to the next input position, or just past the last one when there is
        // none.
        setCursorPosition(next < 0 ? at + 1 : next);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        if (hasSelectedText()) {
            const int start = selectionStart();
            // With a selection, its input positions are blanked and the cursor goes to the
            // selection's start.
            BlankRange(start, start + int(selectedText().size()));
            setCursorPosition(start);
            return;
        }
        // Backspace blanks the input position left of the cursor and moves the cursor onto it.
        // Delete blanks the position at or after the cursor and leaves the cursor where it was.
        const int at = event->key() == Qt::Key_Backspace ? NextInputPosition(pos, -1) : NextInputPosition(pos, 1);
        if (at >= 0) {
            BlankRange(at, at + 1);
            setCursorPosition(event->key() == Qt::Key_Backspace ? at : pos);
        }
        return;
    }
    default:
        // Other keys, including shortcuts such as paste, go to the line edit, where the validator
        // still holds the text to the mask.
        QLineEdit::keyPressEvent(event);
    }
}
