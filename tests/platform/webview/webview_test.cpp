// ctest-label: webview;webengine
// The web view host in the engine: the page scheme, link schemes, the
// window.external bridge and whom it answers, and the live page as an
// HtmlDocument. One engine for the whole program; each test has its own view.
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "platform/webview/html_view.h"
#include "platform/webview/live_document.h"
#include "platform/webview/page_dialog.h"
#include "platform/webview/page_roots.h"
#include "tests/platform/webview/engine_test_support.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Drives real engine views through the EngineViewTest fixture, which supplies the view, the
// recorder of message boxes and dialogs, and the load, runScript and waitUntil helpers used here.
// RecordingView logs each navigation the view is asked to allow and each navigation error, and can
// cancel navigations by address prefix. Each test writes pages into a temporary folder, loads
// them, and uses page scripts to check what a page could reach: only its root's files, link
// schemes that go to the view's hook, window.external methods only on origins the program
// navigated to, and the page as an HtmlDocument snapshot whose edits return as a journal applied
// all or nothing. Several checks wait a fixed time on a condition that is never true, to show that
// something did not happen.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // A fatal ASSERT here ends only this helper; the test goes on after a failed write.
    ASSERT_TRUE(TestSupport::writeFile(path, bytes)) << path.toStdString();
}

// A view that records what it is told.
class RecordingView : public CHtmlView
{
public:
    // One entry per OnBeforeNavigate2 call: the address as the view reports it, whether the top
    // frame navigates, and whether the program rather than the page started it.
    struct Navigation
    {
        QString url;
        bool mainFrame;
        bool programInitiated;
    };
    QList<Navigation> navigations;
    QStringList errors;
    QStringList cancelPrefixes; // addresses beginning with these are cancelled

    // Records before deciding, so cancelled navigations are listed too. cancel is only ever turned
    // on, so one already set by the caller stays set.
    void OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel) override
    {
        navigations.append({url, mainFrame, programInitiated});
        for (const QString& prefix : cancelPrefixes)
            cancel = cancel || url.startsWith(prefix);
    }
    void OnNavigateError(const QString& url, int status, bool& cancel) override
    {
        errors.append(url + u' ' + QString::number(status));
        // Passes on to the base handler after recording, so the view's own error handling still
        // runs.
        CHtmlView::OnNavigateError(url, status, cancel);
    }
};

using WebViewTest = EngineViewTest<RecordingView>;

TEST_F(WebViewTest, PagesLoadTheirOwnFilesAndNothingElse)
{
    writeFile(path(QStringLiteral("course/style.css")), "body { color: rgb(255, 0, 0); }");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QDir().mkpath(path(QStringLiteral("course/img")));
    ASSERT_TRUE(image.save(path(QStringLiteral("course/img/Pic.png"))));
    writeFile(path(QStringLiteral("secret.html")), "<p id=secret>outside</p>");
    // out.html inside the root links to a file outside it; the page follows it further below.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("secret.html")), path(QStringLiteral("course/out.html"))));
    // The image is named in other case; the absolute reference stays in the root.
    writeFile(path(QStringLiteral("course/index.html")),
              "<html><head><link rel=stylesheet href=\"/style.css\"></head>"
              "<body><p id=text>inside</p><img src=\"img/pic.PNG\"></body></html>");
    // GetLocationURL reports the canonical local path, while the engine's own address uses the
    // page scheme.
    ASSERT_TRUE(load(path(QStringLiteral("course/index.html"))));
    EXPECT_EQ(view.GetLocationURL(), QFileInfo(path(QStringLiteral("course/index.html"))).canonicalFilePath());
    EXPECT_EQ(view.currentUrl().scheme(), PageRoots::scheme());
    // The sheet was named as /style.css, so an absolute path is expected to resolve against the
    // root and not the file system.
    EXPECT_EQ(runScript(view, QStringLiteral("getComputedStyle(document.body).color")).toString(),
              QStringLiteral("rgb(255, 0, 0)"));
    // The image can finish after the page, hence the wait; a width of 4 shows the file named
    // Pic.png was found through the reference written in other case.
    EXPECT_TRUE(waitUntil([&] {
        return runScript(view, QStringLiteral("document.images[0].complete && document.images[0].naturalWidth")).toInt() == 4;
    }));

    // file: addresses stay closed to the page, by request and by frame.
    const QString fileUrl = QUrl::fromLocalFile(path(QStringLiteral("secret.html"))).toString();
    // A synchronous request for the outside file must throw inside the page, so the script returns
    // 'closed' and not the file's text.
    EXPECT_EQ(runScript(view, QStringLiteral("(function(){ try { var x = new XMLHttpRequest(); x.open('GET', '%1', false);"
                                             " x.send(); return 'read ' + x.responseText; } catch (e) { return 'closed'; } })()")
                                  .arg(fileUrl))
                  .toString(),
              QStringLiteral("closed"));

    // A link out of the root (through a symbolic link) fails without an error page.
    view.errors.clear();
    // The trailing 1 gives the script a plain result of its own apart from the navigation it
    // starts.
    runScript(view, QStringLiteral("location.href = 'out.html'; 1"));
    // The refused link shows up as an error reported to the view; after it, the page must show
    // neither the outside element nor its text.
    ASSERT_TRUE(waitUntil([&] { return !view.errors.isEmpty(); }));
    EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('secret') ? 'shown' : 'not shown'")).toString(),
              QStringLiteral("not shown"));
    EXPECT_FALSE(runScript(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString().contains(QStringLiteral("outside")));

    // The view may cancel a navigation of the page.
    writeFile(path(QStringLiteral("course/next.html")), "<p id=next>next</p>");
    ASSERT_TRUE(load(path(QStringLiteral("course/index.html"))));
    const QUrl index = view.currentUrl();
    // Every address the view reports here is a local path beginning with a slash, so this prefix
    // cancels every navigation.
    view.cancelPrefixes = QStringList{QStringLiteral("/")};
    view.navigations.clear();
    runScript(view, QStringLiteral("location.href = 'next.html'; 1"));
    ASSERT_TRUE(waitUntil([&] { return !view.navigations.isEmpty(); }));
    EXPECT_EQ(view.navigations.first().url, QFileInfo(path(QStringLiteral("course/next.html"))).canonicalFilePath());
    // A condition that is never true makes waitUntil a fixed wait of 300, time for a navigation
    // that was not cancelled to change the address.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(view.currentUrl(), index);
}

// A view made while the program starts leaves the engine alone until it has
// been painted, and then loads what it was asked to meanwhile.
TEST_F(WebViewTest, AViewMadeWhileTheProgramStartsWaitsForItsFirstPaint)
{
    writeFile(path(QStringLiteral("start/index.html")), "<p id=p>started</p>");
    // An application whose InitInstance makes a view and asks it to navigate before anything has
    // been shown.
    class StartingApp : public CWinApp
    {
    public:
        StartingApp() : CWinApp(QStringLiteral("Duzedorivu")) {}
        std::unique_ptr<RecordingView> made;
        QString page;
        bool InitInstance() override
        {
            made = std::make_unique<RecordingView>();
            made->Navigate(page);
            return false; // no event loop: the test goes on from here
        }
    } app;
    app.page = path(QStringLiteral("start/index.html"));
    app.Run();
    RecordingView& started = *app.made;
    // The view already holds its address but has not started the engine.
    EXPECT_FALSE(started.engineStarted());
    EXPECT_EQ(started.GetLocationURL(), QFileInfo(app.page).canonicalFilePath());

    started.resize(300, 200);
    // Showing the view, and its first paint, is what starts the engine; the page asked for earlier
    // must then load.
    started.show();
    ASSERT_TRUE(waitUntil([&] { return started.engineStarted(); }));
    ASSERT_TRUE(started.WaitForDocumentComplete(20000));
    EXPECT_EQ(runScript(started, QStringLiteral("document.getElementById('p').textContent")).toString(),
              QStringLiteral("started"));

    // Outside the start, views start the engine at once.
    EXPECT_TRUE(view.engineStarted());
}

TEST_F(WebViewTest, ProgramSchemesReachTheHookAndUnknownSchemesOpenNothing)
{
    // Set as the desktop handler for the unknown scheme, it records every address handed to the
    // desktop, so the test can show none was.
    struct Handler : QObject
    {
        QList<QUrl> opened;
        Q_INVOKABLE void open(const QUrl& url) { opened.append(url); }
    } desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("tsy-unknown"), &desktop, "open");
    writeFile(path(QStringLiteral("links/index.html")), "<p>links</p>");
    ASSERT_TRUE(load(path(QStringLiteral("links/index.html"))));
    const QUrl start = view.currentUrl();
    // The first three are program schemes that must reach OnBeforeNavigate2 as top-frame
    // navigations started by the page. The unknown scheme is only given time, and the checks after
    // the loop show it opened nothing.
    for (const char* target : {"kv-vi:QSINGLE", "app:OpenRecent", "kv-exec:run", "tsy-unknown:x"}) {
        view.navigations.clear();
        runScript(view, QStringLiteral("location.href = '%1'; 1").arg(QLatin1String(target)));
        if (QLatin1String(target).startsWith(QLatin1String("tsy-unknown"))) {
            waitUntil([] { return false; }, 300);
            continue;
        }
        // The handler is unset before FAIL ends the test, so a failure here does not leave it
        // registered.
        if (!waitUntil([&] { return !view.navigations.isEmpty(); })) {
            QDesktopServices::unsetUrlHandler(QStringLiteral("tsy-unknown"));
            FAIL() << target;
        }
        EXPECT_EQ(view.navigations.first().url, QString::fromLatin1(target));
        EXPECT_TRUE(view.navigations.first().mainFrame);
        EXPECT_FALSE(view.navigations.first().programInitiated);
    }
    waitUntil([] { return false; }, 200);
    // None of the links may have replaced the page.
    EXPECT_EQ(view.currentUrl(), start);
    QDesktopServices::unsetUrlHandler(QStringLiteral("tsy-unknown"));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// A method table exercising every kind of argument and result.
QList<ExternalMethod> testMethods(QStringList& log)
{
    // Each entry gives a name, its argument kinds, its result kind, a flag and the function. The
    // flag is false everywhere except PageSize, the only function that uses call.page.
    QList<ExternalMethod> methods;
    methods.append({QStringLiteral("IsReady"), {}, ExternalResult::Bool, false, [](ExternalCall&) { return QVariant(true); }});
    methods.append({QStringLiteral("Echo"), {ExternalArg::Text, ExternalArg::Number}, ExternalResult::Text, false,
                    [](ExternalCall& call) { return QVariant(call.text(0) + u'/' + QString::number(call.number(1) * 2)); }});
    methods.append({QStringLiteral("Big"), {}, ExternalResult::Text, false,
                    [](ExternalCall&) { return QVariant(QString(1024 * 1024, u'x')); }});
    methods.append({QStringLiteral("Note"), {ExternalArg::Text}, ExternalResult::None, false, [&log](ExternalCall& call) {
                        log.append(QStringLiteral("note ") + call.text(0));
                        return QVariant();
                    }});
    methods.append({QStringLiteral("Fails"), {}, ExternalResult::Bool, false,
                    [](ExternalCall&) -> QVariant { throw std::runtime_error("broken"); }});
    methods.append({QStringLiteral("Ask"), {}, ExternalResult::Bool, false, [](ExternalCall&) {
                        // Opens a message box inside the call; the test queues the recorder's
                        // answer first.
                        return QVariant(AfxMessageBox(QStringLiteral("Sure?"), MB_YESNO) == IDYES);
                    }});
    // Posts work to the view, then logs "call". The posted work logs whether it ran while still
    // inside the external call, and the test expects "posted after".
    methods.append({QStringLiteral("Later"), {}, ExternalResult::Bool, false, [&log](ExternalCall& call) {
                        CHtmlView* view = call.view;
                        view->PostToView([&log, view] {
                            log.append(view->inExternalCall() ? QStringLiteral("posted inside") : QStringLiteral("posted after"));
                        });
                        log.append(QStringLiteral("call"));
                        return QVariant(true);
                    }});
    methods.append({QStringLiteral("Mark"), {ExternalArg::Document}, ExternalResult::Bool, false, [](ExternalCall& call) {
                        // Edits the snapshot of the document that was passed in, so the change
                        // lands in that frame's document.
                        return QVariant(call.documents.at(0).elementById(QStringLiteral("t")).setInnerText(QStringLiteral("marked")));
                    }});
    methods.append({QStringLiteral("PageSize"), {}, ExternalResult::Text, true, [](ExternalCall& call) {
                        // Writes into the top page's out element and returns the length of the
                        // body's text as a string.
                        call.page.elementById(QStringLiteral("out")).setInnerText(QStringLiteral("done"));
                        return QVariant(QString::number(call.page.body().textContent().size()));
                    }});
    return methods;
}

TEST_F(WebViewTest, ExternalMethodsAnswerSynchronously)
{
    QStringList log;
    view.SetExternalMethods(testMethods(log));
    writeFile(path(QStringLiteral("bridge/index.html")),
              "<body><p id=out></p><iframe id=f src=\"frame.html\"></iframe></body>");
    writeFile(path(QStringLiteral("bridge/frame.html")), "<p id=t>frame</p>");
    ASSERT_TRUE(load(path(QStringLiteral("bridge/index.html"))));
    const auto js = [&](const char* script) { return runScript(view, QString::fromUtf8(script)); };

    EXPECT_EQ(js("window.external.IsReady()").toBool(), true);
    // The euro sign and the quote must survive the trip both ways, and 21 doubles to 42.
    EXPECT_EQ(js("window.external.Echo('a\\u20ac\"', 21)").toString(), QStringLiteral(u"a\u20ac\"/42"));
    EXPECT_EQ(js("window.external.Big().length").toInt(), 1024 * 1024);
    EXPECT_EQ(js("String(window.external.Note('hi'))").toString(), QStringLiteral("undefined"));
    EXPECT_EQ(js("window.external.Fails()").toBool(), false);
    EXPECT_EQ(js("typeof window.external.Missing").toString(), QStringLiteral("undefined"));
    // Wrong arguments (too few) fail the call.
    EXPECT_EQ(js("window.external.Echo('only')").toString(), QString());

    // The queued IDYES answers the message box that Ask opens, so Ask returns true.
    recorder.QueueAnswer(IDYES);
    EXPECT_EQ(js("window.external.Ask()").toBool(), true);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().text, QStringLiteral("Sure?"));

    // Posted work runs after the call has returned.
    log.clear();
    // Later returns true, so the && yields 'returned'; the posted work logs only after that.
    EXPECT_EQ(js("window.external.Later() && 'returned'").toString(), QStringLiteral("returned"));
    ASSERT_TRUE(waitUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (QStringList{QStringLiteral("call"), QStringLiteral("posted after")}));

    // A document argument gets its own snapshot and journal; the page's
    // changes reach the top-level page whichever trusted frame calls.
    EXPECT_EQ(js("var f = document.getElementById('f').contentWindow; f.external.Mark(f.document)").toBool(), true);
    EXPECT_EQ(js("document.getElementById('f').contentDocument.getElementById('t').textContent").toString(),
              QStringLiteral("marked"));
    // PageSize is called from the frame, yet its write lands in the top page's out element.
    EXPECT_GT(js("document.getElementById('f').contentWindow.external.PageSize()").toString().toInt(), 0);
    EXPECT_EQ(js("document.getElementById('out').textContent").toString(), QStringLiteral("done"));

    // The page's own dialogs go to the presenter.
    QStringList asked;
    // Builds a presenter callback that logs the dialog's text and preset answer, then sets the
    // answer the test wants returned.
    const auto answer = [&asked](const QString& text) {
        return [&asked, text](CDialog& dialog) {
            auto& box = dynamic_cast<PageDialog&>(dialog);
            asked.append(box.text() + u'/' + box.answer());
            box.setAnswer(text);
        };
    };
    // Queued in the order the prompt, confirm and alert below open their dialogs: OK with typed
    // text, Cancel, and OK.
    recorder.QueueDialog(IDOK, answer(QStringLiteral("typed")));
    recorder.QueueDialog(IDCANCEL, answer(QString()));
    recorder.QueueDialog(IDOK, answer(QString()));
    EXPECT_EQ(js("prompt('Name?', 'x')").toString(), QStringLiteral("typed"));
    EXPECT_EQ(js("confirm('Go?')").toBool(), false);
    EXPECT_EQ(js("alert('Hello'); 1").toInt(), 1);
    // "Name?/x" shows the prompt's default reached the dialog as its preset answer.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Name?/x"), QStringLiteral("Go?/"), QStringLiteral("Hello/")}));
    // A malformed payload fails without calling anything.
    log.clear();
    // Marked prompts carry a method call. The first payload lacks its closing brace and the second
    // passes a number where Note takes text; both must answer {"r":null} without running Note.
    EXPECT_EQ(js("String(prompt('\\u0001tsy-host\\u0001', '{\"m\":\"Note\",\"a\":[1]'))").toString(),
              QStringLiteral("{\"r\":null}"));
    EXPECT_EQ(js("String(prompt('\\u0001tsy-host\\u0001', '{\"m\":\"Note\",\"a\":[1]}'))").toString(),
              QStringLiteral("{\"r\":null}"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WebViewTest, OnlyOriginsTheProgramNavigatedToGetTheHost)
{
    QStringList log;
    view.SetExternalMethods(testMethods(log));
    // A root the program added but never navigated to. Its page, framed in home, reports what it
    // sees of window.external to the parent by postMessage.
    const QUrl stranger = PageRoots::instance().addFolder(path(QStringLiteral("stranger")));
    writeFile(path(QStringLiteral("stranger/page.html")),
              "<p>stranger</p><script>parent.postMessage(typeof window.external.IsReady, '*');</script>");
    writeFile(path(QStringLiteral("second/page.html")),
              QStringLiteral("<p>second</p><a id=file href=\"%1\">file</a>")
                  .arg(QUrl::fromLocalFile(path(QStringLiteral("other/page.html"))).toString())
                  .toUtf8());
    writeFile(path(QStringLiteral("other/page.html")), "<p id=other>other</p>");
    QUrl strangerPage = stranger;
    strangerPage.setPath(QStringLiteral("/page.html"));
    writeFile(path(QStringLiteral("home/index.html")),
              QStringLiteral("<body><script>window.seen = 'none'; addEventListener('message', function (e) { window.seen = e.data; });"
                             "</script><iframe src=\"%1\"></iframe></body>")
                  .arg(strangerPage.toString())
                  .toUtf8());

    ASSERT_TRUE(load(path(QStringLiteral("home/index.html"))));
    const auto js = [&](const char* script) { return runScript(view, QString::fromUtf8(script)).toString(); };
    // The page the program itself loaded gets the methods.
    EXPECT_EQ(js("typeof window.external.IsReady"), QStringLiteral("function"));
    // A frame of an origin the program never navigated to gets nothing.
    ASSERT_TRUE(waitUntil([&] { return js("window.seen") != u"none"; }));
    // The framed page from the unvisited root saw no IsReady method.
    EXPECT_EQ(js("window.seen"), QStringLiteral("undefined"));

    // A second origin the program navigated to gets the host.
    ASSERT_TRUE(load(path(QStringLiteral("second/page.html"))));
    EXPECT_EQ(js("String(window.external.IsReady())"), QStringLiteral("true"));

    // A page reached by a link gets none.
    view.navigations.clear();
    // The page navigates by script, not by the program, so the page it reaches gets no host, and
    // its marked prompt opens an ordinary page dialog.
    runScript(view, QStringLiteral("location.href = '%1'; 1").arg(strangerPage.toString()));
    ASSERT_TRUE(waitUntil([&] { return view.currentUrl() == strangerPage && js("document.readyState") == u"complete"; }));
    EXPECT_EQ(js("typeof window.external.IsReady"), QStringLiteral("undefined"));
    // Its marked prompts are ordinary prompts.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) { dynamic_cast<PageDialog&>(dialog).setAnswer(QStringLiteral("answer")); });
    EXPECT_EQ(js("prompt('\\u0001tsy-host\\u0001', '{\"m\":\"IsReady\",\"a\":[]}')"), QStringLiteral("answer"));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs().first().id, PageDialog::kDialogId);
    ASSERT_FALSE(view.navigations.isEmpty());
    EXPECT_FALSE(view.navigations.first().programInitiated);

    // Page links to file: addresses outside the roots: refused by default,
    // loaded without the host when the view allows them.
    ASSERT_TRUE(load(path(QStringLiteral("second/page.html"))));
    const QUrl second = view.currentUrl();
    // The file: link points outside every root; by default the click leaves the address unchanged
    // through a fixed wait of 500.
    runScript(view, QStringLiteral("document.getElementById('file').click(); 1"));
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(view.currentUrl(), second);
    // Once file links are allowed, the same click loads the page under the page scheme, still
    // without window.external.
    view.SetFileLinksAllowed(true);
    runScript(view, QStringLiteral("document.getElementById('file').click(); 1"));
    ASSERT_TRUE(waitUntil([&] { return view.currentUrl() != second && js("document.readyState") == u"complete"; }));
    EXPECT_EQ(view.currentUrl().scheme(), PageRoots::scheme());
    EXPECT_EQ(js("document.getElementById('other').textContent"), QStringLiteral("other"));
    EXPECT_EQ(js("typeof window.external.IsReady"), QStringLiteral("undefined"));
}

TEST_F(WebViewTest, SnapshotCarriesLiveStateAndJournalAppliesAllOrNothing)
{
    writeFile(path(QStringLiteral("live/page.html")),
              "<!DOCTYPE html><html><body><form id=f><input id=name name=name value=start>"
              "<input id=box type=checkbox><select id=pick><option>a<option>b<option>c</select>"
              "<textarea id=area>old</textarea></form><div id=feedback>old</div><span id=tag>t</span>"
              "<p id=gone>remove me</p><p id=keep>keep</p></body></html>");
    ASSERT_TRUE(load(path(QStringLiteral("live/page.html"))));
    // What a user typed is in the snapshot, not what the markup says.
    runScript(view, QStringLiteral("document.getElementById('name').value = 'typed';"
                                   "document.getElementById('box').checked = true;"
                                   "document.getElementById('pick').selectedIndex = 1;"
                                   "document.getElementById('area').value = 'written'; 1"));
    HtmlDocument page = view.WaitForSnapshot();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.elementById(QStringLiteral("name")).value(), QStringLiteral("typed"));
    EXPECT_TRUE(page.elementById(QStringLiteral("box")).checked());
    EXPECT_EQ(page.elementById(QStringLiteral("pick")).selectedIndex(), 1);
    EXPECT_EQ(page.elementById(QStringLiteral("area")).value(), QStringLiteral("written"));
    // The snapshot must not expose the data-tsy-n attribute, either in its HTML or on an element
    // that does have attributes.
    EXPECT_FALSE(page.toHtml().contains(QStringLiteral("data-tsy-n")));
    EXPECT_TRUE(page.elementById(QStringLiteral("tag")).attributeNames().isEmpty() == false);
    EXPECT_FALSE(page.elementById(QStringLiteral("tag")).hasAttribute(QStringLiteral("data-tsy-n")));
    // The page's source is what was served.
    EXPECT_TRUE(page.sourceText().contains(QStringLiteral("<input id=name name=name value=start>")));

    // Edits go to the snapshot and are recorded; WaitForJournal sends them all to the page, which
    // is then read back through script.
    ASSERT_TRUE(page.elementById(QStringLiteral("feedback")).setInnerHtml(QStringLiteral("<b id=new>right</b>")));
    ASSERT_TRUE(page.elementById(QStringLiteral("tag")).setAttribute(QStringLiteral("class"), QStringLiteral("marked")));
    ASSERT_TRUE(page.elementById(QStringLiteral("name")).setValue(QStringLiteral("from host")));
    ASSERT_TRUE(page.elementById(QStringLiteral("box")).setChecked(false));
    ASSERT_TRUE(page.elementById(QStringLiteral("pick")).setSelectedIndex(2));
    ASSERT_TRUE(page.elementById(QStringLiteral("gone")).remove());
    ASSERT_TRUE(view.WaitForJournal(page));
    // Expected in order: the new element's text, the class, the value, the checkbox, the selected
    // index, whether gone is still there, and how many data-tsy-n attributes remain.
    EXPECT_EQ(runScript(view, QStringLiteral(
                                  "[document.getElementById('new').textContent, document.getElementById('tag').className,"
                                  " document.getElementById('name').value, document.getElementById('box').checked,"
                                  " document.getElementById('pick').selectedIndex, !!document.getElementById('gone'),"
                                  " document.querySelectorAll('[data-tsy-n]').length].join('|')"))
                  .toString(),
              QStringLiteral("right|marked|from host|false|2|false|0"));

    // A target that left the page makes the whole journal fail.
    page = view.WaitForSnapshot();
    ASSERT_FALSE(page.isNull());
    // The page removes keep after the snapshot was taken, so the journal's second edit has no
    // target, and the first edit must not be applied either: the class stays 'marked'.
    runScript(view, QStringLiteral("document.getElementById('keep').remove(); 1"));
    page.elementById(QStringLiteral("tag")).setAttribute(QStringLiteral("class"), QStringLiteral("second"));
    page.elementById(QStringLiteral("keep")).setAttribute(QStringLiteral("title"), QStringLiteral("x"));
    EXPECT_FALSE(view.WaitForJournal(page));
    EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('tag').className")).toString(), QStringLiteral("marked"));

    // So does a change above the html element, which the page cannot take:
    // reported as not applied, and nothing of the journal reaches the page.
    page = view.WaitForSnapshot();
    ASSERT_FALSE(page.isNull());
    page.elementById(QStringLiteral("tag")).setAttribute(QStringLiteral("class"), QStringLiteral("third"));
    // A comment appended after the html element at document level is a change the page cannot
    // take, so the whole journal fails.
    ASSERT_FALSE(page.documentNode().appendChild(page.createComment(QStringLiteral("after html"))).isNull());
    EXPECT_FALSE(view.WaitForJournal(page));
    EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('tag').className")).toString(), QStringLiteral("marked"));
}

TEST_F(WebViewTest, SelectionIsRecordedWithTheSnapshot)
{
    writeFile(path(QStringLiteral("sel/page.html")), "<p id=p>Hello <b>big</b> world</p><img id=i src=x.png>");
    ASSERT_TRUE(load(path(QStringLiteral("sel/page.html"))));
    // Runs a script that sets the selection, then reads the selection stored with a fresh
    // snapshot; a missing selection becomes a default LiveSelection.
    const auto selectionAfter = [&](const char* script) {
        runScript(view, QString::fromUtf8(script));
        return LiveDocument::selection(view.WaitForSnapshot()).value_or(LiveSelection());
    };
    LiveSelection s = selectionAfter("var r = document.createRange(); var t = document.getElementById('p').firstChild;"
                                     "r.setStart(t, 2); r.setEnd(document.getElementById('p').lastChild, 3);"
                                     "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    EXPECT_EQ(s.type, QStringLiteral("Text"));
    // Both ends are reported on the p element, with offsets counted over all of its text.
    EXPECT_EQ(s.startElement, s.endElement);
    EXPECT_EQ(s.startOffset, 2);
    EXPECT_EQ(s.endOffset, 12); // "Hello big" + 3
    s = selectionAfter("getSelection().collapse(document.getElementById('p'), 0); 1");
    // A collapsed selection counts as none.
    EXPECT_EQ(s.type, QStringLiteral("None"));
    s = selectionAfter("var r = document.createRange(); r.selectNode(document.getElementById('i'));"
                       "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    // A range around one image is a control selection that names the element.
    EXPECT_EQ(s.type, QStringLiteral("Control"));
    EXPECT_EQ(s.control.id(), QStringLiteral("i"));
    // A frame selected alone is a control too (design mode selects it so).
    s = selectionAfter("var f = document.createElement('iframe'); f.id = 'f'; document.body.appendChild(f);"
                       "var r = document.createRange(); r.selectNode(f);"
                       "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    EXPECT_EQ(s.type, QStringLiteral("Control"));
    EXPECT_EQ(s.control.id(), QStringLiteral("f"));
}

TEST_F(WebViewTest, DesignModeWorksWithPageScriptsOff)
{
    // Page scripts are turned off before the page loads, so its inline script must not have run;
    // the snapshot is taken in the application world.
    view.SetPageScriptsEnabled(false);
    writeFile(path(QStringLiteral("design/page.html")),
              "<body><div id=d>before</div><script>document.getElementById('d').textContent = 'script ran';</script></body>");
    ASSERT_TRUE(load(path(QStringLiteral("design/page.html"))));
    HtmlDocument page = view.WaitForSnapshot(CHtmlView::World::Application);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.elementById(QStringLiteral("d")).textContent(), QStringLiteral("before"));
    page.elementById(QStringLiteral("d")).setInnerHtml(QStringLiteral("<i>edited</i>"));
    ASSERT_TRUE(view.WaitForJournal(page));
    // The result is read back in the application world too.
    EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('d').innerHTML"), QWebEngineScript::ApplicationWorld)
                  .toString(),
              QStringLiteral("<i>edited</i>"));
}

TEST_F(WebViewTest, LargePagePassesTheCarrierWhole)
{
    QStringList log;
    view.SetExternalMethods(testMethods(log));
    QByteArray text;
    // Grows the text past 3 * 1024 * 1024 bytes in 22-byte pieces, three times the size of the
    // large result tested above.
    while (text.size() < 3 * 1024 * 1024)
        text += "Words of a long page. ";
    writeFile(path(QStringLiteral("big/page.html")), "<body><p id=out></p><p style=\"display: none\">" + text + "</p></body>");
    ASSERT_TRUE(load(path(QStringLiteral("big/page.html"))));
    // The host saw the whole text (and the "done" it wrote itself).
    EXPECT_EQ(runScript(view, QStringLiteral("window.external.PageSize()")).toString(), QString::number(text.size() + 4));
    EXPECT_EQ(runScript(view, QStringLiteral("document.getElementById('out').textContent")).toString(), QStringLiteral("done"));
}

} // namespace
