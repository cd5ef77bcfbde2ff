#pragma once

// The masked edit box of property rows. The template shows the fixed
// characters and "_" at every input position; the mask gives, at the same
// positions, what a person may type there:
//   D digit            d digit or blank
//   + "+", "-" or blank
//   C letter           c letter or blank
//   A letter or digit  a letter, digit or blank
//   * any printable character
// Input positions start blank; typing overwrites the next input position,
// skipping the fixed characters, and Backspace and Delete blank positions
// again. A list of valid characters, when set, limits typing further (it
// also works without a mask). Reading keeps the whole text unless only the
// typed characters are asked for.

#include <QLineEdit>

class CMaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CMaskEdit(QWidget* parent = nullptr);

    // Both texts of one length make the mask; anything else turns it off.
    void EnableMask(const QString& mask, const QString& templ, QChar inputChar = u' ');
    void SetValidChars(const QString& validChars);
    // Typed letters become capitals.
    void SetUpperCase(bool upper) { m_upper = upper; }
    bool HasMask() const { return !m_template.isEmpty(); }

    // With a mask: a text shaped like the template is shown as it is, any
    // other text fills the input positions in order with the characters
    // that fit. Without one the text as it is.
    void SetMaskedText(const QString& text);
    // The characters at the input positions, in order (all of the text
    // without a mask).
    QString GetInputText() const;

    // Whether the mask letter admits the character (the input character
    // counts as blank).
    static bool MaskAccepts(QChar maskLetter, QChar ch, QChar blank = u' ');
    // Whether a whole text fits the template and mask.
    bool FitsMask(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsInputPosition(int pos) const;
    // The first input position at or after pos (step 1) or before pos (step -1); -1 for none.
    int NextInputPosition(int pos, int step) const;
    bool MayType(int pos, QChar ch) const;
    void BlankRange(int from, int to);

    QString m_mask;
    QString m_template;
    QString m_validChars;
    QChar m_blank = u' ';
    bool m_upper = false;
};
