#pragma once

// The dialog in which the Editor edits one formula: the formula window,
// fourteen symbol palettes whose items insert or change nodes, Undo and
// Redo over the tree's snapshots, the file name and the format settings.
// The Editor loads a ".form" file into `tree` (or leaves it empty), sets
// `fileName` and `fileNameEditable`, runs the dialog and after OK saves the
// tree and its picture.

#include "editor/formula/bin_tree.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class FormulaDlg; }
class CFormulaCtrl;
class CToolBarBtn;
class QToolButton;

class CFormulaDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t IDD = 101;
    static constexpr uint32_t kTooltipString = 33100;
    // The profile value of the format set.
    static QString ProfileEntry() { return QStringLiteral("FormEdit"); }

    // Reads the global format set from the profile.
    explicit CFormulaDlg(QWidget* parent = nullptr);
    ~CFormulaDlg() override;

    QString fileName;
    bool fileNameEditable = true;
    CBinTree tree;
    bool settingsChanged = false;

    CFormulaCtrl* formulaWindow() const;
    CToolBarBtn* paletteButton(int buttonId) const;
    QToolButton* undoButton() const;
    QToolButton* redoButton() const;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnUndo();
    void OnRedo();
    void OnSettings();
    // A palette item was chosen (index -1: none); 1 when handled, 0 when
    // nothing happened.
    int OnPaletteItem(int index, int buttonId);

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    // The size of a matrix whose rows or columns are open (-1); false on Cancel.
    virtual bool AskMatrixSize(int& columns, int& rows);

private:
    // Ends an in-place edit that is still open, recording it.
    void endEditing();
    void updateUndoButtons();
    void setUpPalettes();

    std::unique_ptr<Ui::FormulaDlg> m_ui;
};
