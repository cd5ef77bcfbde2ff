#pragma once

// The formula settings: face, colour, bold and italic of the four text
// styles (variables, constants, numbers, functions) and the five point
// sizes, with a read-only formula that shows every change at once. The
// dialog edits a format set of its own; the caller copies the global set in
// before and back after OK.

#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class FormulaSettingsDlg; }
class CFontComboBox;
class CFormulaCtrl;

class CFormulaSettingsDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t IDD = 103;

    explicit CFormulaSettingsDlg(QWidget* parent = nullptr);
    ~CFormulaSettingsDlg() override;

    CBinTreeFormat format;
    CBinTree previewTree;

    CFontComboBox* variableFont() const;
    CFontComboBox* constantFont() const;
    CFontComboBox* numberFont() const;
    CFontComboBox* functionFont() const;
    CFormulaCtrl* previewWindow() const;

    bool OnInitDialog() override;
    void OnOK() override;
    // A face, colour, bold or italic control changed.
    void OnStyleChanged();
    // A size edit lost the focus.
    void OnSizeChanged();
    // The preview formula, made afresh in the global styles.
    void BuildPreview();

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The combo boxes' texts become the faces of records 2 to 5.
    void copyFaces();
    void selectFace(CFontComboBox* box, const QString& face);
    void showPreview();

    std::unique_ptr<Ui::FormulaSettingsDlg> m_ui;
    // A handler is running: the focus changes of its message do not start another.
    bool m_inHandler = false;
};
