#include "editor/view_tree_content.h"

#include "editor/course/course_structure.h"
#include "editor/course_item_hint.h"
#include "editor/editor_ids.h"
#include "editor/html_edit.h"
#include "editor/item_properties_dlg.h"
#include "editor/new_page_dlg.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "model/course/manifest.h"
#include "platform/classlib/view.h"
#include "controls/widgets/line_input_dlg.h"
#include "platform/classlib/message_box.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

namespace {

// The course view among the document's views: it lives in the course pane,
// not in the frame's client area, so a hidden view stands for it there.
class CCourseDocumentView : public CView
{
public:
    explicit CCourseDocumentView(CViewTreeContent* tree)
        : m_tree(tree)
    {
    }
    // Forwards the document's updates to the tree, so the tree hears UpdateAllViews without being
    // a CView itself.
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override
    {
        m_tree->OnUpdate(sender, hint, hintObject);
    }

private:
    // The tree owns this view through a unique_ptr, so the pointer stays valid for the view's
    // whole life.
    CViewTreeContent* m_tree;
};

} // namespace

CViewTreeContent::CViewTreeContent(QWidget* parent)
    : CContentView(parent)
    , m_documentView(std::make_unique<CCourseDocumentView>(this))
{
    m_bVisibleOnly = false;
    SetContextMenuId(kContextMenu);
    CTreeItemURL::SetCourseItemsEditable(true);
    RegisterCommands();
}

CViewTreeContent::~CViewTreeContent() = default;

void CViewTreeContent::SetDocument(CTheDoc* document)
{
    if (m_document)
        m_document->RemoveView(m_documentView.get());
    m_document = document;
    // The frame is made before its page view; the course view joins the
    // document's views once the document gives it a project (or none), so
    // the page view stays the first.
    if (document && !document->GetViews().isEmpty())
        JoinDocumentViews();
}

void CViewTreeContent::JoinDocumentViews()
{
    if (m_document)
        m_document->AddView(m_documentView.get());
}

void CViewTreeContent::OnUpdate(CView*, long hint, CObject*)
{
    // Only hint 0 repaints the tree; every other hint is ignored here.
    if (hint == 0)
        viewport()->update();
}

void CViewTreeContent::OnItemSelected(CTreeItemURL* item)
{
    CContentView::OnItemSelected(item);
    if (!m_document)
        return;
    CCourseItemHint hint(item);
    m_document->UpdateAllViews(m_documentView.get(), HINT_COURSE_ITEM_SELECTED, &hint);
}

void CViewTreeContent::RegisterCommands()
{
    // Each rule is wrapped in an update handler, so the command's enabled state is computed again
    // on every update from the current manifest and selection.
    const auto enableWhen = [this](CommandId id, std::function<bool()> can) {
        OnUpdateCommand(id, [can = std::move(can)](CCmdUI& ui) { ui.Enable(can()); });
    };
    OnCommand(ID_ITEM_NEW, [this] {
        if (CTheApp* app = GetTheApp(); app && m_document)
            CreateNewPage(*this, *m_document, app->GetTemplates(), app->GetFormatter());
    });
    // A new page needs a loaded manifest and a project folder to be placed in.
    enableWhen(ID_ITEM_NEW, [this] { return m_manifest && m_document && !m_document->GetProjectFolder().isEmpty(); });
    OnCommand(ID_ITEM_DELETE, [this] { DeleteSelectedItem(); });
    enableWhen(ID_ITEM_DELETE, [this] { return m_manifest && GetSelectedItem(); });
    OnCommand(ID_ITEM_MOVE_DOWN, [this] { OnMoveDown(); });
    enableWhen(ID_ITEM_MOVE_DOWN, [this] { return CanMoveDown(); });
    OnCommand(ID_ITEM_MOVE_UP, [this] { OnMoveUp(); });
    enableWhen(ID_ITEM_MOVE_UP, [this] { return CanMoveUp(); });
    OnCommand(ID_ITEM_INDENT, [this] { OnIndent(); });
    enableWhen(ID_ITEM_INDENT, [this] { return CanIndent(); });
    OnCommand(ID_ITEM_OUTDENT, [this] { OnOutdent(); });
    enableWhen(ID_ITEM_OUTDENT, [this] { return CanOutdent(); });
    // Print is the page's: the tree passes it on to the page view.
    OnCommand(ID_FILE_PRINT, [this] {
        if (CView* page = PageView())
            page->OnCmdMsg(ID_FILE_PRINT, Route::Execute, nullptr);
    });
    OnUpdateCommand(ID_FILE_PRINT, [](CCmdUI& ui) { ui.Enable(); });
    // The organization button only opens its menu.
    OnCommand(ID_ORGANIZATION_MENU, [] {});
    OnCommand(ID_ITEM_PROPERTIES, [this] { OnItemProperties(); });
    enableWhen(ID_ITEM_PROPERTIES, [this] { return m_manifest && GetSelectedItem(); });
    OnCommand(ID_ITEM_COPY_FILE_NAME, [this] { OnCopyFileName(); });
    enableWhen(ID_ITEM_COPY_FILE_NAME, [this] { return GetSelectedItem() != nullptr; });
    RegisterOrganizationCommands();
    enableWhen(ID_ORGANIZATION_MENU, [this] { return m_combo && m_combo->count() > 0; });
}

CView* CViewTreeContent::PageView() const
{
    if (!m_document)
        return nullptr;
    for (CView* view : m_document->GetViews()) {
        if (view != m_documentView.get())
            return view;
    }
    return nullptr;
}

void CViewTreeContent::SetOrganizationCombo(QComboBox* combo)
{
    // Every connection from the old combo to this view is removed before the new combo is taken,
    // so only one combo selects organizations.
    if (m_combo)
        disconnect(m_combo, nullptr, this, nullptr);
    m_combo = combo;
    if (combo)
        connect(combo, &QComboBox::activated, this, [this](int index) { SelectOrganization(index); });
}

CTreeItemURL* CViewTreeContent::NewItemObject()
{
    return new CTreeItemEdit;
}

bool CViewTreeContent::LoadManifest(CManifest& manifest)
{
    JoinDocumentViews();
    // Painting is held off while the items are removed and refilled, and is turned on again at the
    // end.
    setUpdatesEnabled(false);
    DeleteAllItems();
    m_manifest = &manifest;
    m_manifestFile = manifest.GetFilePath();
    RefillOrganizationCombo();
    // If the organization does not load, the tree stays empty and the file path is forgotten, but
    // the manifest stays set and the call still reports success.
    if (LoadOrganization(manifest)) {
        ShowAllFromTheFirst();
    } else {
        DeleteAllItems();
        m_manifestFile.clear();
    }
    SetModified(false);
    setUpdatesEnabled(true);
    return true;
}

void CViewTreeContent::ShowAllFromTheFirst()
{
    ExpandAll();
    if (QTreeWidgetItem* first = topLevelItem(0)) {
        SelectItemInternally(first);
        scrollToItem(first);
    }
}

void CViewTreeContent::RefillOrganizationCombo()
{
    if (!m_combo)
        return;
    // Signals are blocked while the combo is refilled. Its index becomes the manifest's default
    // position, or -1 when there is none, which leaves no entry chosen.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    int32_t defaultPosition = -1;
    if (m_manifest)
        m_combo->addItems(m_manifest->GetOrganizationTitles(&defaultPosition));
    m_combo->setCurrentIndex(defaultPosition);
    m_combo->setEnabled(m_manifest != nullptr);
}

void CViewTreeContent::ShowOrganization(int index)
{
    setUpdatesEnabled(false);
    DeleteAllItems();
    if (LoadOrganization(*m_manifest, QString(), QString(), -1, index)) {
        ShowAllFromTheFirst();
    }
    setUpdatesEnabled(true);
}

void CViewTreeContent::SelectOrganization(int index)
{
    // Indexes out of range do nothing, including -1 from an empty combo or a missing default.
    if (!m_manifest || index < 0 || index >= m_manifest->GetOrganizationCount())
        return;
    ShowOrganization(index);
    // Whatever organization is shown is the one the course starts with.
    m_manifest->SetDefaultOrganization(index);
}

void CViewTreeContent::ShowDefaultOrganization()
{
    if (!m_manifest)
        return;
    int32_t defaultPosition = -1;
    // Only the default's position is wanted here; the titles are discarded.
    m_manifest->GetOrganizationTitles(&defaultPosition);
    if (m_combo) {
        const QSignalBlocker block(m_combo);
        m_combo->setCurrentIndex(defaultPosition);
    }
    SelectOrganization(defaultPosition);
}

void CViewTreeContent::ClearStructure()
{
    // Unlike a failed LoadManifest, this clears the manifest pointer too, so every command that
    // checks m_manifest turns off.
    JoinDocumentViews();
    setUpdatesEnabled(false);
    DeleteAllItems();
    m_manifest = nullptr;
    m_manifestFile.clear();
    SetModified(false);
    if (m_combo) {
        const QSignalBlocker block(m_combo);
        m_combo->clear();
        m_combo->setEnabled(false);
    }
    setUpdatesEnabled(true);
}

QString CViewTreeContent::GetSelectedIdentifier() const
{
    // Gives an empty identifier when the selected object is not a CTreeItemURL.
    const auto* object = dynamic_cast<const CTreeItemURL*>(GetTreeItem(GetSelectedItem()));
    return object ? object->m_strIdentifier : QString();
}

XmlElement CViewTreeContent::GetSelectedElement() const
{
    const QString identifier = GetSelectedIdentifier();
    // No manifest or an empty identifier gives a null element, which callers test with isNull.
    return m_manifest && !identifier.isEmpty() ? m_manifest->FindItem(identifier) : XmlElement();
}

bool CViewTreeContent::CanMoveDown() const
{
    return m_manifest && CanMoveItemDown();
}

bool CViewTreeContent::CanMoveUp() const
{
    return m_manifest && CanMoveItemUp();
}

bool CViewTreeContent::CanIndent() const
{
    return m_manifest && CanIndentItem();
}

bool CViewTreeContent::CanOutdent() const
{
    return m_manifest && CanOutdentItem();
}

void CViewTreeContent::OnMoveDown()
{
    // The manifest is changed first and the tree item moves only on success, so a refused move
    // leaves both unchanged.
    if (CanMoveDown() && CCourseStructure(*m_manifest).MoveDown(GetSelectedIdentifier())) {
        MoveItemDown();
        SetModified(true);
    }
}

void CViewTreeContent::OnMoveUp()
{
    if (CanMoveUp() && CCourseStructure(*m_manifest).MoveUp(GetSelectedIdentifier())) {
        MoveItemUp();
        SetModified(true);
    }
}

void CViewTreeContent::OnIndent()
{
    if (CanIndent() && CCourseStructure(*m_manifest).Indent(GetSelectedIdentifier())) {
        IndentItem();
        SetModified(true);
    }
}

void CViewTreeContent::OnOutdent()
{
    if (CanOutdent() && CCourseStructure(*m_manifest).Outdent(GetSelectedIdentifier())) {
        OutdentItem();
        SetModified(true);
    }
}

QString CViewTreeContent::InsertNewItem(const QString& title, const QString& link, bool sameLevel, int32_t image)
{
    if (!m_manifest)
        return QString();
    const QString identifier
        = CCourseStructure(*m_manifest).InsertNewItem(title, link, GetSelectedIdentifier(), sameLevel, image);
    // An empty identifier means nothing was inserted, and the tree is left as it was.
    if (identifier.isEmpty())
        return identifier;
    SetModified(true);
    // The shown organization is the default one; shown again with the item.
    setUpdatesEnabled(false);
    DeleteAllItems();
    LoadOrganization(*m_manifest);
    ExpandAll();
    setUpdatesEnabled(true);
    // The reloaded tree holds new items, so the inserted item is found again by its identifier.
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        const auto* object = dynamic_cast<const CTreeItemURL*>(GetTreeItem(*it));
        if (object && object->m_strIdentifier == identifier) {
            // As the person selects it, so the page opens.
            setCurrentItem(*it);
            scrollToItem(*it);
            break;
        }
    }
    return identifier;
}

void CViewTreeContent::DeleteSelectedItem()
{
    QTreeWidgetItem* item = GetSelectedItem();
    CTreeItem* object = GetTreeItem(item);
    if (!m_manifest || !object || !object->CanDelete())
        return;
    // An item with children gets the group question; a single entry gets its own.
    const uint32_t question = item->childCount() > 0 ? IDS_DELETE_GROUP : IDS_DELETE_ENTRY;
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!CanChangeSelection() || (m_pageEditor && !m_pageEditor->SaveModified(true)))
        return; // the open page could not be saved or dropped
    // The manifest entry goes first, then the tree item with its subtree. The parent's image is
    // refreshed because it may have lost its last child.
    CCourseStructure(*m_manifest).DeleteItem(GetSelectedIdentifier());
    QTreeWidgetItem* parent = item->parent();
    DeleteItemTree(item);
    OnChildrenChanged(parent);
    SetModified(true);
}

bool CViewTreeContent::DropOn(QTreeWidgetItem* target, bool execute)
{
    QTreeWidgetItem* dragged = GetSelectedItem();
    const auto* targetObject = dynamic_cast<const CTreeItemURL*>(GetTreeItem(target));
    // A drop on the dragged item or on one of its descendants is refused before the manifest is
    // asked.
    if (!m_manifest || !dragged || !targetObject || IsItemOrAncestor(dragged, target))
        return false;
    CCourseStructure structure(*m_manifest);
    const QString identifier = GetSelectedIdentifier();
    if (!structure.CanDropOn(identifier, targetObject->m_strIdentifier))
        return false;
    // With execute false, the call only answers whether the drop is allowed.
    if (!execute)
        return true;
    structure.DropOn(identifier, targetObject->m_strIdentifier);
    // The moved item goes last among the target's children and is selected; the target, which now
    // has children, then takes the callback image.
    QTreeWidgetItem* moved = MoveItem(dragged, target, InsertAfter::last(), false);
    if (moved)
        SelectItemInternally(moved);
    OnChildrenChanged(target);
    SetModified(true);
    return true;
}

void CViewTreeContent::SetSelectedItemTitle(const QString& title)
{
    const XmlElement element = GetSelectedElement();
    if (element.isNull())
        return;
    CManifestItem item(element);
    // The manifest is marked modified only for a real title change, while the tree is marked
    // modified either way.
    if (item.GetTitle() != title) {
        item.SetTitle(title);
        m_manifest->SetModified(true);
    }
    SetModified(true);
}

void CViewTreeContent::OnLabelChanged(const QString& text)
{
    SetSelectedItemTitle(text);
    if (m_pageEditor)
        m_pageEditor->SetPageTitle(text);
}

void CViewTreeContent::OnChildrenChanged(QTreeWidgetItem* item)
{
    CTreeItem* object = item && item != invisibleRootItem() ? GetTreeItem(item) : nullptr;
    if (!object)
        return;
    // Example: an item left with no children whose image is 5 (at most 7) becomes 10, with 11 when
    // selected; one with image 12 keeps it. An item with children takes the callback image.
    constexpr int kLastFolderImage = 7;
    constexpr int kPageImage = 10;
    if (item->childCount() > 0) {
        object->iImage = object->iSelectedImage = I_IMAGECALLBACK;
    } else if (object->iImage <= kLastFolderImage) {
        object->iImage = kPageImage;
        object->iSelectedImage = kPageImage + 1;
    } else {
        return;
    }
    RefreshItemImages(item);
}

void CViewTreeContent::OnItemProperties()
{
    QTreeWidgetItem* item = GetSelectedItem();
    auto* object = dynamic_cast<CTreeItemURL*>(GetTreeItem(item));
    const XmlElement element = GetSelectedElement();
    if (!m_manifest || !object || element.isNull())
        return;
    CManifestItem manifestItem(element);
    // The project folder is the manifest file's folder with a trailing slash; without a document,
    // the page folder falls back to it.
    const QString projectFolder = QFileInfo(m_manifestFile).absolutePath() + u'/';
    const bool hasChildren = item->childCount() > 0;
    CItemPropertiesDlg dialog(this);
    dialog.m_projectFolder = projectFolder;
    dialog.m_pageFolder = m_document ? m_document->GetCurrentPageFolder() : projectFolder;
    dialog.m_hasChildren = hasChildren;
    dialog.m_title = item->text(0);
    dialog.m_link = object->m_strLink;
    dialog.m_icon = IconEntryOfItemImage(object->iImage);
    dialog.m_visible = manifestItem.IsVisible();
    if (dialog.DoModal() != IDOK)
        return;

    // Compared before the link is overwritten, so the page is reopened only when the link really
    // changed.
    const bool otherPage = dialog.m_link != object->m_strLink;
    object->m_strBaseFolder = projectFolder;
    object->m_strLink = dialog.m_link;
    object->text = dialog.m_title;
    item->setText(0, dialog.m_title);
    // An item with children keeps the callback image and stores no icon; a leaf stores the chosen
    // icon, with the selected image one above it.
    if (hasChildren) {
        object->iImage = object->iSelectedImage = I_IMAGECALLBACK;
    } else {
        object->iImage = ItemImageOfIconEntry(dialog.m_icon);
        object->iSelectedImage = object->iImage + 1;
        manifestItem.SetIcon(object->iImage);
    }
    RefreshItemImages(item);
    SetSelectedItemTitle(dialog.m_title);
    manifestItem.SetHref(dialog.m_link);
    manifestItem.SetVisible(dialog.m_visible);
    m_manifest->SetModified(true);
    SetModified(true);
    if (otherPage)
        OnItemSelected(object); // the page views open the item's new page
}

bool CViewTreeContent::OnCopyFileName()
{
    const auto* object = dynamic_cast<const CTreeItemURL*>(GetTreeItem(GetSelectedItem()));
    const QString href = object ? object->GetHref() : QString();
    // Nothing is copied when the item has no href or there is no clipboard. The path is copied
    // with the platform's native separators.
    if (href.isEmpty() || !QGuiApplication::clipboard())
        return false;
    QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(href));
    return true;
}

// ---- Organizations

void CViewTreeContent::RegisterOrganizationCommands()
{
    // Builds an update handler that needs a manifest and at least atLeast combo entries. Delete
    // and default need two, so they are not offered while only one organization is left.
    const auto withEntries = [this](int atLeast) {
        return [this, atLeast](CCmdUI& ui) { ui.Enable(m_manifest && m_combo && m_combo->count() >= atLeast); };
    };
    OnCommand(ID_ORGANIZATION_NEW, [this] { OnNewOrganization(); });
    OnUpdateCommand(ID_ORGANIZATION_NEW, withEntries(1));
    OnCommand(ID_ORGANIZATION_COPY, [this] { OnCopyOrganization(); });
    OnUpdateCommand(ID_ORGANIZATION_COPY, withEntries(1));
    OnCommand(ID_ORGANIZATION_RENAME, [this] { OnRenameOrganization(); });
    OnUpdateCommand(ID_ORGANIZATION_RENAME, withEntries(1));
    OnCommand(ID_ORGANIZATION_DELETE, [this] { OnDeleteOrganization(); });
    OnUpdateCommand(ID_ORGANIZATION_DELETE, withEntries(2));
    OnCommand(ID_ORGANIZATION_DEFAULT, [this] { OnDefaultOrganization(); });
    OnUpdateCommand(ID_ORGANIZATION_DEFAULT, withEntries(2));
}

int CViewTreeContent::ChosenOrganization() const
{
    // Gives -1 without a manifest or combo, which the copy, rename, delete and default commands
    // take as nothing to do.
    return m_manifest && m_combo ? m_combo->currentIndex() : -1;
}

void CViewTreeContent::AddOrganizationEntry(const QString& title)
{
    {
        // The entry is added and chosen with signals blocked; SelectOrganization then shows the
        // new last organization and makes it the default.
        const QSignalBlocker block(m_combo);
        m_combo->addItem(title);
        m_combo->setCurrentIndex(m_combo->count() - 1);
    }
    SelectOrganization(m_combo->count() - 1);
    SetModified(true);
}

void CViewTreeContent::OnNewOrganization()
{
    if (!m_manifest || !m_combo)
        return;
    QString title;
    // Cancelling or entering a blank name stops here.
    if (!ShowLineInputDialog(IDS_ORGANIZATION_NEW, IDS_ORGANIZATION_NAME, title, this) || title.trimmed().isEmpty())
        return;
    // Where copying passes the chosen index, a new organization passes -1. The combo gains an
    // entry only when the manifest returns a non-null element.
    if (!m_manifest->AddOrganization(title, -1).isNull())
        AddOrganizationEntry(title);
}

void CViewTreeContent::OnCopyOrganization()
{
    const int index = ChosenOrganization();
    if (index < 0)
        return;
    QString title;
    if (!ShowLineInputDialog(IDS_ORGANIZATION_COPY, IDS_ORGANIZATION_NAME, title, this) || title.trimmed().isEmpty())
        return;
    if (!m_manifest->AddOrganization(title, index).isNull())
        AddOrganizationEntry(title);
}

void CViewTreeContent::OnRenameOrganization()
{
    const int index = ChosenOrganization();
    if (index < 0)
        return;
    QString title = m_combo->itemText(index);
    if (!ShowLineInputDialog(IDS_ORGANIZATION_RENAME, IDS_ORGANIZATION_NEW_NAME, title, this) || title.trimmed().isEmpty())
        return;
    // The combo's text changes only when the manifest accepted the new name.
    if (m_manifest->RenameOrganization(title, index)) {
        m_combo->setItemText(index, title);
        SetModified(true);
    }
}

void CViewTreeContent::OnDeleteOrganization()
{
    const int index = ChosenOrganization();
    if (index < 0 || AfxMessageBox(IDS_ORGANIZATION_DELETE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!m_manifest->DeleteOrganization(index))
        return;
    {
        const QSignalBlocker block(m_combo);
        m_combo->removeItem(index);
        // After a deletion, the first organization is shown and becomes the default.
        m_combo->setCurrentIndex(0);
    }
    SelectOrganization(0);
    SetModified(true);
}

void CViewTreeContent::OnDefaultOrganization()
{
    const int index = ChosenOrganization();
    // Only a change the manifest accepts marks the tree modified.
    if (index >= 0 && m_manifest->SetDefaultOrganization(index))
        SetModified(true);
}
