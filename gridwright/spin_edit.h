#pragma once

// A number edit with a narrow spin beside it, as the style dialogs place
// them: the spin's arrows write its position into the edit, and leaving the
// edit checks the typed text. A number within the spin's range becomes the
// spin's position (its valueChanged then tells the dialog, as if the user had
// moved it); anything else beeps and the edit shows the position again.
// The Up and Down keys in the edit move the spin as its arrows do.

#include <QString>

#include <cstdint>
#include <optional>

class CDialog;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;

class CSpinEdit
{
public:
    static constexpr int kMaxTextLength = 60;

    // The edit and the spin with their identifiers, in a row for a form.
    void Create(CDialog* dialog, uint32_t editId, uint32_t spinId, int minimum, int maximum);

    // The number a text stands for: its first 60 characters, blanks and
    // tabs around a decimal integer within the range; nothing otherwise.
    static std::optional<int> ReadText(const QString& text, int minimum, int maximum);

    // The spin's position, shown in the edit, without telling the dialog.
    void SetPosition(int position);
    int Position() const;
    // What leaving the edit does.
    void CheckText();

    QLineEdit* edit = nullptr;
    QSpinBox* spin = nullptr;
    QHBoxLayout* row = nullptr;
};
