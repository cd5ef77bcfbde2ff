// ctest-label: webview;webengine
// The HTML view's page text, printing and a course question page evaluated
// through window.external, in the engine (one engine for the program).
#include "framework/html/live/html_print_commands.h"
#include "framework/html/live/html_view_text.h"
#include "framework/core/system_utilities.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/webview/html_view.h"
#include "tests/platform/webview/engine_test_support.h"
#include "platform/html/html_charset.h"
#include "platform/winapi/code_page.h"
#include "tests/model/formatter/qa/qa_format_fixture.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Starts the program, waits up to 30 seconds (recording a failure if it does not finish), and
// returns its standard output read as UTF-8.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the page count from the "Pages:" line of pdfinfo's output. When no such line is found it
// returns -1, so the page checks later fail instead of passing on a default.
int pdfPages(const QString& pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Runs each test against the base's CHtmlView, named view. documentHtml fetches the page's current
// markup through GetDocumentHTML and records a failure when that call fails.
class LiveViewTest : public EngineViewTest<CHtmlView>
{
protected:
    QString documentHtml()
    {
        QString text;
        EXPECT_TRUE(GetDocumentHTML(view, text));
        return text;
    }
};

// "€", "ä" and a character no Western code page holds.
const QString kText = QStringLiteral(u"Preis 5\u20ac, K\u00e4se, \u03a9");

// One charset: a name used in the test name, the charset written into the page's meta tag, and the
// code page the view must report for it.
struct CharsetCase
{
    const char* name;
    const char* charset;
    uint32_t codePage;
};

class PageTextTest : public LiveViewTest, public ::testing::WithParamInterface<CharsetCase>
{
};

TEST_P(PageTextTest, PageTextRoundTripsInItsCharset)
{
    const CharsetCase& c = GetParam();
    const QString page = QStringLiteral("<html><head><meta charset=\"%1\"><title>T</title></head><body><p id=p>%2</p></body></html>")
                             .arg(QLatin1String(c.charset), kText);
    // The page is written with encodeWithReferences in the case's code page, so characters the
    // code page lacks go into the file as character references.
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("page.html")),
                                       HtmlCharset::encodeWithReferences(c.codePage, page)));
    ASSERT_TRUE(load(path(QStringLiteral("page.html"))));
    // The view takes its code page from the meta charset, and the DOM text equals kText in both
    // cases, references included.
    EXPECT_EQ(HtmlGetCodePage(view), c.codePage);
    EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('p').textContent")).toString(), kText);

    const QString first = documentHtml();
    // The returned markup must carry no data-tsy-n attributes.
    EXPECT_FALSE(first.contains(QStringLiteral("data-tsy-n")));
    // What the charset cannot hold is a character reference, the rest stays.
    EXPECT_TRUE(first.contains(c.codePage == WinApi::CodePage::Utf8 ? kText : QStringLiteral(u"Preis 5\u20ac, K\u00e4se, &#937;")))
        << first.toStdString();
    // Loading the returned markup back in must leave the text, the code page and the markup itself
    // unchanged, so a read and write cycle is stable.
    ASSERT_TRUE(SetDocumentHTML(view, first));
    ASSERT_TRUE(view.WaitForDocumentComplete(15000));
    EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('p').textContent")).toString(), kText);
    EXPECT_EQ(HtmlGetCodePage(view), c.codePage);
    EXPECT_EQ(documentHtml(), first);

    // Saved in the page's charset.
    const QString saved = path(QStringLiteral("saved.html"));
    // The saved bytes are the returned markup encoded in the page's code page, the same way the
    // page was first written.
    ASSERT_TRUE(HtmlSaveToFile(view, saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), HtmlCharset::encodeWithReferences(c.codePage, first));
}

// The lambda names each instance after its case, so the tests show up as Utf8 and Western.
INSTANTIATE_TEST_SUITE_P(Charsets, PageTextTest,
                         ::testing::Values(CharsetCase{"Utf8", "utf-8", WinApi::CodePage::Utf8},
                                           CharsetCase{"Western", "windows-1252", WinApi::CodePage::Western}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveViewTest, LoadedTextKeepsItsDeclaredCharsetAndTheBaseOfThePage)
{
    // The image is 4 by 3, so a natural width of 4 proves the file was found and decoded.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    QDir().mkpath(path(QStringLiteral("course/img")));
    ASSERT_TRUE(image.save(path(QStringLiteral("course/img/pic.png"))));
    // The page declares windows-1252 and holds one raw byte above 0x7F in that code page.
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("course/page.html")),
                                       "<html><head><meta charset=windows-1252></head><body>\x80</body></html>"));
    ASSERT_TRUE(load(path(QStringLiteral("course/page.html"))));
    EXPECT_EQ(HtmlGetCodePage(view), WinApi::CodePage::Western);

    // A text declaring UTF-8 loaded into the windows-1252 page keeps its characters,
    // and its relative image resolves against the page's folder.
    ASSERT_TRUE(SetDocumentHTML(view, QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><p id=p>%1</p>"
                                                     "<img src=\"img/pic.png\"></body></html>")
                                          .arg(kText)));
    ASSERT_TRUE(view.WaitForDocumentComplete(15000));
    EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('p').textContent")).toString(), kText);
    // The new text's meta charset replaces the page's, so the view now reports UTF-8.
    EXPECT_EQ(HtmlGetCodePage(view), WinApi::CodePage::Utf8);
    // The image may still be loading when the document is complete, so this polls until it reports
    // width 4.
    EXPECT_TRUE(waitUntil([&] {
        return runScript(view, QStringLiteral("document.images[0].complete && document.images[0].naturalWidth")).toInt() == 4;
    }));
    // The page keeps reporting its file.
    EXPECT_EQ(view.GetLocationURL(), QFileInfo(path(QStringLiteral("course/page.html"))).canonicalFilePath());

    // Without a page the text gets a private root.
    CHtmlView fresh;
    // With an empty base, the text still loads and renders in a view that has no page of its own.
    ASSERT_TRUE(HtmlLoadFromText(fresh, QStringLiteral("<p id=p>private</p>"), QString()));
    ASSERT_TRUE(fresh.WaitForDocumentComplete(15000));
    EXPECT_EQ(runScript(fresh, QStringLiteral("document.getElementById('p').textContent")).toString(), QStringLiteral("private"));
}

// With page scripts off nothing answers in the page's own world: the page
// text is read in the host's world.
TEST_F(LiveViewTest, PageTextOfAViewWithPageScriptsOff)
{
    // Scripts are turned off before loading, so the inline script that would rewrite p to "ran"
    // never runs.
    view.SetPageScriptsEnabled(false);
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("off/page.html")),
                                       "<html><head><title>T</title></head><body><p id=p>kept</p>"
                                       "<script>document.getElementById('p').textContent = 'ran';</script></body></html>"));
    ASSERT_TRUE(load(path(QStringLiteral("off/page.html"))));
    const QString text = documentHtml();
    EXPECT_TRUE(text.contains(QStringLiteral("<p id=\"p\">kept</p>"))) << text.toStdString();
    // HtmlGetSource must also give text for such a view.
    EXPECT_FALSE(HtmlGetSource(view).isEmpty());

    const QString saved = path(QStringLiteral("off/saved.html"));
    ASSERT_TRUE(HtmlSaveToFile(view, saved));
    const HtmlDocument written = HtmlDocument::load(saved);
    EXPECT_EQ(written.elementById(QStringLiteral("p")).textContent(), QStringLiteral("kept"));
    // The saved file keeps the script element: turning scripts off stops the script from running,
    // not from being written out.
    EXPECT_EQ(written.elementsByTag(QStringLiteral("script")).size(), 1);
}

TEST(PrintTemplateTest, LookupFollowsTheProfileThenTheProgramFolder)
{
    QTemporaryDir dir;
    // Formatting "%s" alone yields the language abbreviation by itself, which the localised file
    // name embeds.
    const QString abbreviation = FormatWithLanguageAbbrev(QStringLiteral("%s"));
    ASSERT_FALSE(abbreviation.isEmpty());
    const QString program = dir.filePath(QStringLiteral("bin"));
    const QString localised = dir.filePath(QStringLiteral("Print") + abbreviation + QStringLiteral(".html"));
    const QString plain = dir.filePath(QStringLiteral("Print.html"));
    // The setting names a file in the temporary folder, with "%s" where the abbreviation goes.
    const QString setting = dir.filePath(QStringLiteral("Print%s.html"));
    // One lookup: the files to create, the setting value, whether Ctrl is held, and the path
    // FindPrintTemplate must return, empty for none.
    struct Case
    {
        const char* name;
        QStringList files;
        QString value;
        bool ctrl;
        QString expected;
    };
    // With a setting, only its localised and then its plain form are tried, even when the program
    // folder has Print.html. With no setting, the program folder's Print.html wins over
    // PrintTemplate.html. Holding Ctrl finds nothing.
    const QList<Case> cases = {
        {"localised first", {localised, plain}, setting, false, localised},
        {"plain when no localised", {plain}, setting, false, plain},
        {"missing named file", {program + QStringLiteral("/Print.html")}, setting, false, QString()},
        {"program folder Print.html", {program + QStringLiteral("/Print.html"), program + QStringLiteral("/PrintTemplate.html")},
         QString(), false, program + QStringLiteral("/Print.html")},
        {"program folder PrintTemplate.html", {program + QStringLiteral("/PrintTemplate.html")}, QString(), false,
         program + QStringLiteral("/PrintTemplate.html")},
        {"nothing", {}, QString(), false, QString()},
        {"ctrl held", {localised, plain}, setting, true, QString()},
    };
    for (const Case& c : cases) {
        // The folder is wiped and the program folder recreated for each case, so the files of one
        // case cannot satisfy another.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(program);
        for (const QString& file : c.files)
            ASSERT_TRUE(TestSupport::writeFile(file, "<html></html>"));
        EXPECT_EQ(FindPrintTemplate(c.value, program, c.ctrl), c.expected) << c.name;
    }
}

TEST_F(LiveViewTest, PagePrintsThroughTheDialogAndWindowPrint)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "poppler-utils (pdfinfo, pdftotext) is missing: run scripts/install-deps.sh";
    QByteArray body;
    // 120 paragraphs are printed, and the page-count checks below expect them to fill more than
    // one page.
    for (int i = 1; i <= 120; ++i)
        body += "<p>Printed line " + QByteArray::number(i) + "</p>";
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("print/page.html")), "<html><body>" + body + "</body></html>"));
    ASSERT_TRUE(load(path(QStringLiteral("print/page.html"))));

    const QString pdf = path(QStringLiteral("page.pdf"));
    // Builds a callback that sets a printer to write PDF to the given file; the queued print
    // dialog answer carries it.
    const auto toPdf = [](const QString& file) {
        return [file](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
        };
    };
    // The first print dialog is answered with true and the PDF setup, so ExecPrint writes the page
    // to the file.
    recorder.QueuePrintDialog(true, toPdf(pdf));
    ExecPrint(view, OLECMDID_PRINT);
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Printed line 1\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Printed line 120")));
    const int pages = pdfPages(pdf);
    EXPECT_GT(pages, 1);

    // The page's own print call asks for the Print command.
    recorder.QueuePrintDialog(false);
    // The script ends with 1 so runScript has a plain value to return.
    runScript(view, QStringLiteral("window.print(); 1"));
    // window.print brings up a second print dialog, which shows in the recorder's count.
    ASSERT_TRUE(waitUntil([&] { return recorder.printDialogs() == 2; }));

    // Page Preview lays out as many pages as were printed, the first with text.
    ExecPrint(view, OLECMDID_PRINTPREVIEW);
    // One preview is recorded, laying out as many pages as pdfinfo counted for the printed PDF.
    // The dialog count staying at 2 shows that preview opens no print dialog.
    ASSERT_EQ(recorder.previewPageCounts().size(), 1);
    EXPECT_EQ(recorder.previewPageCounts().first(), pages);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Printed line 1\n")));
    EXPECT_EQ(recorder.printDialogs(), 2);
}

// ---- a course page of the question formatter, answered in the engine

class CoursePageTest : public QaFormatFixture
{
};

// Sends a press and a release for each character straight to the widget, with no key code and the
// character as the event text.
void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    }
}

TEST_F(CoursePageTest, AnswersTypedInThePageAreEvaluatedThroughTheHost)
{
    QTemporaryDir course;
    const QString file = course.filePath(QStringLiteral("test.html"));
    // The formatter writes the course page for the test database's test source.
    ASSERT_TRUE(formatter->FormatToFile(database.GetTestSource(false), file));
    // The page carries its database as a data island, as course pages do; the
    // engine's own DOM mangles it, the served text keeps it.
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QString html = QString::fromUtf8(page.readAll());
    page.close();
    QFile qadb(fixtureDatabasePath());
    ASSERT_TRUE(qadb.open(QIODevice::ReadOnly));
    QString island = QString::fromUtf8(qadb.readAll());
    // The XML declaration, with an optional leading byte-order mark, is removed from the database
    // text. The rest is then placed as an xml element with id xmlQA just before </body>.
    island.remove(QRegularExpression(QStringLiteral("^\\x{FEFF}?<\\?xml[^>]*\\?>")));
    html.replace(QStringLiteral("</body>"), QStringLiteral("<xml id=\"xmlQA\">") + island + QStringLiteral("</xml>\n</body>"));
    ASSERT_TRUE(TestSupport::writeFile(file, html.toUtf8()));

    MessageBoxRecorder recorder;
    CHtmlView view;
    view.resize(900, 700);
    view.show();
    view.activateWindow();
    int evaluations = 0;
    // Each call counts itself and evaluates the calling page's forms with a fresh CDatabaseQA,
    // passing the first text argument as the ident. Its result goes back to the page as a boolean.
    const auto evaluate = [&](ExternalCall& call) {
        CDatabaseQA pageDatabase;
        const QString ident = call.text(0);
        ++evaluations;
        return QVariant(pageDatabase.EvaluateForms(call.page, &ident));
    };
    // The page can call three methods through window.external. The two evaluators share one
    // handler and differ only in how many text arguments they take.
    view.SetExternalMethods({
        {QStringLiteral("IsTessalyStandAlone"), {}, ExternalResult::Bool, false, [](ExternalCall&) { return QVariant(true); }},
        {QStringLiteral("EvalQA"), {ExternalArg::Text}, ExternalResult::Bool, true, evaluate},
        {QStringLiteral("EvalQA2"), {ExternalArg::Text, ExternalArg::Text}, ExternalResult::Bool, true, evaluate},
    });
    view.Navigate(file);
    ASSERT_TRUE(view.WaitForDocumentComplete(15000));

    // A right choice, a wrong choice, and the gaps: two typed, one chosen.
    const auto js = [&](const QString& script) { return runScript(view, script); };
    // The second input of QSINGLE and of QMULTI is clicked. The expected feedback shows this is
    // the right choice for the first and a wrong one for the second.
    js(QStringLiteral("document.querySelectorAll('#QSINGLE input')[1].click();"
                      "document.querySelectorAll('#QMULTI input')[1].click(); 1"));
    // Key events go to the web view's focus proxy, the widget that receives its keyboard input.
    QWidget* keys = view.webView()->focusProxy();
    ASSERT_NE(keys, nullptr);
    keys->setFocus();
    const char* gaps[] = {"Paris", "102"};
    for (int i = 0; i < 2; ++i) {
        // Each gap input is focused by script, then typed into with key events, then polled until
        // its value matches the typed text.
        js(QStringLiteral("document.querySelectorAll('#QGAP input')[%1].focus(); 1").arg(i));
        typeText(keys, QString::fromLatin1(gaps[i]));
        ASSERT_TRUE(waitUntil([&] {
            return js(QStringLiteral("document.querySelectorAll('#QGAP input')[%1].value").arg(i)).toString()
                == QLatin1String(gaps[i]);
        })) << gaps[i];
    }
    // The select's third option is chosen by script. The button click then sends the answers to
    // the host, and the wait ends once the handler has run.
    js(QStringLiteral("document.querySelectorAll('#QGAP select')[0].selectedIndex = 2; 1"));
    js(QStringLiteral("document.querySelector('button.QAbutton').click(); 1"));
    ASSERT_TRUE(waitUntil([&] { return evaluations > 0; }));

    // Reads the class and text of the feedback element whose id is "H" plus the question ident.
    // When there is no such element it returns an empty string, so the startsWith checks fail.
    const auto feedback = [&](const char* ident) {
        return js(QStringLiteral("var b = document.getElementById('H%1'); b ? b.className + ': ' + b.innerText : ''")
                      .arg(QLatin1String(ident)))
            .toString();
    };
    EXPECT_TRUE(feedback("QSINGLE").startsWith(QStringLiteral("qapassed: "))) << feedback("QSINGLE").toStdString();
    EXPECT_TRUE(feedback("QSINGLE").contains(QStringLiteral("Correct!")));
    EXPECT_TRUE(feedback("QGAP").contains(QStringLiteral("Correct!"))) << feedback("QGAP").toStdString();
    EXPECT_TRUE(feedback("QMULTI").startsWith(QStringLiteral("qafailed: "))) << feedback("QMULTI").toStdString();
    EXPECT_TRUE(feedback("QMULTI").contains(QStringLiteral("Sorry, but this is wrong.")));
    // What the learner typed is still there.
    EXPECT_EQ(js(QStringLiteral("document.querySelectorAll('#QGAP input')[0].value")).toString(), QStringLiteral("Paris"));
    // No message box was left unanswered during the run.
    EXPECT_EQ(recorder.unanswered(), 0);
}

} // namespace
