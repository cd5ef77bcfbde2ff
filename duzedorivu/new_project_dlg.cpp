/*
 * Builds the New Database dialog and checks what it returns. CheckNewDatabaseInput tests the
 * folder first and then the name, and reports the first problem found: its message id, the set of
 * refused characters as the insertion, and whether the name is at fault. The constructor lays out
 * the labelled folder browse edit and name edit, the two check boxes and OK/Cancel, and gives each
 * widget its control id as its object name. DoDataExchange(false) fills the widgets from the
 * public members. DoDataExchange(true) runs the check on the trimmed entries and then either shows
 * the message and focuses the faulty field, or stores the values and accepts.
 */
#include "duzedorivu/new_project_dlg.h"

#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/new_group_dlg.h"
#include "framework/widgets/browse_edit.h"
#include "platform/classlib/message_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The name set is the folder set plus '/' and '\\', so path separators pass in the folder but are
// refused in the name.
const QString kBadFolderCharacters = QStringLiteral("*?[]|<>+=;,\"");
const QString kBadNameCharacters = QStringLiteral("*?[]|<>+=;,\"/\\");

// True as soon as one character of the set occurs in text; an empty set or empty text gives false.
bool holdsAnyOf(const QString& text, const QString& characters)
{
    for (QChar c : characters) {
        if (text.contains(c))
            return true;
    }
    return false;
}
} // namespace

// The order of the tests matters: with an empty folder and a bad name, only the folder message is
// given. For example, folder "data" with name "a/b" passes both folder tests, then fails on '/',
// giving IDS_INVALID_CHARACTERS with the name set and inName true.
NewDatabaseCheck CheckNewDatabaseInput(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {IDS_ENTER_DB_FOLDER, {}};
    if (holdsAnyOf(folder, kBadFolderCharacters))
        return {IDS_INVALID_CHARACTERS, kBadFolderCharacters};
    if (name.isEmpty())
        return {IDS_ENTER_DB_NAME, {}, true};
    if (holdsAnyOf(name, kBadNameCharacters))
        return {IDS_INVALID_CHARACTERS, kBadNameCharacters, true};
    // A default result has message id 0, which DoDataExchange takes as both entries being fine.
    return {};
}

CNewProjectDlg::CNewProjectDlg(QWidget* parent)
    : CDialog(IDD_NEW_DATABASE, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* folderLabel = new QLabel(QStringLiteral("&Destination folder:"), this);
    // Both labels get the object name for 0xFFFF, so they cannot be told apart by object name.
    folderLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_folder = new CBrowseEdit(this);
    m_folder->setObjectName(ObjectNameOf(151));
    m_folder->SetBrowseFolder(IDS_SELECT_DB_FOLDER, true);
    m_folder->setMinimumWidth(360);
    folderLabel->setBuddy(m_folder);
    auto* nameLabel = new QLabel(QStringLiteral("&File name:"), this);
    nameLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_name = new QLineEdit(this);
    m_name->setObjectName(ObjectNameOf(152));
    nameLabel->setBuddy(m_name);
    form->addRow(folderLabel, m_folder);
    form->addRow(nameLabel, m_name);
    layout->addLayout(form);
    m_copy = new QCheckBox(QStringLiteral("&Copy templates"), this);
    m_copy->setObjectName(ObjectNameOf(301));
    m_overwrite = new QCheckBox(QStringLiteral("&Overwrite existing files"), this);
    m_overwrite->setObjectName(ObjectNameOf(302));
    layout->addWidget(m_copy);
    layout->addWidget(m_overwrite);
    QPushButton* ok = AddOkCancelButtons(*this, *layout);
    // After a folder was chosen the name is what is missing.
    connect(m_folder, &CBrowseEdit::notify, this, [this, ok](CBrowseEditNotify& record, int&) {
        // A browse result with a null text is ignored. Otherwise OK becomes the default button, so
        // Enter accepts once the name is typed.
        if (record.code == BEN_BROWSED && !record.text.isNull()) {
            ok->setDefault(true);
            m_name->setFocus();
        }
    });
}

CNewProjectDlg::~CNewProjectDlg() = default;

bool CNewProjectDlg::DoDataExchange(bool saveAndValidate)
{
    // In the loading direction the widgets are filled from the members, and this never fails.
    if (!saveAndValidate) {
        m_folder->setText(m_strFolder);
        m_name->setText(m_strName);
        m_copy->setChecked(m_bCopyTemplates);
        m_overwrite->setChecked(m_bOverwrite);
        return true;
    }
    // The trimmed values are both checked and stored, so spaces around the entries never reach the
    // members.
    const QString folder = m_folder->text().trimmed();
    const QString name = m_name->text().trimmed();
    const NewDatabaseCheck check = CheckNewDatabaseInput(folder, name);
    if (check.messageId) {
        // The insertion is passed only when there is one; the messages for an empty entry get an
        // empty argument list.
        AfxMessageBox(check.messageId, MB_OK | MB_ICONEXCLAMATION,
                      check.insertion.isEmpty() ? QStringList{} : QStringList{check.insertion});
        if (check.inName)
            m_name->setFocus();
        else
            m_folder->setFocus();
        // False keeps the dialog open and leaves all four members as they were.
        return false;
    }
    m_strFolder = folder;
    m_strName = name;
    m_bCopyTemplates = m_copy->isChecked();
    m_bOverwrite = m_overwrite->isChecked();
    return true;
}
