/*
 * Builds the four pages of the import wizard and checks the typed source path. The database page
 * stores a trimmed path only once it passes CheckImportSourcePath. Each time the question page
 * loads its controls, it reads that path through FindPage and reloads its own database copy into
 * the tree only when the path has changed. On Finish, the done page reaches the question page
 * through the pointer given to its constructor, prunes that copy to the ticked entries, and renews
 * its identifiers when the checkbox was ticked.
 */
#include "duzedorivu/import_wizard.h"

#include "duzedorivu/the_doc.h"
#include "duzedorivu/tree_ctrl_qa.h"
#include "framework/widgets/browse_edit.h"
#include "platform/classlib/message_box.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Any one of these characters anywhere in the path makes it invalid, before the disk is looked at.
const QString kBadPathCharacters = QStringLiteral("*?[]|<>+=;,\"");

// Adds an empty, word-wrapped label named from the id; labels made without an id all share the
// default name.
QLabel* addStatic(QWidget* page, QBoxLayout* layout, uint32_t id = 0xFFFF)
{
    auto* label = new QLabel(page);
    label->setObjectName(CDialog::ObjectNameOf(id));
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

// The text of an outer page: the title and two paragraphs.
void buildOuterPage(CWizardPage* page)
{
    page->HideHeader();
    page->HideHelpButton();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    addStatic(page, layout, 101);
    layout->addSpacing(16);
    addStatic(page, layout);
    layout->addSpacing(8);
    addStatic(page, layout);
    layout->addStretch(1);
}

} // namespace

// The checks run in order and the first failure wins: an empty path gives IDS_ENTER_FILENAME,
// "a?.qadb" gives IDS_INVALID_FILENAME without touching the disk, and a directory fails isFile and
// gives IDS_FILE_MUST_EXIST.
uint32_t CheckImportSourcePath(const QString& path)
{
    if (path.isEmpty())
        return IDS_ENTER_FILENAME;
    for (QChar c : kBadPathCharacters) {
        if (path.contains(c))
            return IDS_INVALID_FILENAME;
    }
    if (!QFileInfo(path).isFile())
        return IDS_FILE_MUST_EXIST;
    return 0;
}

// ---- Page 1

CImportWelcomeQA::CImportWelcomeQA()
    : CWizardPage(IDD_IMPORT_WELCOME)
{
    buildOuterPage(this);
}

// ---- Page 2

CImportSelectQADB::CImportSelectQADB()
    : CWizardPage(IDD_IMPORT_SELECT_DATABASE, 0, IDS_IMPORT_SELECT_DB_TITLE, IDS_IMPORT_SELECT_DB_SUBTITLE)
{
    auto* layout = new QVBoxLayout(this);
    QLabel* label = addStatic(this, layout);
    m_edit = new CBrowseEdit(this);
    m_edit->setObjectName(ObjectNameOf(IDC_IMPORT_PATH));
    m_edit->SetBrowseFile(IDS_IMPORT_FILTER, QStringLiteral("qadb"), true);
    m_edit->setMinimumWidth(360);
    label->setBuddy(m_edit);
    layout->addWidget(m_edit);
    layout->addStretch(1);
}

// On a failed check the message is shown, focus returns to the edit and false keeps the page;
// m_strPath then still holds the last accepted path.
bool CImportSelectQADB::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_edit->setText(m_strPath);
        return true;
    }
    const QString path = m_edit->text().trimmed();
    if (const uint32_t message = CheckImportSourcePath(path)) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        m_edit->setFocus();
        return false;
    }
    m_strPath = path;
    return true;
}

// ---- Page 3

CImportSelectQA::CImportSelectQA()
    : CWizardPage(IDD_IMPORT_SELECT_QUESTIONS, 0, IDS_IMPORT_SELECT_QA_TITLE, IDS_IMPORT_SELECT_QA_SUBTITLE)
{
    auto* layout = new QVBoxLayout(this);
    m_tree = new CTreeCtrlQA(m_database, this);
    m_tree->setObjectName(ObjectNameOf(IDC_IMPORT_TREE));
    m_tree->setMinimumSize(360, 220);
    layout->addWidget(m_tree, 1);
    m_newIds = new QCheckBox(this);
    m_newIds->setObjectName(ObjectNameOf(IDC_IMPORT_NEW_IDS));
    layout->addWidget(m_newIds);
}

CImportSelectQA::~CImportSelectQA() = default;

bool CImportSelectQA::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_bNewIds = m_newIds->isChecked();
        return true;
    }
    m_newIds->setChecked(m_bNewIds);
    // The same file again keeps the tree and its ticks.
    const auto* select = qobject_cast<CImportSelectQADB*>(FindPage(IDD_IMPORT_SELECT_DATABASE));
    // Without the database page the path is empty and matches the initially empty m_strPath, so
    // nothing is loaded.
    const QString path = select ? select->m_strPath : QString();
    if (path == m_strPath)
        return true;
    // Recorded before loading, so a file that fails to load is not tried again until another path
    // is chosen.
    m_strPath = path;
    // Cleared before the load, so a failed load leaves an empty tree rather than the previous
    // file's questions.
    m_tree->DeleteAllItems();
    // A file that is no question database was shown as such by the load;
    // the tree stays empty and Finish takes nothing.
    if (CTheDoc::LoadDatabaseFile(m_database, path))
        m_tree->Fill();
    else
        m_database.document = XmlDocument();
    return true;
}

// ---- Page 4

CImportDoneQA::CImportDoneQA(CImportSelectQA* selection)
    : CWizardPage(IDD_IMPORT_DONE)
    , m_pSelect(selection)
{
    buildOuterPage(this);
}

// The base class can veto Finish. Unticked items are removed before identifiers are renewed, so
// only the kept entries get new ones.
bool CImportDoneQA::OnWizardFinish()
{
    if (!CWizardPage::OnWizardFinish())
        return false;
    if (!m_pSelect)
        return true;
    m_pSelect->m_tree->RemoveUncheckedItems();
    if (m_pSelect->m_bNewIds)
        m_pSelect->m_database.RenewIdentifiers();
    return true;
}
