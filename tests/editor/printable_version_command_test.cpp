// ctest-label: pagetools
// Create Printable Version (2504) through its dialog as a person answers it.
#include "editor/printable_version_command.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "editor/book_maker_dlg.h"
#include "editor/course_page_host.h"
#include "editor/html_edit.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "editor/wizards/content_view_ctrl.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest_item.h"
#include "model/course/templates.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/editor/htmltools/print_course_fixture.h"
#include "tests/framework/app/program_checks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves as both page host and HTML editor for the document so the command runs without a real
// page. Saves always succeed, IsPageModified reports the `modified` field, and each
// ReloadPageFromFile adds one to `reloads`.
class QuietPage final : public ICoursePageHost, public IHtmlEdit
{
public:
    bool SaveModified(bool) override { return true; }
    void OpenPage(const QString&, const QString&) override {}
    void SetPageTitle(const QString&) override {}
    bool IsPageModified() const override { return modified; }
    bool SavePage() override { return true; }
    void DropPageChanges() override {}
    void ClearPage() override {}
    // The tests read this count to see whether a run got as far as reloading the page: 1 after a
    // successful build and 0 after a failed one.
    void ReloadPageFromFile() override { ++reloads; }

    // Set to true before a run so the command asks the save question, as in
    // CancelOnTheSaveQuestionBuildsNothing.
    bool modified = false;
    int reloads = 0;
};

// Sets column 0 to checked on the item, then recurses depth-first into every child, so a whole
// branch of the page tree ends up ticked.
void tickAll(QTreeWidgetItem* item)
{
    item->setCheckState(0, Qt::Checked);
    for (int i = 0; i < item->childCount(); ++i)
        tickAll(item->child(i));
}

// The dialog answered: every page ticked, the grid rows set by id.
auto answerWith(std::vector<std::pair<uint32_t, CPropVariant>> rows = {})
{
    // The rows are captured by value because the lambda runs later, when the recorder shows the
    // dialog, after answerWith has returned. It ticks every top-level branch and then sets each
    // listed grid row. If a row id is missing, ASSERT_NE records the failure and leaves the lambda
    // before the remaining rows are set.
    return [rows](CDialog& dialog) {
        // The cast relies on the recorder handing over the book maker dialog, so this answer suits
        // only this command's dialog.
        auto& maker = static_cast<CBookMakerDlg&>(dialog);
        for (int i = 0; i < maker.GetTree()->topLevelItemCount(); ++i)
            tickAll(maker.GetTree()->topLevelItem(i));
        for (const auto& [id, value] : rows) {
            CGridProperty* row = maker.GetGrid()->FindItemByData(id);
            ASSERT_NE(row, nullptr) << id;
            row->SetValue(value);
            // Reports the row to the grid after SetValue, so the dialog handles the new value as
            // it would a change made in the grid.
            maker.GetGrid()->OnPropertyChanged(row);
        }
    };
}

// The fixture course open in a document of its own, and a templates folder
// whose "Templates.xml" holds the "bookmaker" fragments.
class PrintableVersionCommand : public ::testing::Test
{
protected:
    // Runs in order: seed the language, reset the shared book maker settings, copy the course
    // (four files expected), then register the templates folder. Only after that is the page host
    // attached, the manifest opened and two.html made the current page. The first test expects the
    // dialog's folder to be that page's folder, course/pages/.
    void SetUp() override
    {
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        // The settings outlive a single run: the first test's second run offers "PrintVersion"
        // again. Resetting them keeps one test's answers from reaching another.
        BookMakerSettings() = CBookMakerSettings();
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(PrintCourse::CopyTo(dir.filePath(u"course"_s)).size(), 4);
        const QString templates = dir.filePath(u"templates"_s);
        ASSERT_TRUE(QDir().mkpath(templates));
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"htmltools/printcourse_templates.xml"_s),
                                templates + u"/Templates.xml"_s));
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(templates, true));
        const QString manifest = dir.filePath(u"course/imsmanifest.xml"_s);
        doc.SetPageHost(&page);
        ASSERT_TRUE(doc.OnOpenDocument(manifest));
        doc.SetPathName(manifest, false);
        doc.SetCurrentPage(dir.filePath(u"course/pages/two.html"_s));
    }

    void run() { ASSERT_TRUE(doc.OnCmdMsg(ID_CREATE_PRINTABLE_VERSION, CCmdTarget::Route::Execute, nullptr)); }
    QString output() const { return dir.filePath(u"course/pages/PrintVersion.html"_s); }
    // Tests count the default organization's items before and after a run to see whether an entry
    // was appended.
    std::vector<XmlElement> defaultItems() const { return doc.GetManifest().SelectDefaultItems(); }

    // Members are built in declaration order and destroyed in reverse. So `doc` is destroyed
    // before `page`, and the page pointer it was given in SetUp stays valid for its whole life.
    TestSupport::ScopedRegistry registry;
    CTheApp app;
    QTemporaryDir dir;
    QuietPage page;
    CTheDoc doc;
    MessageBoxRecorder boxes;
};

TEST_F(PrintableVersionCommand, BuildsTheFileAndAppendsItToTheStructure)
{
    QString shownFolder;
    QString shownName;
    // The queued answer first records the folder label (item 101) and the name field (item 151),
    // then ticks every page and returns IDOK.
    boxes.QueueDialog(IDOK, [&](CDialog& dialog) {
        shownFolder = dialog.Item<QLabel>(101)->text();
        shownName = dialog.Item<QLineEdit>(151)->text();
        answerWith()(dialog);
    });
    const size_t items = defaultItems().size();
    run();
    EXPECT_EQ(boxes.unanswered(), 0);
    // The label may show native separators, so they are normalized before comparing with the Qt
    // path.
    EXPECT_EQ(QDir::fromNativeSeparators(shownFolder), dir.filePath(u"course/pages/"_s));
    EXPECT_EQ(shownName, u"PrintVersion");
    ASSERT_TRUE(QFileInfo::exists(output()));
    EXPECT_TRUE(PrintCourse::ReadBytes(output()).contains("id=\"p_two\""));
    const std::vector<XmlElement> after = defaultItems();
    // Exactly one entry is appended, at the end, with an href relative to the course folder and
    // the title "New entry".
    ASSERT_EQ(after.size(), items + 1);
    EXPECT_EQ(CManifestItem(after.back()).GetHref(), u"pages/PrintVersion.html");
    EXPECT_EQ(CManifestItem(after.back()).GetTitle(), u"New entry");
    EXPECT_TRUE(doc.IsProjectModified());
    EXPECT_EQ(page.reloads, 1);

    // The next run offers the name again; an existing file is asked about,
    // and No keeps the dialog open.
    boxes.QueueDialog(IDCANCEL, [&](CDialog& dialog) {
        // The second run repeats the name, so the file now exists.
        shownName = dialog.Item<QLineEdit>(151)->text();
        // The answer is queued inside the callback, so the overwrite question raised by OnOK finds
        // it. No keeps the dialog open, and the dialog then closes with its own queued IDCANCEL.
        boxes.QueueAnswer(IDNO);
        dialog.OnOK();
    });
    run();
    EXPECT_EQ(shownName, u"PrintVersion");
    // The only message is the overwrite question, and the structure keeps its single added entry.
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages()[0].text.contains(u"already exists")) << boxes.messages()[0].text.toStdString();
    EXPECT_EQ(defaultItems().size(), items + 1);
}

TEST_F(PrintableVersionCommand, OptionZeroMakesThePrintOrganization)
{
    // Grid row 13 is set to 0. The test then expects no new default entry and the print
    // organization to hold the link.
    boxes.QueueDialog(IDOK, answerWith({{13, CPropVariant::Int(0)}}));
    const size_t items = defaultItems().size();
    run();
    EXPECT_EQ(boxes.unanswered(), 0);
    EXPECT_EQ(defaultItems().size(), items);
    const XmlElement print = doc.GetManifest().GetOrganization(doc.GetManifest().GetPrintOrganizationIndex());
    ASSERT_FALSE(print.isNull());
    // An immediately invoked lambda gathers every descendant item node (XPath ".//item") of the
    // print organization into a vector.
    const std::vector<XmlNode> printItems = [&] {
        std::vector<XmlNode> nodes;
        const XmlNodeList list = XmlSelectNodes(print, u".//item"_s);
        for (int32_t i = 0; i < list.length(); ++i)
            nodes.push_back(list.item(i));
        return nodes;
    }();
    ASSERT_EQ(printItems.size(), 1u);
    EXPECT_EQ(CManifestItem(printItems[0]).GetHref(), u"pages/PrintVersion.html");
}

TEST_F(PrintableVersionCommand, AFailedBuildIsReportedAndAddsNothing)
{
    // A folder where the file should go: the file cannot replace it.
    ASSERT_TRUE(QDir().mkpath(output()));
    boxes.QueueDialog(IDOK, answerWith());
    // Yes lets the build go ahead to the failure, whose message is acknowledged with the next
    // answer. Exactly these two boxes appear.
    boxes.QueueAnswer(IDYES); // overwrite?
    boxes.QueueAnswer(IDOK);  // the failure
    const size_t items = defaultItems().size();
    run();
    EXPECT_EQ(boxes.unanswered(), 0);
    ASSERT_EQ(boxes.messages().size(), 2);
    // After the failure the directory is untouched, no entry is added, the project is not marked
    // modified and the page is not reloaded.
    EXPECT_TRUE(QFileInfo(output()).isDir());
    EXPECT_EQ(defaultItems().size(), items);
    EXPECT_FALSE(doc.IsProjectModified());
    EXPECT_EQ(page.reloads, 0);
}

TEST_F(PrintableVersionCommand, ATableOfContentsLeftOutIsToldAndTheVersionIsStillMade)
{
    // A format that would read past its values: refused, the table left out.
    const QString templates = dir.filePath(u"templates/Templates.xml"_s);
    QByteArray xml = PrintCourse::ReadBytes(templates);
    // Checks that the fixture holds the expected format before replacing it. A changed fixture
    // then fails here instead of leaving the replace with nothing to do.
    ASSERT_TRUE(xml.contains("<li class=\"l%d\">%s (%s) %d</li>"));
    xml.replace("<li class=\"l%d\">%s (%s) %d</li>", "<li>%s %d %n</li>");
    ASSERT_TRUE(TestSupport::writeFile(templates, xml));
    // Reloads the templates so the edited file is read, not the copy loaded when the templates
    // were registered.
    app.GetTemplates().Load();
    // The guide (a PDF) left out: the first page gets the table's place.
    boxes.QueueDialog(IDOK, [](CDialog& dialog) {
        // Answers as usual with grid row 1 set to true, then unchecks the single "Guide" item that
        // the general answer had ticked.
        answerWith({{1, CPropVariant::Bool(true)}})(dialog);
        auto& maker = static_cast<CBookMakerDlg&>(dialog);
        const QList<QTreeWidgetItem*> guide = maker.GetTree()->findItems(u"Guide"_s, Qt::MatchRecursive);
        ASSERT_EQ(guide.size(), 1);
        guide.first()->setCheckState(0, Qt::Unchecked);
    });
    boxes.QueueAnswer(IDOK); // the notice
    run();
    EXPECT_EQ(boxes.unanswered(), 0);
    ASSERT_EQ(boxes.messages().size(), 1);
    // The one notice carries string id 3743 and quotes the refused "%n" format. The file is still
    // built with page two and no list items.
    EXPECT_EQ(boxes.messages()[0].stringId, 3743u);
    EXPECT_TRUE(boxes.messages()[0].text.contains(u"%n")) << boxes.messages()[0].text.toStdString();
    ASSERT_TRUE(QFileInfo::exists(output()));
    const QByteArray built = PrintCourse::ReadBytes(output());
    EXPECT_TRUE(built.contains("id=\"p_two\"")) << built.toStdString();
    EXPECT_FALSE(built.contains("<li>"));
    EXPECT_EQ(page.reloads, 1);
}

TEST_F(PrintableVersionCommand, CancelOnTheSaveQuestionBuildsNothing)
{
    // A modified page makes the command ask about saving. The queue order shows that the question
    // comes after the book maker dialog, and Cancel there stops the build before any file is
    // written.
    page.modified = true;
    boxes.QueueDialog(IDOK, answerWith());
    boxes.QueueDialog(IDCANCEL); // the save question
    run();
    EXPECT_EQ(boxes.unanswered(), 0);
    EXPECT_FALSE(QFileInfo::exists(output()));
}

TEST(PrintableVersionLinkTest, SubfolderAndName)
{
    // Joins subfolder and name with '/'. Backslashes become '/', a trailing separator is not
    // doubled ("a\\b\\" + "Print.html" gives "a/b/Print.html") and an empty subfolder gives just
    // the name.
    EXPECT_EQ(PrintableVersionLink(u"pages"_s, u"Print.html"_s), u"pages/Print.html");
    EXPECT_EQ(PrintableVersionLink(u"a\\b\\"_s, u"Print.html"_s), u"a/b/Print.html");
    EXPECT_EQ(PrintableVersionLink(QString(), u"Print.html"_s), u"Print.html");
}

} // namespace
