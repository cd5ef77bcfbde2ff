#include "editor/dialogs/ui/static_labels.h"

#include "platform/classlib/dialog.h"

#include <QLabel>

void NameStaticLabels(QWidget& form)
{
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->objectName().startsWith(u"static"))
            label->setObjectName(CDialog::ObjectNameOf(0xFFFF));
    }
}
