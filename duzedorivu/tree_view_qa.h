#pragma once

// The question tree of the Content pane: the database's groups and
// questions, nested as in the file. Every editing command changes the item
// element and the entry together, so the tree order is the document order
// at every moment. The tree owns the formatter of the preview and of the
// clipboard copy; its selection decides what the main view and the Metadata
// pane show.

#include "controls/tree/tree_view.h"
#include "duzedorivu/view_hints.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/tree/content_qa.h"
#include "platform/classlib/cmd_target.h"

#include <QString>

#include <functional>

class CDatabaseQA;
class CGridProperty;
class CTemplates;
class CTheDoc;
class CTreeItemQA;
class CXmlPropertyGrid;
class IPreviewTarget;

class CTreeViewQA : public CPXTreeCtrl, public CCmdTarget, public IViewHintSink
{
    Q_OBJECT
public:
    using ConfigSource = std::function<CTemplates*()>;

    CTreeViewQA(CDatabaseQA& database, QWidget* parent = nullptr);
    ~CTreeViewQA() override;

    // Requests the configuration and loads the formatter's format file from
    // its templates folder; false, after message 306, when that fails.
    bool Create(ConfigSource config);

    CDatabaseQA& GetDatabase() const { return m_database; }
    CFormatterQA& GetFormatter() { return m_formatter; }
    // The document whose hints the tree sends and hears (none in tests
    // that need no views).
    void SetDocument(CTheDoc* document);
    CTheDoc* GetDocument() const { return m_document; }
    void SetPreview(IPreviewTarget* preview) { m_preview = preview; }
    // The Metadata pane's grid, rebuilt for each selection.
    void SetPropertyGrid(CXmlPropertyGrid* grid) { m_grid = grid; }
    CXmlPropertyGrid* GetPropertyGrid() const { return m_grid; }

    // ---- Filling.
    // The formatter anew, an empty preview, the entries from the database
    // and the first entry selected.
    void Reload();
    // No entries and an empty preview.
    void Clear();
    void OnViewHint(long hint, CItemQA* item, bool flag) override;

    // ---- Entries.
    static CTreeItemQA* ItemOf(const CPXTreeView& tree, QTreeWidgetItem* entry);
    CTreeItemQA* ItemOf(QTreeWidgetItem* entry) const { return ItemOf(*this, entry); }
    QString IdentOf(QTreeWidgetItem* entry) const;
    bool IsGroup(QTreeWidgetItem* entry) const;
    // The entry of the ident (letter case ignored), or null.
    QTreeWidgetItem* FindItemByIdent(const QString& ident) const;
    // Selects the entry of the ident unless the selected one has it; a
    // missing ident is not reported.
    void SelectItemByIdent(const QString& ident);

    // ---- Sources.
    // "@qastart", the source of the question or of a group's direct
    // questions, and the button line with the database's file name when
    // anything was written.
    QString GetItemSource(QTreeWidgetItem* entry) const;
    // The preview head of the entry's kind followed by its item source.
    QString GetPreviewSource(QTreeWidgetItem* entry) const;
    // Shows the selected entry in the preview (empty without selection).
    void ShowPreview();

    // ---- Commands on the selected entry.
    void OnUp();
    void OnDown();
    void OnIndent();
    void OnOutdent();
    void OnDelete();
    bool CanIndent() const;
    // Drops the dragged entry on the target: moved, or copied with new idents.
    // Only a group that is neither the entry nor below it takes a drop.
    bool DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy, bool execute);
    // Merges the database's "global" elements into the first (command 179).
    void MergeFeedback();
    // Runs the import wizard; after Finish takes the chosen questions of the
    // other database, its missing feedback texts and its resource files into
    // the database, adds their entries and reloads the views (command 172).
    void ImportQuestions();

    // Copy HTML (171) of the selected entry: copy type 0 puts the formatted
    // page on the clipboard as HTML with its fragment as text, copy type 1
    // only the placeholder's text. False without a selection or clipboard.
    bool CopyHtml(int copyType);

    // ---- Tree hooks.
    void DeleteSelectedItem() override;
    void OnLabelChanged(const QString& text) override;
    bool DropOn(QTreeWidgetItem* target, bool execute) override;
    bool ItemMatches(QTreeWidgetItem* item, const void* key) const override;
    void NotifySelectionChanged() override;
    CTreeItem* CloneItemData(QTreeWidgetItem* item, CTreeItem* object) override;
    bool CanChangeSelection() override;

protected:
    void SetDatabaseModified();
    void SendHint(long hint, CItemQA* item = nullptr);
    // The item element of the entry, or none.
    XmlNode ElementOf(QTreeWidgetItem* entry) const;
    // Inserts an entry for a new element and selects it.
    QTreeWidgetItem* InsertNewEntry(const XmlNode& element, QTreeWidgetItem* parent, QTreeWidgetItem* after);
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    CDatabaseQA& m_database;
    CTheDoc* m_document = nullptr;
    IPreviewTarget* m_preview = nullptr;
    CXmlPropertyGrid* m_grid = nullptr;
    ConfigSource m_config;
    QString m_templatesFolder;
    CFormatterQA m_formatter;
    CContentQA m_filler;
    bool m_copyDrag = false;
};

// The tree of the Content pane: adds New Group, New Question and the
// exchange of the Metadata pane's properties with the selected element.
class CTreeViewEditQA : public CTreeViewQA
{
    Q_OBJECT
public:
    CTreeViewEditQA(CDatabaseQA& database, QWidget* parent = nullptr);

    // The parts of New Group and New Question after their dialogs.
    QTreeWidgetItem* NewGroup(const QString& title);
    QTreeWidgetItem* NewQuestion(uint32_t type, const QString& title, bool fromTemplate, bool hardware);
    void OnNewGroup();
    void OnNewQuestion();

    // The property rows bound to the question itself.
    static constexpr uint32_t kMaterialProperty = 200;
    static constexpr uint32_t kResourcesProperty = 201;
    static constexpr uint32_t kScoreProperty = 301;
    static constexpr uint32_t kDurationProperty = 302;

    // One property between the grid and the selected element: a changed
    // row (save) is stored, any other filled from the element.
    void ExchangeProperty(CGridProperty* property, bool save);

private:
    // The Material (200) or Resources (201) dialog on the question's
    // element; true after OK.
    bool EditQuestionList(uint32_t id, const XmlNode& element);
};
