#pragma once

// The fields of one curve entry, shared by the Models dialog and the chart's
// Models page: the X series source (151), its first (152) and end (153)
// index, the Y series source (154), the Y axis (452) and "Source is column"
// (301). Source and index fields show the stored value + 1 and store the
// typed value - 1, so "To" 0 is the end index -1: to the end of the table.

#include <cstdint>

class CDialog;
class CModelInfo;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CModelEntryFields
{
public:
    enum ControlId : uint32_t {
        IdXSource = 151, IdFirst = 152, IdEnd = 153, IdYSource = 154, IdColumn = 301, IdAxis = 452,
    };
    static constexpr uint32_t kNotAnInteger = 61712;

    // Makes the controls in the dialog and adds them to the layout: the
    // "X-axis" group with three edits, the "Y-axis" group with an edit and
    // the axis combo, then the check box. The groups and labels take the
    // dialog resource's static texts in that order.
    void Create(CDialog* dialog, QBoxLayout* layout);
    // The axis combo lists "1" to the number of Y axes.
    void FillAxes(int yAxisCount);

    void Load(const CModelInfo& entry);
    // Stores every field that reads; the first number field that is no
    // integer is left as stored, shows message 61712 and takes the focus.
    // False when a field was refused.
    bool Store(CModelInfo& entry) const;
    // Without an entry the fields are emptied and the source edits disabled.
    void Enable(bool hasEntry);

private:
    QLineEdit* m_edits[4] = {};
    QComboBox* m_axis = nullptr;
    QCheckBox* m_isColumn = nullptr;
};
