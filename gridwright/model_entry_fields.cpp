/*
 * Builds and drives the six controls for one curve entry. Create must run first, because every
 * other method uses the control pointers it sets. FillAxes must run before Load, so the axis index
 * can be selected. Load shows each stored index plus one, Store parses each edit back minus one
 * and reports only the first unreadable edit after storing the rest, and Enable empties everything
 * when there is no entry.
 */
#include "gridwright/model_entry_fields.h"

#include "gridwright/model/model_info.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace {

// Every static control shares this id; which text each one gets depends on the order in which they
// are created.
constexpr uint32_t kStaticId = 0xFFFF;

// A group box of labelled fields; the box and then each label take the next
// static texts of the resource.
QGroupBox* fieldGroup(CDialog* dialog, std::initializer_list<QWidget*> fields)
{
    // The box is created before its labels, so it takes the earlier static text.
    auto* group = new QGroupBox(dialog);
    group->setObjectName(CDialog::ObjectNameOf(kStaticId));
    auto* form = new QFormLayout(group);
    for (QWidget* field : fields) {
        auto* label = new QLabel(group);
        label->setObjectName(CDialog::ObjectNameOf(kStaticId));
        label->setBuddy(field);
        form->addRow(label, field);
    }
    return group;
}

} // namespace

void CModelEntryFields::Create(CDialog* dialog, QBoxLayout* layout)
{
    // The order fixes the m_edits indices (0 X source, 1 first, 2 end, 3 Y source), which Load,
    // Store and Enable rely on.
    const uint32_t editIds[4] = {IdXSource, IdFirst, IdEnd, IdYSource};
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(dialog);
        m_edits[i]->setObjectName(CDialog::ObjectNameOf(editIds[i]));
    }
    m_axis = new QComboBox(dialog);
    m_axis->setObjectName(CDialog::ObjectNameOf(IdAxis));
    layout->addWidget(fieldGroup(dialog, {m_edits[0], m_edits[1], m_edits[2]}));
    layout->addWidget(fieldGroup(dialog, {m_edits[3], m_axis}));
    m_isColumn = new QCheckBox(dialog);
    m_isColumn->setObjectName(CDialog::ObjectNameOf(IdColumn));
    layout->addWidget(m_isColumn);
}

void CModelEntryFields::FillAxes(int yAxisCount)
{
    m_axis->clear();
    // Line i-1 shows i, so the combo index equals the stored zero-based axis: with 3 axes, m_nAxis
    // 2 shows "3".
    for (int i = 1; i <= yAxisCount; ++i)
        m_axis->addItem(QString::number(i));
}

void CModelEntryFields::Load(const CModelInfo& entry)
{
    const int32_t values[4] = {entry.m_nX, entry.m_nFirst, entry.m_nEnd, entry.m_nY};
    for (int i = 0; i < 4; ++i)
        m_edits[i]->setText(QString::number(int64_t(values[i]) + 1));
    // An axis the combo cannot show stays stored as it is.
    m_axis->setCurrentIndex(entry.m_nAxis >= 0 && entry.m_nAxis < m_axis->count() ? entry.m_nAxis : -1);
    m_isColumn->setChecked(entry.m_bIsCol);
}

bool CModelEntryFields::Store(CModelInfo& entry) const
{
    int32_t* values[4] = {&entry.m_nX, &entry.m_nFirst, &entry.m_nEnd, &entry.m_nY};
    QLineEdit* refused = nullptr;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Spaces around the number are accepted; toInt fails on empty text or on a value outside
        // int.
        const int typed = m_edits[i]->text().trimmed().toInt(&ok);
        // Shown + 1, so the smallest value that stores is INT_MIN + 1.
        if (ok && typed != std::numeric_limits<int>::min())
            *values[i] = typed - 1;
        else if (!refused)
            refused = m_edits[i];
    }
    // With no axis selected, the stored axis stays as it was.
    if (m_axis->currentIndex() >= 0)
        entry.m_nAxis = m_axis->currentIndex();
    entry.m_bIsCol = m_isColumn->isChecked();
    // All readable fields are already stored; only the refused edits keep their old values.
    if (refused) {
        AfxMessageBox(kNotAnInteger, MB_OK | MB_ICONEXCLAMATION);
        refused->setFocus();
        refused->selectAll();
        return false;
    }
    return true;
}

void CModelEntryFields::Enable(bool hasEntry)
{
    // Only the X and Y source edits are disabled; the index edits, the axis and the check box stay
    // enabled.
    m_edits[0]->setEnabled(hasEntry);
    m_edits[3]->setEnabled(hasEntry);
    if (hasEntry)
        return;
    // Nothing of an entry that went stays in view.
    for (QLineEdit* edit : m_edits)
        edit->clear();
    m_axis->setCurrentIndex(-1);
    m_isColumn->setChecked(false);
}
