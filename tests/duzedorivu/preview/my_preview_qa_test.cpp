// ctest-label: duzedorivu;webengine
// The question preview in the engine: a question of the fixture database
// shown with its picture, answered through the page and checked by the
// page's button and by the host methods, with nothing written to disk.
#include "duzedorivu/my_preview_qa.h"

#include "framework/core/error_reporter.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/database_qa.h"
#include "platform/webview/page_roots.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kGroup = u"QA0F3C5A7E2B8D41C69E0A1B2C3D4E5F60"_s;
const QString kQuestion = u"QA8B1E0D9C7A6F45E3B2C1D0E9F8A7B6C5"_s;

// Lists files and folders, hidden ones included, at every depth, sorted so that two listings
// compare equal whatever order the iterator returns them in.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

class MyPreviewQATest : public ::testing::Test
{
protected:
    // The database is copied into a temporary folder with a four-by-three picture next to it, so
    // the preview reads only copies and any file it wrote would show up in filesBelow.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The shared formatter state is reset here and again in TearDown, so no state passes
        // between tests.
        CFormatterGlobals::Instance().Reset();
        formatter = std::make_unique<CFormatterQA>();
        const QString templates = QDir::cleanPath(TestSupport::dataPath() + u"/../../templates"_s);
        ASSERT_TRUE(formatter->LoadFormatFile(templates));
        databasePath = folder.filePath(u"Capitals.qadb"_s);
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath() + u"/duzedorivu/preview-choice.qadb"_s, databasePath));
        ASSERT_TRUE(QDir(folder.path()).mkpath(u"images"_s));
        QImage flag(4, 3, QImage::Format_RGB32);
        flag.fill(Qt::blue);
        ASSERT_TRUE(flag.save(folder.filePath(u"images/flag.png"_s)));
        ASSERT_TRUE(database.Load(databasePath));
        view = std::make_unique<CMyPreviewQA>(database);
        view->resize(800, 600);
        view->show();
    }
    void TearDown() override
    {
        // The view is destroyed before the shared formatter state is reset, rather than by the
        // member destructors that run only after TearDown.
        view.reset();
        CFormatterGlobals::Instance().Reset();
    }

    bool show(const QString& ident)
    {
        // The preview head is put before the item's source; the call is true only when the page
        // both loads and completes within 15 seconds.
        return view->ShowSource(*formatter, CFormatterQA::PreviewHead + database.GetItemSource(ident, true))
               && view->WaitForDocumentComplete(15000);
    }
    // The page's visible text is read through a script run in the view.
    QString pageText() { return runScript(*view, u"document.body.innerText"_s).toString(); }

    QTemporaryDir folder;
    QString databasePath;
    MessageBoxRecorder recorder;
    CDatabaseQA database;
    std::unique_ptr<CFormatterQA> formatter;
    std::unique_ptr<CMyPreviewQA> view;
};

} // namespace

TEST_F(MyPreviewQATest, QuestionAnsweredInThePageShowsTheRightAndTheWrongFeedback)
{
    // The folder listing taken before showing anything is compared at the end, to prove the
    // preview wrote nothing.
    const QStringList before = filesBelow(folder.path());
    ASSERT_TRUE(show(kQuestion));
    EXPECT_TRUE(pageText().contains(u"Which city is the capital of France?"_s)) << pageText().toStdString();
    // The page stands in the database folder: its relative picture loads.
    EXPECT_EQ(QFileInfo(PageRoots::instance().localPathOf(view->PreviewAddress())).absolutePath(),
              QFileInfo(folder.path()).canonicalFilePath());
    // A natural width of 4 matches the saved picture, so the relative picture loaded.
    EXPECT_TRUE(waitUntil([&] { return runScript(*view, u"document.getElementById('flag').naturalWidth"_s).toInt() == 4; }));
    EXPECT_TRUE(runScript(*view, u"window.external.IsTessalyStandAlone()"_s).toBool());

    // Each case picks a radio button, runs a check through the button or a host method, and names
    // the feedback it expects and the feedback that must be gone.
    struct Case
    {
        const char* how;
        int answer; // index of the radio button
        QString check;
        QString feedback;
        QString notShown;
    } cases[] = {
        {"button, right", 1, u"document.querySelector('button.QAbutton').click(); true"_s, u"Correct!"_s,
         u"Sorry, but this is wrong."_s},
        {"EvalQA, wrong", 0, u"window.external.EvalQA('%1')"_s.arg(kQuestion), u"Sorry, but this is wrong."_s,
         u"Correct!"_s},
        {"EvalQA2, right", 1, u"window.external.EvalQA2('%1', 'anything')"_s.arg(kQuestion), u"Correct!"_s,
         u"Sorry, but this is wrong."_s},
        {"EvalQA2, wrong", 2, u"window.external.EvalQA2('%1', '')"_s.arg(kQuestion), u"Sorry, but this is wrong."_s,
         u"Correct!"_s},
    };
    for (const Case& c : cases) {
        // The radio button is clicked in the page before the check, so the check grades that
        // answer.
        runScript(*view, u"document.querySelectorAll('form input[type=radio]')[%1].click(); true"_s.arg(c.answer));
        EXPECT_TRUE(runScript(*view, c.check).toBool()) << c.how;
        // Feedback may appear after a delay, so the page text is polled until it shows up.
        EXPECT_TRUE(waitUntil([&] { return pageText().contains(c.feedback); })) << c.how << "\n"
                                                                                 << pageText().toStdString();
        // The previous case's feedback has to be gone, so each check replaces it instead of adding
        // to it.
        EXPECT_FALSE(pageText().contains(c.notShown)) << c.how;
    }
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_EQ(filesBelow(folder.path()), before);
}

TEST_F(MyPreviewQATest, PreviewsElsewhereLeaveNothingBehind)
{
    const QStringList before = filesBelow(folder.path());
    ASSERT_TRUE(show(kGroup));
    EXPECT_TRUE(pageText().contains(u"Which city is the capital of France?"_s));
    const QUrl first = view->PreviewAddress();
    // While it is shown, the first page's address resolves.
    ASSERT_TRUE(PageRoots::instance().resolve(first, view->viewer()).ok);

    // The same database without a path previews in a folder of the view's own.
    database.path.clear();
    const QString privateFolder = view->PreviewFolder();
    ASSERT_FALSE(privateFolder.isEmpty());
    EXPECT_NE(QFileInfo(privateFolder).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    ASSERT_TRUE(show(kQuestion));
    EXPECT_TRUE(pageText().contains(u"Which city is the capital of France?"_s));
    // Showing another page releases the first address.
    EXPECT_FALSE(PageRoots::instance().resolve(first, view->viewer()).ok);
    EXPECT_TRUE(filesBelow(privateFolder).isEmpty());

    const QUrl second = view->PreviewAddress();
    // Navigating to a blank page releases the second address too.
    view->NavigateBlank();
    EXPECT_TRUE(view->WaitForDocumentComplete(15000));
    EXPECT_EQ(view->currentUrl(), QUrl(u"about:blank"_s));
    EXPECT_FALSE(PageRoots::instance().resolve(second, view->viewer()).ok);

    view.reset();
    // Destroying the view removes its private folder, and the database folder ends up with the
    // same listing as before.
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
    EXPECT_EQ(filesBelow(folder.path()), before);
}
