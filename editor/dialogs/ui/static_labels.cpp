#include "editor/dialogs/ui/static_labels.h"

#include "platform/classlib/dialog.h"

#include <QLabel>

namespace {

// The control a label stands before: the next one in the focus chain that
// takes the focus, as a dialog's mnemonic moves to.
QWidget* nextFocusable(QLabel* label)
{
    for (QWidget* next = label->nextInFocusChain(); next && next != label; next = next->nextInFocusChain()) {
        if (next->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(next))
            return next;
    }
    return nullptr;
}

} // namespace

void NameStaticLabels(QWidget& form)
{
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->objectName().startsWith(u"static"))
            continue;
        label->setObjectName(CDialog::ObjectNameOf(0xFFFF));
        // Without a buddy a label would show its "&" instead of a mnemonic.
        if (!label->buddy())
            label->setBuddy(nextFocusable(label));
    }
}
