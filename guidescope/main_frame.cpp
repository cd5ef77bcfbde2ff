/*
 * Builds the window around the help view: a menu, accelerators, a fixed toolbar with tips, and the
 * contents pane docked on the left, with the commands that act on them. ProcessCommandLine opens
 * the shared package, lets PageRoots serve its folder and refills the trees through FillTrees,
 * which points the content bar's notifications at the help view. It then picks a topic, and
 * ShowTopic either selects the topic's contents row or navigates the view directly. When a row is
 * selected, the frame itself does not navigate; that is left to the view set as the bar's
 * notifier. The language switch reuses the same clear, refill and show order.
 */
#include "guidescope/main_frame.h"

#include "framework/app/app_ids.h"
#include "framework/app/sel_lang_dlg.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/xml/xml_helpers.h"
#include "guidescope/content_bar.h"
#include "guidescope/core/help_rows.h"
#include "guidescope/help_package_instance.h"
#include "guidescope/help_view.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/tool_bar.h"
#include "platform/webview/page_roots.h"

#include <QAction>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcGuidescope, "tessaly.guidescope", QtWarningMsg)

namespace {

constexpr uint32_t IDS_ABOUT_ENTRY = 1026;
constexpr uint32_t IDR_HELP_TOOLBAR = 1;
constexpr uint32_t IDR_HELP_ACCELERATORS = 511;

} // namespace

CMainFrame::CMainFrame()
{
    LoadMenu(IDR_MAINFRAME);
    LoadAccelTable(IDR_HELP_ACCELERATORS);

    m_toolBar = new CToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("id59392"));
    m_toolBar->LoadToolBar(IDR_HELP_TOOLBAR);
    m_toolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // Tool tips and status texts: "<status>\n<tip>" of each command.
    for (CommandId id : {ID_FILE_PRINT_HTML, ID_HELP_NEXT_TOPIC, ID_HELP_PREV_TOPIC, ID_HELP_BACK, ID_HELP_FORWARD,
                         ID_SHOW_TOPIC_IN_CONTENTS, ID_CHOOSE_BOOK_LANGUAGE, ID_VIEW_CONTENTS_PANE, CommandId(57696)}) {
        // The first part is the status text and the second the tip; a string with fewer than two
        // parts leaves the action as it is.
        const QStringList parts = LangString(id).split(u'\n');
        QAction* action = CommandAction(id);
        if (parts.size() >= 2) {
            action->setStatusTip(parts[0]);
            action->setToolTip(parts[1]);
            // The tip becomes the action's text only when it has none, so loaded menu labels are
            // kept.
            if (action->text().isEmpty())
                action->setText(parts[1]);
        }
    }

    m_contentBar = new CContentBar(this);
    m_contentBar->resize(300, 500);
    setDockNestingEnabled(true);
    addDockWidget(Qt::LeftDockWidgetArea, m_contentBar);
    // resizeDocks sets the pane's width inside the main window's layout, starting at 300 pixels.
    resizeDocks({m_contentBar}, {300}, Qt::Horizontal);

    // Hiding the pane does not clear it; the trees stay filled.
    OnCommand(ID_VIEW_CONTENTS_PANE, [this] { m_contentBar->setVisible(!m_contentBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_CONTENTS_PANE, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(m_contentBar->isVisible() ? 1 : 0);
    });
    OnCommand(ID_CHOOSE_BOOK_LANGUAGE, [this] { OnChooseLanguage(); });
    OnUpdateCommand(ID_CHOOSE_BOOK_LANGUAGE, [](CCmdUI& ui) { ui.Enable(); });
    OnCommand(ID_SHOW_TOPIC_IN_CONTENTS, [this] { OnShowTopicInContents(); });
    // Next and previous topic act on the contents tree.
    OnCommand(ID_HELP_NEXT_TOPIC, [this] { m_contentBar->GetContents()->SelectNextItem(); });
    OnCommand(ID_HELP_PREV_TOPIC, [this] { m_contentBar->GetContents()->SelectPrevItem(); });
    OnUpdateCommand(ID_HELP_NEXT_TOPIC,
                    [this](CCmdUI& ui) { ui.Enable(m_contentBar->GetContents()->CanSelectNextItem()); });
    OnUpdateCommand(ID_HELP_PREV_TOPIC,
                    [this](CCmdUI& ui) { ui.Enable(m_contentBar->GetContents()->CanSelectPrevItem()); });
}

void CMainFrame::OnMenuBarLoaded()
{
    CSdiFrameWnd::OnMenuBarLoaded();
    // The About entry's text is a string of its own, in every language.
    if (const QString about = LangString(IDS_ABOUT_ENTRY); !about.isEmpty())
        CommandAction(57696)->setText(about);
}

CHelpView* CMainFrame::GetHelpView() const
{
    // Null while the active view is missing or is not a CHelpView.
    return qobject_cast<CHelpView*>(GetActiveView());
}

void CMainFrame::FillTrees()
{
    // The view must be the notifier before the book is loaded, so that rows selected later reach
    // it.
    m_contentBar->SetNotifier(GetHelpView());
    m_contentBar->LoadBook(TheHelpPackage());
}

bool CMainFrame::ProcessCommandLine(const QString& commandLine)
{
    // Reset first so that switches from an earlier hand-over do not carry into this line.
    m_commandLine.Reset();
    if (!m_commandLine.Parse(commandLine)) {
        qCInfo(lcGuidescope).noquote() << "ignored:" << commandLine;
        return false;
    }
    if (m_commandLine.m_exit) {
        // Closing is deferred to the event loop, so the caller, which may be a hand-over handler,
        // finishes first.
        QTimer::singleShot(0, this, &QWidget::close);
        return true;
    }
    m_contentBar->Clear();
    CHelpPackage& package = TheHelpPackage();
    if (!package.Open(m_commandLine.m_strFileName, m_commandLine.Language()))
        return false;
    // The pages of the package, and nothing beside its folder, can be shown.
    PageRoots::instance().addFolder(package.GetPackageFolder());
    FillTrees();

    XmlNode topic;
    QString suffix;
    bool start = false;
    // A topic wins over a context, and both win over the first contents entry; only a topic can
    // bring a suffix, and only the fallback expands the first row.
    if (!m_commandLine.m_topic.isEmpty()) {
        QString name;
        m_commandLine.SplitTopic(name, suffix);
        topic = package.FindTopicByFile(name);
    } else if (!m_commandLine.m_context.isEmpty()) {
        topic = package.FindContextTopic(m_commandLine.m_context);
    } else {
        topic = package.GetFirstContentItem();
        start = true;
    }
    // A topic or context not found gives a null node; the trees stay filled, the page stays, and
    // true is still returned.
    ShowTopic(topic, suffix);
    if (start)
        m_contentBar->GetContents()->ExpandFirstItem();
    return true;
}

void CMainFrame::ShowTopic(const XmlNode& topic, const QString& suffix)
{
    if (topic.isNull())
        return;
    CHelpPackage& package = TheHelpPackage();
    // The package's own spelling of the name, so that the page is found
    // where case matters.
    const QString file = XmlGetAttribute(topic, QStringLiteral("file"));
    // The folder text is followed directly by the file name and ".html".
    const QString path = package.TopicFolder(XmlGetAttribute(topic, QStringLiteral("lang"))) + file
        + QStringLiteral(".html");
    CHelpView* view = GetHelpView();
    // With a suffix, the contents selection is left untouched and the page is loaded with "?" and
    // the suffix added.
    if (!suffix.isEmpty()) {
        if (view)
            view->NavigateTopic(path + u'?' + suffix);
        return;
    }
    // When a row matches, the selection carries the navigation; only a topic with no row is
    // navigated here.
    if (!HelpRows::SelectTopicFile(*m_contentBar->GetContents(), file) && view)
        view->NavigateTopic(path);
}

void CMainFrame::OnChooseLanguage()
{
    CHelpPackage& package = TheHelpPackage();
    int current = 0;
    const QList<CHelpPackage::BookEntry> books = package.BookEntries(&current);
    // With fewer than two books there is nothing to choose, so no dialog opens.
    if (books.size() < 2)
        return;
    QList<CSelLangDlg::Entry> entries;
    for (const CHelpPackage::BookEntry& book : books)
        entries << CSelLangDlg::Entry{book.language, book.text};
    CSelLangDlg dialog(CSelLangDlg::Form::Menu, books[current].language, this);
    dialog.SetEntries(entries, current);
    // A cancelled dialog or a refused book leaves the package, the trees and the page as they
    // were.
    if (dialog.DoModal() != IDOK || !package.SelectBook(dialog.GetSelection()))
        return;
    // After a switch the frame refills the trees as on a fresh open and shows the first contents
    // entry, expanded.
    m_contentBar->Clear();
    FillTrees();
    ShowTopic(package.GetFirstContentItem(), QString());
    m_contentBar->GetContents()->ExpandFirstItem();
}

void CMainFrame::OnShowTopicInContents()
{
    if (CHelpView* view = GetHelpView())
        HelpRows::SelectPagePath(*m_contentBar->GetContents(), view->GetCurrentAddress());
}
