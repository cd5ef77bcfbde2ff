#pragma once

// The main frame of a single-document program. Its object name is
// "FRM:<application name>"; before it is first shown it takes the placement
// stored when the main frame last closed (profile key "WindowPlacement",
// value "Placement"); and it switches between the views of its document,
// each view with its own menu and accelerators (commands 59648-59903: the
// first, second, ... view of the document).

#include "framework/app/app_frame_wnd.h"

inline constexpr CommandId ID_VIEW_FIRST = 59648;
inline constexpr CommandId ID_VIEW_LAST = 59903;
// The object names of the view shown and of the views put aside.
inline constexpr uint32_t AFX_IDW_PANE_FIRST = 59648;
inline constexpr uint32_t AFX_IDW_PANE_HIDDEN = 59649;

class CSdiFrameWnd : public CAppFrameWnd
{
    Q_OBJECT
public:
    explicit CSdiFrameWnd(QWidget* parent = nullptr);

    // Shows the view of the command, with its menu and accelerators (table 1
    // when the view has none). Nothing changes when CanSwitchView refuses or
    // the view is shown already. True unless the document has no such view.
    virtual bool SwitchView(CommandId viewCommand);
    // Whether the view may be shown now; forUpdate when asked for the
    // command's state. TRUE by default.
    virtual bool CanSwitchView(CommandId viewCommand, bool forUpdate);
    // The menu and accelerator id of the view: command - 59647 by default.
    virtual uint32_t GetViewResourceId(CommandId viewCommand);
    // After a switch; does nothing by default.
    virtual void OnViewSwitched(uint32_t resourceId);

    // The view command shown now: the first view's until a switch.
    CommandId GetShownView() const { return m_shownView; }

    static QString ObjectNameOfPane(uint32_t id);

protected:
    // Applies the stored placement: its normal rectangle (moved onto the
    // screen when it lies off every screen) and its show command.
    void PreCreateWindow() override;

private:
    CommandId m_shownView = ID_VIEW_FIRST;
};
