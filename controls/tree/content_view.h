#pragma once

// One organization of a course manifest as a tree: one item per manifest
// "item" element, nested as in the manifest, each with a CTreeItemURL
// object holding the item's identifier, title and link. The read-only base
// of the course structure and of the page-selection trees.

#include "controls/tree/tree_item_url.h"
#include "controls/tree/tree_view.h"
#include "framework/xml/xml_dom.h"

class CManifest;

class CContentView : public CPXTreeView
{
    Q_OBJECT
public:
    // The bitmap resource of the tree's images.
    static constexpr uint32_t kImagesBitmap = 1000;

    explicit CContentView(QWidget* parent = nullptr);

    // Fills the tree with the organization at the index (-1: the default
    // one); the URL prefix goes into every linked item. With a root title the
    // items go below the top-level item of exactly that text (made when
    // there is none, with the root toolset). An XML error is shown through
    // the manifest's error display and gives false, as does a missing
    // organization; the items read so far stay.
    bool LoadOrganization(CManifest& manifest, const QString& urlPrefix = QString(),
                          const QString& rootTitle = QString(), int rootToolset = -1, int organization = -1);
    // Inserts the "item" children of the element below the parent (null: the top level).
    void InsertItemElements(const XmlElement& element, QTreeWidgetItem* parent);

    // True for a course item whose href is the key (a QString), ignoring case.
    bool ItemMatches(QTreeWidgetItem* item, const void* key) const override;
    void NotifySelectionChanged() override;
    void OnInitialize() override;

    virtual CTreeItemURL* NewItemObject() { return new CTreeItemURL; }
    // Tells whoever shows the item's page (itemSelected).
    virtual void OnItemSelected(CTreeItemURL* item);

    // Hidden items are left out while set (the default).
    bool m_bVisibleOnly = true;
    const QString& GetBaseFolder() const { return m_strBaseFolder; }

signals:
    void itemSelected(CTreeItemURL* item);

private:
    QString m_strBaseFolder;
    QString m_strUrlPrefix;
    int m_nInheritedToolset = -1;
};
