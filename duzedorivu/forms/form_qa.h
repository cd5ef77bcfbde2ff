#pragma once

// The base of Duzedorivu's editing forms: the question and hint fields, the
// automatic-logic check box, grids made from the ready-made layouts, the
// layout of the text block, the grid font shared by every form, the
// reaction to the document's update hints and the data exchange that all
// question types share. The forms work on the database they are given;
// the database document is the only lasting copy of an item.

#include "controls/grid/grid_notifier.h"
#include "controls/layout/layout_form_view.h"
#include <QString>

#include <cstdint>

class CButtonGroup;
class CDatabaseQA;
class CEditQA;
class CGridView;
class CItemQA;

// Update hints of the question database document.
namespace QaHint {
inline constexpr long DatabaseOpened = 600;
inline constexpr long DatabaseClosed = 601;
inline constexpr long SelectionChanged = 602;
inline constexpr long ScoreChanged = 604;
inline constexpr long ShowQuestionTab = 605;
inline constexpr long StoreActive = 607;
inline constexpr long AutomaticLogic = 608;
inline constexpr long BeforeSaveOrClose = 609;
} // namespace QaHint

class CFormQA : public CLayoutFormView, public IGridNotifier
{
    Q_OBJECT
public:
    // Control ids every question form has.
    static constexpr uint32_t kQuestionLabel = 101;
    static constexpr uint32_t kHintLabel = 102;
    static constexpr uint32_t kQuestionEdit = 151;
    static constexpr uint32_t kHintEdit = 152;
    static constexpr uint32_t kAutoLogic = 301;
    // Message asked before automatic logic replaces hand-made conditions.
    static constexpr uint32_t kAskAutoLogic = 303;

    CFormQA(uint32_t templateId, CDatabaseQA* database, QWidget* parent = nullptr);
    ~CFormQA() override;

    CDatabaseQA* GetQuestionDatabase() const { return m_database; }
    // The item the form shows; empty: none. The tab view sets it, then asks
    // for OnInitialUpdate.
    void SetItemIdent(const QString& ident) { m_itemIdent = ident; }
    const QString& GetItemIdent() const { return m_itemIdent; }
    bool IsAutomaticLogic() const { return m_automaticLogic; }

    // Stores the form (true) or loads it (false) through DoDataExchange.
    bool UpdateData(bool saveAndValidate = true) override;
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;
    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

    // The shared steps of every question type: texts, hint and the
    // automatic-logic flag; saving marks the database modified when a grid
    // of any form has a modified cell, loading clears those flags.
    void ExchangeCommon(bool saving, CItemQA& item);
    // The modified state of the form's fields 151 to 156.
    void ExchangeEditModified(bool saving);
    // Creates the grid in place of the placeholder from the ready-made layout
    // with that id, its headings from the string of the same id, the shared
    // font and this form as notifier; stretch column -1: none.
    void SetupGrid(CGridView& grid, uint32_t placeholderId, uint32_t templateId, int stretchColumn);
    // Grows the grid so that the row exists and an empty one follows.
    void EnsureGridRows(CGridView& grid, int row);
    // Sets the automatic-logic flag of the shown item, regenerates its
    // conditions and writes it back.
    void SetAutomaticLogic(bool on);
    // Applies the shared grid font anew to every registered field and grid.
    virtual void ApplyGridFont();

    // IGridNotifier
    void OnContentChanged() override;

protected:
    // The question label and field, the hint label and field: every form
    // makes them first.
    void CreateTextControls();
    // The option group box and its check boxes (id and place each), made
    // after every other control so that they move as one block; check box
    // 301 switches the automatic logic.
    void CreateOptionGroup(uint32_t groupId, const QRect& rect, const QList<QPair<uint32_t, QRect>>& checks);
    // The controls of a form whose answers are a grid: the text block, the
    // label over the grid, the grid's placeholder and the option group with
    // its check boxes (check box 301 at its usual place when `checks` is
    // left out).
    void CreateGridControls(uint32_t labelId, uint32_t placeholderId, uint32_t groupId,
                            const QList<QPair<uint32_t, QRect>>& checks = {{kAutoLogic, QRect(15, 316, 300, 20)}});
    // Their layout: the text block (30 %), the label, the grid taking the
    // free height and the option group.
    void LayoutGridForm(uint32_t labelId, uint32_t placeholderId, uint32_t groupId);
    // A row of picture buttons in place of the label, for the control
    // `buddy` (the label's mnemonic moves the focus there).
    CButtonGroup* CreateButtonGroup(int count, uint32_t bitmapId, uint32_t firstCommand, uint32_t tipsId,
                                    uint32_t labelId, QWidget* buddy);
    // The choices of the list cells of a column, rows 1 to the last.
    static void SetListChoices(CGridView& grid, int column, const QStringList* choices);
    // Gives fields 151 and 152 the grid font and registers them.
    void SubclassTextEdits();
    // Registers a further text field of the form (153, ...).
    void RegisterTextEdit(CEditQA& edit);
    // The question and hint block across the form, `percent` of its height.
    void LayoutTextBlock(int percent);
    // The frame control and every control created after it, as one block.
    void LayoutGroupRow(uint32_t frameId);
    // The root pane of the layout: vertical, built by the steps above.
    std::shared_ptr<Layout::Pane> GetLayoutRoot();
    // Empties the editable cells of every grid of this form.
    void ClearOwnGrids();

    // Moves the form's data; the base does the shared steps around the
    // form's own: no ident or no item, nothing. False when a control holds
    // what cannot be stored (its message was shown; nothing was saved).
    virtual bool DoDataExchange(bool saving);
    // Before saving: whether the controls hold what can be stored; a form
    // with a number field shows the framework's message when it does not.
    virtual bool ValidateControls() { return true; }
    // The form's own controls, between the shared steps and the write-back.
    virtual void ExchangeItem(bool saving, CItemQA& item);
    void MarkModified();

    void OnAutoLogic();

    bool m_initialised = false;
    bool m_automaticLogic = false;
    QString m_itemIdent;
    CEditQA* m_question = nullptr;
    CEditQA* m_hint = nullptr;
    int m_questionShare = 60;
    QList<CGridView*> m_ownGrids;

private:
    CDatabaseQA* m_database;
    std::shared_ptr<Layout::Pane> m_root;
};
