/*
 * Times three web view operations with Google Benchmark inside an offscreen Qt application:
 * calling a page's EvalQA external method from script, taking a snapshot of a large document, and
 * showing a normal page after one whose script never ends. Each benchmark builds its own page in a
 * temporary directory. Each one drives the view by running short nested event loops until a
 * callback fires or an expected title appears. main sets the platform and engine environment and a
 * private registry folder before the QApplication is made, and the benchmarks then run inside that
 * application.
 */
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/pre_application.h"
#include "platform/webview/html_view.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/web_host_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Error and message reporter that discards every report passed to it, so setup failures are only
// seen through the benchmarks' own checks.
class Silent final : public IErrorReporter
{
public:
    void Report(const QString&) override {}
};

// Runs the script in the view's page and returns its result, spinning a 1 ms event loop again and
// again until the asynchronous callback has set done. The callback captures these locals by
// reference, so this must not return before the callback fires.
QVariant runScript(CHtmlView& view, const QString& script)
{
    bool done = false;
    QVariant result;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    while (!done) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result;
}

// The test page of the question fixture with its database as a data island,
// shown with the preview's evaluation methods.
struct EvalPage
{
    QTemporaryDir dir;
    CHtmlView view;
    // True only when every setup step succeeded and the document finished loading within 30 s.
    bool ready = false;

    EvalPage()
    {
        Silent silent;
        SetErrorReporter(&silent);
        SetUserMessageReporter(&silent);
        CDatabaseQA database;
        CFormatterQA formatter;
        const QString source = QStringLiteral(TESSALY_SOURCE_DIR "/tests/data/questions/all_types.qadb");
        const QString file = dir.filePath(QStringLiteral("test.html"));
        // Any failed load or format step returns early with ready still false.
        if (!database.Load(source) || !formatter.LoadFormatFile(QStringLiteral(TESSALY_SOURCE_DIR "/templates"))
            || !formatter.FormatToFile(database.GetTestSource(false), file))
            return;
        QFile page(file);
        QFile island(source);
        if (!page.open(QIODevice::ReadWrite) || !island.open(QIODevice::ReadOnly))
            return;
        QString html = QString::fromUtf8(page.readAll());
        QString xml = QString::fromUtf8(island.readAll());
        // Strips an optional byte order mark and the XML declaration at the very start, e.g.
        // '<?xml version="1.0"?><qa>' becomes '<qa>', so the text can sit inside the HTML as an
        // element.
        xml.remove(QRegularExpression(QStringLiteral("^\\x{FEFF}?<\\?xml[^>]*\\?>")));
        // Puts the database before each closing body tag as an xml element with id xmlQA. The file
        // is then truncated and rewritten in place.
        html.replace(QStringLiteral("</body>"), QStringLiteral("<xml id=\"xmlQA\">") + xml + QStringLiteral("</xml></body>"));
        page.resize(0);
        page.write(html.toUtf8());
        page.close();
        // Each EvalQA call makes a fresh database object and evaluates the calling page's forms
        // for the identifier passed as the first text argument.
        const auto evaluate = [](ExternalCall& call) {
            CDatabaseQA pageDatabase;
            const QString ident = call.text(0);
            return QVariant(pageDatabase.EvaluateForms(call.page, &ident));
        };
        view.SetExternalMethods({{QStringLiteral("EvalQA"), {ExternalArg::Text}, ExternalResult::Bool, true, evaluate}});
        view.Navigate(file);
        ready = view.WaitForDocumentComplete(30000);
        // Reporters are reset only after the page has loaded, so load-time reports are discarded
        // too.
        SetErrorReporter(nullptr);
        SetUserMessageReporter(nullptr);
    }
};

// Before timing starts, clicks the second input inside #QSINGLE once. Each timed iteration then
// runs one script that calls EvalQA 100 times and counts the true results, so one iteration's time
// covers 100 calls.
void BM_EvalQA100(benchmark::State& state)
{
    EvalPage page;
    if (!page.ready) {
        state.SkipWithError("The test page did not load");
        return;
    }
    Silent silent;
    SetUserMessageReporter(&silent);
    runScript(page.view, QStringLiteral("document.querySelectorAll('#QSINGLE input')[1].click(); 1"));
    for (auto _ : state) {
        const QVariant passed = runScript(page.view, QStringLiteral(
            "var n = 0; for (var i = 0; i < 100; i++) n += window.external.EvalQA('TEST') ? 1 : 0; n"));
        // Fewer than 100 true results marks the run as failed.
        if (passed.toInt() != 100)
            state.SkipWithError("EvalQA failed");
    }
    SetUserMessageReporter(nullptr);
}
BENCHMARK(BM_EvalQA100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Snapshot1MB(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray body;
    // Appends numbered paragraphs, each with a bold number and a text input, until the body
    // reaches 1 MiB (1,048,576 bytes), so the last paragraph pushes it a little past that size.
    for (int i = 0; body.size() < 1024 * 1024; ++i)
        body += "<p id=\"p" + QByteArray::number(i) + "\">Paragraph <b>" + QByteArray::number(i)
            + "</b> of a long page <input name=\"f" + QByteArray::number(i) + "\" value=\"v\"></p>\n";
    QFile file(dir.filePath(QStringLiteral("big.html")));
    // A negative write result means the write failed.
    if (!file.open(QIODevice::WriteOnly) || file.write("<html><body>" + body + "</body></html>") < 0) {
        state.SkipWithError("No page");
        return;
    }
    file.close();
    CHtmlView view;
    view.Navigate(file.fileName());
    if (!view.WaitForDocumentComplete(30000)) {
        state.SkipWithError("The page did not load");
        return;
    }
    for (auto _ : state) {
        // Each iteration takes a snapshot of the main world's document, waiting up to 60 s.
        // DoNotOptimize keeps the body call from being dropped as unused.
        const HtmlDocument document = view.WaitForSnapshot(CHtmlView::World::Main, 60000);
        if (document.isNull())
            state.SkipWithError("No snapshot");
        benchmark::DoNotOptimize(document.body());
    }
}
BENCHMARK(BM_Snapshot1MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// How long a view takes to show the next page after the page it showed hung:
// a question preview's way (each page a text loaded at the view's one
// address), from the load of the normal page until it shows.
void BM_HungPageRecovery(benchmark::State& state)
{
    QTemporaryDir dir;
    // Each iteration builds and shows a fresh view, so a view left busy by the looping script
    // never carries into the next measurement.
    for (auto _ : state) {
        CHtmlView view;
        view.resize(800, 600);
        view.show();
        // Both pages are loaded as text at the same address: the folder's root with the path
        // /preview.html.
        QUrl address = PageRoots::instance().addFolder(dir.path());
        address.setPath(QStringLiteral("/preview.html"));
        // Polls the title shown by the view every 1 ms for up to 120 s and reports whether it
        // matched.
        const auto waitForTitle = [&view](const QString& title) {
            QElapsedTimer limit;
            limit.start();
            while (view.GetLocationName() != title && limit.elapsed() < 120000) {
                QEventLoop loop;
                QTimer::singleShot(1, &loop, &QEventLoop::quit);
                loop.exec();
            }
            return view.GetLocationName() == title;
        };
        view.LoadText(QStringLiteral("<title>Loops</title><p>loops</p><script>for (;;) {}</script>"), address);
        // The clock starts only after the looping page's title has shown, so the time covers just
        // the switch to the normal page.
        if (!waitForTitle(QStringLiteral("Loops"))) {
            state.SkipWithError("The looping page did not start");
            return;
        }
        QElapsedTimer elapsed;
        elapsed.start();
        view.LoadText(QStringLiteral("<title>Normal</title><p>normal</p>"), address);
        if (!waitForTitle(QStringLiteral("Normal"))) {
            state.SkipWithError("The normal page did not show");
            return;
        }
        // Manual time is given in seconds: 250,000,000 ns elapsed gives 0.25, reported as 250 ms.
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
    }
}
// One iteration per repetition and five repetitions, so each measurement is a single recovery.
BENCHMARK(BM_HungPageRecovery)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    // These are defaults that a caller can override by setting the variable first: draw offscreen
    // and run the engine without the GPU.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // The engine's sandbox refuses to run as root.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Points TESSALY_REGISTRY_DIR at a temporary folder that lives until main returns.
    QTemporaryDir registry;
    qputenv("TESSALY_REGISTRY_DIR", QFile::encodeName(registry.path()));
    // Hooks run after the environment is set and before QApplication exists.
    RunBeforeApplicationHooks();
    QApplication app(argc, argv);
    // QApplication has already removed the Qt options it recognizes from argc and argv, and
    // benchmark::Initialize parses the flags that remain.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
