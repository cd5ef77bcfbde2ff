#pragma once

// How the table, viewer and list box dialogs lay out their controls: rows of
// a label and a control in a grid, group boxes, and the OK and Cancel
// buttons, each control named by its identifier and each label and group a
// static text (id -1) that takes the resources' text in order. Also the
// exchange of a text list by its text.

#include <QString>

#include <cstdint>

class CDialog;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSpinBox;
class QWidget;

class CTableDialogForm
{
public:
    // Lays the dialog out as a grid of rows above the OK and Cancel buttons.
    explicit CTableDialogForm(CDialog& dialog);

    QGridLayout* Grid() const { return m_grid; }
    // A group box spanning the columns at the grid's next row, with a grid of
    // its own that the following Add* calls fill until EndGroup.
    QGroupBox* BeginGroup(const QString& title, int columnSpan = 2);
    void EndGroup();

    // A label and the control (given its identifier as its name) on the next
    // row of the current grid; a null label text adds no label.
    template <class T>
    T* Add(uint32_t controlId, const QString& label, T* control)
    {
        addRow(controlId, label, control);
        return control;
    }
    // The parent the controls of the current grid take.
    QWidget* Parent() const;
    QSpinBox* AddSpin(uint32_t controlId, const QString& label, int minimum, int maximum);
    QComboBox* AddList(uint32_t controlId, const QString& label);
    QLabel* AddStatic(uint32_t controlId, const QString& text);

    // A static text named -1, as the resources address labels and groups.
    static void MarkStatic(QWidget* widget);

private:
    void addRow(uint32_t controlId, const QString& label, QWidget* control);

    CDialog& m_dialog;
    QGridLayout* m_grid;
    QGridLayout* m_current;
    QGroupBox* m_group = nullptr;
};

// Loading selects the first entry that begins with the text (case ignored);
// a text no entry begins with is added as an entry of its own, so that a
// value the list does not know is kept. Saving stores the shown text.
void ExchangeListText(QComboBox* list, bool saveAndValidate, QString& text);
