/*
 * Builds a dialog's layout in code: a vertical box holding a grid of label and control rows, a
 * stretch, and a box with the OK and Cancel buttons. Add* calls put rows into the current grid,
 * which is the main grid or, between BeginGroup and EndGroup, the open group box's own grid, and
 * Parent gives controls the matching parent. Labels and groups are named as static text, controls
 * by their identifier. ExchangeListText moves a combo box's value by its text.
 */
#include "editor/dialogs/ui/table_dialog_form.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CTableDialogForm::CTableDialogForm(CDialog& dialog)
    : m_dialog(dialog)
{
    auto* outer = new QVBoxLayout(&dialog);
    m_grid = new QGridLayout;
    outer->addLayout(m_grid);
    outer->addStretch(1);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // The buttons are named by the standard ids so that a lookup by identifier finds them.
    ok->setObjectName(CDialog::ObjectNameOf(IDOK));
    cancel->setObjectName(CDialog::ObjectNameOf(IDCANCEL));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    outer->addWidget(buttons);
    m_current = m_grid;
    // Room for the colour lists and size fields beside their labels.
    dialog.setMinimumWidth(360);
}

void CTableDialogForm::MarkStatic(QWidget* widget)
{
    widget->setObjectName(CDialog::ObjectNameOf(0xFFFF));
}

QWidget* CTableDialogForm::Parent() const
{
    // Controls added while a group is open belong to its box; otherwise they belong to the dialog.
    return m_group ? static_cast<QWidget*>(m_group) : static_cast<QWidget*>(&m_dialog);
}

QGroupBox* CTableDialogForm::BeginGroup(const QString& title, int columnSpan)
{
    m_group = new QGroupBox(title, &m_dialog);
    MarkStatic(m_group);
    m_grid->addWidget(m_group, m_grid->rowCount(), 0, 1, columnSpan);
    m_current = new QGridLayout(m_group);
    return m_group;
}

void CTableDialogForm::EndGroup()
{
    m_group = nullptr;
    m_current = m_grid;
}

void CTableDialogForm::addRow(uint32_t controlId, const QString& label, QWidget* control)
{
    const int row = m_current->rowCount();
    // Only a null text skips the label: AddStatic passes QString(), while an empty literal would
    // still add a label.
    if (!label.isNull()) {
        auto* text = new QLabel(label, Parent());
        MarkStatic(text);
        text->setBuddy(control);
        // Beside a tall control (a grid) the label stands at its top.
        const bool tall = control->minimumHeight() > 3 * text->sizeHint().height();
        m_current->addWidget(text, row, 0, tall ? Qt::AlignTop : Qt::Alignment());
    }
    control->setParent(Parent());
    control->setObjectName(CDialog::ObjectNameOf(controlId));
    // Without a label, the control starts at column 0 and spans both columns.
    m_current->addWidget(control, row, label.isNull() ? 0 : 1, 1, label.isNull() ? 2 : 1);
}

QSpinBox* CTableDialogForm::AddSpin(uint32_t controlId, const QString& label, int minimum, int maximum)
{
    auto* spin = new QSpinBox(Parent());
    spin->setRange(minimum, maximum);
    return Add(controlId, label, spin);
}

QComboBox* CTableDialogForm::AddList(uint32_t controlId, const QString& label)
{
    return Add(controlId, label, new QComboBox(Parent()));
}

QLabel* CTableDialogForm::AddStatic(uint32_t controlId, const QString& text)
{
    auto* label = new QLabel(text, Parent());
    label->setWordWrap(true);
    return Add(controlId, QString(), label);
}

void ExchangeListText(QComboBox* list, bool saveAndValidate, QString& text)
{
    if (!list)
        return;
    if (saveAndValidate) {
        text = list->currentText();
        return;
    }
    for (int i = 0; i < list->count(); ++i) {
        // Every text starts with an empty one, so an empty value selects the first entry; a stored
        // Center matches center, and cen also selects center.
        if (list->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentIndex(i);
            return;
        }
    }
    list->addItem(text);
    list->setCurrentIndex(list->count() - 1);
}
