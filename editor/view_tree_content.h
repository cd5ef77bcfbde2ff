#pragma once

// The course pane's editable tree: the items of one organization of the open
// project's manifest. Every change made here goes into the manifest's XML
// first, then the tree follows, and marks the structure modified until the
// project is saved or loaded again.

#include "controls/tree/content_view.h"
#include "editor/course_structure_host.h"
#include "platform/classlib/cmd_target.h"

#include <QString>

#include <memory>

class CManifest;
class CObject;
class CTheDoc;
class CView;
class IHtmlEdit;
class QComboBox;

// A command target: the main frame passes it the commands nobody else took,
// and the course pane's toolbar runs its buttons on it.
class CViewTreeContent : public CContentView, public ICourseStructureHost, public CCmdTarget
{
    Q_OBJECT
public:
    static constexpr uint32_t kContextMenu = 100;

    explicit CViewTreeContent(QWidget* parent = nullptr);
    ~CViewTreeContent() override;

    // Shows the default organization, every item expanded and the first
    // selected. Always true; a manifest that cannot be shown leaves the tree
    // empty.
    bool LoadManifest(CManifest& manifest) override;
    void ClearStructure() override;
    bool IsStructureModified() const override { return IsModified(); }
    void SetStructureModified(bool modified) override { SetModified(modified); }

    // The document whose manifest the view edits; not owned. The view joins
    // the document's views: it hears their updates and they hear of the
    // item the person selects (hint 500 with the item).
    void SetDocument(CTheDoc* document);
    CTheDoc* GetDocument() const { return m_document; }
    // An update of the document's views: only a full one (hint 0) repaints.
    void OnUpdate(CView* sender, long hint, CObject* hintObject);
    // Tells the document's views of the selected item.
    void OnItemSelected(CTreeItemURL* item) override;

    // The page views' editing side; not owned. A renamed item's page takes
    // the title, and the open page is settled before an item is deleted.
    void SetPageEditor(IHtmlEdit* editor) { m_pageEditor = editor; }

    // The course pane's organization list, which the view fills and follows.
    void SetOrganizationCombo(QComboBox* combo);
    QComboBox* GetOrganizationCombo() const { return m_combo; }
    // Shows the organization at the index, every item expanded and the first
    // selected, and makes it the manifest's default.
    void SelectOrganization(int index);
    // Shows the default organization and selects it in the list.
    void ShowDefaultOrganization();
    // Fills the list with the organizations' titles, the default selected.
    void RefillOrganizationCombo();

    CManifest* GetManifest() const { return m_manifest; }
    const QString& GetManifestFile() const { return m_manifestFile; }
    // The selected item's identifier; empty without a selection.
    QString GetSelectedIdentifier() const;
    // The manifest element of the selected item, or none.
    XmlElement GetSelectedElement() const;

    // The structure commands (Move Down 2203, Move Up 2204, Indent 2205,
    // Outdent 2206) and whether each is possible now.
    bool CanMoveDown() const;
    bool CanMoveUp() const;
    bool CanIndent() const;
    bool CanOutdent() const;
    void OnMoveDown();
    void OnMoveUp();
    void OnIndent();
    void OnOutdent();

    // A new item for the link (relative to the course) after the selected
    // item (sameLevel) or as its last child, at the end of the organization
    // without a selection; it is then selected, which opens its page. The
    // new identifier; empty when there was nowhere to put it.
    QString InsertNewItem(const QString& title, const QString& link, bool sameLevel, int32_t image);

    // The "title" child of the selected item's element gets the text when it
    // differs; the structure is modified either way.
    void SetSelectedItemTitle(const QString& title);
    // Item properties (2200): title, page, icon and visibility of the
    // selected item in dialog 3605; the manifest and the tree follow, and a
    // changed page is opened.
    void OnItemProperties();
    // An item that got children shows the folder images; one that lost its
    // last child shows the page image again when it had a folder image.
    void OnChildrenChanged(QTreeWidgetItem* item) override;

    // A label edited in the tree: the manifest title follows.
    void OnLabelChanged(const QString& text) override;
    // Copy File Name (2208): the selected item's page as a native path on
    // the clipboard; false without a page.
    bool OnCopyFileName();

    // The organization commands: New (2506), Copy (2507) and Rename (2508)
    // ask for a title, Delete (2509) asks 905 first, Define as Default
    // (2510). Each acts on the organization chosen in the list.
    void OnNewOrganization();
    void OnCopyOrganization();
    void OnRenameOrganization();
    void OnDeleteOrganization();
    void OnDefaultOrganization();

    // Asks (307 for an item with children, else 309) and removes the item
    // with everything below it from the manifest and the tree.
    void DeleteSelectedItem() override;
    // The selected item onto the target: refused for the item itself and the
    // items below it; executed, it becomes the target's last child.
    bool DropOn(QTreeWidgetItem* target, bool execute) override;
    CTreeItemURL* NewItemObject() override;

private:
    void ShowOrganization(int index);
    // Every item expanded, the first selected and in sight.
    void ShowAllFromTheFirst();
    void RegisterCommands();
    void RegisterOrganizationCommands();
    // The organization chosen in the list; -1 for none.
    int ChosenOrganization() const;
    // Appends the title to the list and shows the organization.
    void AddOrganizationEntry(const QString& title);
    void JoinDocumentViews();
    // The document's first view that is not this one: the page view.
    CView* PageView() const;

    CTheDoc* m_document = nullptr;
    IHtmlEdit* m_pageEditor = nullptr;
    // The view's place among the document's views.
    std::unique_ptr<CView> m_documentView;
    CManifest* m_manifest = nullptr;
    QComboBox* m_combo = nullptr;
    QString m_manifestFile;
};
