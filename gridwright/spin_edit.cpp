/*
 * Pairs a line edit with an arrows-only spin box. The spin's value is the position and the edit
 * mirrors it. Arrow clicks and the Up/Down keys move the spin, and its valueChanged rewrites the
 * edit. Leaving the edit reads the text through ReadText and then either moves the spin or
 * restores the text.
 */
#include "gridwright/spin_edit.h"

#include "platform/classlib/dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

// Up and Down in the edit step the spin from the number typed there (or,
// when the text is no number in range, from the spin's position).
class SpinArrowKeys : public QObject
{
public:
    SpinArrowKeys(QLineEdit* edit, QSpinBox* spin) : QObject(edit), m_edit(edit), m_spin(spin) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // Stepping starts from the typed number when it reads within range, so typing 7
                // and pressing Up gives 8 before the edit is left. The result is clamped to the
                // range.
                const int from = CSpinEdit::ReadText(m_edit->text(), m_spin->minimum(), m_spin->maximum())
                                     .value_or(m_spin->value());
                const int to = std::clamp(from + (key == Qt::Key_Up ? 1 : -1), m_spin->minimum(), m_spin->maximum());
                // When the step lands on the spin's current value, valueChanged will not fire, so
                // the edit is rewritten directly.
                if (to != m_spin->value())
                    m_spin->setValue(to);
                else
                    m_edit->setText(QString::number(to));
                // The key is consumed so that the edit does not handle it too.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_edit;
    QSpinBox* m_spin;
};

} // namespace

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

    // The filter's parent is the edit, so it is deleted with the edit.
    edit->installEventFilter(new SpinArrowKeys(edit, spin));

    // The first lambda captures only the edit pointer. The CheckText lambda captures this, so the
    // CSpinEdit must outlive the edit's signals.
    QLineEdit* text = edit;
    QObject::connect(spin, &QSpinBox::valueChanged, edit, [text](int position) { text->setText(QString::number(position)); });
    QObject::connect(edit, &QLineEdit::editingFinished, spin, [this] { CheckText(); });
}

std::optional<int> CSpinEdit::ReadText(const QString& text, int minimum, int maximum)
{
    bool ok = false;
    // Decimals or stray characters make toInt fail, so "7.5" reads as nothing.
    const int value = text.left(kMaxTextLength).trimmed().toInt(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

void CSpinEdit::SetPosition(int position)
{
    // The spin clamps the position, and the edit shows the clamped value: 40 in a range of 1 to 30
    // shows 30.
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
    // Unreadable or out-of-range text beeps and shows the spin's position again.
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
