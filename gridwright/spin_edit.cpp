#include "gridwright/spin_edit.h"

#include "platform/classlib/dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

void CSpinEdit::Create(CDialog* dialog, uint32_t editId, uint32_t spinId, int minimum, int maximum)
{
    edit = new QLineEdit(dialog);
    edit->setObjectName(CDialog::ObjectNameOf(editId));
    spin = new QSpinBox(dialog);
    spin->setObjectName(CDialog::ObjectNameOf(spinId));
    spin->setRange(minimum, maximum);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only the arrows show: the number is the edit's.
    spin->setFixedWidth(20);
    spin->setFocusPolicy(Qt::NoFocus);
    row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(edit);
    row->addWidget(spin);
    edit->setText(QString::number(spin->value()));

    QLineEdit* text = edit;
    QObject::connect(spin, &QSpinBox::valueChanged, edit, [text](int position) { text->setText(QString::number(position)); });
    QObject::connect(edit, &QLineEdit::editingFinished, spin, [this] { CheckText(); });
}

std::optional<int> CSpinEdit::ReadText(const QString& text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.left(kMaxTextLength).trimmed().toInt(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

void CSpinEdit::SetPosition(int position)
{
    const QSignalBlocker blocker(spin);
    spin->setValue(position);
    edit->setText(QString::number(spin->value()));
}

int CSpinEdit::Position() const
{
    return spin->value();
}

void CSpinEdit::CheckText()
{
    const std::optional<int> value = ReadText(edit->text(), spin->minimum(), spin->maximum());
    if (!value) {
        QApplication::beep();
        edit->setText(QString::number(spin->value()));
        return;
    }
    if (*value != spin->value())
        spin->setValue(*value);
    else
        edit->setText(QString::number(*value)); // " 7 " reads back as "7"
}
