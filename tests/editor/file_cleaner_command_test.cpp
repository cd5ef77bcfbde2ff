// ctest-label: pagetools
// Convert Files (2502) through its dialog as a person answers it.
#include "editor/file_cleaner_command.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "editor/course_page_host.h"
#include "editor/html_edit.h"
#include "editor/modify_tree_dlg.h"
#include "editor/the_doc.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/html/html_dom.h"
#include "tests/editor/htmltools/print_course_fixture.h"
#include "tests/framework/app/program_checks.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// The page views as the document sees them.
class CleanerPage final : public ICoursePageHost, public IHtmlEdit
{
public:
    // Saving on request always succeeds here, so a yes to the save question lets the command go on
    // to convert.
    bool SaveModified(bool) override { return SavePage(); }
    void OpenPage(const QString&, const QString&) override {}
    void SetPageTitle(const QString&) override {}
    bool IsPageModified() const override { return modified; }
    bool SavePage() override
    {
        modified = false;
        ++saves;
        return true;
    }
    void DropPageChanges() override { modified = false; }
    void ClearPage() override {}
    // Counting reloads lets the tests check whether the shown page was read back from disk after
    // its file changed.
    void ReloadPageFromFile() override { ++reloads; }

    bool modified = false;
    int saves = 0;
    int reloads = 0;
};

// Sets grid rows by their ids as a person would change them.
void setRows(CDialog& dialog, const std::vector<std::pair<uint32_t, CPropVariant>>& rows)
{
    // The cast expects the shown dialog to be a CModifyTreeDlg; rows are found by their item data,
    // and OnPropertyChanged follows each SetValue so the grid takes the new value as it would an
    // edit.
    CXmlPropertyGrid* grid = static_cast<CModifyTreeDlg&>(dialog).GetGrid();
    ASSERT_NE(grid, nullptr);
    for (const auto& [id, value] : rows) {
        CGridProperty* row = grid->FindItemByData(id);
        ASSERT_NE(row, nullptr) << id;
        row->SetValue(value);
        grid->OnPropertyChanged(row);
    }
}

class FileCleanerCommand : public ::testing::Test
{
protected:
    // Copies the four fixture files into a temporary directory, opens the manifest through the
    // document with this page as host, and makes pages/two.html current; the bytes of one.htm are
    // kept so a current-page run can be shown to leave it untouched.
    void SetUp() override
    {
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(PrintCourse::CopyTo(dir.path()).size(), 4);
        const QString manifest = dir.filePath(u"imsmanifest.xml"_s);
        doc.SetPageHost(&page);
        ASSERT_TRUE(doc.OnOpenDocument(manifest));
        doc.SetPathName(manifest, false);
        doc.SetCurrentPage(dir.filePath(u"pages/two.html"_s));
        oneBytes = PrintCourse::ReadBytes(dir.filePath(u"pages/one.htm"_s));
    }

    // Reads the title element of a course file as it is on disk after the command.
    QString title(const char* file) const { return HtmlDocument::load(dir.filePath(QString::fromLatin1(file))).title(); }

    QTemporaryDir dir;
    CleanerPage page;
    CTheDoc doc;
    // Dialogs and message boxes shown during a test are answered from this recorder's queue in
    // order; unanswered() counts queued answers that no dialog used.
    MessageBoxRecorder boxes;
    QByteArray oneBytes;
};

TEST_F(FileCleanerCommand, CurrentPageAfterItsChangesWereSaved)
{
    // With unsaved changes the command asks whether to save before converting, so two answers are
    // queued: the dialog's and the question's.
    page.modified = true;
    QString firstScope;
    boxes.QueueDialog(IDOK, [&](CDialog& dialog) {
        // Radio 351 being checked when the dialog opens shows which scope the dialog starts with;
        // the lambda records it before changing any row.
        firstScope = dialog.Item<QRadioButton>(351)->isChecked() ? u"current"_s : u"course"_s;
        setRows(dialog, {{8, CPropVariant::Bool(true)}, {13, CPropVariant::Bool(true)}});
    });
    boxes.QueueDialog(IDYES); // the save question
    ASSERT_TRUE(doc.OnCmdMsg(ID_CONVERT_FILES, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(boxes.unanswered(), 0);
    EXPECT_EQ(firstScope, u"current");
    // Answering yes saves exactly once, converts only two.html, leaves one.htm byte for byte as it
    // was, and reloads the page once.
    EXPECT_EQ(page.saves, 1);
    // The title of the page's item in the course structure.
    EXPECT_EQ(title("pages/two.html"), u"Page Two");
    EXPECT_TRUE(PrintCourse::ReadBytes(dir.filePath(u"pages/two.html"_s)).contains("IE=edge"));
    EXPECT_EQ(PrintCourse::ReadBytes(dir.filePath(u"pages/one.htm"_s)), oneBytes);
    EXPECT_EQ(page.reloads, 1);
}

TEST_F(FileCleanerCommand, CancelOnTheDialogOrTheSaveQuestionChangesNothing)
{
    const QByteArray twoBytes = PrintCourse::ReadBytes(dir.filePath(u"pages/two.html"_s));
    page.modified = true;
    // Cancelling the dialog ends the command before any save question, so only the one queued
    // answer is used.
    boxes.QueueDialog(IDCANCEL, [](CDialog& dialog) { setRows(dialog, {{13, CPropVariant::Bool(true)}}); });
    ASSERT_TRUE(doc.OnCmdMsg(ID_CONVERT_FILES, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(boxes.unanswered(), 0); // no save question

    boxes.QueueDialog(IDOK, [](CDialog& dialog) { setRows(dialog, {{13, CPropVariant::Bool(true)}}); });
    // OK on the dialog but cancel on the save question: the page stays modified, nothing is saved
    // or written, and nothing is reloaded.
    boxes.QueueDialog(IDCANCEL); // the save question
    ASSERT_TRUE(doc.OnCmdMsg(ID_CONVERT_FILES, CCmdTarget::Route::Execute, nullptr));
    EXPECT_TRUE(page.modified);
    EXPECT_EQ(page.saves, 0);
    EXPECT_EQ(PrintCourse::ReadBytes(dir.filePath(u"pages/two.html"_s)), twoBytes);
    EXPECT_EQ(page.reloads, 0);
    EXPECT_EQ(boxes.unanswered(), 0);
}

TEST_F(FileCleanerCommand, EntireCourseCleansEveryPage)
{
    boxes.QueueDialog(IDOK, [](CDialog& dialog) {
        // Checking radio 352 switches the scope to the whole course, so both pages get the body
        // class while keeping their titles.
        dialog.Item<QRadioButton>(352)->setChecked(true);
        setRows(dialog, {{5, CPropVariant::Bool(true)}, {6, CPropVariant::Text(u"Print"_s)}, {8, CPropVariant::Bool(true)}});
    });
    ASSERT_TRUE(doc.OnCmdMsg(ID_CONVERT_FILES, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(boxes.unanswered(), 0);
    for (const char* file : {"pages/one.htm", "pages/two.html"})
        EXPECT_EQ(HtmlDocument::load(dir.filePath(QString::fromLatin1(file))).body().className(), u"Print") << file;
    EXPECT_EQ(title("pages/one.htm"), u"Page One");
    EXPECT_EQ(title("pages/two.html"), u"Page Two");
}

} // namespace
