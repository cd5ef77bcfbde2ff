/*
 * Applies the import wizard's choices to manifest XML. RemoveUncheckedItems walks the
 * ImportTreeItem forest built from the tree and deletes unticked items from the import manifest.
 * InsertImportedPages then copies that manifest's default organization and its resources into the
 * open course's manifest and marks it modified.
 */
#include "editor/wizards/course_import.h"

#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_node_copy.h"
#include "model/course/manifest.h"

namespace {

// Children are handled first, so when an unticked item goes, its unticked descendants are already
// gone and only ticked ones are kept.
void removeUnchecked(CManifest& manifest, const ImportTreeItem& item)
{
    for (const ImportTreeItem& child : item.children)
        removeUnchecked(manifest, child);
    if (item.checked)
        return;
    const XmlElement element = manifest.FindItem(item.identifier);
    if (element.isNull())
        return;
    // Each remaining child item is appended to the parent, which moves it out before DeleteItem
    // removes the element.
    const XmlNode parent = XmlGetParentNode(element);
    const XmlNodeList children = XmlSelectNodes(element, QStringLiteral("item"));
    for (int32_t i = 0; i < XmlGetLength(children); ++i)
        XmlAppendChild(parent, XmlGetItem(children, i));
    manifest.DeleteItem(item.identifier);
}

} // namespace

void RemoveUncheckedItems(CManifest& manifest, const std::vector<ImportTreeItem>& items)
{
    for (const ImportTreeItem& item : items)
        removeUnchecked(manifest, item);
}

QStringList InsertImportedPages(CManifest& manifest, CManifest& imported, const QString& targetIdentifier,
                                ImportPosition position)
{
    QStringList inserted;
    XmlNode target = targetIdentifier.isEmpty() ? XmlNode(manifest.GetOrganization(-1)) : XmlNode(manifest.FindItem(targetIdentifier));
    if (target.isNull())
        return inserted;
    if (targetIdentifier.isEmpty())
        position = ImportPosition::Below;
    const XmlElement source = imported.GetOrganization(-1);
    if (source.isNull())
        return inserted;
    // This removes the title from the imported manifest's organization itself, so only its items
    // are counted and copied.
    XmlRemoveChildren(source, QStringLiteral("title"));
    const XmlNodeList items = XmlSelectNodes(source, QStringLiteral("item"));
    // Only direct item children of the organization are listed, giving the top-level identifiers
    // in document order.
    for (int32_t i = 0; i < XmlGetLength(items); ++i)
        inserted << XmlGetAttribute(XmlGetItem(items, i), QStringLiteral("identifier"));

    const XmlDocument& document = manifest.GetDocument();
    if (position == ImportPosition::Below)
        XmlCopyChildren(document, source, target, true);
    else
        XmlInsertChildrenAfter(document, source, target, true);

    const XmlNode from = XmlSelectSingleNode(imported.GetDocument(), QStringLiteral("//resources"));
    XmlNode to = XmlSelectSingleNode(document, QStringLiteral("//resources"));
    if (!from.isNull() && to.isNull())
        to = XmlGetOrCreatePath(document, QStringLiteral("/manifest/resources"), true);
    if (!from.isNull() && !to.isNull())
        XmlCopyChildren(document, from, to, true);
    manifest.SetModified(true);
    return inserted;
}
