#include "duzedorivu/forms/form_select.h"

#include "duzedorivu/forms/button_group.h"
#include "duzedorivu/forms/expandable_grid.h"

#include "framework/core/file_path.h"
#include "framework/widgets/fec_file_dialog.h"
#include "model/questions/choice_qa.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QFrame>
#include <QLabel>

namespace {
constexpr int kTextColumn = 1;
constexpr int kMarkColumn = 2;
constexpr int kButtonCount = 5;
constexpr uint32_t kButtonBitmap = 21;
constexpr uint32_t kButtonTips = 314;
} // namespace

CFormSelect::CFormSelect(uint32_t dialogId, uint32_t gridTemplate, CDatabaseQA* database, QWidget* parent)
    : CFormQA(dialogId, database, parent), m_gridTemplate(gridTemplate)
{
    resize(500, 350);
    CreateTextControls();
    auto* options = new QLabel(this);
    options->setObjectName(CDialog::ObjectNameOf(kOptionsLabel));
    options->setGeometry(5, 108, 490, 22);
    auto* placeholder = new QFrame(this);
    placeholder->setObjectName(CDialog::ObjectNameOf(kGridPlaceholder));
    placeholder->setGeometry(5, 132, 490, 160);
    CreateOptionGroup(kOptionsGroup, QRect(5, 296, 490, 48), {{kAutoLogic, QRect(15, 316, 300, 20)}});

    OnCommand(kNew, [this] { OnNew(); });
    OnCommand(kDelete, [this] { OnDelete(); });
    OnCommand(kUp, [this] { OnMove(true); });
    OnCommand(kDown, [this] { OnMove(false); });
    OnCommand(kInsertImage, [this] { OnInsertImage(); });
}

void CFormSelect::OnInitialUpdate()
{
    if (!m_initialised) {
        SubclassTextEdits();
        m_grid = new CExpandableGrid;
        SetupGrid(*m_grid, kGridPlaceholder, m_gridTemplate, kTextColumn);
        m_buttons = new CButtonGroup(kButtonCount, kButtonBitmap, kNew, kButtonTips);
        m_buttons->AttachToStatic(kOptionsLabel, this);
        m_buttons->setBuddy(m_grid);
        LayoutTextBlock(30);
        GetLayoutRoot()->AddItem(kOptionsLabel, Layout::FixedHeight);
        GetLayoutRoot()->AddItem(kGridPlaceholder, Layout::Flexible);
        LayoutGroupRow(kOptionsGroup);
        RecalcLayout();
        m_initialised = true;
    }
    ClearOwnGrids();
    CFormQA::OnInitialUpdate();
}

void CFormSelect::ExchangeItem(bool saving, CItemQA& item)
{
    auto* choice = dynamic_cast<CChoiceQA*>(&item);
    if (!choice || !m_grid)
        return;
    if (!saving) {
        m_grid->ClearCells(false);
        EnsureGridRows(*m_grid, int(choice->answers.size()));
        for (int i = 0; i < choice->answers.size(); ++i) {
            const CItemChoiceQA& answer = choice->answers[i];
            m_grid->SetCellText(i + 1, kTextColumn, answer.text);
            m_grid->SetCellText(i + 1, kMarkColumn, answer.right ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return;
    }
    // Rows without text are left out, so gaps between answers close.
    choice->answers.clear();
    for (int r = 1; r < m_grid->GetRowCount(); ++r) {
        const QString text = m_grid->GetItemText(r, kTextColumn);
        if (text.isEmpty())
            continue;
        CItemChoiceQA answer;
        answer.text = text;
        answer.right = m_grid->GetItemText(r, kMarkColumn) != u"0";
        choice->answers.append(answer);
    }
}

void CFormSelect::Reload(int focusRow)
{
    UpdateData(true);
    UpdateData(false);
    if (focusRow > 0 && focusRow < m_grid->GetRowCount())
        m_grid->SelectCell(focusRow, kTextColumn);
}

void CFormSelect::OnNew()
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    if (r < 1 || r >= m_grid->GetRowCount())
        return;
    int i = r;
    while (i < m_grid->GetRowCount() && !m_grid->GetItemText(i, kTextColumn).isEmpty())
        ++i;
    // A full grid grows by one row, so the last answer has somewhere to go.
    if (i >= m_grid->GetRowCount())
        EnsureGridRows(*m_grid, i);
    for (int row = i; row > r; --row) {
        for (int c : {kTextColumn, kMarkColumn})
            m_grid->SetCellText(row, c, m_grid->GetItemText(row - 1, c));
    }
    m_grid->SetCellText(r, kTextColumn, QString());
    m_grid->SetCellText(r, kMarkColumn, QStringLiteral("0"));
    m_grid->update();
    MarkModified();
}

void CFormSelect::OnDelete()
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    const CGridCell* cell = r > 0 ? m_grid->GetCell(r, kTextColumn) : nullptr;
    if (!cell || cell->IsReadOnly() || cell->GetText().isEmpty())
        return;
    for (int c = kTextColumn; c < m_grid->GetColumnCount(); ++c) {
        if (CGridCell* each = m_grid->GetCell(r, c))
            each->ClearValue();
    }
    Reload(r);
    MarkModified();
}

void CFormSelect::OnMove(bool up)
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    const CGridCell* neighbour = up ? (r >= 2 ? m_grid->GetCell(r - 1, kTextColumn) : nullptr)
                                    : m_grid->GetCell(r, kTextColumn);
    if (!neighbour || neighbour->IsReadOnly())
        return;
    m_grid->MoveRow(up);
    Reload(m_grid->GetFocusCell().row);
    MarkModified();
}

void CFormSelect::OnInsertImage()
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    if (r < 0 || m_grid->GetColumnCount() <= 1 || !m_grid->GetCell(r, kTextColumn))
        return;
    const CDatabaseQA* database = GetQuestionDatabase();
    const QString folder = database ? database->GetFolder() : QString();
    FileNameRequest request;
    request.open = true;
    request.filter = QtFileFilter(LoadResourceString(kPictureFilter));
    if (!folder.isEmpty())
        request.startFolder = folder + QStringLiteral("images");
    QString path;
    if (!MessageBoxPresenter::current().AskFileName(this, request, path) || path.isEmpty())
        return;
    QString relative = path;
    const bool inside = !folder.isEmpty() && MakeRelativePath(relative, folder, 0, false);
    const QString tag = inside ? QStringLiteral("<img %1>").arg(relative) : QStringLiteral("<imga %1>").arg(path);
    QString text = m_grid->GetItemText(r, kTextColumn);
    if (!text.isEmpty())
        text += u' ';
    m_grid->SetCellText(r, kTextColumn, text + tag);
    m_grid->RedrawCell(r, kTextColumn);
    m_grid->SetModified(true);
}

CFormSingleSel::CFormSingleSel(CDatabaseQA* database, QWidget* parent)
    : CFormSelect(kDialog, 40, database, parent)
{
}

CFormMultiSel::CFormMultiSel(CDatabaseQA* database, QWidget* parent)
    : CFormSelect(kDialog, 41, database, parent)
{
}
