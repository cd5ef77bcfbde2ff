#pragma once

// The Editor's main window: menu bar, one toolbar and the status bar, the
// page views in the client area and the course pane on the left. Menus,
// accelerators and toolbar buttons follow the state of the frame: no project
// open, or the page view's design, source or preview tab. Commands that
// nobody else takes go to the course structure view, so the course commands
// work from the menus whatever window has the focus.

#include "framework/app/sdi_frame_wnd.h"
#include "platform/classlib/tool_bar.h"


#include <functional>

class CEditorContentBar;
class CTheDoc;
class CToolBarStyleButton;
class CViewTreeContent;
class QLabel;
class QProgressBar;

class CMainFrame : public CSdiFrameWnd
{
    Q_OBJECT
public:
    // The page view's tabs, as OnTabActivated receives them.
    enum Tab { TabDesign = 1, TabSource = 2, TabPreview = 3 };

    // Menu and accelerator resources of the states.
    static constexpr uint32_t kMenuNoProject = 1;
    static constexpr uint32_t kMenuPreview = 44;
    static constexpr uint32_t kMenuSource = 45;
    static constexpr uint32_t kMenuDesign = 46;
    static constexpr uint32_t kToolBarResource = 1;
    // Status indicators of the second pane.
    static constexpr uint32_t kIndicatorPage = 37904;
    static constexpr uint32_t kIndicatorSource = 37900;
    static constexpr int kIndicatorWidth = 100;

    // The button tables of the states, each ending with command 0.
    static const ToolBarEntry* NoProjectButtons();
    static const ToolBarEntry* PreviewButtons();
    static const ToolBarEntry* SourceButtons();
    static const ToolBarEntry* DesignButtons();

    // Makes the bars and the course pane; the document is the one the
    // course view edits (null: none yet).
    explicit CMainFrame(CTheDoc* document = nullptr);
    ~CMainFrame() override;

    CToolBar* GetToolBar() const { return m_toolBar; }
    CEditorContentBar* GetContentBar() const { return m_contentBar; }
    CViewTreeContent* GetCourseView() const;

    // Menu bar, accelerators (table 1 when the menu has none), help id and
    // toolbar buttons of one state.
    void SetFrameMenus(uint32_t menuId, const ToolBarEntry* buttons);
    // The menu the frame shows now.
    uint32_t GetFrameMenu() const { return m_menuId; }

    // The page view's tab became active: the frame takes that tab's state.
    // Other ids change nothing.
    void OnTabActivated(int tab);
    // After a project was opened or made: the design page comes to the front.
    // The page view adds its own part (design mode, its editing tabs, the
    // focus) through SetDesignPageActivation.
    void ActivateDesignPage();
    void SetDesignPageActivation(std::function<void()> activate) { m_activateDesignPage = std::move(activate); }
    // After the project was closed: the state without a project (and the
    // page view's start page, through SetProjectClosedHandler).
    void OnProjectClosed();
    void SetProjectClosedHandler(std::function<void()> closed) { m_projectClosed = std::move(closed); }

    // Progress in the second status pane; a negative total removes it.
    void SetProgress(int position, int total);
    QProgressBar* GetProgressBar() const { return m_progress; }
    // The second status pane's indicator (37904 or 37900).
    QLabel* GetIndicator() const { return m_indicator; }

    // Set while the frame is closing; the document's save question reads it.
    bool IsClosing() const { return m_closing; }

    // The usual route first; what nobody took goes to the course view.
    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetIndicatorPane(uint32_t indicator, int width);

    CToolBar* m_toolBar = nullptr;
    CEditorContentBar* m_contentBar = nullptr;
    QLabel* m_indicator = nullptr;
    QProgressBar* m_progress = nullptr;
    uint32_t m_menuId = 0;
    bool m_closing = false;
    std::function<void()> m_activateDesignPage;
    std::function<void()> m_projectClosed;
    // The design toolbar's block-format and class drop-downs.
    CToolBarStyleButton* m_blockFormatButton = nullptr;
    CToolBarStyleButton* m_classButton = nullptr;
};
