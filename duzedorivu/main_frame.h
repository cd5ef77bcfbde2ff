#pragma once

#include "framework/app/sdi_frame_wnd.h"

#include <functional>

class CContentBarQA;
class CDatabaseQA;
class CTemplates;
class CTreeViewEditQA;
class CViewTabQA;
class CXmlPropertyGrid;
class QDockWidget;

// Duzedorivu's main frame: menu bar, toolbar and status bar, the tabbed
// question view, the Content pane with the question tree on the left and
// the Metadata pane below it. It runs the commands of the Options menu.
class CMainFrame : public CSdiFrameWnd
{
    Q_OBJECT
public:
    explicit CMainFrame(CDatabaseQA& database);
    ~CMainFrame() override;

    // Menus, bars and panes; false when a pane cannot be made (the format
    // file is missing), and the program then ends.
    bool Create(std::function<CTemplates*()> config);

    // The main view joins the frame: the tree shows its previews there and
    // the Metadata pane's changes go through it.
    void SetMainView(CViewTabQA* view);
    CViewTabQA* GetMainView() const { return m_mainView; }
    CTreeViewEditQA* GetTree() const;
    CContentBarQA* GetContentPane() const { return m_contentPane; }
    QDockWidget* GetMetadataPane() const { return m_metadataPane; }

    // Create New Identifiers (178), after message 311.
    void OnCreateNewIdentifiers();
    // Translate Database (177) and Scoring (181).
    void OnTranslateDatabase();
    void OnScoring();

    // Commands that read the questions take the open form's edits first.
    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

private:

    CDatabaseQA& m_database;
    CContentBarQA* m_contentPane = nullptr;
    QDockWidget* m_metadataPane = nullptr;
    CXmlPropertyGrid* m_grid = nullptr;
    CViewTabQA* m_mainView = nullptr;
};
