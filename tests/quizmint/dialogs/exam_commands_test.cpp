// ctest-label: qmdialogs
// The exam list's exam commands over the fixture pools: the pool tree's
// question entries as candidates, Create Random Test with a known draw,
// Adapt Page on the focused row, when each command is enabled and which of
// them mark the project changed.
#include "tests/quizmint/quizmint_fixture.h"

#include "framework/core/file_path.h"
#include "framework/core/process_start.h"
#include "model/config/config_path.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/qa/formatter_qa.h"
#include "quizmint/core/exam_candidates.h"
#include "quizmint/core/exam_random.h"
#include "quizmint/grid_cell_qa.h"
#include "platform/classlib/dialog.h"
#include "quizmint/quizmint_ids.h"
#include "tests/quizmint/dialogs/exam_configuration.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace QuizmintTest;

namespace {

class ExamCommands : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        RegisterTemplates();
        CFormatterGlobals::Instance().Reset();
        ASSERT_TRUE(formatter.LoadFormatFile(ShippedTemplatesFolder()));
        list.SetFormatter(&formatter);
        m_launcher = SetProcessLauncher([this](const QStringList& args, bool) {
            starts << args.join(u' ');
            return StartedProcess{true, 1, -1};
        });
    }
    void TearDown() override
    {
        SetProcessLauncher(m_launcher);
        CFormatterGlobals::Instance().Reset();
        ListFixture::TearDown();
    }

    bool Enabled(CommandId id)
    {
        CCmdUI ui(id);
        UpdateCommandState(list, ui);
        return ui.enabled();
    }
    bool Execute(CommandId id)
    {
        return Enabled(id) && list.OnCmdMsg(id, CCmdTarget::Route::Execute, nullptr);
    }
    // Rows of the questions dropped one by one, the project then unchanged.
    void SetUpRows(std::initializer_list<int> questions)
    {
        list.SetRows({});
        for (const int n : questions)
            ASSERT_TRUE(Drop(Ident(n)));
        document.SetModifiedFlag(false);
    }
    // Dialog 3522 filled as a person would: the mode button first, since a
    // click on it loads the fields again.
    void QueueRandomExam(int mode, const QString& duration, const QString& number, const QString& seconds, bool add)
    {
        recorder.QueueDialog(IDOK, [=](CDialog& dialog) {
            dialog.Item<QRadioButton>(mode == 0 ? 351 : 352)->click();
            dialog.Item<QLineEdit>(151)->setText(duration);
            dialog.Item<QLineEdit>(152)->setText(number);
            dialog.Item<QLineEdit>(153)->setText(seconds);
            dialog.Item<QCheckBox>(301)->setChecked(add);
        });
    }
    uint32_t LastMessageId() const
    {
        return recorder.messages().size() > loadMessages ? recorder.messages().last().stringId : 0u;
    }

    CFormatterQA formatter;
    QTemporaryDir out;
    QStringList starts;

private:
    ProcessLauncher m_launcher;
};

} // namespace

TEST_F(ExamCommands, CandidatesAreTheShownQuestionsInTreeOrder)
{
    CCandidateList candidates;
    ASSERT_TRUE(tree.CollectCandidates(candidates));
    QStringList drawn;
    {
        // Always the first: the order of the list.
        CExamRandomScope first([](uint32_t) { return 0u; });
        while (const std::optional<CExamCandidate> next = candidates.Draw())
            drawn << CFilePath(next->poolPath).GetFileName() + u':' + next->ident.right(2);
    }
    EXPECT_EQ(drawn.join(u' '), QStringLiteral("alpha.qadb:02 alpha.qadb:03 alpha.qadb:04 alpha.qadb:07 alpha.qadb:09 "
                                              "alpha.qadb:10 alpha.qadb:11 Beta.qadb:21 gamma.qadb:31"));

    SetUpRows({11});
    // Only what the filter lets through is a candidate.
    CExamFilter gammaOnly;
    gammaOnly.category = 1u << 3;
    tree.SetFilter(gammaOnly);
    ASSERT_TRUE(tree.CollectCandidates(candidates));
    ASSERT_EQ(candidates.GetCount(), 1u);
    EXPECT_EQ(candidates.Draw()->ident, Ident(31));

    // Nothing shown: message 749, the rows stay.
    CExamFilter none;
    none.category = 0;
    tree.SetFilter(none);
    EXPECT_FALSE(tree.CollectCandidates(candidates));
    QueueRandomExam(1, QStringLiteral("45:00"), QStringLiteral("1"), QStringLiteral("30"), false);
    ASSERT_TRUE(Execute(ID_LIST_RANDOM_EXAM));
    EXPECT_EQ(LastMessageId(), 749u);
    EXPECT_EQ(RowIdents(), QStringList{Ident(11)});
    EXPECT_FALSE(document.IsModified());
}

TEST_F(ExamCommands, RandomExamWithAKnownDraw)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* duration;
        const char* number;
        bool add;
        QStringList rows; // after the command, from a list holding question 11
        bool marks;
        uint32_t message;
        const char* text = "";
    };
    const QStringList eleven{Ident(11)};
    const std::vector<Case> cases{
        {"by number, replacing", 1, "45:00", "3", false, {Ident(2), Ident(3), Ident(4)}, true, 0},
        {"by number, adding", 1, "45:00", "2", true, {Ident(11), Ident(2), Ident(3)}, true, 0},
        {"number 0 without adding empties the list", 1, "45:00", "0", false, {}, true, 0},
        // 100 + 200 s reach 4:10; the question that crosses stays.
        {"by duration", 0, "4:10", "10", false, {Ident(2), Ident(3)}, true, 0},
        {"more questions than there are", 1, "45:00", "10", false, eleven, false, 753, "Only 9 questions"},
        // Adding never draws a question the exam has: 11 is passed over, and
        // only the other eight can be added.
        {"adding draws only questions new to the exam", 1, "45:00", "8", true,
         {Ident(11), Ident(2), Ident(3), Ident(4), Ident(7), Ident(9), Ident(10), Ident(21), Ident(31)}, true, 0},
        {"adding more than the exam lacks", 1, "45:00", "9", true, eleven, false, 753, "Only 8 questions"},
        // All nine questions give 4580 s: 1 hour and 16 minutes.
        {"longer than all questions", 0, "10:00:00", "10", false, eleven, false, 750, "1 hours and 16 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpRows({11});
        const int before = int(recorder.messages().size());
        QueueRandomExam(c.mode, QString::fromLatin1(c.duration), QString::fromLatin1(c.number), QStringLiteral("30"),
                        c.add);
        {
            CExamRandomScope first([](uint32_t) { return 0u; });
            ASSERT_TRUE(Execute(ID_LIST_RANDOM_EXAM));
        }
        EXPECT_EQ(RowIdents(), c.rows);
        EXPECT_EQ(document.IsModified(), c.marks);
        if (c.message == 0) {
            EXPECT_EQ(int(recorder.messages().size()), before);
            EXPECT_EQ(list.GetFocusCell().row, c.rows.isEmpty() ? -1 : 0);
            // The new first row is what the preview shows.
            if (!c.rows.isEmpty()) {
                ASSERT_FALSE(preview.rows.isEmpty());
                EXPECT_EQ(preview.rows.last(), c.rows.first());
            }
        } else {
            ASSERT_EQ(int(recorder.messages().size()), before + 1);
            EXPECT_EQ(recorder.messages().last().stringId, c.message);
            EXPECT_TRUE(recorder.messages().last().text.contains(QLatin1String(c.text)))
                << recorder.messages().last().text.toStdString();
        }
    }
    EXPECT_EQ(list.BandLeftText(), QStringLiteral("1 questions; 4 points"));
}

TEST_F(ExamCommands, RandomExamRowsGetAtLeastTheDefaultSeconds)
{
    SetUpRows({});
    // Questions 2 (100 s) and 3 (200 s) with 150 s for each: question 2's row
    // takes 150 s, question 3 keeps its own; the pool file keeps 100.
    QueueRandomExam(1, QStringLiteral("45:00"), QStringLiteral("2"), QStringLiteral("150"), false);
    {
        CExamRandomScope first([](uint32_t) { return 0u; });
        ASSERT_TRUE(Execute(ID_LIST_RANDOM_EXAM));
    }
    ASSERT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(list.GetRowCell(0)->row.duration, 150);
    EXPECT_EQ(list.GetRowCell(1)->row.duration, 200);
    SetUpRows({2});
    EXPECT_EQ(list.GetRowCell(0)->row.duration, 100);
}

TEST_F(ExamCommands, ARandomTestStoppedByAQuestionThatLeftItsPoolKeepsAndMarksItsRows)
{
    SetUpRows({11});
    // The pool changes behind the tree's back: question 3 is gone.
    QString text = AlphaPool();
    const qsizetype from = text.indexOf(QStringLiteral("<item ident=\"%1\"").arg(Ident(3)));
    text.remove(from, text.indexOf(QStringLiteral("</item>"), from) + 7 - from);
    pools.write(QStringLiteral("alpha.qadb"), text);
    QueueRandomExam(1, QStringLiteral("45:00"), QStringLiteral("3"), QStringLiteral("30"), false);
    CExamRandomScope first([](uint32_t) { return 0u; });
    EXPECT_THROW(list.OnCmdMsg(ID_LIST_RANDOM_EXAM, CCmdTarget::Route::Execute, nullptr), std::invalid_argument);
    // The old rows went and question 2 came before the draw stopped: the
    // project changed.
    EXPECT_EQ(RowIdents(), QStringList{Ident(2)});
    EXPECT_TRUE(document.IsModified());
}

TEST_F(ExamCommands, AdaptPageShowsAndTakesTheFocusedRowsPageSettings)
{
    SetUpRows({2, 3});
    // Rows begin on a new page unless told otherwise.
    ASSERT_TRUE(list.GetRowCell(0)->row.newPage);
    list.GetRowCell(1)->row.newPage = false;
    list.GetRowCell(1)->row.pageScript = QStringLiteral("start();");
    list.SelectCell(1, 0);
    bool shownNewPage = true;
    QString shownScript;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        shownNewPage = dialog.Item<QCheckBox>(301)->isChecked();
        shownScript = dialog.Item<QPlainTextEdit>(151)->toPlainText();
        dialog.Item<QCheckBox>(301)->setChecked(true);
        dialog.Item<QPlainTextEdit>(151)->setPlainText(QStringLiteral("go();\nstop();"));
    });
    ASSERT_TRUE(Execute(ID_LIST_ADAPT_PAGE));
    EXPECT_FALSE(shownNewPage);
    EXPECT_EQ(shownScript, QStringLiteral("start();"));
    const std::vector<CExamRow> rows = list.GetRows();
    EXPECT_TRUE(rows[1].newPage);
    EXPECT_EQ(rows[1].pageScript, QStringLiteral("go();\nstop();"));
    EXPECT_TRUE(rows[0].newPage);
    EXPECT_TRUE(rows[0].pageScript.isEmpty());
}

TEST_F(ExamCommands, WhenTheCommandsAreEnabled)
{
    SetUpRows({});
    EXPECT_TRUE(Enabled(ID_LIST_RANDOM_EXAM));
    EXPECT_FALSE(Enabled(ID_LIST_EXPORT));
    EXPECT_FALSE(Enabled(ID_LIST_PRINTABLE));
    EXPECT_FALSE(Enabled(ID_LIST_ADAPT_PAGE));
    SetUpRows({2});
    list.SetFocusCell(-1, -1);
    EXPECT_TRUE(Enabled(ID_LIST_EXPORT));
    EXPECT_TRUE(Enabled(ID_LIST_PRINTABLE));
    EXPECT_FALSE(Enabled(ID_LIST_ADAPT_PAGE));
    list.SelectCell(0, 0);
    EXPECT_TRUE(Enabled(ID_LIST_ADAPT_PAGE));
}

TEST_F(ExamCommands, CommandsMarkTheProjectOnlyWhenTheyChangeWhatItKeeps)
{
    struct Case
    {
        const char* name;
        CommandId id;
        int result;
        std::function<void(CDialog&)> input;
        bool folderHoldsFiles; // message 745, answered Yes
        bool marks;
    };
    int run = 0;
    // Each export writes into a new folder, with the preview off.
    const auto folderAndNoPreview = [&](CDialog& dialog) {
        dialog.Item<QLineEdit>(152)->setText(out.filePath(QStringLiteral("exam%1").arg(++run)));
        dialog.Item<QCheckBox>(302)->setChecked(false);
    };
    const auto sameFolder = [&](CDialog& dialog) {
        dialog.Item<QLineEdit>(152)->setText(document.GetSettings().folder);
        dialog.Item<QCheckBox>(302)->setChecked(false);
    };
    const auto samePrintFolder = [&](CDialog& dialog) {
        dialog.Item<QLineEdit>(152)->setText(document.GetSettings().printFolder);
        dialog.Item<QCheckBox>(302)->setChecked(false);
    };
    const auto newLabel = [&](CDialog& dialog) {
        sameFolder(dialog);
        dialog.Item<QLineEdit>(151)->setText(QStringLiteral("Renamed"));
    };
    const std::vector<Case> cases{
        {"Export into a new folder", ID_LIST_EXPORT, IDOK, folderAndNoPreview, false, true},
        {"Export with a new label", ID_LIST_EXPORT, IDOK, newLabel, true, true},
        {"Export as before", ID_LIST_EXPORT, IDOK, sameFolder, true, false},
        {"Export cancelled", ID_LIST_EXPORT, IDCANCEL, newLabel, false, false},
        // The printable version's folder is its own and not kept in the project.
        {"Printed version into a new folder", ID_LIST_PRINTABLE, IDOK, folderAndNoPreview, false, false},
        {"Printed version as before", ID_LIST_PRINTABLE, IDOK, samePrintFolder, true, false},
        {"Adapt Page", ID_LIST_ADAPT_PAGE, IDOK, {}, false, true},
        {"Adapt Page cancelled", ID_LIST_ADAPT_PAGE, IDCANCEL, {}, false, false},
        {"Random test cancelled", ID_LIST_RANDOM_EXAM, IDCANCEL, {}, false, false},
    };
    // The installation's configuration loads, so the export asks nothing else.
    const QString configPath = out.filePath(QStringLiteral("config/Tessaly.config"));
    ASSERT_TRUE(TestSupport::writeFile(configPath, kExamConfiguration));
    ASSERT_TRUE(WriteConfigFileRegistration(configPath));
    SetUpRows({2, 21});
    document.GetSettings().label = QStringLiteral("Exam");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.SetModifiedFlag(false);
        const int before = int(recorder.messages().size());
        recorder.QueueDialog(c.result, c.input);
        if (c.folderHoldsFiles)
            recorder.QueueAnswer(IDYES);
        ASSERT_TRUE(Execute(c.id));
        EXPECT_EQ(document.IsModified(), c.marks);
        ASSERT_EQ(int(recorder.messages().size()), before + (c.folderHoldsFiles ? 1 : 0));
        if (c.folderHoldsFiles) {
            EXPECT_EQ(recorder.messages().last().stringId, 745u);
        }
    }
    EXPECT_EQ(recorder.unanswered(), loadMessages); // only the fixture's pools that do not load
    // What was written: the exam pages and the printable page of the last folder.
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("exam1/T0011.html"))));
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("exam2/Report.html"))));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("exam2/T0001.html"))));
    EXPECT_TRUE(starts.isEmpty());
}
