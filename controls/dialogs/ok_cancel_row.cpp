/*
 * Adds an OK and Cancel button box to a dialog's layout, names the two buttons after IDOK and
 * IDCANCEL, and sends their signals to the dialog's OnOK and OnCancel.
 */
#include "controls/dialogs/ok_cancel_row.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* AddOkCancelRow(CDialog* dialog, QBoxLayout* layout)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Ok)->setObjectName(CDialog::ObjectNameOf(IDOK));
    box->button(QDialogButtonBox::Cancel)->setObjectName(CDialog::ObjectNameOf(IDCANCEL));
    // Because the dialog is the context object, Qt drops these connections when the dialog is
    // destroyed.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->OnOK(); });
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->OnCancel(); });
    layout->addWidget(box);
    return box;
}
