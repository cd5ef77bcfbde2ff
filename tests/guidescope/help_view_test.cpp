// ctest-label: helpviewer;webengine
// Guidescope's window in the engine: the start page, a context in the German
// book, links between the language folders and to a missing topic, the
// page scripts' GetLangId, Back and Forward, and choosing the book's
// language.
#include "guidescope/content_bar.h"
#include "guidescope/core/help_rows.h"
#include "guidescope/help_package_instance.h"
#include "guidescope/help_view.h"
#include "guidescope/main_frame.h"
#include "guidescope/the_app.h"

#include "controls/tabs/tab_control.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPackage = QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/Help.kvhlp");
const QString kFolder = QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/");

class HelpViewTest : public ::testing::Test
{
protected:
    // Starts Guidescope in this process with the arguments after the program.
    void Start(const QStringList& arguments)
    {
        app.SetArguments(QStringList{u"Guidescope"_s} + arguments);
        ASSERT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        view = frame->GetHelpView();
        ASSERT_NE(view, nullptr);
        contents = frame->GetContentBar()->GetContents();
    }

    // Waits until the view has completed the page at the path below the package.
    bool Shows(const QString& relative)
    {
        return waitUntil([&] { return !view->GetBusy() && view->GetCurrentAddress() == kFolder + relative; }, 15000);
    }

    QString Heading()
    {
        return runScript(*view, u"document.getElementById('heading') ? document.getElementById('heading').textContent : ''"_s)
            .toString();
    }

    QString SelectedRow() const
    {
        const CTouchTreeItem* item = contents->GetItem(contents->GetSelection());
        return item ? item->m_text : QString();
    }

    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    CTheApp app;
    CMainFrame* frame = nullptr;
    CHelpView* view = nullptr;
    CTouchTreeControl* contents = nullptr;
};

TEST_F(HelpViewTest, StartPageWithItsLogoAndNoWayBack)
{
    Start({u"/lang"_s, u"1033"_s, u"/item"_s, u"Welcome?from=test"_s, kPackage});
    // A topic with a suffix is shown with it and selects no row.
    ASSERT_TRUE(waitUntil([&] { return view->currentUrl().query() == u"from=test"_s && !view->GetBusy(); }, 15000));
    EXPECT_EQ(Heading(), u"Welcome"_s);
    EXPECT_EQ(contents->GetSelection(), -1);

    view->NavigateTopic(QString());
    ASSERT_TRUE(waitUntil([&] { return !view->GetBusy() && view->currentUrl().path() == u"/intro.html"_s; }, 15000));
    EXPECT_EQ(runScript(*view, u"document.getElementById('title').textContent"_s).toString(), u"Guidescope"_s);
    ASSERT_TRUE(waitUntil([&] {
        return runScript(*view, u"document.getElementById('logo').complete && document.getElementById('logo').naturalWidth"_s)
                   .toInt() == 96;
    }));
    EXPECT_TRUE(view->CanGoBack());

    // A fresh view on the start page cannot go back.
    CHelpView fresh;
    fresh.resize(400, 300);
    fresh.show();
    fresh.NavigateTopic(QString());
    ASSERT_TRUE(fresh.WaitForDocumentComplete(15000));
    EXPECT_FALSE(fresh.CanGoBack());
    EXPECT_FALSE(fresh.CanGoForward());
}

TEST_F(HelpViewTest, ContextInTheGermanBookAndLinksBetweenFolders)
{
    Start({u"/pid"_s, u"0"_s, u"/lang"_s, u"1031"_s, u"/ctx"_s, u"17"_s, kPackage});
    ASSERT_TRUE(Shows(u"de/Saving.html"_s));
    EXPECT_EQ(Heading(), u"Speichern"_s);
    EXPECT_EQ(SelectedRow(), u"Speichern"_s);
    EXPECT_EQ(XmlGetAttribute(TheHelpPackage().GetBook(), u"langid"_s), u"1031"_s);
    frame->grab().save(QStringLiteral(TESSALY_BINARY_DIR "/guidescope_context_17.png"));

    // The German welcome page links to a topic whose page exists in the
    // English folder only: the English page is shown.
    ASSERT_TRUE(HelpRows::SelectTopicFile(*contents, u"Welcome"_s));
    ASSERT_TRUE(Shows(u"de/Welcome.html"_s));
    runScript(*view, u"document.getElementById('print').click()"_s);
    ASSERT_TRUE(Shows(u"en/Printing.html"_s));
    // The address changes before the page's text is there: wait for it.
    EXPECT_TRUE(waitUntil([&] { return Heading() == u"Printing"_s; }, 15000)) << Heading().toStdString();
    // Show topic in contents finds its row.
    frame->ExecuteCommand(ID_SHOW_TOPIC_IN_CONTENTS);
    EXPECT_EQ(SelectedRow(), u"Drucken (englisch)"_s);

    // Back and forward follow the history.
    ASSERT_TRUE(view->CanGoBack());
    frame->ExecuteCommand(ID_HELP_BACK);
    ASSERT_TRUE(Shows(u"de/Welcome.html"_s));
    EXPECT_TRUE(view->CanGoForward());

    // A link to a topic the package lacks: no error page, no loop, the
    // page stays.
    runScript(*view, u"document.getElementById('missing').click()"_s);
    EXPECT_FALSE(waitUntil([&] { return view->GetCurrentAddress() != kFolder + u"de/Welcome.html"_s; }, 1500));
    EXPECT_FALSE(view->GetBusy());
    EXPECT_EQ(Heading(), u"Willkommen"_s);
}

TEST_F(HelpViewTest, PagesAskForTheInterfaceLanguage)
{
    Start({u"/lang"_s, u"1031"_s, u"/item"_s, u"LANGUAGE"_s, kPackage});
    ASSERT_TRUE(Shows(u"de/Language.html"_s));
    EXPECT_EQ(SelectedRow(), u"Sprache der Seite"_s);
    ASSERT_TRUE(waitUntil([&] { return runScript(*view, u"document.getElementById('lang').textContent"_s) == u"DEU"_s; }));
}

TEST_F(HelpViewTest, ChooseLanguageOffersTheBooks)
{
    Start({u"/lang"_s, u"1031"_s, kPackage});
    // Without topic or context: the first contents entry, its row opened.
    ASSERT_TRUE(Shows(u"de/Welcome.html"_s));
    EXPECT_TRUE(contents->GetItem(0)->m_flags & TTI_EXPANDED);

    QStringList offered;
    int preselected = -1;
    recorder.QueueDialog(IDCANCEL, [&](CDialog& dialog) {
        auto* list = dialog.Item<QComboBox>(451);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            offered << list->itemText(i);
        preselected = list->currentIndex();
    });
    frame->ExecuteCommand(ID_CHOOSE_BOOK_LANGUAGE);
    EXPECT_EQ(offered, (QStringList{u"Titel (Deutsch)"_s, u"Title (English)"_s}));
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(XmlGetAttribute(TheHelpPackage().GetBook(), u"langid"_s), u"1031"_s);
    EXPECT_EQ(contents->GetItem(0)->m_text, u"Willkommen"_s);

    recorder.QueueDialog(IDOK, [](CDialog& dialog) { dialog.Item<QComboBox>(451)->setCurrentIndex(1); });
    frame->ExecuteCommand(ID_CHOOSE_BOOK_LANGUAGE);
    ASSERT_TRUE(Shows(u"en/Welcome.html"_s));
    EXPECT_EQ(contents->GetItem(0)->m_text, u"Welcome"_s);
    EXPECT_EQ(SelectedRow(), u"Welcome"_s);

    // The search filters the active tab's tree, whatever the case.
    frame->GetContentBar()->GetSearch()->setText(u"PRINT"_s);
    QStringList shown;
    for (int i = contents->GetNextVisibleItem(-1); i >= 0; i = contents->GetNextVisibleItem(i))
        shown << contents->GetItem(i)->m_text;
    EXPECT_EQ(shown, (QStringList{u"More"_s, u"Printing"_s}));
    frame->grab().save(QStringLiteral(TESSALY_BINARY_DIR "/guidescope_search.png"));
    frame->GetContentBar()->GetSearch()->clear();
    EXPECT_FALSE(contents->IsFilterActive());
}

} // namespace
