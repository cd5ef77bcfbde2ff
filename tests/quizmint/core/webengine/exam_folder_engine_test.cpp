// ctest-label: qmexam;webengine
// An exam folder written from a small project opens in the web view host:
// the welcome page names the exam and its minutes, the first exam page shows
// its question. Grabs of both pages are kept beside the tests as evidence.

#include "tests/quizmint/core/exam_writer_fixture.h"

#include "platform/html/html_dom.h"
#include "platform/webview/html_view.h"
#include "quizmint/core/exam_writer.h"

#include "tests/support/wait_for.h"

#include <QImage>
#include <QWebEngineView>

namespace {

class ExamFolderEngineTest : public ExamWriterFixture
{
protected:
    // The page's text, read through the host's live document.
    QString pageText(const QString& file)
    {
        view.Navigate(examFolder + file);
        EXPECT_TRUE(view.WaitForDocumentComplete(20000)) << file.toStdString();
        const HtmlDocument live = view.WaitForSnapshot(CHtmlView::World::Main, 10000);
        EXPECT_FALSE(live.isNull()) << file.toStdString();
        const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
        QDir().mkpath(folder);
        // The engine paints a moment after the load; the grab is evidence only.
        QImage shot;
        TestSupport::WaitFor([&] { return (shot = view.grab().toImage()) != m_lastShot; }, 3000);
        m_lastShot = shot;
        shot.save(folder + QStringLiteral("/quizmint_exam_") + QFileInfo(file).completeBaseName() + QStringLiteral(".png"));
        return live.isNull() ? QString() : live.body().innerText();
    }

    CHtmlView view;
    QImage m_lastShot;
};

TEST_F(ExamFolderEngineTest, WelcomeAndFirstPageShowWhatTheExamHolds)
{
    CExamWriter writer(*formatter);
    ASSERT_NE(writer.Write(rows, settings, false).outcome, ExamWriteOutcome::Stopped);
    view.resize(900, 700);
    view.show();

    const QString welcome = pageText(QStringLiteral("T0001.html"));
    EXPECT_TRUE(welcome.contains(QLatin1String("Final exam"))) << welcome.toStdString();
    EXPECT_TRUE(welcome.contains(QLatin1String("29"))) << welcome.toStdString();
    EXPECT_TRUE(welcome.contains(QLatin1String("Calculator"))) << welcome.toStdString();

    const QString first = pageText(QStringLiteral("T0010.html"));
    EXPECT_TRUE(first.contains(QLatin1String("First question of pool A?"))) << first.toStdString();
}

} // namespace
