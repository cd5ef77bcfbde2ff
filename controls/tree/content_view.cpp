/*
 * Loads one organization of a course manifest into the tree and turns each "item" element into a
 * CTreeItemURL object. LoadOrganization records the course folder and URL prefix. With a root
 * title it finds or makes a top-level root item, then calls InsertItemElements, which recurses
 * through nested item elements. The toolset that children inherit is held in m_nInheritedToolset,
 * saved and restored around each recursion. Selecting a course item is reported through the
 * itemSelected signal instead of the base observer.
 */
#include "controls/tree/content_view.h"

#include "controls/tree/image_list.h"
#include "controls/tree/tree_item_data.h"
#include "framework/core/com_exception.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "model/course/manifest_item.h"

namespace {

// Accepts the bare name and any prefixed form, so both "item" and "x:item" match.
bool isItemElement(const XmlNode& node)
{
    if (!node.isElement())
        return false;
    const QString name = node.nodeName();
    return name == u"item" || name.endsWith(u":item");
}

// The all-ones value is passed as the default and compared back, so an item without a toolset
// gives -1, which InsertItemElements treats as "inherit".
int toolsetOf(const CManifestItem& item)
{
    const uint32_t none = 0xFFFFFFFFu;
    const uint32_t toolset = item.GetToolset(none);
    return toolset == none ? -1 : int(toolset);
}

} // namespace

CContentView::CContentView(QWidget* parent)
    : CPXTreeView(parent)
{
    // Labels of content trees are never edited in place, whatever triggers the base view sets.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool CContentView::LoadOrganization(CManifest& manifest, const QString& urlPrefix, const QString& rootTitle,
                                    int rootToolset, int organization)
{
    // Set before the try, so both are in place even when reading the organization fails.
    m_strBaseFolder = manifest.GetCourseFolder();
    m_strUrlPrefix = urlPrefix;
    try {
        const XmlElement element = manifest.GetOrganization(organization);
        QTreeWidgetItem* parent = nullptr;
        if (!rootTitle.isEmpty()) {
            QTreeWidgetItem* root = invisibleRootItem();
            // Only top-level items are searched, and the first whose text equals the title exactly
            // wins.
            for (int i = 0; i < root->childCount() && !parent; ++i) {
                const CTreeItemData data(*this, root->child(i), TVIF_TEXT);
                if (data.IsValid() && data.text == rootTitle)
                    parent = root->child(i);
            }
            // A new root gets callback images, so its picture follows its expansion state like any
            // folder.
            if (!parent) {
                CTreeItemURL* object = NewItemObject();
                object->m_nToolset = rootToolset;
                object->iImage = object->iSelectedImage = I_IMAGECALLBACK;
                object->text = rootTitle;
                parent = InsertItemData(object, nullptr, InsertAfter::last());
            }
        }
        // A root item made above stays in the tree even when the organization is missing.
        if (element.isNull())
            return false;
        // Top-level items of the organization inherit the root toolset.
        m_nInheritedToolset = rootToolset;
        InsertItemElements(element, parent);
    } catch (const CComException&) {
        XmlShowParseError(manifest.GetDocument(), 0);
        return false;
    }
    return true;
}

void CContentView::InsertItemElements(const XmlElement& element, QTreeWidgetItem* parent)
{
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!isItemElement(node))
            continue;
        const CManifestItem item(node);
        if (m_bVisibleOnly && !item.IsVisible())
            continue;
        CTreeItemURL* object = NewItemObject();
        object->m_strIdentifier = item.GetIdentifier();
        object->m_strLink = item.GetHref();
        // Only linked items get a prefix, and only relative non-URL links get the base folder, so
        // GetHref never puts the folder in front of a URL or an absolute path.
        if (!object->m_strLink.isEmpty()) {
            if (!IsUrlHref(object->m_strLink) && !IsAbsoluteHref(object->m_strLink))
                object->m_strBaseFolder = m_strBaseFolder;
            object->m_strUrlPrefix = m_strUrlPrefix;
        }
        object->m_strParameters = item.GetParameters();
        const int own = toolsetOf(item);
        // An item's own toolset wins; for example own -1 with inherited 3 gives 3.
        object->m_nToolset = own >= 0 ? own : m_nInheritedToolset;
        object->text = item.GetTitle();

        bool hasChildren = false;
        // The scan stops at the first item child; children of other kinds do not make the item a
        // folder.
        for (XmlNode child = node.firstChild(); !child.isNull() && !hasChildren; child = child.nextSibling())
            hasChildren = isItemElement(child);
        if (hasChildren) {
            // Folders use callback images, so expanding or collapsing swaps their picture through
            // GetImageIndexes.
            object->iImage = object->iSelectedImage = I_IMAGECALLBACK;
            QTreeWidgetItem* inserted = InsertItemData(object, parent, InsertAfter::last());
            // Saved and restored around the recursion: with a parent toolset of 2 and this item's
            // 5, its children inherit 5, but its next sibling still inherits 2.
            const int inherited = m_nInheritedToolset;
            m_nInheritedToolset = object->m_nToolset;
            InsertItemElements(node, inserted);
            m_nInheritedToolset = inherited;
        } else {
            // A leaf takes its image from the manifest item, and its selected picture is the next
            // image in the strip.
            const int icon = int(item.GetIcon(10));
            object->iImage = icon;
            object->iSelectedImage = icon + 1;
            InsertItemData(object, parent, InsertAfter::last());
        }
    }
}

bool CContentView::ItemMatches(QTreeWidgetItem* item, const void* key) const
{
    const CTreeItem* object = GetTreeItem(item);
    if (!object || !key || object->GetItemType() != CTreeItemURL::kItemType)
        return false;
    // The comparison goes through GetHref, so the base folder is in front and backslashes are
    // already slashes when the key is compared without case.
    return static_cast<const CTreeItemURL*>(object)->GetHref().compare(*static_cast<const QString*>(key),
                                                                        Qt::CaseInsensitive)
           == 0;
}

void CContentView::NotifySelectionChanged()
{
    // Only course items are reported; other objects and an empty selection produce nothing, and
    // the base observer is not told.
    CTreeItem* object = GetTreeItem(GetSelectedItem());
    if (object && object->GetItemType() == CTreeItemURL::kItemType)
        OnItemSelected(static_cast<CTreeItemURL*>(object));
}

void CContentView::OnItemSelected(CTreeItemURL* item)
{
    emit itemSelected(item);
}

void CContentView::OnInitialize()
{
    // Called once from CPXTreeView::showEvent on the first show, so the images are built only when
    // the tree is displayed.
    SetTreeImageList(this, kImagesBitmap);
}
