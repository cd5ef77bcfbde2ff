/*
 * Declares the Script dialog. Callers fill its public values record before a run and read it
 * afterwards, and the browse function given to the constructor serves the file field.
 */
#pragma once

// Script (3642): a SCRIPT element's file, code, language, event binding and
// id.

#include "editor/dialogs/script_values.h"
#include "editor/dialogs/ui/table_properties_dlg.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class EditScriptDlg; }

class CEditScriptDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3642;
    static constexpr uint32_t IDS_SCRIPT_FILTER = 712;

    explicit CEditScriptDlg(TableBrowseFunction browse, QWidget* parent = nullptr);
    ~CEditScriptDlg() override;

    ScriptValues values;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::EditScriptDlg> m_ui;
};
