/*
 * Implements the question tree pane and its editing subclass. Each tree entry carries a
 * CTreeItemQA whose text is the ident of a question or group. Each structural command here first
 * moves the matching XML element in the database, then moves the entry the same way, then marks
 * the database modified. The tree listens to the document as a hint sink: HINT_RELOAD refills it,
 * HINT_CLEAR empties it, and a selection sends HINT_SELECT and rebuilds the property grid. Create
 * stores the configuration source and templates folder that Reload's format file comes from.
 * Preview and Copy HTML build a tagged source text from the selected entries and pass it through
 * the formatter.
 */
#include "duzedorivu/tree_view_qa.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/property_change_notifier.h"
#include "controls/propgrid/xml_property_grid.h"
#include "controls/tree/image_list.h"
#include "controls/tree/tree_item_qa_node.h"
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/material_dlg.h"
#include "duzedorivu/resources_dlg.h"
#include "duzedorivu/the_app.h"
#include "framework/widgets/clipboard.h"
#include "duzedorivu/metadata_exchange.h"
#include "duzedorivu/new_group_dlg.h"
#include "duzedorivu/new_qa_dlg.h"
#include "duzedorivu/preview_target.h"
#include "duzedorivu/the_doc.h"
#include "framework/core/com_exception.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_query.h"
#include "model/course/templates.h"
#include "model/questions/database_qa.h"
#include "model/questions/layout_merge.h"
#include "model/questions/qa_source.h"
#include "platform/classlib/message_box.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QTreeWidgetItemIterator>

namespace {
const QString kItem = QStringLiteral("item");
const QString kIdent = QStringLiteral("ident");
const QString kTitle = QStringLiteral("title");
const QString kFormatFile = QStringLiteral("CourseQA.fmt");

QTreeWidgetItem* previousSiblingOf(QTreeWidgetItem* entry)
{
    // Top-level entries have no parent, so the invisible root item is used to find their index.
    // The first child has no previous sibling and gives null.
    QTreeWidgetItem* parent = entry->parent() ? entry->parent() : entry->treeWidget()->invisibleRootItem();
    const int index = parent->indexOfChild(entry);
    return index > 0 ? parent->child(index - 1) : nullptr;
}

QTreeWidgetItem* nextSiblingOf(QTreeWidgetItem* entry)
{
    // Uses the same parent lookup as previousSiblingOf. The last child has no next sibling and
    // gives null.
    QTreeWidgetItem* parent = entry->parent() ? entry->parent() : entry->treeWidget()->invisibleRootItem();
    const int index = parent->indexOfChild(entry);
    return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
}

// The next sibling of the node that is an element, or none.
XmlNode nextElementOf(const XmlNode& node)
{
    // Text, comment and other non-element nodes between items are skipped. The callers pass the
    // result on as the node to insert before.
    for (XmlNode next = node.nextSibling(); !next.isNull(); next = next.nextSibling()) {
        if (next.isElement())
            return next;
    }
    return {};
}
} // namespace

CTreeViewQA::CTreeViewQA(CDatabaseQA& database, QWidget* parent)
    : CPXTreeCtrl(parent)
    , m_database(database)
    , m_filler(*this)
{
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);

    // Delete and Copy HTML need a selection. Show all and Hide all need a document with a path
    // name, so an untitled document offers neither.
    const auto selected = [this](CCmdUI& ui) { ui.Enable(GetSelectedItem() != nullptr); };
    const auto needsPath = [this](CCmdUI& ui) {
        ui.Enable(m_document && !m_document->GetPathName().isEmpty());
    };
    OnCommand(ID_TREE_UP, [this] { OnUp(); });
    OnUpdateCommand(ID_TREE_UP, [this](CCmdUI& ui) { ui.Enable(CanMoveItemUp()); });
    OnCommand(ID_TREE_DOWN, [this] { OnDown(); });
    OnUpdateCommand(ID_TREE_DOWN, [this](CCmdUI& ui) { ui.Enable(CanMoveItemDown()); });
    OnCommand(ID_TREE_INDENT, [this] { OnIndent(); });
    OnUpdateCommand(ID_TREE_INDENT, [this](CCmdUI& ui) { ui.Enable(CanIndent()); });
    OnCommand(ID_TREE_OUTDENT, [this] { OnOutdent(); });
    OnUpdateCommand(ID_TREE_OUTDENT, [this](CCmdUI& ui) { ui.Enable(CanOutdentItem()); });
    OnCommand(ID_TREE_DELETE, [this] { OnDelete(); });
    OnUpdateCommand(ID_TREE_DELETE, selected);
    // The form's edits are stored first, so the copied source includes text not yet written to the
    // database. Without an application object, copy type 0 is used.
    OnCommand(ID_TREE_COPY_HTML, [this] {
        if (m_document)
            m_document->StoreEdits();
        const CTheApp* app = GetTheApp();
        CopyHtml(app ? app->GetCopyType() : 0);
    });
    OnUpdateCommand(ID_TREE_COPY_HTML, selected);
    OnCommand(ID_TREE_SHOW_ALL, [this] { ExpandAll(); });
    OnUpdateCommand(ID_TREE_SHOW_ALL, needsPath);
    OnCommand(ID_TREE_HIDE_ALL, [this] { CollapseAll(); });
    OnUpdateCommand(ID_TREE_HIDE_ALL, needsPath);
}

CTreeViewQA::~CTreeViewQA()
{
    // Unregistering here keeps the document from calling a destroyed sink.
    if (m_document)
        m_document->RemoveHintSink(this);
}

bool CTreeViewQA::Create(ConfigSource config)
{
    m_config = std::move(config);
    CTemplates* templates = m_config ? m_config() : nullptr;
    const QString folder = templates ? templates->GetFolder() : QString();
    m_templatesFolder = folder;
    // No source or no configuration gives an empty folder, which fails like an unreadable format
    // file. The folder is kept even on failure, and the image list is set only on success.
    if (folder.isEmpty() || !m_formatter.LoadFormatFile(folder, kFormatFile)) {
        // A configuration that could not be loaded was reported by its source.
        if (!templates || templates->IsLoaded())
            AfxMessageBox(IDS_TEMPLATES_MISSING, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    SetTreeImageList(this, IDB_TREE_IMAGES);
    return true;
}

void CTreeViewQA::SetDocument(CTheDoc* document)
{
    if (m_document)
        m_document->RemoveHintSink(this);
    m_document = document;
    if (m_document)
        m_document->AddHintSink(this);
}

void CTreeViewQA::SendHint(long hint, CItemQA* item)
{
    if (m_document)
        m_document->SendHint(hint, item);
}

void CTreeViewQA::SetDatabaseModified()
{
    m_database.modified = true;
}

// ---- Filling

void CTreeViewQA::Reload()
{
    // A format file beside the database, named after it, comes before the
    // shared one, so a database can format its own tags.
    m_formatter.Reset();
    // Example: a database at /d/quiz.qadb looks for /d/quiz.fmt. If that file exists, it is queued
    // ahead of the shared CourseQA.fmt from the templates folder.
    if (!m_database.path.isEmpty()) {
        const QFileInfo file(m_database.path);
        const QString own = file.absolutePath() + u'/' + file.completeBaseName() + QStringLiteral(".fmt");
        if (QFileInfo(own).isFile())
            m_formatter.formatFiles.append(own);
    }
    // The shared file is loaded even when the database has no path.
    m_formatter.LoadFormatFile(m_templatesFolder, kFormatFile);
    if (m_preview)
        m_preview->NavigateBlank();
    DeleteAllItems();
    m_filler.FillTree(m_database, false);
    // The program selects: no page still loading can refuse it.
    if (QTreeWidgetItem* first = topLevelItem(0)) {
        // The first top-level entry is selected and announced. An empty tree selects nothing and
        // keeps the blank preview.
        SelectItemInternally(first);
        NotifySelectionChanged();
    }
}

void CTreeViewQA::Clear()
{
    DeleteAllItems();
    if (m_preview)
        m_preview->NavigateBlank();
    // Clearing empties the tree, the preview and the grid, with no selection left to announce.
    if (m_grid)
        m_grid->ResetContent();
}

void CTreeViewQA::OnViewHint(long hint, CItemQA*, bool)
{
    // On reload the grid is emptied before the tree refills. The hint's item and flag are not used
    // here.
    if (hint == HINT_RELOAD) {
        if (m_grid)
            m_grid->ResetContent();
        Reload();
    } else if (hint == HINT_CLEAR) {
        Clear();
    }
}

// ---- Entries

CTreeItemQA* CTreeViewQA::ItemOf(const CPXTreeView& tree, QTreeWidgetItem* entry)
{
    // Entries whose data is not a CTreeItemQANode give null.
    auto* node = dynamic_cast<CTreeItemQANode*>(tree.GetTreeItem(entry));
    return node ? node->GetItem() : nullptr;
}

QString CTreeViewQA::IdentOf(QTreeWidgetItem* entry) const
{
    const CTreeItemQA* item = ItemOf(entry);
    // The item's text is its ident; an entry without an item gives an empty ident.
    return item ? item->GetText() : QString();
}

bool CTreeViewQA::IsGroup(QTreeWidgetItem* entry) const
{
    const CTreeItemQA* item = ItemOf(entry);
    return item && item->GetKind() == CTreeItemQA::Group;
}

XmlNode CTreeViewQA::ElementOf(QTreeWidgetItem* entry) const
{
    const QString ident = IdentOf(entry);
    // An empty ident gives a null element without asking the database.
    return ident.isEmpty() ? XmlNode() : m_database.SelectItem(ident);
}

bool CTreeViewQA::ItemMatches(QTreeWidgetItem* item, const void* key) const
{
    // The key is a QString passed as an untyped pointer. Idents match regardless of case, so "Q1"
    // finds "q1".
    const auto* ident = static_cast<const QString*>(key);
    return ident && IdentOf(item).compare(*ident, Qt::CaseInsensitive) == 0;
}

QTreeWidgetItem* CTreeViewQA::FindItemByIdent(const QString& ident) const
{
    // Walks every entry in display order, expanded or not, and stops at the first match.
    for (QTreeWidgetItemIterator it(const_cast<CTreeViewQA*>(this)); *it; ++it) {
        if (ItemMatches(*it, &ident))
            return *it;
    }
    return nullptr;
}

void CTreeViewQA::SelectItemByIdent(const QString& ident)
{
    // Asking for the entry already selected sends nothing, and an unknown ident leaves the
    // selection as it is. Here the change is announced with HINT_SELECTION_CHANGING, but a busy
    // preview or an open grid edit is not consulted.
    if (QTreeWidgetItem* selected = GetSelectedItem(); selected && ItemMatches(selected, &ident))
        return;
    if (QTreeWidgetItem* entry = FindItemByIdent(ident)) {
        SendHint(HINT_SELECTION_CHANGING);
        SelectItemInternally(entry);
        NotifySelectionChanged();
    }
}

// ---- Sources

QString CTreeViewQA::GetItemSource(QTreeWidgetItem* entry) const
{
    const CTreeItemQA* item = ItemOf(entry);
    if (!item)
        return {};
    // Example: a group "g1" with questions q1 and q2 gives the "@qastart g1" line, both questions'
    // sources, and a closing "@qabtn" line naming the database file. Only direct children that are
    // questions are written. A group with none of them gives just the "@qastart" line, because
    // head holds that line's length.
    QString text = QStringLiteral("@qastart %1\r\n").arg(item->GetText());
    const qsizetype head = text.size();
    const auto writeQuestion = [&](QTreeWidgetItem* question) {
        const CTreeItemQA* questionItem = ItemOf(question);
        if (!questionItem || questionItem->GetKind() != CTreeItemQA::Question)
            return;
        if (const std::unique_ptr<CItemQA> object = m_database.CreateItem(questionItem->GetText()))
            object->WriteSource(text);
    };
    if (item->GetKind() == CTreeItemQA::Question) {
        writeQuestion(entry);
    } else {
        for (int i = 0; i < entry->childCount(); ++i)
            writeQuestion(entry->child(i));
    }
    if (text.size() > head)
        text += QStringLiteral("\r\n@qabtn ") + QaSource::Text(m_database.GetFileName(), QaSource::Place::AfterTag)
                + QStringLiteral("\r\n");
    return text;
}

QString CTreeViewQA::GetPreviewSource(QTreeWidgetItem* entry) const
{
    // A group is previewed with @qaPreviewMulti and a question with @qaPreview. Copy HTML uses the
    // same two heads.
    const QString head = IsGroup(entry) ? QStringLiteral("@doc\r\n@qaPreviewMulti PREVIEW\r\n")
                                        : QStringLiteral("@doc\r\n@qaPreview PREVIEW\r\n");
    return head + GetItemSource(entry);
}

void CTreeViewQA::ShowPreview()
{
    if (!m_preview)
        return;
    QTreeWidgetItem* entry = GetSelectedItem();
    // With no selection the preview is blanked rather than left showing the last entry.
    if (!entry) {
        m_preview->NavigateBlank();
        return;
    }
    m_preview->ShowSource(m_formatter, GetPreviewSource(entry));
}

// ---- Selection

bool CTreeViewQA::CanChangeSelection()
{
    // A preview still loading refuses the change. Otherwise the panes are told the selection is
    // about to change, and a grid edit that EndEditItem rejects also refuses it. That refusal
    // comes after the panes have already heard the hint.
    if (m_preview && m_preview->IsBusy())
        return false;
    SendHint(HINT_SELECTION_CHANGING);
    return !m_grid || m_grid->EndEditItem();
}

void CTreeViewQA::NotifySelectionChanged()
{
    QTreeWidgetItem* entry = GetSelectedItem();
    const CTreeItemQA* item = ItemOf(entry);
    // Without a preview nothing is announced, not even to the grid.
    if (!item || !m_preview)
        return;
    // Grid painting is held off while the rows are rebuilt and refreshed, then turned on once at
    // the end.
    if (m_grid)
        m_grid->setUpdatesEnabled(false);
    if (item->GetKind() != CTreeItemQA::Question) {
        // Groups and the database root send HINT_SELECT without an item and show the group rows or
        // the database rows.
        SendHint(HINT_SELECT);
        if (m_grid)
            m_grid->BuildFromPath(item->GetKind() == CTreeItemQA::Group ? QStringLiteral("/Config/Group")
                                                                         : QStringLiteral("/Config/Database"));
    } else {
        // The question object lives only for this call, so hint receivers can read it only while
        // the hint is sent.
        std::unique_ptr<CItemQA> question = m_database.CreateItem(item->GetText());
        SendHint(HINT_SELECT, question.get());
        if (m_grid) {
            const XmlNode metadata = XmlSelectSingleNode(ElementOf(entry), QStringLiteral("metadata"));
            // A question without metadata empties the grid first. The rows for its type are then
            // built, for example /Config/Question3 for type 3, or Question0 when the object could
            // not be made. A metadata type other than 0 adds the hardware rows.
            if (metadata.isNull())
                m_grid->ResetContent();
            m_grid->BuildFromPath(QStringLiteral("/Config/Question%1").arg(question ? question->type : 0));
            if (XmlGetAttributeUInt(metadata, QStringLiteral("type"), 0) != 0)
                m_grid->BuildFromPath(QStringLiteral("/Config/Hardware"), true);
        }
    }
    if (m_grid) {
        m_grid->UpdateAllValues();
        m_grid->setUpdatesEnabled(true);
        m_grid->update();
    }
}

CTreeItem* CTreeViewQA::CloneItemData(QTreeWidgetItem*, CTreeItem* object)
{
    // Each cloned entry gets its own copy of the node, so two entries never share one. Other data
    // is passed on as it is.
    auto* node = dynamic_cast<CTreeItemQANode*>(object);
    return node ? new CTreeItemQANode(*node) : object;
}

// ---- Structure

void CTreeViewQA::OnUp()
{
    QTreeWidgetItem* entry = GetSelectedItem();
    QTreeWidgetItem* previous = entry ? previousSiblingOf(entry) : nullptr;
    if (!previous)
        throw std::invalid_argument("no previous entry");
    const XmlNode element = ElementOf(entry);
    const XmlNode before = ElementOf(previous);
    // The element is placed before the element of the entry above it, inside that element's
    // parent, and only then does the entry move.
    MoveKeepingLayout(element, before.parentNode(), before);
    MoveItemUp();
    SetDatabaseModified();
}

void CTreeViewQA::OnDown()
{
    QTreeWidgetItem* entry = GetSelectedItem();
    QTreeWidgetItem* next = entry ? nextSiblingOf(entry) : nullptr;
    if (!next)
        return;
    const XmlNode element = ElementOf(entry);
    const XmlNode after = ElementOf(next);
    // Example: with A, B, C, moving A down inserts it before C, giving B, A, C. When the next
    // entry is the last element, the null node is passed.
    MoveKeepingLayout(element, after.parentNode(), nextElementOf(after));
    MoveItemDown();
    SetDatabaseModified();
}

bool CTreeViewQA::CanIndent() const
{
    QTreeWidgetItem* entry = GetSelectedItem();
    QTreeWidgetItem* previous = entry ? previousSiblingOf(entry) : nullptr;
    // Indent is possible only when the previous sibling is a group.
    return previous && IsGroup(previous);
}

void CTreeViewQA::OnIndent()
{
    QTreeWidgetItem* entry = GetSelectedItem();
    QTreeWidgetItem* previous = entry ? previousSiblingOf(entry) : nullptr;
    if (!previous)
        throw std::invalid_argument("no previous entry");
    if (!IsGroup(previous))
        return;
    // The element moves into the previous group's element with no following node, and the entry
    // becomes that group's child.
    MoveKeepingLayout(ElementOf(entry), ElementOf(previous), XmlNode());
    IndentItem();
    viewport()->update();
    SetDatabaseModified();
}

void CTreeViewQA::OnOutdent()
{
    QTreeWidgetItem* entry = GetSelectedItem();
    QTreeWidgetItem* parent = entry ? entry->parent() : nullptr;
    if (!parent)
        return;
    const XmlNode parentElement = ElementOf(parent);
    // Outdent puts the element right after its parent group's element, in the group's own parent.
    // A question in group G under the root becomes the root's element after G.
    MoveKeepingLayout(ElementOf(entry), parentElement.parentNode(), nextElementOf(parentElement));
    OutdentItem();
    viewport()->update();
    SetDatabaseModified();
}

void CTreeViewQA::OnDelete()
{
    DeleteSelectedItem();
}

void CTreeViewQA::DeleteSelectedItem()
{
    QTreeWidgetItem* entry = GetSelectedItem();
    if (!entry)
        return;
    // Entries with children ask the group question; others ask the entry question.
    if (AfxMessageBox(entry->childCount() > 0 ? IDS_DELETE_GROUP : IDS_DELETE_ENTRY, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // Children first, each element with its entry.
    const std::function<void(QTreeWidgetItem*)> remove = [&](QTreeWidgetItem* item) {
        // Removing the last child first keeps the remaining indexes valid. Each element is deleted
        // by its ident before its entry goes, while the ident can still be read.
        while (item->childCount() > 0)
            remove(item->child(item->childCount() - 1));
        m_database.DeleteItem(IdentOf(item));
        DeleteItemTree(item);
    };
    remove(entry);
    SetDatabaseModified();
}

void CTreeViewQA::OnLabelChanged(const QString& text)
{
    const XmlNode element = ElementOf(GetSelectedItem());
    if (element.isNull())
        return;
    // Only the title attribute changes; the ident stays, so database lookups by ident keep
    // working.
    XmlSetAttribute(element, kTitle, text);
    SetDatabaseModified();
}

// ---- Drag and drop

bool CTreeViewQA::DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy, bool execute)
{
    // Only groups accept a drop, and a pair for which IsItemOrAncestor holds is refused. With
    // execute false only these tests run.
    if (!dragged || !target || !IsGroup(target) || IsItemOrAncestor(dragged, target))
        return false;
    if (!execute)
        return true;
    const XmlNode targetElement = ElementOf(target);
    const XmlNode element = ElementOf(dragged);
    if (targetElement.isNull() || element.isNull())
        return false;
    if (!copy) {
        MoveKeepingLayout(element, targetElement, XmlNode());
        // A move appends the element to the target group's element and the entry as its last
        // child, then selects the entry MoveItemNoRedraw returns.
        SelectItemInternally(MoveItemNoRedraw(dragged, target, InsertAfter::last(), false));
        SetDatabaseModified();
        return true;
    }
    // A copy of a question replaces the selection: the form stores first.
    if (!IsGroup(dragged) && !CanChangeSelection())
        return false;
    // Every item of the copy gets an ident of its own, at any depth, so no
    // ident occurs twice; the rows of material and resource lists keep theirs.
    const XmlNode copied = CopyKeepingLayout(element, targetElement, XmlNode());
    m_database.RenewIdentifiers(copied);
    CTreeItemQA* targetItem = ItemOf(target);
    // The target item's handle is set to its entry before AddItemNode builds the copied entries
    // under it.
    targetItem->SetHandle(reinterpret_cast<CTreeItemQA::Handle>(target));
    m_filler.AddItemNode(targetItem, copied);
    SetDatabaseModified();
    return true;
}

bool CTreeViewQA::DropOn(QTreeWidgetItem* target, bool execute)
{
    return DropItem(GetSelectedItem(), target, m_copyDrag, execute);
}

void CTreeViewQA::dragMoveEvent(QDragMoveEvent* event)
{
    // Holding Ctrl while dragging or dropping makes the drop a copy; DropOn reads this flag.
    m_copyDrag = event->modifiers() & Qt::ControlModifier;
    CPXTreeCtrl::dragMoveEvent(event);
}

void CTreeViewQA::dropEvent(QDropEvent* event)
{
    m_copyDrag = event->modifiers() & Qt::ControlModifier;
    CPXTreeCtrl::dropEvent(event);
}

// ---- Merging the database-wide feedback

void CTreeViewQA::MergeFeedback()
{
    const XmlNodeList globals = XmlSelectNodes(m_database.document, QStringLiteral("/questestinterop/global"));
    // With fewer than two global elements nothing changes and nothing is marked modified.
    if (XmlGetLength(globals) < 2)
        return;
    const XmlNode first = XmlGetItem(globals, 0);
    for (int32_t i = 1; i < XmlGetLength(globals); ++i) {
        const XmlNode further = XmlGetItem(globals, i);
        const XmlNodeList feedback = XmlSelectNodes(further, QStringLiteral("feedback"));
        for (int32_t j = 0; j < XmlGetLength(feedback); ++j) {
            const XmlNode entry = XmlGetItem(feedback, j);
            const QString query = QStringLiteral("feedback[@ident=%1]")
                                      .arg(XmlQuoteLiteral(XmlGetAttribute(entry, kIdent)));
            // Example: G1 holds feedback a, and G2 holds a and b. G2's b moves into G1 and G2's a
            // is removed as a duplicate ident.
            if (XmlSelectSingleNode(first, query).isNull())
                XmlAppendChild(first, entry);
            else
                XmlRemoveChild(further, entry);
        }
    }
    const XmlNode root = first.parentNode();
    for (int32_t i = 1; i < XmlGetLength(globals); ++i) {
        const XmlNode further = XmlGetItem(globals, i);
        // Whatever else a further global element still holds is moved to the end of the document
        // root, and then the emptied element is removed.
        while (further.hasChildNodes())
            XmlAppendChild(root, further.firstChild());
        XmlRemoveChild(root, further);
    }
    SetDatabaseModified();
    // Because the globals were restructured, every pane refills from the database.
    SendHint(HINT_RELOAD);
}

// ---- New entries

CTreeViewEditQA::CTreeViewEditQA(CDatabaseQA& database, QWidget* parent)
    : CTreeViewQA(database, parent)
{
    // New group and new question need a document with a path name.
    const auto needsPath = [this](CCmdUI& ui) {
        ui.Enable(m_document && !m_document->GetPathName().isEmpty());
    };
    OnCommand(ID_TREE_NEW_GROUP, [this] { OnNewGroup(); });
    OnUpdateCommand(ID_TREE_NEW_GROUP, needsPath);
    OnCommand(ID_TREE_NEW_QUESTION, [this] { OnNewQuestion(); });
    OnUpdateCommand(ID_TREE_NEW_QUESTION, needsPath);
}

QTreeWidgetItem* CTreeViewQA::InsertNewEntry(const XmlNode& element, QTreeWidgetItem* parent,
                                            QTreeWidgetItem* after)
{
    const QString ident = XmlGetAttribute(element, kIdent);
    const QString title = XmlGetAttribute(element, kTitle);
    const uint32_t type = XmlGetAttributeUInt(element, QStringLiteral("type"), 0);
    // A type attribute of 0, or none, makes a group entry with kind value -1; any other type makes
    // a question of that type.
    auto item = type ? std::make_unique<CTreeItemQA>(ident, CTreeItemQA::Question, int32_t(type))
                     : std::make_unique<CTreeItemQA>(ident, CTreeItemQA::Group, -1);
    auto* node = new CTreeItemQANode(std::move(item));
    node->text = title;
    QTreeWidgetItem* entry = InsertItemData(node, parent, after ? InsertAfter::after(after) : InsertAfter::last());
    // The item's handle points back at its entry. The parent is expanded, and the new entry is
    // made current and scrolled into view.
    node->GetItem()->SetHandle(reinterpret_cast<CTreeItemQA::Handle>(entry));
    if (parent)
        parent->setExpanded(true);
    setCurrentItem(entry);
    scrollToItem(entry);
    viewport()->update();
    return entry;
}

QTreeWidgetItem* CTreeViewEditQA::NewGroup(const QString& title)
{
    QTreeWidgetItem* selected = GetSelectedItem();
    const XmlNode element = m_database.NewItemElement(0, title.isEmpty() ? LoadResourceString(IDS_NEW_GROUP_TITLE)
                                                                          : title);
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* after = nullptr;
    // Next to a selected question, the group goes right after it in the same container. On a
    // selected group, it goes inside that group with no following node. With no selection, it goes
    // into the root.
    if (selected && !IsGroup(selected)) {
        const XmlNode question = ElementOf(selected);
        InsertKeepingLayout(question.parentNode(), element, nextElementOf(question));
        parent = selected->parent();
        after = selected;
    } else if (selected) {
        InsertKeepingLayout(ElementOf(selected), element, XmlNode());
        parent = selected;
    } else {
        InsertKeepingLayout(m_database.GetRoot(), element, XmlNode());
    }
    QTreeWidgetItem* entry = InsertNewEntry(element, parent, after);
    SetDatabaseModified();
    return entry;
}

QTreeWidgetItem* CTreeViewEditQA::NewQuestion(uint32_t type, const QString& title, bool fromTemplate, bool hardware)
{
    QTreeWidgetItem* selected = GetSelectedItem();
    XmlNode container;
    XmlNode before;
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* after = nullptr;
    if (selected && IsGroup(selected)) {
        container = ElementOf(selected);
        parent = selected;
    } else if (selected) {
        const XmlNode question = ElementOf(selected);
        container = question.parentNode();
        before = nextElementOf(question);
        parent = selected->parent();
        after = selected;
    } else {
        container = m_database.GetRoot();
    }
    QString name = title;
    if (name.isEmpty()) {
        // Only direct item children of the container are counted. Two of them give "Question3"
        // from "Question%d".
        const int count = XmlGetLength(XmlSelectNodes(container, kItem));
        name = LoadResourceString(IDS_NEW_QUESTION_TITLE, QStringLiteral("Question%d"))
                   .replace(QStringLiteral("%d"), QString::number(count + 1));
    }
    const XmlNode element = m_database.NewItemElement(type, name);
    InsertKeepingLayout(container, element, before);
    // Hardware questions get metadata type 1, which NotifySelectionChanged reads to add the
    // hardware rows.
    if (hardware) {
        XmlNode metadata = XmlSelectSingleNode(element, QStringLiteral("metadata"));
        if (metadata.isNull())
            metadata = XmlAppendChild(element, XmlCreateElement(m_database.document, QStringLiteral("metadata")));
        XmlSetAttribute(metadata, QStringLiteral("type"), QStringLiteral("1"));
    }
    // The configuration's template item for this type fills the new question, and the result is
    // saved into the database. Without a loaded configuration or a matching template, the question
    // stays as NewItemElement made it.
    if (fromTemplate) {
        CTemplates* config = m_config ? m_config() : nullptr;
        const XmlNode model = config && config->IsLoaded()
            ? XmlSelectSingleNode(config->Document(),
                                  QStringLiteral("/Config/duzedorivu/templates[@type='%1']/item").arg(type))
            : XmlNode();
        std::unique_ptr<CItemQA> question = m_database.CreateItem(XmlGetAttribute(element, kIdent));
        if (question && !model.isNull()) {
            question->ReadContent(model);
            m_database.SaveItem(*question);
        }
    }
    QTreeWidgetItem* entry = InsertNewEntry(element, parent, after);
    // Only a question filled from a template sends HINT_SHOW_FORM.
    if (fromTemplate)
        SendHint(HINT_SHOW_FORM);
    SetDatabaseModified();
    return entry;
}

void CTreeViewEditQA::OnNewGroup()
{
    CNewGroupDlg dialog(window());
    if (dialog.DoModal() != IDOK)
        return;
    NewGroup(dialog.m_strTitle);
}

void CTreeViewEditQA::OnNewQuestion()
{
    CTemplates* config = m_config ? m_config() : nullptr;
    // The dialog is told whether a configuration is loaded.
    CNewQADlg dialog(config && config->IsLoaded(), window());
    if (dialog.DoModal() != IDOK)
        return;
    NewQuestion(dialog.GetQuestionType(), dialog.m_strTitle, dialog.m_bFromTemplate, dialog.m_bHardware);
}

void CTreeViewEditQA::ExchangeProperty(CGridProperty* property, bool save)
{
    const XmlNode element = ElementOf(GetSelectedItem());
    if (!property || element.isNull())
        return;
    const uint32_t id = property->GetData();
    if (id == kMaterialProperty || id == kResourcesProperty) {
        // The row's button opens the list's dialog; the row shows how many
        // entries the question needs.
        if (save && EditQuestionList(id, element)) {
            SetDatabaseModified();
            if (m_document)
                m_document->SetModifiedFlag(true);
        }
        // Example: three material/item elements show "3 required". The row is marked unchanged
        // before the count is written into it.
        const QString list = id == kMaterialProperty ? QStringLiteral("material") : QStringLiteral("resources");
        QString shown = LoadResourceString(IDS_REQUIRED_COUNT, QStringLiteral("%d required"))
                            .replace(QStringLiteral("%d"),
                                     QString::number(XmlGetLength(XmlSelectNodes(element, list + QStringLiteral("/item")))));
        property->SetChanged(false);
        DDX_PropertyString(property, id, shown);
        return;
    }
    // Ids below 300 are metadata rows handled by ExchangeMetadata. At 300 or above, only score and
    // duration map to attributes, and any other id is ignored.
    if (id < 300) {
        try {
            ExchangeMetadata(m_database, property, element);
        } catch (const CComException&) {
            // A stored value the row cannot take (a text where the row
            // lists numbers) leaves the row as it is; the file keeps it.
        }
        return;
    }
    const QString attribute = id == kScoreProperty ? QStringLiteral("score")
        : id == kDurationProperty                  ? QStringLiteral("duration")
                                                   : QString();
    if (attribute.isEmpty())
        return;
    QString value = XmlGetAttribute(element, attribute);
    // A question without the attribute leaves the row as the grid made it
    // (an empty text is no number for a number row).
    if (!save && value.isEmpty())
        return;
    DDX_PropertyString(property, id, value);
    if (!save)
        return;
    // A save writes even an empty value. A score change also sends HINT_SCORE_CHANGED.
    XmlSetAttribute(element, attribute, value);
    SetDatabaseModified();
    if (id == kScoreProperty)
        SendHint(HINT_SCORE_CHANGED);
}

bool CTreeViewEditQA::EditQuestionList(uint32_t id, const XmlNode& element)
{
    if (id == kMaterialProperty) {
        CMaterialDlg dialog(m_database, element, window());
        return dialog.DoModal() == IDOK;
    }
    // The resources dialog gets the database folder, so files inside it are kept relative to it.
    CResourcesDlg dialog(element, m_database.GetFolder(), window());
    return dialog.DoModal() == IDOK;
}

// ---- Clipboard

bool CTreeViewQA::CopyHtml(int copyType)
{
    QTreeWidgetItem* entry = GetSelectedItem();
    const QString ident = IdentOf(entry);
    if (!entry || ident.isEmpty())
        return false;
    // Copy type 1 copies the formatted placeholder as text. It gives the ident, the title and the
    // file name, separated by " | ", after the preview head.
    if (copyType == 1) {
        // The placeholder a page shows the question by, as text only.
        using QaSource::Place;
        const QString text = m_formatter.FormatSource(
            CFormatterQA::PreviewHead
            + QStringLiteral("@qaPlaceholder %1 | %2 | %3\r\n")
                  .arg(ident, QaSource::Text(m_database.GetItemTitle(ident), Place::AfterTag),
                       QaSource::Text(m_database.GetFileName(), Place::AfterTag)));
        CClipboard clipboard;
        return clipboard.Open(window()) && clipboard.SetText(text);
    }
    const QString head = IsGroup(entry) ? QStringLiteral("@doc\r\n@qaPreviewMulti PREVIEW\r\n")
                                        : QStringLiteral("@doc\r\n@qaPreview PREVIEW\r\n");
    // Any other copy type wraps the item source in fragment markers after the preview head and
    // puts the formatted HTML on the clipboard.
    const QString html = m_formatter.FormatSource(head + QStringLiteral("\r\n@qaStartFragment\r\n")
                                                  + GetItemSource(entry) + QStringLiteral("\r\n@qaEndFragment\r\n"));
    return CopyHtmlToClipboard(html, true);
}
