/*
 * Runs the QTI export from the menu command and turns its outcome into a single message box.
 * OnQtiExportCommand reaches the question tree through the application's main frame and hands its
 * formatter to RunQtiExport. RunQtiExport builds a CQtiExport writer, calls Export once, then
 * reads the writer's outcome, question count, unscored gaps and simplified items to compose the
 * text. If Export throws invalid_argument, the error is reported and the run returns false before
 * any getter is read.
 */
#include "duzedorivu/qti_command.h"

#include "duzedorivu/main_frame.h"
#include "duzedorivu/qti/qti_export.h"
#include "duzedorivu/the_app.h"
#include "duzedorivu/tree_view_qa.h"
#include "platform/classlib/event_guard.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"

#include <QDir>

#include <stdexcept>

namespace {

QString unscoredGapLines(const QList<CQtiExport::UnscoredGap>& gaps)
{
    // The resource text takes the question title as %1 and the gap number as %2. Two gaps give two
    // lines joined by a newline, such as "Q1: gap 2" and "Q4: gap 1".
    const QString line = LoadResourceString(IDS_QTI_UNSCORED_GAP, QStringLiteral("%1: gap %2"));
    QStringList lines;
    for (const CQtiExport::UnscoredGap& gap : gaps)
        lines << FormatMessageText(line, {gap.title, QString::number(gap.gapNumber)});
    return lines.join(u'\n');
}

} // namespace

bool RunQtiExport(const CDatabaseQA& database, CFormatterQA& formatter)
{
    // The name is appended without a separator, so the folder text must already end in one for the
    // file to land inside that folder.
    const QString path = database.GetFolder() + QStringLiteral("QTI.xml");
    // The native form is only for the messages; Export itself gets the unconverted path.
    const QString shownPath = QDir::toNativeSeparators(path);
    CQtiExport writer(database, formatter);
    try {
        writer.Export(path);
    } catch (const std::invalid_argument&) {
        // A selection field whose right entry names no entry: nothing was written.
        AfxReportCurrentException();
        return false;
    }
    switch (writer.GetOutcome()) {
    case CQtiExport::Outcome::Written: {
        QString text = FormatMessageText(
            LoadResourceString(IDS_QTI_WRITTEN, QStringLiteral("%2 questions were exported to %1.")),
            {shownPath, QString::number(writer.GetQuestionCount())});
        // The gap and simplification notes are added as separate paragraphs only when there is
        // something to list, so an export with neither shows just the count line.
        if (!writer.GetUnscoredGaps().isEmpty()) {
            text += QStringLiteral("\n\n")
                + FormatMessageText(LoadResourceString(IDS_QTI_UNSCORED_GAPS,
                                                       QStringLiteral("These gaps were exported without scoring:\n\n%1")),
                                    {unscoredGapLines(writer.GetUnscoredGaps())});
        }
        if (!writer.GetSimplifiedItems().isEmpty()) {
            text += QStringLiteral("\n\n")
                + FormatMessageText(LoadResourceString(IDS_QTI_SIMPLIFIED,
                                                       QStringLiteral("Scoring simplified for these questions:\n\n%1")),
                                    {writer.GetSimplifiedItems().join(u'\n')});
        }
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return true;
    }
    case CQtiExport::Outcome::NoSourceRoot:
    case CQtiExport::Outcome::NoQuestions:
        AfxMessageBox(IDS_QTI_NOTHING_TO_EXPORT, MB_OK | MB_ICONEXCLAMATION);
        return false;
    case CQtiExport::Outcome::SaveFailed:
        // The save has told the person why, with the path.
        return false;
    }
    // Reached only when the outcome holds a value outside the cases listed above.
    return false;
}

void OnQtiExportCommand(const CDatabaseQA& database)
{
    // Any link may be missing: another application object, no main frame or no tree. The command
    // then does nothing and shows no message.
    auto* app = dynamic_cast<CTheApp*>(AfxGetApp());
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    CTreeViewEditQA* tree = frame ? frame->GetTree() : nullptr;
    if (tree)
        RunQtiExport(database, tree->GetFormatter());
}
