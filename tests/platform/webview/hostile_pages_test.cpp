// ctest-label: webview;webengine
// Hostile pages against the web view host, in the engine: a page that tries
// to send its folder's secrets out, pages that hang (at load, after a click,
// while printing), dialog loops and a text longer than the screen, a table
// wider than the paper, and texts loaded over pages on disk.
#include "platform/webview/desktop_opener.h"
#include "platform/webview/html_view.h"
#include "platform/webview/page_dialog.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/page_watchdog.h"
#include "platform/webview/webview_strings.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(TestSupport::dataPath(QStringLiteral("webview/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(TestSupport::writeFile(path, bytes)) << path.toStdString();
}

// Gone or ended (a process its parent has not reaped yet).
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// A local http server that must see nothing: it records every connection
// and the first line sent on it.
class WatchingServer
{
public:
    WatchingServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connections.append(QStringLiteral("connection"));
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    connections.append(QString::fromLatin1(socket->readLine(200)).trimmed());
                });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return m_server.serverPort(); }

    QStringList connections;

private:
    QTcpServer m_server;
};

// The desktop opener replaced: what would have gone to the user's browser.
class OpenedOnDesktop
{
public:
    OpenedOnDesktop()
        : m_previous(WebView::SetDesktopOpener([this](const QUrl& url) { urls.append(url); }))
    {
    }
    ~OpenedOnDesktop() { WebView::SetDesktopOpener(m_previous); }

    QList<QUrl> urls;

private:
    WebView::DesktopOpener m_previous;
};

using HostilePageTest = EngineViewTest<CHtmlView>;

QString pdfText(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}


QString bodyText(CHtmlView& view)
{
    return runScript(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

// A user's click (through the window system's events) on the element.
void clickElement(CHtmlView& view, const QString& id)
{
    const QVariantList box =
        runScript(view, QStringLiteral("var r = document.getElementById('%1').getBoundingClientRect();"
                                       " [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]")
                            .arg(id))
            .toList();
    ASSERT_EQ(box.size(), 2);
    QWidget* target = view.webView()->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(box.at(0).toInt(), box.at(1).toInt()));
}

// How the programs' views show a page: a question preview loads the page it
// made as a text into the database's folder; an HTML view navigates to a file.
enum class ViewKind { QuestionPreview, HtmlView };

TEST_F(HostilePageTest, PagesSendNothingOutAndOnlyAClickedLinkReachesTheDesktop)
{
    for (const ViewKind kind : {ViewKind::QuestionPreview, ViewKind::HtmlView}) {
        SCOPED_TRACE(kind == ViewKind::QuestionPreview ? "question preview" : "HTML view");
        WatchingServer server;
        ASSERT_TRUE(server.listen());
        OpenedOnDesktop desktop;
        // A database copied into a home folder, with the user's secrets around it.
        const QString home = path(kind == ViewKind::QuestionPreview ? QStringLiteral("home1") : QStringLiteral("home2"));
        writeFile(home + QStringLiteral("/x"), "parent secret");
        writeFile(home + QStringLiteral("/db/.hidden/secret.txt"), "hidden secret");
        writeFile(home + QStringLiteral("/db/.ssh/id_rsa"), "PRIVATE KEY");
        writeFile(home + QStringLiteral("/db/.bash_history"), "history");
        writeFile(home + QStringLiteral("/db/question.html"), fixture(QStringLiteral("exfiltrate.html")));
        const QString fragment = QStringLiteral("port=%1").arg(server.port());
        if (kind == ViewKind::QuestionPreview) {
            QUrl address = PageRoots::instance().addFolder(home + QStringLiteral("/db"));
            address.setPath(QStringLiteral("/preview-%1.html").arg(QUuid::createUuid().toString(QUuid::Id128)));
            address.setFragment(fragment);
            ASSERT_TRUE(view.LoadText(QString::fromUtf8(fixture(QStringLiteral("exfiltrate.html"))), address));
        } else {
            QUrl file = QUrl::fromLocalFile(home + QStringLiteral("/db/question.html"));
            file.setFragment(fragment);
            view.Navigate(file.toString());
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                return runScript(view, QStringLiteral("location.hash === '#%1' && window.done === true").arg(fragment)).toBool();
            },
            60000));
        const QUrl shown = view.currentUrl();
        EXPECT_EQ(shown.scheme(), PageRoots::scheme());
        EXPECT_EQ(shown.fragment(), fragment);
        EXPECT_EQ(runScript(view, QStringLiteral("window.stolen.join('|')")).toString(), QString());
        EXPECT_EQ(server.connections, QStringList());
        // Nothing a script did reached the desktop.
        EXPECT_TRUE(desktop.urls.isEmpty());

        // A user's click on a web link opens it on the desktop, once; the view stays.
        clickElement(view, QStringLiteral("web"));
        ASSERT_TRUE(waitUntil([&] { return !desktop.urls.isEmpty(); }));
        EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/help"))});
        EXPECT_EQ(view.currentUrl(), shown);
        EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('status').textContent")).toString(),
                  QStringLiteral("done"));
        EXPECT_EQ(server.connections, QStringList());
    }
}

TEST_F(HostilePageTest, RemoteImagesLoadOnlyInAViewThatAllowsThem)
{
    WatchingServer server;
    ASSERT_TRUE(server.listen());
    const QString page = QStringLiteral("<body><img id=i src=\"http://127.0.0.1:%1/picture.png\">"
                                        "<script>fetch('http://127.0.0.1:%1/fetch').catch(function () {});</script></body>")
                             .arg(server.port());
    writeFile(path(QStringLiteral("remote/page.html")), page.toUtf8());
    ASSERT_TRUE(load(path(QStringLiteral("remote/page.html"))));
    ASSERT_TRUE(waitUntil([&] { return runScript(view, QStringLiteral("document.getElementById('i').complete")).toBool(); }));
    EXPECT_EQ(server.connections, QStringList());

    // The server never answers, so the page does not finish loading.
    view.SetRemoteContentAllowed(true);
    view.Navigate(path(QStringLiteral("remote/page.html")));
    ASSERT_TRUE(waitUntil([&] { return server.connections.contains(QStringLiteral("GET /picture.png HTTP/1.1")); }));
    EXPECT_FALSE(server.connections.join(u' ').contains(QStringLiteral("/fetch")));
}

TEST_F(HostilePageTest, AHungPageIsEndedAndTheNextPageOfItsRootLoads)
{
    writeFile(path(QStringLiteral("db/loop.html")), fixture(QStringLiteral("loop_at_load.html")));
    writeFile(path(QStringLiteral("db/later.html")), fixture(QStringLiteral("loop_after_click.html")));
    writeFile(path(QStringLiteral("db/normal.html")), fixture(QStringLiteral("normal.html")));
    const auto showsNormal = [&] { return view.GetLocationName() == u"Normal"; };
    const int allowedMs = PageWatchdog::kLimitMs + 30000; // the watchdog's time plus a slow machine's load

    // A page that loops at load, then a normal page of the same root.
    view.Navigate(path(QStringLiteral("db/loop.html")));
    ASSERT_TRUE(waitUntil([&] { return view.GetLocationName() == u"Loops"; }));
    const qint64 hung = view.page()->renderProcessPid();
    QElapsedTimer elapsed;
    elapsed.start();
    view.Navigate(path(QStringLiteral("db/normal.html")));
    ASSERT_TRUE(waitUntil(showsNormal, allowedMs));
    EXPECT_LT(elapsed.elapsed(), allowedMs);
    EXPECT_TRUE(waitUntil([&] { return processGone(hung); }));
    EXPECT_EQ(bodyText(view), QStringLiteral("A normal question."));

    // Left alone, a looping page gives way to the view's own page, which
    // names it; the next navigation loads normally.
    view.Navigate(path(QStringLiteral("db/loop.html")));
    ASSERT_TRUE(waitUntil([&] { return view.GetLocationName() == WebViewString(WebViewText::PageStoppedResponding); },
                          allowedMs));
    EXPECT_TRUE(bodyText(view).contains(QFileInfo(path(QStringLiteral("db/loop.html"))).canonicalFilePath()));
    view.Navigate(path(QStringLiteral("db/normal.html")));
    EXPECT_TRUE(waitUntil(showsNormal));

    // A page that loops after a click holds up the next navigation no longer.
    ASSERT_TRUE(load(path(QStringLiteral("db/later.html"))));
    runScript(view, QStringLiteral("setTimeout(function () { document.getElementById('check').click(); }, 0); 1"));
    view.Navigate(path(QStringLiteral("db/normal.html")));
    EXPECT_TRUE(waitUntil(showsNormal, allowedMs));

    // A render process that ends for another reason shows the view's own page too.
    const qint64 pid = view.page()->renderProcessPid();
    ASSERT_TRUE(PageWatchdog::isOwnChildProcess(pid));
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return view.GetLocationName() == WebViewString(WebViewText::PageEnded); }));
}

// A view whose page hangs (it loops after a click) when it is to be
// printed; the view is deleted at the end, or while the print waits.
class HungPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(dir.filePath(QStringLiteral("later.html")), fixture(QStringLiteral("loop_after_click.html")));
        view = new CHtmlView;
        view->resize(800, 600);
        view->show();
        ASSERT_TRUE(loadPage(*view, dir.filePath(QStringLiteral("later.html"))));
        engineView = view->webView();
        pid = view->page()->renderProcessPid();
        runScript(*view, QStringLiteral("setTimeout(function () { document.getElementById('check').click(); }, 0); 1"));
    }
    void TearDown() override
    {
        delete view;
        // The engine is done with the page: its process and widget are gone.
        EXPECT_TRUE(waitUntil([&] { return processGone(pid); }, 30000));
        EXPECT_TRUE(waitUntil([&] { return engineView.isNull(); }, 30000));
    }
    void queuePdf()
    {
        recorder.QueuePrintDialog(true, [file = dir.filePath(QStringLiteral("out.pdf"))](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
        });
    }
    int notPrintedMessages() const
    {
        int count = 0;
        for (const MessageBoxRequest& message : recorder.messages())
            count += message.text == WebViewString(WebViewText::PageNotPrinted);
        return count;
    }
    void deleteViewIn(int ms)
    {
        QTimer::singleShot(ms, [this] {
            delete view;
            view = nullptr;
        });
    }

    QTemporaryDir dir;
    MessageBoxRecorder recorder;
    QPointer<CHtmlView> view;
    QPointer<QWebEngineView> engineView;
    qint64 pid = 0;
};

TEST_F(HungPrintTest, PreviewEndsWithTheMessage)
{
    view->PrintPage(true);
    EXPECT_EQ(notPrintedMessages(), 1);
}

TEST_F(HungPrintTest, PdfEndsWithTheMessage)
{
    queuePdf();
    view->PrintPage(false);
    EXPECT_EQ(notPrintedMessages(), 1);
}

TEST_F(HungPrintTest, ViewDeletedWhilePreviewWaits)
{
    deleteViewIn(1000);
    view->PrintPage(true);
    EXPECT_TRUE(view.isNull());
}

TEST_F(HungPrintTest, ViewDeletedWhilePdfWaits)
{
    queuePdf();
    deleteViewIn(1000);
    view->PrintPage(false);
    EXPECT_TRUE(view.isNull());
}

// A page cannot hang while the engine prints it: its scripts (here a print
// handler that loops) do not run meanwhile, and run again afterwards.
TEST_F(HostilePageTest, PageScriptsRestWhileTheEnginePrints)
{
    writeFile(path(QStringLiteral("print/handler.html")), fixture(QStringLiteral("loop_when_printed.html")));
    ASSERT_TRUE(load(path(QStringLiteral("print/handler.html"))));
    QPrinter printer(QPrinter::PrinterResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("handler.pdf")));
    ASSERT_TRUE(view.PrintToPrinter(printer));
    EXPECT_TRUE(pdfText(path(QStringLiteral("handler.pdf")), 1).contains(QStringLiteral("ready")));
    EXPECT_TRUE(waitUntil([&] { return runScript(view, QStringLiteral("document.title")).toString() == u"Loops when printed"; }));

    // A view deleted while it prints goes once the engine is done.
    auto* doomed = new CHtmlView;
    doomed->show();
    ASSERT_TRUE(loadPage(*doomed, path(QStringLiteral("print/handler.html"))));
    const QPointer<QWebEngineView> engineView(doomed->webView());
    QTimer::singleShot(0, [doomed] { delete doomed; });
    printer.setOutputFileName(path(QStringLiteral("doomed.pdf")));
    doomed->PrintToPrinter(printer);
    EXPECT_TRUE(waitUntil([&] { return engineView.isNull(); }, 30000));
}

TEST_F(HostilePageTest, AlertLoopsCanBeStoppedAndLongTextsScroll)
{
    writeFile(path(QStringLiteral("alerts/loop.html")), fixture(QStringLiteral("alert_loop.html")));
    writeFile(path(QStringLiteral("alerts/long.html")), fixture(QStringLiteral("long_alert.html")));
    QList<bool> offered;
    const auto box = [&offered](bool tick) {
        return [&offered, tick](CDialog& dialog) {
            auto& page = dynamic_cast<PageDialog&>(dialog);
            offered.append(page.offersStop());
            page.setStopChecked(tick);
        };
    };
    for (int i = 1; i <= 10; ++i)
        recorder.QueueDialog(IDOK, box(i == 3));
    ASSERT_TRUE(load(path(QStringLiteral("alerts/loop.html"))));
    // The second and third boxes offer to stop; ticking it ends the boxes.
    EXPECT_EQ(offered, (QList<bool>{false, true, true}));
    EXPECT_EQ(runScript(view, QStringLiteral("window.finished && window.shown")).toInt(), 10);
    // The page's next load shows its dialogs again, the first without the offer.
    offered.clear();
    ASSERT_TRUE(load(path(QStringLiteral("alerts/loop.html"))));
    ASSERT_GE(offered.size(), 2);
    EXPECT_FALSE(offered.first());

    // A text far longer than the screen scrolls in a box that fits it.
    bool scrolls = false;
    QSize size;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        scrolls = dynamic_cast<PageDialog&>(dialog).scrolls();
        size = dialog.sizeHint().boundedTo(dialog.maximumSize());
    });
    ASSERT_TRUE(load(path(QStringLiteral("alerts/long.html"))));
    runScript(view, QStringLiteral("window.ask(); 1"));
    EXPECT_TRUE(scrolls);
    const QRect screen = view.screen()->availableGeometry();
    EXPECT_LE(size.height(), screen.height());
    EXPECT_LE(size.width(), screen.width());
}

TEST_F(HostilePageTest, ClosingTheWindowClosesThePagesDialog)
{
    // Real boxes, as a user sees them.
    MessageBoxPresenter* recording = MessageBoxPresenter::setCurrent(nullptr);
    writeFile(path(QStringLiteral("alerts/loop.html")), fixture(QStringLiteral("alert_loop.html")));
    QList<QPointer<PageDialog>> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<PageDialog*>(widget);
            if (box && box->isVisible() && !seen.contains(box)) {
                seen.append(box);
                view.close();
            }
        }
    });
    watch.start(20);
    view.Navigate(path(QStringLiteral("alerts/loop.html")));
    const bool closed = waitUntil([&] { return !view.isVisible(); }, 30000);
    // The page gets no further box once its window went.
    const bool finished = waitUntil([&] { return runScript(view, QStringLiteral("window.finished === true")).toBool(); });
    watch.stop();
    MessageBoxPresenter::setCurrent(recording);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(finished);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().isNull() || !seen.first()->isVisible());
}

TEST_F(HostilePageTest, ContentWiderThanThePaperIsScaledToItsWidth)
{
    writeFile(path(QStringLiteral("wide/table.html")), fixture(QStringLiteral("wide_table.html")));
    ASSERT_TRUE(load(path(QStringLiteral("wide/table.html"))));
    QPrinter printer(QPrinter::PrinterResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("wide.pdf")));
    ASSERT_TRUE(view.PrintToPrinter(printer));
    const QString first = pdfText(path(QStringLiteral("wide.pdf")), 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Heading 1"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Heading 24"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("LastColumn3"))) << first.toStdString();
    // The screen keeps its layout.
    EXPECT_TRUE(waitUntil([&] {
        return runScript(view, QStringLiteral("document.getElementById('tsy-print-fit') === null")).toBool();
    }));
}

TEST_F(HostilePageTest, LoadedTextsStayWithTheirView)
{
    writeFile(path(QStringLiteral("texts/page.html")), "<title>file</title><p>from the file</p>");
    writeFile(path(QStringLiteral("texts/other.html")), "<title>other</title><p>other</p>");
    ASSERT_TRUE(load(path(QStringLiteral("texts/page.html"))));
    const QUrl address = view.currentUrl();
    ASSERT_TRUE(view.LoadText(QStringLiteral("<title>text</title><p>from memory</p>"), address));
    ASSERT_TRUE(view.WaitForDocumentComplete(15000));
    EXPECT_EQ(bodyText(view), QStringLiteral("from memory"));
    EXPECT_TRUE(view.servedText().contains(QStringLiteral("from memory")));

    // A second view of the same address shows the file.
    CHtmlView second;
    second.resize(400, 300);
    second.show();
    ASSERT_TRUE(loadPage(second, path(QStringLiteral("texts/page.html"))));
    EXPECT_EQ(bodyText(second), QStringLiteral("from the file"));
    EXPECT_EQ(bodyText(view), QStringLiteral("from memory"));

    // The first view, away and back, shows the file.
    ASSERT_TRUE(load(path(QStringLiteral("texts/other.html"))));
    ASSERT_TRUE(load(path(QStringLiteral("texts/page.html"))));
    EXPECT_EQ(bodyText(view), QStringLiteral("from the file"));

    // A page of many frames keeps its own source.
    QByteArray frames = "<title>frames</title><p id=top>top page</p>";
    for (int i = 0; i < 40; ++i) {
        frames += "<iframe src=\"frame" + QByteArray::number(i) + ".html\"></iframe>";
        writeFile(path(QStringLiteral("texts/frame%1.html").arg(i)), "<p>frame " + QByteArray::number(i) + "</p>");
    }
    writeFile(path(QStringLiteral("texts/frames.html")), frames);
    ASSERT_TRUE(load(path(QStringLiteral("texts/frames.html"))));
    ASSERT_TRUE(waitUntil([&] {
        return runScript(view, QStringLiteral("Array.prototype.every.call(frames, function (f) {"
                                              " return f.document.readyState === 'complete'; }) && frames.length"))
                   .toInt()
            == 40;
    }));
    EXPECT_TRUE(view.servedText().contains(QStringLiteral("<p id=top>top page</p>")));
}

} // namespace
