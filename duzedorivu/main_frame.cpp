/*
 * Builds the main window around the one database it is given: toolbar, status bar, the Content
 * pane with the question tree, and the Metadata pane below it. It then wires the view and Options
 * commands to handlers. SetMainView links the tabbed view to the tree and the property grid, so it
 * has to follow Create, which makes both. OnCmdMsg stores the active document's pending edits
 * before any listed command executes. The Options handlers mark the document modified or send it a
 * reload hint afterwards.
 */
#include "duzedorivu/main_frame.h"

#include "duzedorivu/content_bar_qa.h"
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/option_commands.h"
#include "duzedorivu/properties_bar.h"
#include "duzedorivu/the_doc.h"
#include "duzedorivu/tree_view_qa.h"
#include "duzedorivu/view_tab_qa.h"
#include "framework/app/app_ids.h"
#include "controls/propgrid/xml_property_grid.h"
#include "model/course/templates.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/tool_bar.h"

#include <QStatusBar>

#include <algorithm>
#include <iterator>

CMainFrame::CMainFrame(CDatabaseQA& database)
    : m_database(database)
{
}

CMainFrame::~CMainFrame() = default;

// Returns false only when the tree's Create fails, before any pane is docked. config may be empty
// or return null, and then the grid loads no description file.
bool CMainFrame::Create(std::function<CTemplates*()> config)
{
    LoadMenu(IDR_MAINFRAME);
    LoadAccelTable(IDR_MAINFRAME);
    auto* toolBar = new CToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->LoadToolBar(IDR_MAINFRAME);
    addToolBar(Qt::TopToolBarArea, toolBar);
    // Called for its side effect: the first call creates the status bar.
    statusBar();

    m_contentPane = new CContentBarQA(m_database, this);
    if (!m_contentPane->GetTree()->Create(config))
        return false;
    addDockWidget(Qt::LeftDockWidgetArea, m_contentPane);

    // The Metadata pane below the Content pane, in the same column. Its grid
    // reads its own copy of the configuration as description.
    auto* metadata = new CPropertiesBar(LoadResourceString(IDS_METADATA_PANE, QStringLiteral("Metadata")), this);
    metadata->setObjectName(QStringLiteral("pane%1").arg(ID_VIEW_METADATA_PANE));
    m_metadataPane = metadata;
    m_grid = metadata->GetPropertyGrid();
    addDockWidget(Qt::LeftDockWidgetArea, metadata);
    // splitDockWidget stacks the metadata pane under the Content pane in one column; resizeDocks
    // then sets that column's width to 320.
    splitDockWidget(m_contentPane, metadata, Qt::Vertical);
    resizeDocks({m_contentPane}, {320}, Qt::Horizontal);
    if (CTemplates* templates = config ? config() : nullptr) {
        const QString file = templates->FindFile(QStringLiteral("Duzedorivu.config"));
        if (!file.isEmpty())
            m_grid->LoadDescriptionFile(file);
    }
    m_contentPane->GetTree()->SetPropertyGrid(m_grid);

    AddVisibilityCommand(ID_VIEW_TOOLBAR, toolBar);
    AddVisibilityCommand(ID_VIEW_STATUS_BAR, statusBar());
    AddVisibilityCommand(ID_VIEW_CONTENT_PANE, m_contentPane);
    AddVisibilityCommand(ID_VIEW_METADATA_PANE, m_metadataPane);

    OnCommand(ID_OPTIONS_NEW_IDENTS, [this] { OnCreateNewIdentifiers(); });
    OnCommand(ID_OPTIONS_MERGE_GLOBAL, [this] { GetTree()->MergeFeedback(); });
    // Import needs a database file, as Properties does; the question tree
    // runs its wizard. The commands of the Options menu without their
    // dialogs yet are routed here and do nothing.
    OnCommand(ID_DB_IMPORT, [this] { GetTree()->ImportQuestions(); });
    // Import stays disabled while the database has no file path.
    OnUpdateCommand(ID_DB_IMPORT, [this](CCmdUI& ui) { ui.Enable(!m_database.path.isEmpty()); });
    OnCommand(ID_OPTIONS_WORD_LIST, [this] { RunCreateWordList(m_database, this); });
    OnCommand(ID_OPTIONS_TRANSLATE, [this] { OnTranslateDatabase(); });
    OnCommand(ID_OPTIONS_APPLY_LOGIC, [this] { RunApplyLogic(m_database, this); });
    OnCommand(ID_OPTIONS_SCORING, [this] { OnScoring(); });
    return true;
}


bool CMainFrame::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    static constexpr CommandId kReadTheQuestions[] = {
        ID_DB_QTI_EXPORT,       ID_TREE_COPY_HTML,     ID_OPTIONS_WORD_LIST, ID_OPTIONS_TRANSLATE,
        ID_OPTIONS_APPLY_LOGIC, ID_OPTIONS_NEW_IDENTS, ID_OPTIONS_MERGE_GLOBAL, ID_DB_IMPORT,
    };
    // Only on the Execute route, not on update-UI queries, so edits are stored just before a
    // listed command runs; routing then continues in the base class as for any command.
    if (route == Route::Execute && std::find(std::begin(kReadTheQuestions), std::end(kReadTheQuestions), id)
                                       != std::end(kReadTheQuestions)) {
        if (auto* document = dynamic_cast<CTheDoc*>(GetActiveDocument()))
            document->StoreEdits();
    }
    return CSdiFrameWnd::OnCmdMsg(id, route, ui);
}

CTreeViewEditQA* CMainFrame::GetTree() const
{
    return m_contentPane ? m_contentPane->GetTree() : nullptr;
}

void CMainFrame::SetMainView(CViewTabQA* view)
{
    m_mainView = view;
    CTreeViewEditQA* tree = GetTree();
    view->SetTree(tree);
    tree->SetPreview(view);
    // Without a grid the view still gets the tree links, only no change notifier.
    if (m_grid)
        m_grid->SetChangeNotifier(view);
}

void CMainFrame::OnCreateNewIdentifiers()
{
    // Any answer but Yes leaves the database untouched.
    if (AfxMessageBox(IDS_NEW_IDENTS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_database.RenewIdentifiers();
    if (auto* document = dynamic_cast<CTheDoc*>(GetActiveDocument()))
        document->SendHint(HINT_RELOAD);
}

void CMainFrame::OnTranslateDatabase()
{
    if (!RunTranslateDatabase(m_database, this))
        return;
    // Whatever the translation did, the views show the database as it is.
    if (auto* document = dynamic_cast<CTheDoc*>(GetActiveDocument())) {
        // The document flag is set only when the database is marked modified, yet the reload hint
        // is sent either way.
        if (m_database.modified)
            document->SetModifiedFlag(true);
        document->SendHint(HINT_RELOAD);
    }
}

void CMainFrame::OnScoring()
{
    // Unlike translation, an accepted scoring dialog always marks both database and document
    // modified, and sends no reload hint.
    if (!RunScoringDialog(m_database, this))
        return;
    m_database.modified = true;
    if (CDocument* document = GetActiveDocument())
        document->SetModifiedFlag(true);
}
