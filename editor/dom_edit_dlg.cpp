/*
 * Shows the element tree of one open DomEditSession beside the selected element's formatted inner
 * HTML, and runs the session's Delete and Remove Outer Tag from the tree's Delete key and context
 * menu. CDomTree only forwards events to the dialog it was given. The dialog turns each event into
 * a session call, then rebuilds the widget items from the session's tree and records in m_items
 * which widget item shows each tag. m_filling keeps selection events raised during a rebuild from
 * reaching the session.
 */
#include "editor/dom_edit_dlg.h"

#include "editor/html_source_ctrl.h"
#include "framework/widgets/context_menu.h"
#include "platform/classlib/message_box.h"

#include "ui_dom_edit_dlg.h"

#include <QContextMenuEvent>
#include <QPushButton>

#include <utility>

using namespace Layout;

CDomTree::CDomTree(QWidget* parent) : CPXTreeCtrl(parent) {}

void CDomTree::DeleteSelectedItem()
{
    // Every element but the root may go; the item's own answer is not asked.
    if (m_dialog)
        m_dialog->OnDelete();
}

void CDomTree::NotifySelectionChanged()
{
    if (m_dialog)
        m_dialog->OnSelectionChanged();
}

void CDomTree::contextMenuEvent(QContextMenuEvent* event)
{
    // The event position is in the tree's own coordinates while itemAt takes viewport coordinates,
    // hence the mapping.
    QTreeWidgetItem* item = itemAt(viewport()->mapFrom(this, event->pos()));
    if (!item)
        return;
    setCurrentItem(item);
    // The menu opens only when the clicked item really became current, so its command acts on the
    // element that was clicked.
    if (currentItem() != item || !m_dialog)
        return;
    // The menu's own entries: the frame's routing knows nothing of this tree.
    m_dialog->OnCommand(ShowContextMenu(nullptr, event->globalPos(), IDR_DOM_TREE_MENU));
}

CDomEditDlg::CDomEditDlg(IEditingScope& scope, std::function<void(const HtmlElement&)> reveal, QWidget* parent)
    : CLayoutDialog(IDD_DOM_EDIT, parent, QStringLiteral("DomEditDlg"))
    , m_session(scope)
    , m_reveal(std::move(reveal))
    , m_ui(std::make_unique<Ui::DomEditDlg>())
{
    m_ui->setupUi(this);
    m_ui->id480->SetDialog(this);
    m_ui->id480->setHeaderHidden(true);
    m_source = new CHtmlSourceCtrl(this);
    m_source->CreateFromPlaceholder(151, *this);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
}

CDomEditDlg::~CDomEditDlg()
{
    // Detaching first keeps the tree from calling back into a dialog that is being destroyed.
    // Close does nothing if done already closed the session.
    m_ui->id480->SetDialog(nullptr);
    m_session.Close();
}

CDomTree* CDomEditDlg::GetTree() const
{
    return m_ui->id480;
}

bool CDomEditDlg::OnInitDialog()
{
    CLayoutDialog::OnInitDialog();
    auto root = CreateRoot(Vertical, 5, 0);
    auto top = NewPane(Horizontal, 5);
    top->AddItem(480, FixedWidth);
    top->AddItem(151, Flexible);
    auto bottom = NewPane(Horizontal, 5);
    bottom->AddItem(0, Flexible, 0, 0, -1, -1);
    bottom->AddItem(201, FixedWidth | FixedHeight);
    bottom->AddItem(1, FixedWidth | FixedHeight);
    root->AddPane(top, Flexible, 0);
    root->AddPane(bottom, FixedHeight, 0);
    SetRootPane(root);
    // Assign has no use here: every change goes through the tree's commands.
    m_ui->id201->hide();

    // A session that cannot open makes OnInitDialog answer false before any tree is filled.
    if (!OpenSession())
        return false;
    fillTree();
    return true;
}

void CDomEditDlg::fillTree()
{
    CDomTree* tree = m_ui->id480;
    m_filling = true;
    tree->DeleteAllItems();
    m_items.clear();
    // Depth first without recursion: pages nest deeply.
    QList<std::pair<CTreeItemTag*, CDomTreeEntry*>> pending;
    if (CTreeItemTag* root = m_session.Tree().Root())
        pending.append({root, nullptr});
    while (!pending.isEmpty()) {
        const auto [tag, parent] = pending.takeLast();
        auto* entry = new CDomTreeEntry(tag);
        // An item the tree refuses is skipped together with its whole subtree, because its
        // children are never pushed.
        if (!tree->InsertChildItem(entry, parent, true))
            continue;
        m_items.insert(tag, entry->hItem);
        const QList<CTreeItemTag*>& children = tag->Children();
        // Children are pushed in reverse so that takeLast pops the first child next. Children A,
        // B, C go on as C, B, A, so A's subtree is filled before B's.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.append({*it, entry});
    }
    tree->ExpandAll();
    // A tag without an item gives a null selection. m_filling keeps this selection from running
    // OnSelectionChanged, which runs once after the flag is cleared.
    tree->SelectItemInternally(m_items.value(m_session.Selected()));
    m_filling = false;
    OnSelectionChanged();
}

void CDomEditDlg::OnSelectionChanged()
{
    if (m_filling)
        return;
    auto* entry = static_cast<CDomTreeEntry*>(m_ui->id480->GetTreeItem(m_ui->id480->GetSelectedItem()));
    if (!entry)
        return;
    m_source->SetText(m_session.Select(entry->Tag()));
    // Select answers null for a tag outside the session's tree, and then nothing is revealed.
    if (m_reveal && m_session.Selected())
        m_reveal(m_session.Selected()->Element());
}

UnitOutcome CDomEditDlg::OnDelete()
{
    const UnitOutcome outcome = m_session.DeleteSelected();
    afterCommand(outcome);
    return outcome;
}

UnitOutcome CDomEditDlg::OnRemoveOuterTag()
{
    const UnitOutcome outcome = m_session.RemoveOuterTagOfSelected();
    afterCommand(outcome);
    return outcome;
}

bool CDomEditDlg::OnCommand(uint32_t command)
{
    if (command == ID_DOM_DELETE)
        OnDelete();
    else if (command == ID_DOM_REMOVE_OUTER_TAG)
        OnRemoveOuterTag();
    else
        return false;
    return true;
}

void CDomEditDlg::afterCommand(UnitOutcome outcome)
{
    // Nothing suitable selected (the root): nothing ran, nothing to say.
    if (outcome == UnitOutcome::NoScope && m_session.IsOpen())
        return;
    // NoScope with a closed session falls through to here: the emptied tree is shown and the
    // refusal told, as for any outcome other than Applied.
    fillTree();
    if (outcome != UnitOutcome::Applied)
        AfxMessageBox(IDS_DOM_CHANGE_REFUSED, MB_OK | MB_ICONEXCLAMATION);
}

void CDomEditDlg::done(int result)
{
    // The session ends before the base class finishes the dialog, whatever the result.
    m_session.Close();
    CLayoutDialog::done(result);
}
