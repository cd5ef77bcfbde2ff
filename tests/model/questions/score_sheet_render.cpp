// ctest-label: results
// The HTML score sheet of the fixture as a person sees it: rendered off
// screen by a text browser into a picture kept beside the test programs
// (build/tests/artefacts/score_sheet.png).
#include "model/questions/course_score.h"
#include "model/questions/database_qa_score.h"
#include "framework/xml/xml_helpers.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextBrowser>

#include <gtest/gtest.h>

TEST(ScoreSheetPicture, RendersTheFixtureSheet)
{
    // The database comes from the fixture file, and every later check reads from it, so the test
    // stops here if it cannot be loaded.
    CDatabaseQAScore database;
    ASSERT_TRUE(database.Load(TestSupport::dataPath(QStringLiteral("results/scores.qadb"))));
    // Scores are entered for Q1, Q2, Q3 and Q5 only, and the sheet is built from these entries
    // together with the loaded database.
    CCourseScore score;
    score.questions.insert(QStringLiteral("Q1"), CQuestionScore{4, 1});
    score.questions.insert(QStringLiteral("Q2"), CQuestionScore{2, 2});
    score.questions.insert(QStringLiteral("Q3"), CQuestionScore{1, 1});
    score.questions.insert(QStringLiteral("Q5"), CQuestionScore{3, 1});
    const QString sheet = database.GetScoreHtml(&score, true);
    ASSERT_FALSE(sheet.isEmpty());

    QTextBrowser browser;
    // The default style sheet has to be set before setHtml, because Qt applies it only to HTML
    // inserted after it is set. Its rules give the sheet's score classes their colours and make
    // the sums and the result bold.
    browser.document()->setDefaultStyleSheet(QStringLiteral(
        "table.Score { border-collapse: collapse; } td { padding: 3px 8px; border: 1px solid #999; }"
        ".ScorePassed { background-color: #c8f0c8; } .ScorePartial { background-color: #f8e8a0; }"
        ".ScoreFailed { background-color: #f4c0c0; } .ScoreSum, .ScoreResult { font-weight: bold; }"));
    browser.setHtml(QStringLiteral("<html><body>") + sheet + QStringLiteral("</body></html>"));
    browser.resize(640, 420);
    browser.show();

    // The image has the widget's 640 by 420 size and starts white. The inner block ends the
    // painter before the pixels are read or the file is saved.
    QImage picture(browser.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        browser.render(&painter);
    }
    // Something was drawn: the picture is not one colour.
    bool drawn = false;
    // Every fourth pixel in both directions is compared with the top-left pixel, and the scan
    // stops at the first one that differs.
    for (int y = 0; y < picture.height() && !drawn; y += 4)
        for (int x = 0; x < picture.width() && !drawn; x += 4)
            drawn = picture.pixel(x, y) != picture.pixel(0, 0);
    EXPECT_TRUE(drawn);
    // Besides the pixels, the browser's plain text must contain this grade line for the scores
    // entered above.
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Grade: 2 (81%-91%)")));

    // mkpath also succeeds when the folder already exists, so repeated runs write to the same
    // file.
    const QString folder = QStringLiteral(TESSALY_BINARY_DIR) + QStringLiteral("/tests/artefacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/score_sheet.png")));
}
