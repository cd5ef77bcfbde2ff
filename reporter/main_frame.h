#pragma once

// Ziveraro's main frame: the menu bar, the toolbar with its fixed buttons,
// the status bar, the "Configuration" pane with the content tree on the
// left, and three views it switches between: the Summary List, the Results
// List (the report page) and the Course Rating.

#include "framework/app/sdi_frame_wnd.h"

class CContentPane;
class CTheDoc;
class CToolBar;
class CViewList;
class CViewReport;
class QProgressBar;
class QPushButton;

class CMainFrame : public CSdiFrameWnd
{
    Q_OBJECT
public:
    CMainFrame();
    // Menu bar, toolbar, status bar and the content pane.
    void Create();
    // The Results List and the Course Rating, hidden, after the Summary List.
    void CreateOtherViews();

    CContentPane* GetContentPane() const { return m_contentPane; }
    CToolBar* GetToolBar() const { return m_toolBar; }
    CViewList* GetSummaryList() const;
    CViewReport* GetReportView() const { return m_reportView; }
    CViewList* GetRatingView() const { return m_ratingView; }
    CTheDoc* GetTheDoc() const;

    // Refills the content tree from the document.
    void FillContent(bool courses);

    // The learners' read in the status bar: a progress bar (done of total)
    // and a Cancel button, shown while it runs.
    void ShowReadProgress(int done, int total);
    void EndReadProgress();
    QProgressBar* GetReadProgress() const { return m_readProgress; }
    QPushButton* GetReadCancel() const { return m_readCancel; }

    bool SwitchView(CommandId viewCommand) override;
    bool CanSwitchView(CommandId viewCommand, bool forUpdate) override;
    // One menu for every view.
    uint32_t GetViewResourceId(CommandId viewCommand) override;

private:
    CToolBar* m_toolBar = nullptr;
    CContentPane* m_contentPane = nullptr;
    CViewReport* m_reportView = nullptr;
    CViewList* m_ratingView = nullptr;
    QProgressBar* m_readProgress = nullptr;
    QPushButton* m_readCancel = nullptr;
};
