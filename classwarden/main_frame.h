#pragma once

// Classwarden's main frame: menu bar, toolbar and status bar, the
// navigation bar on the left (one button per page) and the page container
// as its client. Showing a page brings that page's menu (menu resource
// command - 59647) and its toolbar buttons; the window caption never shows
// the file name.

#include "framework/app/sdi_frame_wnd.h"

class CToolBar;
class CViewContainer;
class QDockWidget;
class QListWidget;
struct ToolBarEntry;

class CMainFrame : public CSdiFrameWnd
{
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // The page container; the frame shows page 0 once the container has pages.
    void SetContainer(CViewContainer* container);
    CViewContainer* GetContainer() const { return m_container; }

    // Shows the page of the command (59648 + index): nothing when it is
    // shown already or the page shown refuses to be left.
    bool SwitchView(CommandId viewCommand) override;
    CommandId GetCurrentPageCommand() const { return m_currentPage; }

    // Makes the page shown store its controls; false when it refuses.
    bool StoreCurrentPage();
    // The navigation bar is usable only with a configuration loaded.
    void EnableNavigation(bool enable);
    // The status bar's note about lists shown read-only; empty clears it.
    void ShowListsNote(const QString& text);

    QDockWidget* GetNavigationBar() const { return m_navigationBar; }
    QListWidget* GetNavigationList() const { return m_navigationList; }
    CToolBar* GetToolBar() const { return m_toolBar; }

    // The toolbar buttons of a page, ending with command 0.
    static const ToolBarEntry* PageButtons(int index);

private:
    void CreateNavigationBar();
    void SyncNavigationList();

    CToolBar* m_toolBar = nullptr;
    QDockWidget* m_navigationBar = nullptr;
    QListWidget* m_navigationList = nullptr;
    CViewContainer* m_container = nullptr;
    CommandId m_currentPage = 0;
};
