// ctest-label: designview
// The page view's rules without a window: title, class command, navigation
// filter, command map, saving a modified page and its write protection.
#include "editor/course/save_option.h"
#include "editor/design/class_format.h"
#include "editor/design/design_commands.h"
#include "editor/design/navigation_filter.h"
#include "editor/design/page_file_access.h"
#include "editor/design/page_save_rules.h"
#include "editor/design/page_title.h"
#include "editor/design/text_replace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>

// gtest finds PrintTo through argument lookup, so it must sit in QString's namespace; failure
// messages then show the text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}
QT_END_NAMESPACE

namespace {

// Body markup to insert and the body expected after the title is applied.
struct TitleCase
{
    const char* body;
    const char* expectedBody;
};

class PageTitleTest : public testing::TestWithParam<TitleCase>
{
};

TEST_P(PageTitleTest, WritesTheDocumentTitleAndTheFirstTitlePlace)
{
    HtmlDocument document = HtmlDocument::fromText(QStringLiteral("<html><head><title>Old</title></head><body>")
                                                   + QString::fromLatin1(GetParam().body)
                                                   + QStringLiteral("</body></html>"));
    // The document title takes the text as given, while the place in the body receives it escaped
    // as text.
    ApplyPageTitle(document, QStringLiteral("New & <b>"));
    EXPECT_EQ(document.title(), QStringLiteral("New & <b>"));
    EXPECT_EQ(document.body().innerHtml(), QString::fromLatin1(GetParam().expectedBody));
}

// Precedence shown by the cases: the element named "pageTitle", then a "title" class, then
// "topic", then "page-header-text", each class compared without case. An empty "title" cell stops
// the search, and a page with none of them changes only the document title.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTitleTest,
    testing::Values(
        // The named element wins over every class rule.
        TitleCase{"<td class=\"title\">Old</td><span name=\"pageTitle\">Old</span>",
                  "<td class=\"title\">Old</td><span name=\"pageTitle\">New &amp; &lt;b&gt;</span>"},
        // The cell's markup around the text stays; the class compared without case.
        TitleCase{"<table><tr><td class=\"TITLE\"><b>Old</b></td><td class=\"title\">x</td></tr></table>",
                  "<table><tr><td class=\"TITLE\"><b>New &amp; &lt;b&gt;</b></td>"
                  "<td class=\"title\">x</td></tr></table>"},
        // An empty title cell takes nothing, and ends the search.
        TitleCase{"<table><tr><td class=\"title\"></td></tr></table><h1 class=\"topic\">Old</h1>",
                  "<table><tr><td class=\"title\"></td></tr></table><h1 class=\"topic\">Old</h1>"},
        TitleCase{"<div class=\"page-header-text\">Old</div><h1 class=\"topic\">Old</h1>",
                  "<div class=\"page-header-text\">Old</div><h1 class=\"topic\">New &amp; &lt;b&gt;</h1>"},
        TitleCase{"<h1 class=\"other\">Old</h1><div class=\"page-header-text\">Old</div>",
                  "<h1 class=\"other\">Old</h1><div class=\"page-header-text\">New &amp; &lt;b&gt;</div>"},
        TitleCase{"<p>Old</p>", "<p>Old</p>"}));

TEST(TextReplaceTest, ReplacesTheVisibleTextOnly)
{
    HtmlDocument document = HtmlDocument::fromText(QStringLiteral(
        "<html><head><title>Ohm</title></head><body><p>Ohm's law: <b>OHM</b> and ohm</p><!-- ohm -->"
        "<script>var ohm = 1;</script><p title=\"ohm\">x</p></body></html>"));
    // The match ignores case and counts 3 replacements, all in visible text. Comments, scripts,
    // attributes and the title stay untouched, and the replacement is inserted as escaped text.
    EXPECT_EQ(ReplaceAllText(document, QStringLiteral("ohm"), QStringLiteral("Volt & <V>")), 3);
    EXPECT_EQ(document.body().innerHtml(),
              QStringLiteral("<p>Volt &amp; &lt;V&gt;'s law: <b>Volt &amp; &lt;V&gt;</b> and Volt &amp; &lt;V&gt;</p><!-- ohm -->"
                             "<script>var ohm = 1;</script><p title=\"ohm\">x</p>"));
    EXPECT_EQ(document.title(), QStringLiteral("Ohm"));
    EXPECT_EQ(ReplaceAllText(document, QStringLiteral("absent"), QStringLiteral("x")), 0);
    // An empty search string replaces nothing and returns 0 rather than matching everywhere.
    EXPECT_EQ(ReplaceAllText(document, QString(), QStringLiteral("x")), 0);
}

TEST(ClassFormatTest, SetsAddsOrRemovesTheClass)
{
    HtmlDocument document = HtmlDocument::fromText(
        QStringLiteral("<body><p id=\"p\" class=\"a\" style=\"color:red\">x</p><p id=\"q\">y</p></body>"));
    HtmlElement p = document.elementById(QStringLiteral("p"));
    HtmlElement q = document.elementById(QStringLiteral("q"));

    // With 1 and true the class is appended to the existing ones; with 1 and false it replaces
    // them. With 2 and true on an element without a class, the class is simply set.
    ApplyClassFormat(p, 1, QStringLiteral("b"), true);
    EXPECT_EQ(p.className(), QStringLiteral("a b"));
    ApplyClassFormat(p, 1, QStringLiteral("b"), false);
    EXPECT_EQ(p.className(), QStringLiteral("b"));
    ApplyClassFormat(q, 2, QStringLiteral("c"), true);
    EXPECT_EQ(q.className(), QStringLiteral("c")) << "nothing to add to";

    // With 0 and an empty class, both the class and the style attribute are removed.
    ApplyClassFormat(p, 0, QString(), false);
    EXPECT_FALSE(p.hasAttribute(QStringLiteral("class")));
    EXPECT_FALSE(p.hasAttribute(QStringLiteral("style")));
}

TEST(NavigationFilterTest, SchemesByPrefixWithoutCase)
{
    const struct
    {
        const char* url;
        NavigationVerdict verdict;
    } cases[] = {
        {"KV-VI:meter", NavigationVerdict::VirtualInstrument},
        {"kv-exec:prog.exe", NavigationVerdict::VirtualInstrument},
        {"kv-hlp:topic", NavigationVerdict::Silent},
        {"http://example.org/", NavigationVerdict::ExternalRefused},
        {"HTTP://example.org/", NavigationVerdict::ExternalRefused},
        {"https://example.org/", NavigationVerdict::Proceed},
        {"file:///course/page.html", NavigationVerdict::Proceed},
        {"kv-v:x", NavigationVerdict::Proceed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterNavigation(QString::fromLatin1(c.url)), c.verdict) << c.url;
}

TEST(DesignCommandsTest, MapsCommandsToTheEngineAndOurOwnSteps)
{
    // Command ids map either to an engine command (with its name, argument and check state) or to
    // a step the host does itself (cut, undo, dialogs).
    const DesignCommand bold = FindDesignCommand(32808);
    EXPECT_EQ(bold.kind, DesignCommandKind::ExecCommand);
    EXPECT_EQ(bold.name, QStringLiteral("bold"));
    EXPECT_TRUE(bold.checkBox);
    EXPECT_EQ(FindDesignCommand(57651).action, DesignHostAction::Cut);
    EXPECT_EQ(FindDesignCommand(57659).kind, DesignCommandKind::Undo);
    EXPECT_EQ(FindDesignCommand(32806).dialog, DesignDialog::Hyperlink);
    EXPECT_EQ(FindDesignCommand(2154).argument, QStringLiteral("<br clear=\"all\">"));
    EXPECT_FALSE(FindDesignCommand(2150).updateFromEngine);
    // An id inside a mapped range with no engine command is a NoOp, while an id that is not mapped
    // at all gives an entry with id 0.
    EXPECT_EQ(FindDesignCommand(2182).kind, DesignCommandKind::NoOp) << "in the range, nothing in the engine";
    EXPECT_EQ(FindDesignCommand(32943).name, QStringLiteral("removeFormat"));
    // The block ids start after 16200: +1 gives "<h1>" and +9 gives "<div>", while +10 lies past
    // the list and is a NoOp.
    EXPECT_EQ(FindDesignCommand(16200 + 1).argument, QStringLiteral("<h1>"));
    EXPECT_EQ(FindDesignCommand(16200 + 9).argument, QStringLiteral("<div>"));
    EXPECT_EQ(FindDesignCommand(16200 + 10).kind, DesignCommandKind::NoOp);
    EXPECT_EQ(FindDesignCommand(2160).id, 0u);
}

// SaveModified over the options, an empty path and saves that fail.
class ScriptedSave : public IPageSaveSteps
{
public:
    bool PageHasChanges() override { return modified; }
    int32_t SaveOptionForPage() override { return option; }
    // Answers are served in order, and once the script is exhausted every further question gets
    // Cancel, so a loop that keeps asking still ends.
    SaveAnswer AskSave() override
    {
        ++questions;
        const SaveAnswer answer = answers.empty() ? SaveAnswer::Cancel : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    // Fails the first `failures` calls, then succeeds and clears the modified flag, the way a real
    // save would.
    bool SavePage() override
    {
        ++saves;
        if (failures > 0) {
            --failures;
            return false;
        }
        modified = false;
        return true;
    }
    void DropChanges() override { modified = false; ++drops; }

    bool modified = true;
    int32_t option = SaveOptionEnquire;
    std::deque<SaveAnswer> answers;
    int failures = 0;
    int questions = 0;
    int saves = 0;
    int drops = 0;
};

// One scripted run: the save option, whether the page has no file path, how many saves fail, the
// answers given, and the expected result and counts.
struct SaveCase
{
    int32_t option;
    bool pathEmpty;
    int failures; // how often SavePage fails (99: always)
    std::deque<SaveAnswer> answers;
    bool result;
    int questions;
    int saves;
    bool dropped;
};

class SaveModifiedTest : public testing::TestWithParam<SaveCase>
{
};

TEST_P(SaveModifiedTest, AsksSavesOrDropsAsTheOptionSays)
{
    const SaveCase& c = GetParam();
    ScriptedSave steps;
    steps.option = c.option;
    steps.failures = c.failures;
    steps.answers = c.answers;
    // The page stays modified exactly when the run returns false; any true result means it was
    // saved or dropped.
    EXPECT_EQ(RunSaveModified(steps, true, c.pathEmpty), c.result);
    EXPECT_EQ(steps.questions, c.questions);
    EXPECT_EQ(steps.saves, c.saves);
    EXPECT_EQ(steps.drops, c.dropped ? 1 : 0);
    EXPECT_EQ(steps.modified, c.result ? false : true) << "after TRUE the page is saved or dropped";
}

using A = SaveAnswer;
// Worked trace of the last case: the empty path makes it ask; Yes, the save fails; asked again,
// Yes, it fails again; asked a third time, Cancel gives false after 3 questions and 2 saves.
INSTANTIATE_TEST_SUITE_P(
    Options, SaveModifiedTest,
    testing::Values(
        // Saved without a question: options 0, 2 and 3.
        SaveCase{SaveOptionNever, false, 0, {}, true, 0, 1, false},
        SaveCase{SaveOptionDoNotEnquire, false, 0, {}, true, 0, 1, false},
        SaveCase{SaveOptionBackupUnchanged, false, 0, {}, true, 0, 1, false},
        // Asked: option 1, or no file whatever the option.
        SaveCase{SaveOptionEnquire, false, 0, {A::Yes}, true, 1, 1, false},
        SaveCase{SaveOptionEnquire, false, 0, {A::No}, true, 1, 0, true},
        SaveCase{SaveOptionEnquire, false, 0, {A::Cancel}, false, 1, 0, false},
        SaveCase{SaveOptionNever, true, 0, {A::Yes}, true, 1, 1, false},
        SaveCase{SaveOptionDoNotEnquire, true, 0, {A::Cancel}, false, 1, 0, false},
        // A save that fails once: asked again, Yes saves.
        SaveCase{SaveOptionDoNotEnquire, false, 1, {A::Yes}, true, 1, 2, false},
        SaveCase{SaveOptionEnquire, false, 1, {A::Yes, A::Yes}, true, 2, 2, false},
        // One that always fails: No drops the page, Cancel keeps it.
        SaveCase{SaveOptionNever, false, 99, {A::Yes, A::No}, true, 2, 2, true},
        SaveCase{SaveOptionBackupUnchanged, false, 99, {A::Cancel}, false, 1, 1, false},
        SaveCase{SaveOptionEnquire, true, 99, {A::Yes, A::Yes, A::Cancel}, false, 3, 2, false}));

TEST(SaveModifiedTest, AnUnmodifiedPageIsNeitherAskedAboutNorWritten)
{
    ScriptedSave steps;
    steps.modified = false;
    // An unmodified page returns true at once, without asking, saving or dropping, even without a
    // path.
    EXPECT_TRUE(RunSaveModified(steps, true, true));
    EXPECT_EQ(steps.questions + steps.saves + steps.drops, 0);
}

// File access whose protection removal always fails, to reach the Failed result.
class RemovalFails : public IPageFileAccess
{
public:
    bool RemoveWriteProtection(const QString&) override { return false; }
};

TEST(WriteProtectionTest, OwnersWriteBitAskedAboutAndRemoved)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The base access works on real files and serves as the working case.
    IPageFileAccess access;
    // A writable file and a missing file both count as writable without asking; those lambdas do
    // not touch the counter.
    EXPECT_EQ(ClearWriteProtection(path, access, [] { return true; }), WriteProtection::Writable);
    EXPECT_EQ(ClearWriteProtection(folder.filePath(QStringLiteral("none.html")), access, [] { return true; }),
              WriteProtection::Writable);

    // Clearing the owner's write bit makes the file write-protected.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    int asked = 0;
    EXPECT_EQ(ClearWriteProtection(path, access, [&] { ++asked; return false; }), WriteProtection::Declined);
    EXPECT_TRUE(access.IsWriteProtected(path));

    RemovalFails failing;
    EXPECT_EQ(ClearWriteProtection(path, failing, [&] { ++asked; return true; }), WriteProtection::Failed);
    EXPECT_EQ(ClearWriteProtection(path, access, [&] { ++asked; return true; }), WriteProtection::Removed);
    EXPECT_FALSE(access.IsWriteProtected(path));
    // The three asks come from the three calls on the protected file: a declined question leaves
    // the file protected, while a failed removal and a successful one are each asked about first.
    EXPECT_EQ(asked, 3);
}

} // namespace
