// ctest-label: webview;webengine
// The engine library that views load on first use: where it is found, what a
// file that is not the library gives, and a program whose library is missing
// (one message, empty views, nothing breaks); the programs with views start
// without the engine's libraries.
#include "platform/classlib/message_box_recorder.h"
#include "platform/webview/html_engine.h"
#include "platform/webview/html_view.h"
#include "platform/webview/webview_strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks how the engine library is found and what a program does without it. HtmlEngine::load
// tries a list of candidate paths, and these tests expect the first path that really is the
// library to win, the same engine to come back for the whole program, and an error naming the
// library otherwise. EngineLibraryTest keeps the default list from when each test is built and
// puts it back in TearDown, so a test that points the engine at an empty folder does not affect
// the tests after it. The last test reads each built program's dynamic section with readelf to
// check the engine's libraries are not linked at start.
QString builtLibrary()
{
    const QStringList candidates = HtmlEngine::candidates();
    // Only a regular file counts, so a folder at a candidate path is passed over; an empty result
    // means no candidate exists, and the first test stops at its ASSERT.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [](const QString& path) { return QFileInfo(path).isFile(); });
    return found == candidates.end() ? QString() : *found;
}

// Restores where the program looks for its engine after a test moved it.
class EngineLibraryTest : public ::testing::Test
{
protected:
    // Runs after every test, including one that replaced the list with setCandidatesForTesting, so
    // later tests search the defaults again.
    void TearDown() override { HtmlEngine::setCandidatesForTesting(m_defaults); }

    QTemporaryDir dir;
    const QStringList m_defaults = HtmlEngine::candidates();
};

TEST_F(EngineLibraryTest, TheFirstCandidateThatIsTheLibraryLoads)
{
    const QString library = builtLibrary();
    ASSERT_FALSE(library.isEmpty()) << "a test program of the build finds the library the build made: "
                                    << HtmlEngine::candidates().join(u' ').toStdString();
    // Has the library's own file name but sits in a folder that is never made, so the error for it
    // can be checked to name the library.
    const QString missing = dir.filePath(QStringLiteral("missing/") + QString::fromLatin1(kHtmlEngineLibraryName));
    // A plain text file with a library-like suffix, so loading fails on the content and not only
    // because the file is missing.
    const QString notALibrary = dir.filePath(QStringLiteral("text.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();

    struct Case
    {
        QStringList candidates;
        bool loads;
    };
    // Each row gives a candidate order and whether loading must succeed. The library after two bad
    // paths still loads, and the library first wins before the missing path is tried. An empty
    // list, a missing file, a text file or a folder must each fail with an error.
    const Case cases[] = {
        {{missing, notALibrary, library}, true},
        {{library, missing}, true},
        {{}, false},
        {{missing}, false},
        {{notALibrary}, false},
        {{dir.path()}, false}, // a folder of that name is no library
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.candidates.join(u' ').toStdString());
        QString error;
        HtmlEngine* engine = HtmlEngine::load(c.candidates, &error);
        EXPECT_EQ(engine != nullptr, c.loads);
        // A second load that lists only the library must return the same pointer.
        if (c.loads)
            EXPECT_EQ(engine, HtmlEngine::load({library}, nullptr)) << "one engine per program";
        else
            EXPECT_FALSE(error.isEmpty());
    }
    // The loop above only checks that the error is non-empty; here its text must contain the
    // library's file name.
    QString error;
    HtmlEngine::load({missing}, &error);
    EXPECT_TRUE(error.contains(QString::fromLatin1(kHtmlEngineLibraryName))) << error.toStdString();
}

TEST_F(EngineLibraryTest, TheEngineFindsTheApplicationsSharedOpenGLContextWhenItLoads)
{
    // Made when the engine loads, not with the application object (that
    // loads the OpenGL driver before the frame shows); without it the engine
    // ends the program when its first page is shown on a display server.
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    // Neither the share context nor the sharing attribute may be set before HtmlEngine::get, and
    // both must be set after it.
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    ASSERT_NE(HtmlEngine::get(), nullptr);
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
}

TEST_F(EngineLibraryTest, WithoutItsLibraryAProgramSaysSoOnceAndItsViewsStayEmpty)
{
    // The only candidate is a file that does not exist in the empty temporary folder, so both
    // views below run without an engine.
    HtmlEngine::setCandidatesForTesting({dir.filePath(QString::fromLatin1(kHtmlEngineLibraryName))});
    MessageBoxRecorder recorder;
    CHtmlView first;
    CHtmlView second;
    first.resize(400, 300);
    first.show();

    // Making two views and showing one gives exactly one message, with its id, the folder it
    // searched, and no %1 left unfilled.
    ASSERT_EQ(recorder.messages().size(), 1);
    const MessageBoxRequest& message = recorder.messages().constFirst();
    EXPECT_EQ(message.stringId, uint32_t(WebViewText::EngineNotLoaded));
    EXPECT_TRUE(message.text.contains(dir.path())) << "names where it looked: " << message.text.toStdString();
    EXPECT_FALSE(message.text.contains(QStringLiteral("%1")));

    // Every call below must return quietly with an empty or false result on either view, whether
    // or not it was shown.
    for (CHtmlView* view : {&first, &second}) {
        EXPECT_FALSE(view->engineStarted());
        EXPECT_EQ(view->webView(), nullptr);
        EXPECT_EQ(view->page(), nullptr);
        view->Navigate(QStringLiteral("about:blank"));
        EXPECT_FALSE(view->GetBusy()) << "nothing is loading";
        EXPECT_TRUE(view->LoadText(QStringLiteral("<p>text</p>")));
        EXPECT_FALSE(view->GetBusy());
        view->GoBack();
        view->Refresh();
        view->Stop();
        view->SetPageScriptsEnabled(false);
        view->AddApplicationScript(QStringLiteral("script"), QStringLiteral("1;"));
        view->SetRemoteContentAllowed(true);
        EXPECT_TRUE(view->WaitForSnapshot(CHtmlView::World::Main, 100).isNull());
        EXPECT_TRUE(view->GetLocationName().isEmpty());
        EXPECT_TRUE(view->servedBytes().isEmpty());
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        EXPECT_FALSE(view->PrintToPrinter(printer));
        EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_COPY_HTML, CCmdTarget::Route::Execute, nullptr));
    }
    EXPECT_EQ(recorder.messages().size(), 1) << "told once, not for each view or call";
    EXPECT_EQ(CHtmlView::profile(), nullptr);
}

// The libraries a program file names to be loaded with it.
QStringList neededLibraries(const QString& program)
{
    QProcess readelf;
    readelf.start(QStandardPaths::findExecutable(QStringLiteral("readelf")), {QStringLiteral("-d"), program});
    // Whatever output exists after at most 30000 ms is parsed; if nothing is read, the list is
    // empty and the Widgets check below fails.
    readelf.waitForFinished(30000);
    QStringList needed;
    for (const QByteArray& line : readelf.readAllStandardOutput().split('\n')) {
        const qsizetype open = line.indexOf("Shared library: [");
        // 17 is the length of the marker "Shared library: [", so mid takes the name up to the last
        // ']'; a line ending in "[libc.so.6]" yields libc.so.6.
        if (open >= 0)
            needed.append(QString::fromUtf8(line.mid(open + 17, line.lastIndexOf(']') - open - 17)));
    }
    return needed;
}

TEST(ProgramsWithViews, StartWithoutTheEngineLinked)
{
    if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
        GTEST_SKIP() << "readelf is not installed";
    const QString bin = QStringLiteral(TESSALY_BINARY_DIR "/bin/");
    int checked = 0;
    // Programs not built in this configuration are skipped one by one; if none exists, the whole
    // test is skipped rather than passing with nothing checked.
    for (const char* name : {"Duzedorivu", "Quizmint", "Ziveraro", "Classwarden", "Guidescope"}) {
        const QString program = bin + QString::fromLatin1(name);
        if (!QFileInfo(program).isFile())
            continue; // not configured in this build
        ++checked;
        const QStringList needed = neededLibraries(program);
        // Finding Widgets shows the needed list was parsed; any needed name containing WebEngine
        // or Qt6Quick then fails.
        EXPECT_TRUE(needed.contains(QStringLiteral("libQt6Widgets.so.6"))) << name << ": " << needed.join(u' ').toStdString();
        for (const QString& library : needed)
            EXPECT_FALSE(library.contains(QStringLiteral("WebEngine")) || library.contains(QStringLiteral("Qt6Quick")))
                << name << " loads " << library.toStdString() << " at its start";
    }
    if (checked == 0)
        GTEST_SKIP() << "no program with views in this build";
}

} // namespace
