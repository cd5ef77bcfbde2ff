#pragma once

// The user-tools dialog (16928): the tools in menu order in an editable list
// (901: New, Delete, Move Up, Move Down, titles edited in place) and the
// selected tool's command line (152), arguments (153) and initial folder
// (154), each with a folder button (205-207) for macros and Browse, and
// "Prompt for Arguments" (301). Every change goes into the selected tool at
// once. The dialog edits copies: OK makes them the manager's tools, in list
// order, and stores them for the user; Cancel changes nothing (the caller
// reloads the manager's stored list).

#include "framework/core/user_tool.h"
#include "framework/widgets/vs_list_ctrl.h"
#include "platform/classlib/dialog.h"

#include <memory>

class CUserToolsManager;
class CVSListBox;
namespace Ui { class ToolsDlg; }

class CMFCToolsDialog : public CDialog, public IVSListBoxNotifier
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 16928;
    static constexpr uint32_t IDC_LIST = 901;
    static constexpr uint32_t IDC_COMMAND = 152;
    static constexpr uint32_t IDC_ARGUMENTS = 153;
    static constexpr uint32_t IDC_FOLDER = 154;
    static constexpr uint32_t IDC_PROMPT = 301;

    explicit CMFCToolsDialog(CUserToolsManager& manager, QWidget* parent = nullptr);
    ~CMFCToolsDialog() override;

    bool OnInitDialog() override;

    CVSListBox* GetListBox() const;
    // The tools as the list holds them now, in its order.
    UserToolList GetTools() const;
    // The tool of the current item, or null.
    CUserTool* GetSelectedTool() const;

    // The list's owner.
    CVSListCtrlItem* CreateNewItem() override;
    void OnSelectionChanged(CVSListCtrlItem* item) override;

protected:
    // On OK: the list becomes the manager's tools and is stored.
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void ShowTool(const CUserTool* tool);
    void TakeControls();

    std::unique_ptr<Ui::ToolsDlg> m_ui;
    CUserToolsManager& m_manager;
    bool m_showing = false;
};
