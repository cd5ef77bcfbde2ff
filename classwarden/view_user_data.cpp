/*
 * Shows one learner's file, held in m_file, as a tree, with a path label and a column of eight
 * tool buttons. The constructor registers each button's handler both for its click and as a
 * command, so both run the same member function. The other tools exist only as commands. Most
 * tools act only while a file is open, report storage errors as messages, then refresh the tree
 * and call UpdateData(false) to update the path and button states. WaitCursor shows the busy
 * cursor around the longer operations.
 */
#include "classwarden/view_user_data.h"

#include "classwarden/dat_tree_ctrl.h"
#include "classwarden/view_xml_src_dlg.h"
#include "controls/widgets/line_input_dlg.h"
#include "framework/core/user_message.h"
#include "framework/widgets/fec_file_dialog.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/resource_lookup.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

namespace {

// String resource ids: titles and prompts of the line input dialogs, file dialog filters, and the
// text passed along when a stylesheet fails to load.
constexpr uint32_t IDS_RENAME = 202;
constexpr uint32_t IDS_RENAME_PROMPT = 203;
constexpr uint32_t IDS_MOVE = 204;
constexpr uint32_t IDS_MOVE_PROMPT = 205;
constexpr uint32_t IDS_XML_FILTER = 227;
constexpr uint32_t IDS_DAT_FILTER = 228;
constexpr uint32_t IDS_LOAD_STYLESHEET = 156;

// The busy cursor lasts exactly as long as the object; copying is deleted so the cursor is
// restored only once.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CViewUserData::CViewUserData(QWidget* parent, std::unique_ptr<CUserDataStorage> storage)
    : CFormViewWC(IDD, kTitleId, parent), m_file(std::move(storage))
{
    m_path = new QLabel(this);
    // Object names come from control ids, so ControlIdOf and the layout can find the widgets by
    // id.
    m_path->setObjectName(CDialog::ObjectNameOf(IDC_PATH));
    m_path->setTextFormat(Qt::PlainText);
    m_tree = new CDatTreeCtrl(this);
    m_tree->setObjectName(CDialog::ObjectNameOf(IDC_TREE));

    // Each row ties a button's control id to its command id and handler. The rows follow IDC_OPEN
    // to IDC_CLOSE in order, the same order AddPageLayout walks by number.
    const struct
    {
        uint32_t control;
        CommandId command;
        void (CViewUserData::*run)();
    } buttons[] = {
        {IDC_OPEN, ID_DAT_OPEN, &CViewUserData::OnOpen},
        {IDC_DELETE, ID_DAT_DELETE, &CViewUserData::OnDelete},
        {IDC_RENAME, ID_DAT_RENAME, &CViewUserData::OnRename},
        {IDC_MERGE, ID_DAT_MERGE, &CViewUserData::OnMerge},
        {IDC_CLEAN, ID_DAT_CLEAN, &CViewUserData::OnClean},
        {IDC_EXPORT, ID_DAT_EXPORT, &CViewUserData::OnExportXml},
        {IDC_IMPORT, ID_DAT_IMPORT, &CViewUserData::OnImport},
        {IDC_CLOSE, ID_DAT_CLOSE, &CViewUserData::OnCloseFile},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(CDialog::ObjectNameOf(b.control));
        connect(button, &QPushButton::clicked, this, b.run);
        m_buttons.append(button);
        OnCommand(b.command, [this, run = b.run] { (this->*run)(); });
    }
    // The buttons are as wide as the widest text of the form, sized now:
    // the texts themselves reach them only after the layout is made.
    int width = 96;
    // Without the form resource every text is empty, and the width stays at its minimum of 96.
    const auto form = Resources::ResourceLookup::current().dialog(IDD);
    for (QPushButton* button : std::as_const(m_buttons)) {
        const QString text = form ? form->controlText(CDialog::ControlIdOf(button)) : QString();
        // The '&' mnemonic markers are dropped before measuring and 24 pixels are added; a text 90
        // pixels wide gives 114.
        width = qMax(width, button->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 24);
    }
    for (QPushButton* button : std::as_const(m_buttons))
        button->resize(width, button->sizeHint().height());
    // Open is the default button and the only one UpdateData never disables.
    m_buttons.front()->setDefault(true);
    OnCommand(ID_DAT_MOVE_ROOT, [this] { OnMoveRootEntries(); });
    OnCommand(ID_DAT_VIEW_TEXT, [this] { OnViewAsText(); });
    OnCommand(ID_DAT_MODIFY_SCORE, [this] { OnModifyScore(); });
    OnCommand(ID_DAT_CONVERT_PICTVIEW, [this] { OnConvertPictView(); });
    // Open is always available; Delete and Rename also need a selected tree item, and the range
    // from Merge to ConvertPictView needs only an open file.
    OnUpdateCommand(ID_DAT_OPEN, [](CCmdUI& ui) { ui.Enable(true); });
    OnUpdateCommandRange(ID_DAT_DELETE, ID_DAT_RENAME,
                         [this](CCmdUI& ui) { ui.Enable(m_file.IsOpen() && m_tree->GetSelectedItem()); });
    OnUpdateCommandRange(ID_DAT_MERGE, ID_DAT_CONVERT_PICTVIEW, [this](CCmdUI& ui) { ui.Enable(m_file.IsOpen()); });
}

CViewUserData::~CViewUserData() = default;

void CViewUserData::AddPageLayout(Layout::Pane& root)
{
    auto left = NewPane(Layout::Vertical, 4);
    left->AddItem(IDC_PATH, Layout::FixedHeight);
    left->AddItem(IDC_TREE, Layout::Flexible);
    auto right = NewPane(Layout::Vertical, 4);
    // This relies on the button ids 201 to 208 running without gaps.
    for (uint32_t id = IDC_OPEN; id <= IDC_CLOSE; ++id)
        right->AddItem(id, Layout::FixedHeight | Layout::FixedWidth);
    right->AddItem(0, Layout::Flexible); // the rest of the column stays empty
    auto row = NewPane(Layout::Horizontal, 8);
    row->AddPane(left, Layout::Flexible);
    row->AddPane(right, Layout::FixedWidth);
    root.AddPane(row, Layout::Flexible);
}

bool CViewUserData::UpdateData(bool saveAndValidate)
{
    // Tools write to the file directly, so there is nothing to save and the save direction always
    // succeeds.
    if (saveAndValidate)
        return true;
    m_path->setText(m_file.GetPath());
    for (QPushButton* button : m_buttons)
        if (button != m_buttons.front())
            button->setEnabled(m_file.IsOpen());
    return true;
}

void CViewUserData::RefreshTree()
{
    m_tree->Fill(m_file.Root());
}

bool CViewUserData::OpenUserFile(const QString& path)
{
    // On failure the tree is filled from an empty Storage(), so the previous file's entries do not
    // stay visible.
    const bool opened = m_file.Open(path);
    if (opened)
        RefreshTree();
    else
        m_tree->Fill(Storage());
    UpdateData(false);
    return opened;
}

QString CViewUserData::AskFile(uint32_t filterId, const QString& valueName)
{
    CFECFileDialog dialog(true, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, LoadResourceString(filterId), this,
                          valueName);
    if (dialog.DoModal() != IDOK)
        return {};
    // The folder is remembered only when a profile value name is given; Open and Merge give none.
    if (!valueName.isEmpty())
        dialog.StoreFolder();
    return dialog.GetPathName();
}

void CViewUserData::ShowStoreError(const StorageError& error)
{
    // The error's own text is preferred; describe() serves only when that text is empty.
    ShowUserMessage(error.text.isEmpty() ? error.describe() : error.text);
}

void CViewUserData::ShowStatus(const QString& text)
{
    // The text appears only when the top-level window is a QMainWindow; otherwise it is dropped.
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        frame->statusBar()->showMessage(text);
}

void CViewUserData::OnOpen()
{
    const QString path = AskFile(IDS_DAT_FILTER);
    if (!path.isEmpty())
        OpenUserFile(path);
}

void CViewUserData::OnCloseFile()
{
    m_file.Close();
    m_tree->Fill(Storage());
    // Focus returns to Open because UpdateData disables every other button once no file is open.
    m_buttons.front()->setDefault(true);
    m_buttons.front()->setFocus();
    UpdateData(false);
}

void CViewUserData::OnDelete()
{
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item || !m_file.IsOpen())
        return;
    // The entry is removed from the file first, and the tree changes only when that succeeded.
    const StorageError error = m_file.DeleteEntry(CDatTreeCtrl::GetItemPath(item));
    if (!error.ok()) {
        ShowStoreError(error);
        return;
    }
    m_tree->DeleteItemTree(item);
}

void CViewUserData::OnRename()
{
    QTreeWidgetItem* item = m_tree->GetSelectedItem();
    if (!item || !m_file.IsOpen())
        return;
    QString name = item->text(0);
    // The dialog starts with the entry's current name; cancelling leaves both the file and the
    // tree unchanged.
    if (!ShowLineInputDialog(IDS_RENAME, IDS_RENAME_PROMPT, name, this))
        return;
    const StorageError error = m_file.RenameEntry(CDatTreeCtrl::GetItemPath(item), name);
    if (!error.ok()) {
        ShowStoreError(error);
        return;
    }
    // Both the shown text and the tree's own item object take the new name, so they stay equal.
    item->setText(0, name);
    if (CTreeItem* object = m_tree->GetTreeItem(item))
        object->text = name;
}

void CViewUserData::OnMerge()
{
    if (!m_file.IsOpen())
        return;
    const QString path = AskFile(IDS_DAT_FILTER);
    if (path.isEmpty())
        return;
    // The tree is refreshed whether or not the merge succeeded, before any error is shown.
    const StorageError error = m_file.Merge(path);
    RefreshTree();
    if (!error.ok())
        ShowStoreError(error);
}

void CViewUserData::OnClean()
{
    if (!m_file.IsOpen())
        return;
    const CUserFile::CleanResult result = m_file.Clean();
    RefreshTree();
    UpdateData(false);
    // A backup path goes to the status bar; an error still follows as a message.
    if (!result.backupPath.isEmpty())
        ShowStatus(LoadResourceString(IDS_ORIGINAL_KEPT, QStringLiteral("The original was kept as %1."))
                       .replace(QStringLiteral("%1"), result.backupPath));
    if (!result.ok())
        ShowStoreError(result.error);
}

void CViewUserData::OnExportXml()
{
    if (!m_file.IsOpen())
        return;
    CUserFile::ExportResult result;
    {
        WaitCursor wait;
        result = m_file.ExportXml();
    }
    // The administrator learns that the XML is incomplete; it is kept anyway.
    if (!result.exportErrors.isEmpty())
        ShowUserMessage(result.exportErrors.join(QLatin1Char('\n')));
    // A failed save is reported together with the XML path it was meant for.
    if (!result.saveError.isEmpty())
        ShowUserMessage(QStringLiteral("%1\n\n%2").arg(result.xmlPath, result.saveError));
}

void CViewUserData::OnImport()
{
    if (!m_file.IsOpen())
        return;
    const QString path = AskFile(IDS_XML_FILTER, QStringLiteral("ImportFolder"));
    if (path.isEmpty())
        return;
    // A failed import leaves the tree as it was.
    const UserFileImport result = m_file.ImportXml(path);
    if (!result.error.ok()) {
        ShowStoreError(result.error);
        return;
    }
    RefreshTree();
    UpdateData(false);
}

void CViewUserData::OnViewAsText()
{
    if (!m_file.IsOpen())
        return;
    QString html;
    XmlParseError error;
    bool rendered = false;
    {
        WaitCursor wait;
        const CWinApp* app = AfxGetApp();
        // The stylesheet comes from the profile value "DatXsl"; without an application object an
        // empty name is passed.
        const QString stylesheet =
            app ? app->GetProfileString(QStringLiteral("Settings"), QStringLiteral("DatXsl")) : QString();
        rendered = m_file.RenderAsHtml(stylesheet, &html, &error);
    }
    if (!rendered) {
        // The message is built from the parse error together with the stylesheet text resource.
        ShowUserMessage(XmlGetParseErrorText(error, IDS_LOAD_STYLESHEET));
        return;
    }
    CViewXMLSrcDlg dialog(html, this);
    dialog.DoModal();
}

void CViewUserData::OnMoveRootEntries()
{
    if (!m_file.IsOpen())
        return;
    QString name;
    // The name starts empty; cancelling moves nothing.
    if (!ShowLineInputDialog(IDS_MOVE, IDS_MOVE_PROMPT, name, this))
        return;
    // The tree is refreshed even after an error.
    const StorageError error = m_file.MoveRootEntries(name);
    if (!error.ok())
        ShowStoreError(error);
    RefreshTree();
    UpdateData(false);
}

void CViewUserData::OnModifyScore()
{
    if (!m_file.IsOpen())
        return;
    WaitCursor wait;
    const StorageError error = m_file.ModifyScore();
    if (!error.ok())
        ShowStoreError(error);
}

void CViewUserData::OnConvertPictView()
{
    if (!m_file.IsOpen())
        return;
    CUserFile::PictViewResult result;
    {
        WaitCursor wait;
        result = m_file.ConvertPictView();
    }
    const QString unsupported =
        LoadResourceString(IDS_CONVERT_UNSUPPORTED, QStringLiteral("Could not convert '%1'. Unsupported format."));
    // Each problem gets its own message: its store error when present, otherwise the
    // unsupported-format text with the entry's name.
    for (const PictViewProblem& problem : result.problems)
        ShowUserMessage(problem.storeError.isEmpty() ? QString(unsupported).replace(QStringLiteral("%1"), problem.name)
                                                     : problem.storeError);
    if (!result.error.ok())
        ShowStoreError(result.error);
    // The tree is refreshed after all messages, whatever the outcome.
    RefreshTree();
    UpdateData(false);
}
