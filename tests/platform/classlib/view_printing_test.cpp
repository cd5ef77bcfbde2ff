// ctest-label: classlib;webview
// Views that paint pages print through the answered print dialog and preview
// through the print preview, on the page Print Setup chose; pdfinfo and
// pdftotext read what was printed.
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/view_printing.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each page number passed to OnPrint is recorded, and the begin and end calls are counted, so
// tests can check which pages ran and how often.
class NumberedPages : public CPrintingView
{
public:
    int pages = 3;
    QList<int> printed;
    int begun = 0;
    int ended = 0;

    bool OnPreparePrinting(CPrintInfo& info) override
    {
        // The print loop runs from page 1 to this maximum, so 3 gives pages 1, 2 and 3.
        info.SetMaxPage(pages);
        return true;
    }
    void OnBeginPrinting(QPainter&, CPrintInfo&) override { ++begun; }
    void OnPrint(QPainter& painter, CPrintInfo& info) override
    {
        printed.append(info.currentPage);
        QFont font = painter.font();
        font.setPointSize(24);
        painter.setFont(font);
        // The text is centred in drawRect, so pdftotext finds "Numbered page N" on page N.
        painter.drawText(info.drawRect, Qt::AlignCenter, QStringLiteral("Numbered page %1").arg(info.currentPage));
    }
    void OnEndPrinting(QPainter&, CPrintInfo&) override { ++ended; }
};

// Returns whatever was written to standard output. If the program does not finish within 30
// seconds, the test fails but the output read so far is still returned.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Sends the printer's output to a PDF file. It is used inside a dialog answer, so the print that
// follows writes that file.
void toPdf(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

TEST(ViewPrintingTest, PrintsThePagesThroughTheAnsweredDialogAndPreviewsThem)
{
    // Without poppler-utils the PDF checks cannot run, so the test fails here at the start.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "poppler-utils (pdfinfo, pdftotext) is missing: run scripts/install-deps.sh";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    MessageBoxRecorder recorder;
    NumberedPages view;

    // A cancelled print dialog: RunViewPrint returns false and no page is printed.
    recorder.QueuePrintDialog(false);
    EXPECT_FALSE(RunViewPrint(view, nullptr));
    EXPECT_TRUE(view.printed.isEmpty());

    // The callable changes the printer as a person would in the dialog, before the pages are
    // printed.
    recorder.QueuePrintDialog(true, [&](QPrinter& printer) { toPdf(printer, pdf); });
    ASSERT_TRUE(RunViewPrint(view, nullptr));
    EXPECT_EQ(view.printed, (QList<int>{1, 2, 3}));
    EXPECT_EQ(view.begun, 1);
    EXPECT_EQ(view.ended, 1);
    // pdfinfo reports a "Pages:" line, which must read 3.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Numbered page %1").arg(page))) << text.toStdString();
    // Pages come out in order, one number per page.
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                  QStringLiteral("2"), pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Numbered page 2")));

    // A page range chosen in the dialog prints only those pages.
    view.printed.clear();
    recorder.QueuePrintDialog(true, [&](QPrinter& printer) {
        toPdf(printer, pdf);
        // OnPreparePrinting still sets the maximum to 3, but the range 2 to 3 chosen in the dialog
        // limits the pages printed.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
    });
    ASSERT_TRUE(RunViewPrint(view, nullptr));
    EXPECT_EQ(view.printed, (QList<int>{2, 3}));

    // The preview opens no print dialog. The recorder notes its page count, 3, and the three print
    // dialogs are the ones queued above.
    RunViewPrintPreview(view, nullptr);
    ASSERT_EQ(recorder.previewPageCounts().size(), 1);
    EXPECT_EQ(recorder.previewPageCounts().first(), 3);
    EXPECT_EQ(recorder.printDialogs(), 3);
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST(ViewPrintingTest, PrintSetupChoosesThePageOfThePrintsThatFollow)
{
    // Program() is a single shared setup, reset here and at the end so other tests start with no
    // page chosen.
    CPrintSetup::Program().Reset();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("landscape.pdf"));
    MessageBoxRecorder recorder;
    NumberedPages view;
    view.pages = 1;
    const auto a5Landscape = [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
    };

    // Cancel keeps what was there.
    recorder.QueuePageSetupDialog(false, a5Landscape);
    EXPECT_FALSE(RunPrintSetup(nullptr));
    // After the cancel, the setup still has no page chosen.
    EXPECT_FALSE(CPrintSetup::Program().IsSet());

    recorder.QueuePageSetupDialog(true, a5Landscape);
    ASSERT_TRUE(RunPrintSetup(nullptr));
    QPageLayout offered;
    // The layout is read before toPdf, so it shows the page Print Setup chose, applied to the
    // printer the dialog is given.
    recorder.QueuePrintDialog(true, [&](QPrinter& printer) {
        offered = printer.pageLayout();
        toPdf(printer, pdf);
    });
    ASSERT_TRUE(RunViewPrint(view, nullptr));
    EXPECT_EQ(offered.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(offered.orientation(), QPageLayout::Landscape);
    // 210 x 148 mm on its side.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 4(19\\.\\d+|20)"))))
        << run(QStringLiteral("pdfinfo"), {pdf}).toStdString();

    // The setup dialog opens on what was chosen before; a file printed to is
    // not remembered as the printer.
    recorder.QueuePageSetupDialog(true, [&](QPrinter& printer) { offered = printer.pageLayout(); });
    ASSERT_TRUE(RunPrintSetup(nullptr));
    EXPECT_EQ(offered.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(offered.orientation(), QPageLayout::Landscape);
    // The output file name set by toPdf must not become the setup's printer name.
    EXPECT_NE(CPrintSetup::Program().PrinterName(), pdf);
    // Three page setup dialogs: the cancelled one, the accepted one and the reopened one.
    EXPECT_EQ(recorder.pageSetupDialogs(), 3);
    EXPECT_EQ(recorder.unanswered(), 0);
    CPrintSetup::Program().Reset();
}

} // namespace
