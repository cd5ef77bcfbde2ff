#pragma once

// The size box of the font page: an editable list of point sizes, each line
// keeping its size negated as a font record holds it. A size typed that is
// not in the list stays as typed.

#include <QComboBox>

#include <array>

class CPXSizeComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr std::array<int, 15> kSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};

    explicit CPXSizeComboBox(QWidget* parent = nullptr);

    // Lists the sizes in ascending order, each once; the text is kept.
    void FillSizes();
    // Selects the line of the size, or shows the size as typed.
    void SetSize(int points);
    // The negated size of the line the text names, else the negated typed
    // number, else the first line's; 0 with an empty list.
    int NegatedSize() const;
};
