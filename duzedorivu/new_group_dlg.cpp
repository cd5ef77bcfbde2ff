/*
 * Offers two helpers shared with other dialogs, an OK/Cancel button row and a labelled title edit.
 * Also holds the new-group dialog built from them, which moves its title text between m_strTitle
 * and the edit.
 */
#include "duzedorivu/new_group_dlg.h"

#include "duzedorivu/duzedorivu_ids.h"
#include "platform/classlib/message_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton* AddOkCancelButtons(CDialog& dialog, QBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(CDialog::ObjectNameOf(IDOK));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(CDialog::ObjectNameOf(IDCANCEL));
    layout.addWidget(buttons);
    // Clicks call the dialog's OnOK and OnCancel; with the dialog as context object, the
    // connections end when it is destroyed.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.OnCancel(); });
    return ok;
}

QLineEdit* AddTitleEdit(CDialog& dialog, QBoxLayout& layout)
{
    auto* label = new QLabel(QStringLiteral("&Title:"), &dialog);
    label->setObjectName(CDialog::ObjectNameOf(0xFFFF));
    auto* title = new QLineEdit(&dialog);
    title->setObjectName(CDialog::ObjectNameOf(151));
    title->setMinimumWidth(300);
    // The buddy makes the label's "&T" shortcut move focus to the edit.
    label->setBuddy(title);
    layout.addWidget(label);
    layout.addWidget(title);
    return title;
}

CNewGroupDlg::CNewGroupDlg(QWidget* parent)
    : CDialog(IDD_NEW_GROUP, parent)
{
    auto* layout = new QVBoxLayout(this);
    m_title = AddTitleEdit(*this, *layout);
    AddOkCancelButtons(*this, *layout);
}

bool CNewGroupDlg::DoDataExchange(bool saveAndValidate)
{
    // Nothing is validated: any text, an empty one included, is accepted.
    if (saveAndValidate)
        m_strTitle = m_title->text();
    else
        m_title->setText(m_strTitle);
    return true;
}
