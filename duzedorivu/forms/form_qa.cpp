/*
 * Base of the question forms. It builds the question, hint, grid and option controls at fixed
 * places and arranges them in a vertical tree of layout panes. Every grid and text field is
 * registered in one process-wide list, so font changes and modified flags reach all forms.
 * DoDataExchange gets a new item object from the database by ident, runs the shared steps and then
 * the subclass's ExchangeItem, and on saving regenerates conditions, writes the item back and
 * clears the modified flags. Changes end in MarkModified, which sets the database's flag.
 */
#include "duzedorivu/forms/form_qa.h"

#include "duzedorivu/forms/button_group.h"
#include "duzedorivu/forms/edit_qa.h"
#include "duzedorivu/forms/grid_font.h"

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_view.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

// The grids and text fields of every form, which follow the shared font.
// Destroyed widgets drop out of the lists.
struct SharedFormState
{
    QList<QPointer<CGridView>> grids;
    QList<QPointer<CEditQA>> edits;
};

SharedFormState& shared()
{
    // A function-local static, built on first use, so every form in the process shares the same
    // lists.
    static SharedFormState state;
    return state;
}

template<class T>
QList<T*> living(QList<QPointer<T>>& list)
{
    // The stored list itself is pruned, so later calls walk only living widgets; the returned raw
    // pointers stay valid only while none of those widgets is destroyed.
    list.removeAll(nullptr);
    QList<T*> out;
    for (const QPointer<T>& p : std::as_const(list))
        out.append(p.data());
    return out;
}

} // namespace

// --- construction and set-up ----------------------------------------------

CFormQA::CFormQA(uint32_t templateId, CDatabaseQA* database, QWidget* parent)
    : CLayoutFormView(templateId, QString(), parent), m_database(database)
{
    GridLogFont(); // the first form reads the profile
}

CFormQA::~CFormQA() = default;

void CFormQA::CreateTextControls()
{
    auto* questionLabel = new QLabel(this);
    questionLabel->setObjectName(CDialog::ObjectNameOf(kQuestionLabel));
    questionLabel->setGeometry(5, 5, 290, 18);
    auto* hintLabel = new QLabel(this);
    hintLabel->setObjectName(CDialog::ObjectNameOf(kHintLabel));
    hintLabel->setGeometry(300, 5, 195, 18);
    m_question = new CEditQA(this);
    m_question->setObjectName(CDialog::ObjectNameOf(kQuestionEdit));
    m_question->setGeometry(5, 24, 290, 80);
    m_hint = new CEditQA(this);
    m_hint->setObjectName(CDialog::ObjectNameOf(kHintEdit));
    m_hint->setGeometry(300, 24, 195, 80);
    questionLabel->setBuddy(m_question);
    hintLabel->setBuddy(m_hint);
}

void CFormQA::CreateOptionGroup(uint32_t groupId, const QRect& rect, const QList<QPair<uint32_t, QRect>>& checks)
{
    auto* group = new QGroupBox(this);
    group->setObjectName(CDialog::ObjectNameOf(groupId));
    group->setGeometry(rect);
    for (const auto& [id, place] : checks) {
        // The check boxes are children of the form, not of the group box, and because they are
        // made after the frame, LayoutGroupRow counts them as its followers.
        auto* check = new QCheckBox(this);
        check->setObjectName(CDialog::ObjectNameOf(id));
        check->setGeometry(place);
        // Only the automatic-logic box gets a handler here; other check boxes are connected by the
        // form that asked for them.
        if (id == kAutoLogic)
            connect(check, &QCheckBox::clicked, this, [this] { OnAutoLogic(); });
    }
}

void CFormQA::CreateGridControls(uint32_t labelId, uint32_t placeholderId, uint32_t groupId,
                                 const QList<QPair<uint32_t, QRect>>& checks)
{
    resize(500, 350);
    CreateTextControls();
    auto* label = new QLabel(this);
    label->setObjectName(CDialog::ObjectNameOf(labelId));
    label->setGeometry(5, 108, 490, 22);
    auto* placeholder = new QFrame(this);
    placeholder->setObjectName(CDialog::ObjectNameOf(placeholderId));
    placeholder->setGeometry(5, 132, 490, 160);
    // Made last, so that every check box follows the group frame among the form's children.
    CreateOptionGroup(groupId, QRect(5, 296, 490, 48), checks);
}

void CFormQA::LayoutGridForm(uint32_t labelId, uint32_t placeholderId, uint32_t groupId)
{
    LayoutTextBlock(30);
    GetLayoutRoot()->AddItem(labelId, Layout::FixedHeight);
    GetLayoutRoot()->AddItem(placeholderId, Layout::Flexible);
    LayoutGroupRow(groupId);
    RecalcLayout();
}

CButtonGroup* CFormQA::CreateButtonGroup(int count, uint32_t bitmapId, uint32_t firstCommand, uint32_t tipsId,
                                         uint32_t labelId, QWidget* buddy)
{
    auto* buttons = new CButtonGroup(count, bitmapId, firstCommand, tipsId);
    buttons->AttachToStatic(labelId, this);
    buttons->setBuddy(buddy);
    return buttons;
}

void CFormQA::SetListChoices(CGridView& grid, int column, const QStringList* choices)
{
    for (int r = 1; r < grid.GetRowCount(); ++r) {
        // Only list cells take choices. The pointer is stored, not the list, so the caller's list
        // must outlive the cells' use of it.
        if (auto* list = dynamic_cast<CGridCellList*>(grid.GetCell(r, column)))
            list->Choices = choices;
    }
}

void CFormQA::SubclassTextEdits()
{
    if (m_question)
        RegisterTextEdit(*m_question);
    if (m_hint)
        RegisterTextEdit(*m_hint);
}

void CFormQA::RegisterTextEdit(CEditQA& edit)
{
    // Registering puts the field in the shared list that ApplyGridFont walks.
    edit.setFont(GridFont());
    shared().edits.append(&edit);
}

void CFormQA::SetupGrid(CGridView& grid, uint32_t placeholderId, uint32_t templateId, int stretchColumn)
{
    grid.CreateFromDlgItem(int(placeholderId), this);
    grid.LoadFromResource(templateId);
    grid.ScaleForDpi();
    grid.SetColumnTitles(templateId);
    grid.SetGridFont(GridLogFont());
    grid.SetNotifier(this);
    if (stretchColumn >= 0) {
        grid.StretchColumn = stretchColumn;
        grid.UpdateStretchColumn();
    }
    // The grid is added to two lists: the shared one serves font changes and modified flags across
    // forms, and the own one serves ClearOwnGrids. Calling this again for the same grid would add
    // it twice.
    shared().grids.append(&grid);
    m_ownGrids.append(&grid);
    // Set-up is not an edit, so the flags are cleared and a new grid does not start as modified.
    grid.SetModified(false, -1, -1);
}

void CFormQA::EnsureGridRows(CGridView& grid, int row)
{
    // With 3 rows in all and row 5 wanted, 5 - 3 + 2 = 4 rows are added, giving rows up to 6, the
    // last one empty.
    if (grid.GetRowCount() - 1 < row) {
        grid.ExpandRows(row - grid.GetRowCount() + 2);
        grid.update();
    }
}

void CFormQA::ClearOwnGrids()
{
    for (CGridView* grid : std::as_const(m_ownGrids))
        grid->ClearCells(false);
}

// --- layout -----------------------------------------------------------------

std::shared_ptr<Layout::Pane> CFormQA::GetLayoutRoot()
{
    if (!m_root)
        m_root = CreateRoot(Layout::Vertical, 4);
    return m_root;
}

void CFormQA::LayoutTextBlock(int percent)
{
    auto block = NewPane(Layout::Horizontal, 6);
    auto question = NewPane(Layout::Vertical, 2);
    question->AddItem(kQuestionLabel, Layout::FixedHeight);
    question->AddItem(kQuestionEdit, Layout::Flexible);
    auto hint = NewPane(Layout::Vertical, 2);
    hint->AddItem(kHintLabel, Layout::FixedHeight);
    hint->AddItem(kHintEdit, Layout::Flexible);
    // With the default share of 60, the question takes 60 % of the width and the hint 40 %.
    block->AddPane(question, Layout::PercentWidth, m_questionShare);
    block->AddPane(hint, Layout::PercentWidth, 100 - m_questionShare);
    GetLayoutRoot()->AddPane(block, Layout::PercentHeight, percent);
}

void CFormQA::LayoutGroupRow(uint32_t frameId)
{
    QWidget* frame = GetDlgItem(frameId);
    if (!frame)
        return;
    // Every control made after the frame moves with it.
    const QObjectList& siblings = children();
    int followers = 0;
    // Counts the widgets created after the frame, in child order; with two check boxes after the
    // group frame, the pane holds the frame and 2 followers.
    for (qsizetype i = siblings.indexOf(frame) + 1; i < siblings.size(); ++i) {
        if (siblings[i]->isWidgetType())
            ++followers;
    }
    if (auto group = CreateGroupPane(frameId, followers, Layout::Horizontal, Layout::FixedHeight, 0, 0, 0, 0))
        GetLayoutRoot()->AddPane(group, Layout::FixedHeight);
}

// --- data exchange ------------------------------------------------------------

bool CFormQA::UpdateData(bool saveAndValidate)
{
    return DoDataExchange(saveAndValidate);
}

bool CFormQA::DoDataExchange(bool saving)
{
    // With no item shown or no database, this reports success without touching anything.
    if (m_itemIdent.isEmpty() || !m_database)
        return true;
    std::unique_ptr<CItemQA> item = m_database->CreateItem(m_itemIdent);
    if (!item)
        return true;
    // Checked before any control is read, so a refused value leaves both the item and the database
    // as they were.
    if (saving && !ValidateControls())
        return false;
    // Order: shared fields, then the fields' modified flags (which may mark the database), then
    // the form's own controls, all on the same item object.
    ExchangeCommon(saving, *item);
    ExchangeEditModified(saving);
    ExchangeItem(saving, *item);
    if (saving) {
        // Conditions are regenerated from the item's final content, after every exchange step.
        if (item->automaticLogic)
            item->BuildConditions();
        m_database->SaveItem(*item);
        // What was typed is in the database now: storing again without a
        // new edit changes nothing, so a saved file stays unmodified.
        ExchangeEditModified(false);
        for (CGridView* grid : living(shared().grids))
            grid->SetModified(false, -1, -1);
    }
    return true;
}

void CFormQA::ExchangeItem(bool, CItemQA&)
{
}

void CFormQA::ExchangeCommon(bool saving, CItemQA& item)
{
    auto* check = Item<QAbstractButton>(kAutoLogic);
    if (saving) {
        if (m_question)
            item.text = m_question->toPlainText();
        if (m_hint)
            item.hint = m_hint->toPlainText();
        // The member wins over the check box: a refused switch-on stays off.
        item.automaticLogic = m_automaticLogic;
        // A modified cell in any grid of any form counts, not only in this form's grids.
        for (CGridView* grid : living(shared().grids)) {
            if (grid->IsModified(-1, -1)) {
                MarkModified();
                break;
            }
        }
        return;
    }
    if (m_question)
        m_question->setPlainText(item.text);
    if (m_hint)
        m_hint->setPlainText(item.hint);
    m_automaticLogic = item.automaticLogic;
    if (check)
        check->setChecked(m_automaticLogic);
    // Loading clears every registered grid's flags, so filling cells does not count as an edit.
    for (CGridView* grid : living(shared().grids))
        grid->SetModified(false, -1, -1);
}

void CFormQA::ExchangeEditModified(bool saving)
{
    // On saving, the first modified field marks the database and ends the walk; the fields' flags
    // stay set until DoDataExchange clears them after writing.
    for (uint32_t id = 151; id <= 156; ++id) {
        auto* edit = qobject_cast<CEditQA*>(GetDlgItem(id));
        if (!edit)
            continue;
        if (!saving) {
            edit->SetModify(false);
        } else if (edit->GetModify()) {
            MarkModified();
            return;
        }
    }
}

void CFormQA::MarkModified()
{
    if (m_database)
        m_database->modified = true;
}

// --- automatic logic ------------------------------------------------------------

void CFormQA::OnAutoLogic()
{
    // Toggles the member, not the box. Only switching on asks; a No puts it back to off, so a
    // refused switch-on stores nothing, while switching off changes only the member.
    m_automaticLogic = !m_automaticLogic;
    if (m_automaticLogic) {
        if (AfxMessageBox(kAskAutoLogic, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            MarkModified();
        } else {
            m_automaticLogic = false;
        }
    }
    // The box shows what the form will store.
    if (auto* check = Item<QAbstractButton>(kAutoLogic); check && check->isChecked() != m_automaticLogic)
        check->setChecked(m_automaticLogic);
}

void CFormQA::SetAutomaticLogic(bool on)
{
    // Stores the form first, so the item read next holds what is on screen.
    UpdateData(true);
    if (!m_database)
        return;
    std::unique_ptr<CItemQA> item = m_database->CreateItem(m_itemIdent);
    if (!item)
        return;
    item->automaticLogic = on;
    // Conditions are rebuilt whether the flag is on or off.
    item->BuildConditions();
    m_database->SaveItem(*item);
    MarkModified();
}

// --- hints, commands, font --------------------------------------------------------

void CFormQA::OnUpdate(CView*, long hint, CObject*)
{
    if (hint == QaHint::DatabaseClosed) {
        // Clears the grids of every form, not only this one's, since the shared list spans all
        // forms.
        for (CGridView* grid : living(shared().grids))
            grid->ClearCells(false);
    } else if (hint == QaHint::BeforeSaveOrClose) {
        // Stores what the form shows before the document is saved or closed.
        UpdateData(true);
    }
}

bool CFormQA::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    // Order: this form's own handlers, then each widget from the focused one up to (not including)
    // the form, then the base view.
    if (HandleOwn(id, route, ui))
        return true;
    // Then the field or grid with the keyboard focus (the edit commands).
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto* target = dynamic_cast<CCmdTarget*>(w); target && target->OnCmdMsg(id, route, ui))
            return true;
    }
    return CLayoutFormView::OnCmdMsg(id, route, ui);
}

void CFormQA::ApplyGridFont()
{
    // Read once for all text fields; the grids take the log font instead.
    const QFont font = GridFont();
    for (CEditQA* edit : living(shared().edits))
        edit->setFont(font);
    for (CGridView* grid : living(shared().grids)) {
        grid->SetGridFont(GridLogFont());
        grid->update();
    }
}

void CFormQA::OnContentChanged()
{
    // A grid reported a content change, so the database is marked at once.
    MarkModified();
}
