/*
 * Builds the shared setting for the exam writer tests: a temporary folder holding two question
 * pools and the files their questions name, a QA formatter loaded from the shipped templates, two
 * collectors for error and user-message texts, and a three-row exam with its settings pointing
 * into that folder. SetUp must run before a test body touches any member. It resets the formatter
 * globals, installs both collectors and only then loads the format file, so a load error shows up
 * in the assertion text. TearDown unhooks the collectors and resets the globals again, so no later
 * test sees this fixture's state.
 */
#pragma once

// Two question pools in a temporary folder, the shipped templates folder
// registered, a formatter loaded with the shipped "CourseQA.fmt", and the
// rows of a small exam: A (one question), B (three, one of them A's again,
// with a two-line page script), C (one question of the other pool, on a new
// printed page).

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "model/course/templates.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/qa/formatter_qa.h"
#include "quizmint/core/exam_project_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

// Keeps every reported text in arrival order, so tests can count the messages and match their
// wording; the fixture uses one instance for errors and one for user messages.
class ExamMessages final : public IErrorReporter
{
public:
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

// Two levels above the test data path; cleanPath folds the ".." parts so the formatter and the
// template registry both get the same plain path.
inline QString shippedTemplates()
{
    return QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates"));
}

// An ASSERT inside a void helper only returns from this helper, not from SetUp or the test that
// called it. The failing path is printed with the assertion.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(TestSupport::writeFile(path, bytes)) << path.toStdString();
}

// A single-choice question with its own material and resource lists.
inline QByteArray question(const char* ident, const char* text, const QByteArray& lists = {},
                           const QByteArray& metadata = {})
{
    // The ident doubles as the title. Metadata goes before the text, and the lists go after the
    // two answers inside the item. Score, duration and the selected "Yes" answer are the same for
    // every question built here.
    return QByteArray("<item title=\"") + ident + "\" ident=\"" + ident + "\" type=\"1\" score=\"1\" duration=\"30\">"
        + metadata + "<text>" + text + "</text><answer sel=\"1\">Yes</answer><answer sel=\"0\">No</answer>" + lists
        + "</item>\n";
}

// A row of the pool's questions under the title.
inline CExamRow examRow(const QString& pool, const QString& title, const QStringList& idents)
{
    // pageScript and newPage keep whatever CExamRow default-constructs; callers set them
    // afterwards, as rows B and C do.
    CExamRow row;
    row.poolPath = pool;
    row.title = title;
    row.idents = idents;
    return row;
}

class ExamWriterFixture : public ::testing::Test
{
public: // the cases of a parameterised test prepare the fixture
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Reset before the formatter is created and loaded, so the load starts from empty globals.
        CFormatterGlobals::Instance().Reset();
        formatter = std::make_unique<CFormatterQA>();
        // The collectors are installed before LoadFormatFile so that its errors land in reports
        // and are printed by the assertion below.
        SetErrorReporter(&reports);
        SetUserMessageReporter(&messages);
        ASSERT_TRUE(formatter->LoadFormatFile(shippedTemplates())) << reports.texts.join(u'\n').toStdString();
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplates(), true));

        // Each pool has its own subfolder, so a relative resource path resolves against the folder
        // of the pool that names it.
        poolA = dir.filePath(QStringLiteral("pools/a/PoolA.qadb"));
        poolB = dir.filePath(QStringLiteral("pools/b/PoolB.qadb"));
        // In pool A, QA1 carries material CALC with count 1 and a resources list mixing a good
        // relative path, one leaving the pool folder, an absolute path, a wildcard, a backslash
        // path, an empty entry and a folder; the tests expect only the first and the backslash one
        // to be copied. The global feedback includes an ident with an apostrophe.
        writeBytes(poolA, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<questestinterop version=\"0x65\">\n"
                                     "<global><feedback ident=\"qafb001\" class=\"qaempty\">Please select!</feedback>"
                                     "<feedback ident=\"it's\">Apostrophe</feedback></global>\n")
                              + question("QA1", "First question of pool A?",
                                         "<material><item ident=\"CALC\" count=\"1\">Calculator</item></material>"
                                         "<resources><item>img/a.png</item><item>../../x</item><item>/etc/passwd</item>"
                                         "<item>img/*.png</item><item>a\\b.png</item><item></item><item>img/sub</item>"
                                         "</resources>",
                                         "<metadata toolset=\"7\"/>")
                              + question("QB1", "Second of A?") + question("QB2", "Third of A?")
                              + "</questestinterop>\n");
        // img/b.png exists but is reachable only through the wildcard, img/sub is a folder,
        // a/b.png backs the backslash entry, and x lies above the pools as the target of
        // "../../x".
        writeBytes(dir.filePath(QStringLiteral("pools/a/img/a.png")), "png a");
        writeBytes(dir.filePath(QStringLiteral("pools/a/img/b.png")), "png b");
        writeBytes(dir.filePath(QStringLiteral("pools/a/img/sub/inner.png")), "inner");
        writeBytes(dir.filePath(QStringLiteral("pools/a/a/b.png")), "a b");
        writeBytes(dir.filePath(QStringLiteral("x")), "outside");
        // Pool B repeats qafb001 with other text and adds qafb999. Its "calc" differs from pool
        // A's "CALC" only in case, with count 3 against 1, so the merge keeps the first name and
        // the larger count.
        writeBytes(poolB, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<questestinterop version=\"0x65\">\n"
                                     "<global><feedback ident=\"qafb001\">Other text</feedback>"
                                     "<feedback ident=\"qafb999\">Only in B</feedback></global>\n")
                              + question("QC1", "Question of pool B?",
                                         "<material><item ident=\"calc\" count=\"3\">Pocket calculator</item>"
                                         "<item ident=\"RULER\" count=\"2\">Ruler</item></material>"
                                         "<resources><item>pics/c.png</item></resources>")
                              + "</questestinterop>\n");
        writeBytes(dir.filePath(QStringLiteral("pools/b/pics/c.png")), "png c");

        const CExamRow a = examRow(poolA, QStringLiteral("QA1"), {QStringLiteral("QA1")});
        CExamRow b = examRow(poolA, QStringLiteral("Group B"),
                             {QStringLiteral("QB1"), QStringLiteral("QA1"), QStringLiteral("QB2")});
        // CR LF in the script; the written database is expected to hold LF only.
        b.pageScript = QStringLiteral("var one = 1;\r\nvar two = 2;");
        CExamRow c = examRow(poolB, QStringLiteral("QC1"), {QStringLiteral("QC1")});
        // Only C starts a new printed page, so the printable page gets a break before it and none
        // before B.
        c.newPage = true;
        rows = {a, b, c};

        settings.label = QStringLiteral("Final exam");
        // 1799 s is one second short of 30 minutes, so the welcome page shows 29 whole minutes.
        settings.duration = 1799;
        settings.folder = dir.filePath(QStringLiteral("out/exam"));
        // With the trailing slash; the main test expects Write to leave settings.folder equal to
        // this.
        examFolder = settings.folder + u'/';
    }

    void TearDown() override
    {
        // Unhooked before the fixture's collectors are destroyed.
        SetErrorReporter(nullptr);
        SetUserMessageReporter(nullptr);
        CFormatterGlobals::Instance().Reset();
    }

    // Removes itself and everything written into it when the fixture is destroyed.
    QTemporaryDir dir;
    ExamMessages reports;
    // User messages, such as the list of files left out, kept apart from error reports.
    ExamMessages messages;
    std::unique_ptr<CFormatterQA> formatter;
    QString poolA;
    QString poolB;
    std::vector<CExamRow> rows;
    CExamSettings settings;
    QString examFolder;
};
