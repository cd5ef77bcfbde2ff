/*
 * Builds the Logic tab with two grids, one for conditions and one for feedback, both created on
 * the first initial update. Each exchange fetches the item named by m_itemIdent from the database.
 * Loading writes its conditions and feedback into rows from 1 and clears the grids' modified
 * marks. Saving rebuilds both lists from the non-empty rows and stores the item with SaveItem; if
 * either grid was edited, automatic logic is switched off first. A score change regenerates
 * automatic conditions and reloads the grids.
 */
#include "duzedorivu/forms/form_logic.h"

#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_rules.h"

#include "model/questions/database_qa.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QFrame>
#include <QLabel>

namespace {
constexpr uint32_t kConditionsLayout = 43;
constexpr uint32_t kFeedbackLayout = 44;
// Conditions grid columns.
constexpr int kExpression = 1;
constexpr int kContinue = 2;
constexpr int kScore = 3;
constexpr int kReference = 4;
// Feedback grid columns.
constexpr int kIdent = 0;
constexpr int kText = 1;
constexpr int kClass = 2;
} // namespace

CFormLogic::CFormLogic(CDatabaseQA* database, QWidget* parent) : CFormQA(kDialog, database, parent)
{
    resize(500, 400);
    // Gives each widget the object name of its id and its place; the layout moves them later.
    const auto add = [this](auto* widget, uint32_t id, const QRect& place) {
        widget->setObjectName(CDialog::ObjectNameOf(id));
        widget->setGeometry(place);
    };
    add(new QLabel(this), kConditionsLabel, QRect(5, 5, 490, 20));
    add(new QFrame(this), kConditionsPlaceholder, QRect(5, 27, 490, 200));
    add(new QLabel(this), kFeedbackLabel, QRect(5, 231, 490, 20));
    add(new QFrame(this), kFeedbackPlaceholder, QRect(5, 253, 490, 140));
}

void CFormLogic::OnInitialUpdate()
{
    if (!m_initialised) {
        m_conditions = new CExpandableGrid;
        SetupGrid(*m_conditions, kConditionsPlaceholder, kConditionsLayout, kExpression);
        m_feedback = new CExpandableGrid;
        SetupGrid(*m_feedback, kFeedbackPlaceholder, kFeedbackLayout, kText);
        // The conditions label and grid sit in one flexible pane, while the feedback grid keeps a
        // fixed height, so extra height goes to the conditions.
        auto conditions = NewPane(Layout::Vertical, 2);
        conditions->AddItem(kConditionsLabel, Layout::FixedHeight);
        conditions->AddItem(kConditionsPlaceholder, Layout::Flexible);
        GetLayoutRoot()->AddPane(conditions, Layout::Flexible);
        GetLayoutRoot()->AddItem(kFeedbackLabel, Layout::FixedHeight);
        GetLayoutRoot()->AddItem(kFeedbackPlaceholder, Layout::FixedHeight);
        RecalcLayout();
        m_initialised = true;
    }
    // Emptied on every initial update, so nothing from the previous item stays when no item is
    // selected.
    ClearOwnGrids();
    CFormQA::OnInitialUpdate();
}

bool CFormLogic::DoDataExchange(bool saving)
{
    CDatabaseQA* database = GetQuestionDatabase();
    // With no selected item there is nothing to exchange. m_feedback is created together with
    // m_conditions, so checking one covers both.
    if (!database || !m_conditions || m_itemIdent.isEmpty())
        return true;
    // Only SaveItem below writes changes to this object back into the database.
    std::unique_ptr<CItemQA> item = database->CreateItem(m_itemIdent);
    if (!item)
        return true;

    if (!saving) {
        m_conditions->ClearCells(false);
        EnsureGridRows(*m_conditions, int(item->conditions.size()));
        for (int i = 0; i < item->conditions.size(); ++i) {
            const CRespRec& condition = item->conditions[i];
            m_conditions->SetCellText(i + 1, kExpression, condition.expression);
            m_conditions->SetCellText(i + 1, kContinue, condition.continueWalk ? QStringLiteral("1") : QStringLiteral("0"));
            m_conditions->SetItemInt(i + 1, kScore, int(condition.score));
            m_conditions->SetCellText(i + 1, kReference, condition.feedbackRef);
        }
        m_feedback->ClearCells(false);
        EnsureGridRows(*m_feedback, int(item->feedback.size()));
        for (int j = 0; j < item->feedback.size(); ++j) {
            const CFeedback& feedback = item->feedback[j];
            m_feedback->SetCellText(j + 1, kIdent, feedback.ident);
            m_feedback->SetCellText(j + 1, kText, feedback.text);
            m_feedback->SetCellText(j + 1, kClass, feedback.cssClass);
        }
        // Cleared after loading, so only edits made after this point count as modifications when
        // saving.
        m_conditions->SetModified(false, -1, -1);
        m_feedback->SetModified(false, -1, -1);
        return true;
    }

    bool logicCleared = false;
    // Editing either grid ends automatic logic, and the user is told once. A save without edits
    // still rewrites both lists from the grids.
    if (m_conditions->IsModified(-1, -1) || m_feedback->IsModified(-1, -1)) {
        if (item->automaticLogic) {
            AfxMessageBox(kLogicChanged, MB_OK | MB_ICONINFORMATION);
            item->automaticLogic = false;
            logicCleared = true;
        }
        MarkModified();
    }
    item->DeleteConditions();
    for (int r = 1; r < m_conditions->GetRowCount(); ++r) {
        const QString expression = m_conditions->GetItemText(r, kExpression);
        if (expression.isEmpty())
            continue;
        // Scores are not negative: what does not read as one counts 0.
        const int score = std::max(0, CellNumber(m_conditions->GetItemText(r, kScore)));
        // Continue is set only when the cell's text is exactly 1, so an empty cell or 0 both mean
        // false.
        item->conditions.append(CRespRec::CRespRecInit(expression, m_conditions->GetItemText(r, kReference),
                                                       uint32_t(score), m_conditions->GetItemText(r, kContinue) == u"1"));
    }
    item->feedback.clear();
    for (int r = 1; r < m_feedback->GetRowCount(); ++r) {
        const QString ident = m_feedback->GetItemText(r, kIdent);
        if (ident.isEmpty())
            continue;
        // Rows without an ident are dropped, along with any text or class they hold.
        item->feedback.append({ident, m_feedback->GetItemText(r, kText), m_feedback->GetItemText(r, kClass)});
    }
    database->SaveItem(*item);
    // The handler runs only after a save that switched automatic logic off, and only if one has
    // been set.
    if (logicCleared && m_logicCleared)
        m_logicCleared();
    return true;
}

void CFormLogic::OnUpdate(CView*, long hint, CObject*)
{
    // Every other hint is ignored, as is the case where no database is present.
    if (hint != QaHint::ScoreChanged || !GetQuestionDatabase())
        return;
    std::unique_ptr<CItemQA> item = GetQuestionDatabase()->CreateItem(m_itemIdent);
    if (!item)
        return;
    // Only automatically generated conditions are rebuilt for the new score; conditions written by
    // hand are kept.
    if (item->automaticLogic) {
        item->BuildConditions();
        GetQuestionDatabase()->SaveItem(*item);
    }
    // The grids are reloaded either way, so they show the item as it is now stored.
    UpdateData(false);
}
