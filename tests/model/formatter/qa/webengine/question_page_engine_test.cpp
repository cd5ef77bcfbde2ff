// ctest-label: qaformat;webengine
// Question pages in the real browser engine: the image puzzle solved with
// the mouse (choosing two pieces, dragging one onto another) and with the
// keyboard, answers ticked and handed to a host by the buttons, and the
// buttons without a host. Input events are dispatched in the page, since
// the offscreen platform delivers no mouse input.

#include "tests/model/formatter/qa/qa_format_fixture.h"

#include "model/questions/result_qa.h"
#include "platform/html/html_dom.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

// The engine wants shared contexts before the application object exists.
const bool kSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts), true);

// Every character here would shape HTML, a JavaScript string or a file path if passed on
// unescaped: the item gets this ident, so its element id and the host call must carry it
// unchanged.
const QString kOddIdent = QStringLiteral("Q'X\"Y<&>\\\u00E9");
// The database is saved and reloaded under this name, so the page hands exactly this string,
// quotes, angle brackets and all, to the host as the database file.
const QString kOddFile = QStringLiteral("O'Neil \"quiz\" <a&b> \u00E9.qadb");

// Keeps alerts and console lines instead of showing them; the tests compare the exact alert texts
// and counts, and expect the console to stay empty.
class RecordingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList alerts;
    QStringList console;

protected:
    // Each alert is recorded in order, so a second click that should not alert shows up as a count
    // above one.
    void javaScriptAlert(const QUrl&, const QString& message) override { alerts.append(message); }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line, const QString&) override
    {
        // Prefixing the script line number makes a console dump on failure point at the faulting
        // script line.
        console.append(QStringLiteral("%1: %2").arg(line).arg(message));
    }
};

// Test helpers in the page: pieces in page order, input events dispatched
// where a person's input would arrive.
const char* const kHelpers = R"(
window.t = {
  pieces: function () { return Array.from(document.querySelectorAll("img.QApiece")); },
  order: function () { return t.pieces().map(function (p) { return p.getAttribute("data-piece"); }); },
  cuts: function () {
    return t.pieces().map(function (p) {
      return [p.getAttribute("data-piece"), p.getAttribute("src"), p.naturalWidth, p.style.width, p.style.height,
              p.style.objectPosition].join(" ");
    });
  },
  columns: function () { return document.querySelector("table.QApuzzle tr").cells.length; },
  click: function (k) {
    var e = new MouseEvent("click", { bubbles: true, cancelable: true });
    t.pieces()[k].dispatchEvent(e);
  },
  drag: function (a, b) {
    var dt = new DataTransfer(), ps = t.pieces();
    ps[a].dispatchEvent(new DragEvent("dragstart", { bubbles: true, dataTransfer: dt }));
    var over = new DragEvent("dragover", { bubbles: true, cancelable: true, dataTransfer: dt });
    ps[b].dispatchEvent(over);
    ps[b].dispatchEvent(new DragEvent("drop", { bubbles: true, cancelable: true, dataTransfer: dt }));
    ps[a].dispatchEvent(new DragEvent("dragend", { bubbles: true, dataTransfer: dt }));
    return over.defaultPrevented;
  },
  focus: function (k) { t.pieces()[k].focus(); },
  key: function (name) {
    var e = new KeyboardEvent("keydown", { key: name, bubbles: true, cancelable: true });
    document.activeElement.dispatchEvent(e);
    return e.defaultPrevented;
  },
  focused: function () { return t.pieces().indexOf(document.activeElement); },
  status: function () { return document.querySelector("p.QApuzzlestatus").textContent; },
  fields: function () {
    return Array.from(document.querySelectorAll("input, select, textarea")).map(function (e) {
      var v = e.type == "radio" || e.type == "checkbox" ? (e.checked ? "1" : "") :
              e.tagName == "SELECT" ? String(e.selectedIndex) : e.value;
      return [e.id, v];
    });
  }
};
true;
)";

// Besides the base fixture's items, adds a wide matrix and a single-choice item with the odd
// ident, saves the database under the odd file name and reloads it from there, so every page
// formatted afterwards refers to that file.
class QuestionPageEngine : public QaFormatFixture
{
protected:
    void SetUp() override
    {
        QaFormatFixture::SetUp();
        // The constant is always true; referencing it keeps its initializer, which sets the
        // shared-contexts attribute during static initialization, before the application object is
        // made.
        ASSERT_TRUE(kSharedContexts);
        const XmlNode root = XmlSelectSingleNode(database.document, QStringLiteral("/questestinterop"));
        ASSERT_TRUE(addWideMatrix(root));
        std::unique_ptr<CItemQA> odd = database.CreateItem(QStringLiteral("QSINGLE"));
        odd->ident = kOddIdent;
        ASSERT_TRUE(odd->SaveToDatabase(root));
        // Save and load both go through the odd name; loading from it is what makes the pages name
        // this file to the host.
        ASSERT_TRUE(XmlSave(database.document, folder.filePath(kOddFile)));
        ASSERT_TRUE(database.Load(folder.filePath(kOddFile)));
    }

    // Writes the source as a page file and loads it into a fresh page.
    void open(const QString& source, const QString& name)
    {
        // Kept so that answeredCopy reads the same page file off-screen that the engine shows.
        file = folder.filePath(name);
        ASSERT_TRUE(formatter->FormatToFile(source, file));
        ASSERT_NO_FATAL_FAILURE(load(file));
    }

    void load(const QString& path)
    {
        // A new page per load, so alerts and console lines of an earlier page never reach a later
        // assertion; assigning destroys the previous page.
        page = std::make_unique<RecordingPage>();
        QEventLoop loop;
        bool loaded = false;
        // The flag keeps the engine's verdict, so a load that finishes with an error also fails
        // the assertion below.
        QObject::connect(page.get(), &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
            loaded = ok;
            loop.quit();
        });
        // If loading never finishes, the timer ends the wait after 30 seconds and loaded stays
        // false.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        page->load(QUrl::fromLocalFile(path));
        loop.exec();
        ASSERT_TRUE(loaded);
        // The helper script ends in "true", so the result is true only when it ran without
        // throwing; otherwise the console shows why.
        ASSERT_EQ(run(QString::fromUtf8(kHelpers)), QVariant(true)) << page->console.join(u'\n').toStdString();
    }

    QVariant run(const QString& script)
    {
        QVariant result;
        bool done = false;
        QEventLoop loop;
        // The callback writes into these locals and ends the loop once the engine has answered.
        page->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
            loop.quit();
        });
        // Skips waiting when the callback has already run; otherwise waits up to 30 seconds, after
        // which an unanswered script yields an invalid QVariant.
        if (!done) {
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return result;
    }

    // The page's answers as the engine holds them, put into the same page
    // read off-screen, where the question model evaluates them.
    HtmlDocument answeredCopy()
    {
        // Each field is matched by id: a select gets its index, a radio or checkbox is ticked when
        // the engine reported "1" (empty means unticked), and any other field gets its text. Ids
        // the copy lacks are reported as failures and skipped.
        HtmlDocument copy = HtmlDocument::load(file);
        for (const QVariant& pair : run(QStringLiteral("t.fields()")).toList()) {
            const QStringList idValue = pair.toStringList();
            HtmlElement e = copy.elementById(idValue[0]);
            EXPECT_FALSE(e.isNull()) << idValue[0].toStdString();
            if (e.isNull())
                continue;
            if (e.hasTag(QStringLiteral("SELECT")))
                e.setSelectedIndex(idValue[1].toInt());
            else if (e.attributeText(QStringLiteral("type")) == u"radio" || e.attributeText(QStringLiteral("type")) == u"checkbox")
                e.setChecked(idValue[1] == u"1");
            else
                e.setValue(idValue[1]);
        }
        return copy;
    }

    // Holds the database file, the page files and the picture, all side by side, for the whole
    // test.
    QTemporaryDir folder;
    QString file;
    std::unique_ptr<RecordingPage> page;
};

TEST_F(QuestionPageEngine, PuzzleIsSolvedWithTheMouseAndWithTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(open(database.GetTestSource(false), QStringLiteral("test.html")));
    // Counted from the first row of the puzzle table; more than one column is needed so the
    // keyboard moves can go sideways as well as up.
    const int columns = run(QStringLiteral("t.columns()")).toInt();
    ASSERT_GT(columns, 1);
    const QStringList start = run(QStringLiteral("t.order()")).toStringList();
    // Six pieces; with the 2 × 3 cut used below, that makes two rows.
    ASSERT_EQ(start.size(), 6);
    EXPECT_EQ(run(QStringLiteral("t.status()")).toString(), QString());

    QStringList solved;
    for (int k = 1; k <= start.size(); ++k)
        solved.append(QString::number(k));
    // The page must start shuffled, or no move would be tested at all.
    ASSERT_NE(start, solved);

    // Piece by piece into place, each by another kind of input.
    int moves = 0;
    // Places piece k+1 at position k, one position at a time. Positions before k are already
    // right, so the piece sought can only be at k or later; finding it earlier means a move
    // disturbed a placed piece.
    for (int k = 0; k < start.size(); ++k) {
        const QStringList order = run(QStringLiteral("t.order()")).toStringList();
        const int from = int(order.indexOf(QString::number(k + 1)));
        ASSERT_GE(from, k);
        if (from == k)
            continue;
        // Only real moves advance the counter, so the first, fourth … moves use clicks, the second
        // and fifth drags, and the third and sixth the keyboard.
        switch (moves++ % 3) {
        case 0: // choose one piece, then the other
            run(QStringLiteral("t.click(%1); t.click(%2);").arg(from).arg(k));
            break;
        case 1: // drag one onto the other
            // The helper returns whether dragover was default-prevented, that is, whether the page
            // accepted the drop target.
            EXPECT_EQ(run(QStringLiteral("t.drag(%1, %2)").arg(from).arg(k)), QVariant(true));
            break;
        default: { // Enter on one, arrow keys to the other, Enter again
            run(QStringLiteral("t.focus(%1)").arg(from));
            EXPECT_EQ(run(QStringLiteral("t.key('Enter')")), QVariant(true));
            // Since from ≥ k, the piece never needs to go down. With 3 columns, from 5 to k 1: row
            // 1 > row 0 gives one ArrowUp (at 2), then column 2 > column 1 gives one ArrowLeft (at
            // 1).
            int at = from;
            while (at / columns > k / columns) {
                EXPECT_EQ(run(QStringLiteral("t.key('ArrowUp')")), QVariant(true));
                at -= columns;
            }
            while (at % columns != k % columns) {
                run(at % columns > k % columns ? QStringLiteral("t.key('ArrowLeft')") : QStringLiteral("t.key('ArrowRight')"));
                at += at % columns > k % columns ? -1 : 1;
            }
            // Proves the arrow keys moved the focus to the target before the move is finished with
            // the space key.
            ASSERT_EQ(run(QStringLiteral("t.focused()")).toInt(), k);
            run(QStringLiteral("t.key(' ')"));
            EXPECT_EQ(run(QStringLiteral("t.focused()")).toInt(), k) << "the moved piece keeps the focus";
            break;
        }
        }
        const QStringList after = run(QStringLiteral("t.order()")).toStringList();
        // After each move, position k must hold its own piece, whichever kind of input made the
        // move.
        ASSERT_EQ(after[k], QString::number(k + 1)) << "move " << moves << ": " << after.join(u' ').toStdString();
        // The completion text must stay empty until the move that completes the picture.
        if (after != solved)
            EXPECT_EQ(run(QStringLiteral("t.status()")).toString(), QString());
    }
    // Only three or more real moves use all three kinds of input, which the shuffled start order
    // used here provides.
    EXPECT_GE(moves, 3) << "the fixed order needs every kind of input";
    EXPECT_EQ(run(QStringLiteral("t.status()")).toString(), QStringLiteral("The picture is complete."));
    // Script errors during the moves show up here even when the order came out right.
    EXPECT_TRUE(page->console.isEmpty()) << page->console.join(u'\n').toStdString();
}

// Every piece shows the item's picture, cut to its own part: a picture of
// 60 x 40 pixels in 2 rows of 3 gives pieces of 20 x 20.
TEST_F(QuestionPageEngine, PuzzlePiecesShowTheirPartOfTheItemsPicture)
{
    // A 60 × 40 picture cut into 2 rows of 3 gives 20 × 20 pieces. The explicit format writes PNG
    // data whatever the extension; the pieces' src names this file.
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("tower.jpg")), "PNG"));
    ASSERT_NO_FATAL_FAILURE(open(database.GetTestSource(false), QStringLiteral("test.html")));
    // Each entry holds piece number, src, natural width, style width, style height and object
    // position.
    QStringList cuts = run(QStringLiteral("t.cuts()")).toStringList();
    ASSERT_EQ(cuts.size(), 6);
    // Sorting by the leading piece number removes the shuffle from the comparison.
    cuts.sort();
    // The natural width of 60 shows the whole picture is loaded. The 3 columns sit at 0%, 50% and
    // 100% across and the 2 rows at 0% and 100% down, so piece 5 (row 2, column 2) is "50% 100%".
    EXPECT_EQ(cuts, (QStringList{
                        QStringLiteral("1 tower.jpg 60 20px 20px 0% 0%"),
                        QStringLiteral("2 tower.jpg 60 20px 20px 50% 0%"),
                        QStringLiteral("3 tower.jpg 60 20px 20px 100% 0%"),
                        QStringLiteral("4 tower.jpg 60 20px 20px 0% 100%"),
                        QStringLiteral("5 tower.jpg 60 20px 20px 50% 100%"),
                        QStringLiteral("6 tower.jpg 60 20px 20px 100% 100%"),
                    }));
    EXPECT_TRUE(page->console.isEmpty()) << page->console.join(u'\n').toStdString();
}

TEST_F(QuestionPageEngine, ButtonsHandTheirValuesToTheHostOrSayWhereThePageIsChecked)
{
    ASSERT_NO_FATAL_FAILURE(open(database.GetTestSource(false), QStringLiteral("test.html")));
    // Without a host: a message, and nothing else changes.
    const QString before = run(QStringLiteral("document.body.innerHTML")).toString();
    run(QStringLiteral("document.querySelector('button.QAbutton').click()"));
    EXPECT_EQ(page->alerts, QStringList{QStringLiteral("This page is checked in the program that shows the course.")});
    EXPECT_EQ(run(QStringLiteral("document.body.innerHTML")).toString(), before);

    // With one: ticks in the truth table and the wide matrix, the test and
    // the database file handed over exactly; the model scores what the
    // engine shows.
    run(QStringLiteral("window.external = { calls: [], EvalQA2: function (id, db) { this.calls.push([id, db]); return true; } };"
                       "var q = function (id) { return document.getElementById(id); };"
                       "var cells = function (id) { return q(id).querySelectorAll('input'); };"
                       "cells('QTABLE')[1].click(); cells('QTABLE')[2].click();"
                       "cells('QWIDE')[12].click(); cells('QWIDE')[13].click();"
                       "q('Q\\'X\\\"Y<&>\\\\\u00E9').querySelectorAll('input')[1].click();"
                       "document.querySelector('button.QAbutton').click(); true;"));
    // The host stub collected one entry per EvalQA2 call; exactly one is expected for one click.
    const QVariantList calls = run(QStringLiteral("window.external.calls")).toList();
    ASSERT_EQ(calls.size(), 1) << page->console.join(u'\n').toStdString();
    // The test name and the odd database name must arrive exactly, with no escaping left in them.
    EXPECT_EQ(calls[0].toStringList(), (QStringList{QStringLiteral("TEST"), kOddFile}));
    // Still one alert: with a host present, the button shows no message of its own.
    EXPECT_EQ(page->alerts.size(), 1);

    // The engine's ticks, copied into an off-screen page, are what the model scores.
    const HtmlDocument answered = answeredCopy();
    const QString test = QStringLiteral("TEST");
    ASSERT_TRUE(database.EvaluateForms(answered, &test));
    // Each of the three questions must score 2 from the ticks made in the engine.
    for (const QString& ident : {QStringLiteral("QTABLE"), QStringLiteral("QWIDE"), kOddIdent}) {
        ASSERT_NE(database.FindResult(ident), nullptr) << ident.toStdString();
        EXPECT_EQ(database.FindResult(ident)->score, 2) << ident.toStdString();
    }

    // The button of a single question, which needs no script of the page.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("@doc\r\n@qaPreview PREVIEW\r\n") + database.GetItemSource(kOddIdent, true),
                                 QStringLiteral("preview.html")));
    // The preview page is new, so the alerts hold only the message from this click.
    run(QStringLiteral("document.querySelector('button.QAbutton').click()"));
    EXPECT_EQ(page->alerts, QStringList{QStringLiteral("This page is checked in the program that shows the course.")});
    // With a host present, the single question's button reports its own id rather than the test
    // name.
    run(QStringLiteral("window.external = { calls: [], EvalQA2: function (id, db) { this.calls.push([id, db]); return true; } };"
                       "document.querySelector('button.QAbutton').click(); true;"));
    const QVariantList single = run(QStringLiteral("window.external.calls")).toList();
    ASSERT_EQ(single.size(), 1);
    // A single question is handed over as "QA" followed by its ident, with the same database file.
    EXPECT_EQ(single[0].toStringList(), (QStringList{QStringLiteral("QA") + kOddIdent, kOddFile}));
    EXPECT_TRUE(page->console.isEmpty()) << page->console.join(u'\n').toStdString();
}

TEST_F(QuestionPageEngine, TheTestPageTemplatesButtonSaysWhereThePageIsChecked)
{
    // The page template as a course gets it, with the course script.
    const QString templates = shippedTemplatesFolder();
    // Rebuilds the layout a course gets, with the page next to a scripts folder holding course.js.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("scripts"))));
    ASSERT_TRUE(QFile::copy(templates + QStringLiteral("/Pages/Test.html"), folder.filePath(QStringLiteral("Test.html"))));
    ASSERT_TRUE(QFile::copy(templates + QStringLiteral("/scripts/course.js"), folder.filePath(QStringLiteral("scripts/course.js"))));
    ASSERT_NO_FATAL_FAILURE(load(folder.filePath(QStringLiteral("Test.html"))));
    // Without a host, the template's button must give the same message as the formatted pages.
    run(QStringLiteral("document.querySelector('button').click()"));
    EXPECT_EQ(page->alerts, QStringList{QStringLiteral("This page is checked in the program that shows the course.")});
    // This template's button calls EvalQA with only the test name, unlike the formatted pages,
    // which call EvalQA2 with the database too.
    run(QStringLiteral("window.external = { calls: [], EvalQA: function (id) { this.calls.push(id); return true; } };"
                       "document.querySelector('button').click(); true;"));
    EXPECT_EQ(run(QStringLiteral("window.external.calls")).toStringList(), QStringList{QStringLiteral("TEST")});
    // With a host present, the click adds no second alert.
    EXPECT_EQ(page->alerts.size(), 1);
    EXPECT_TRUE(page->console.isEmpty()) << page->console.join(u'\n').toStdString();
}

} // namespace
