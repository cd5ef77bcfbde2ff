// ctest-label: pagetools;webengine
// The picture view page: a file-cleaner run with "Convert PictView Elements"
// puts "images/PictView.html" beside the course's pages, and the frames the
// conversion and the picture-view insertion write show the picture their
// query names.
#include "editor/course_page_host.h"
#include "editor/file_cleaner_command.h"
#include "editor/html_edit.h"
#include "editor/modify_tree_dlg.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "model/course/templates.h"
#include "tests/editor/htmltools/print_course_fixture.h"
#include "tests/framework/app/program_checks.h"
#include "tests/platform/webview/engine_test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// This page host never reports changes and answers every save request with true, so the cleaner
// command runs without any save question being queued.
class StillPage final : public ICoursePageHost, public IHtmlEdit
{
public:
    bool SaveModified(bool) override { return true; }
    void OpenPage(const QString&, const QString&) override {}
    void SetPageTitle(const QString&) override {}
    bool IsPageModified() const override { return false; }
    bool SavePage() override { return true; }
    void DropPageChanges() override {}
    void ClearPage() override {}
    void ReloadPageFromFile() override {}
};

// A page with a picture-view control the cleaner converts, and a frame as
// the insertion writes it for a picture beside the page.
const char kPage[] =
    "<html><head><title>Two</title></head><body>"
    "<object class=\"PictView\" classid=\"CLSID:71FBE3A3-3245-4389-BF4A-32B976021E31\" id=\"pv1\" "
    "style=\"width: 200px; height: 120px;\" width=\"200\" height=\"120\">"
    "<param name=\"Edit\" value=\"1\"><param name=\"Type\" value=\"svg\"></object>"
    "<iframe id=\"inserted\" class=\"PictView\" style=\"width: 200px; height: 120px;\" "
    "src=\"images/PictView.html?pict1,../art/blue%20box.svg\"></iframe>"
    "</body></html>";
// A 50 by 40 picture. The inserted frame is expected to report a natural width of 50.
const char kPicture[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"40\">"
                        "<rect width=\"50\" height=\"40\" fill=\"blue\"/></svg>";

// The fixture copies the print course, adds page two and a picture under pages/art, and opens the
// course with page two as the current page.
class PictViewPageTest : public EngineViewTest<CHtmlView>
{
protected:
    void SetUp() override
    {
        EngineViewTest<CHtmlView>::SetUp();
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        // The shipped templates are registered here because the cleaner copies the viewer files
        // from them.
        const QString shipped = QDir::cleanPath(TestSupport::dataPath() + u"/../../templates"_s);
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(shipped, true));
        // CopyTo returns the files it wrote, and four are expected.
        ASSERT_EQ(PrintCourse::CopyTo(path(u"course"_s)).size(), 4);
        ASSERT_TRUE(TestSupport::writeFile(path(u"course/pages/two.html"_s), kPage));
        // The frame's query "../art/blue%20box.svg" is read from images/, so it resolves to
        // pages/art, where this file lies.
        ASSERT_TRUE(TestSupport::writeFile(path(u"course/pages/art/blue box.svg"_s), kPicture));
        const QString manifest = path(u"course/imsmanifest.xml"_s);
        doc.SetPageHost(&page);
        ASSERT_TRUE(doc.OnOpenDocument(manifest));
        doc.SetPathName(manifest, false);
        doc.SetCurrentPage(path(u"course/pages/two.html"_s));
    }
    // The picture a frame of the shown page holds: its address and width.
    std::pair<QString, int> framePicture(const char* frameSelector)
    {
        // The script finds the element with id "picture" inside the frame. It answers only once
        // that image has loaded with a nonzero natural width, and with an empty string before
        // then.
        const QString picture = QStringLiteral("(function () { var f = document.querySelector('%1');"
                                               "var d = f && f.contentDocument; var i = d && d.getElementById('picture');"
                                               "return i && i.complete && i.naturalWidth > 0 ? i.src + '|' + i.naturalWidth : ''; })()")
                                    .arg(QLatin1String(frameSelector));
        QString answer;
        // The wait's own result is not checked. If it times out, the empty answer yields an empty
        // address and width 0, which fail the expectations.
        waitUntil([&] {
            answer = runScript(view, picture).toString();
            return !answer.isEmpty();
        });
        // The address is everything before the last '|' and the width is what follows, so
        // "x|y.svg|50" gives "x|y.svg" and 50.
        return {answer.section(u'|', 0, -2), answer.section(u'|', -1).toInt()};
    }

    // Declared first, so the registry is destroyed after the app, page host and document.
    TestSupport::ScopedRegistry registry;
    CTheApp app;
    StillPage page;
    CTheDoc doc;
};

TEST_F(PictViewPageTest, TheCleanerBringsTheViewerPageAndItsFramesShowTheirPictures)
{
    // In the cleaner's dialog, the grid row whose data is 14 is switched on, and the change is
    // reported to the grid as an edit would report it.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        CXmlPropertyGrid* grid = static_cast<CModifyTreeDlg&>(dialog).GetGrid();
        ASSERT_NE(grid, nullptr);
        CGridProperty* row = grid->FindItemByData(14);
        ASSERT_NE(row, nullptr);
        row->SetValue(CPropVariant::Bool(true));
        grid->OnPropertyChanged(row);
    });
    // The command goes through the document's routing. Afterwards the viewer page and its scripts
    // lie under pages/, and page two keeps no object element.
    ASSERT_TRUE(doc.OnCmdMsg(ID_CONVERT_FILES, CCmdTarget::Route::Execute, nullptr));
    for (const char* file : {"images/PictView.html", "images/PictView.js", "images/PictView.svg", "pictview/pictview.js"})
        EXPECT_TRUE(QFileInfo::exists(path(u"course/pages/"_s + QLatin1String(file)))) << file;
    const HtmlDocument converted = HtmlDocument::load(path(u"course/pages/two.html"_s));
    ASSERT_EQ(converted.elementsByTag(u"object"_s).size(), 0);

    // Page scripts are switched on before loading, so scripts can run inside each frame.
    view.SetPageScriptsEnabled(true);
    ASSERT_TRUE(load(path(u"course/pages/two.html"_s)));
    // The converted control: the placeholder beside the viewer page.
    const auto [placeholder, placeholderWidth] = framePicture("iframe:not(#inserted)");
    EXPECT_TRUE(placeholder.endsWith(u"/images/PictView.svg")) << placeholder.toStdString();
    // 320 is the placeholder picture's natural width, not the frame's 200 pixels.
    EXPECT_EQ(placeholderWidth, 320);
    // The inserted frame: the picture beside the page, taken from the query.
    const auto [picture, pictureWidth] = framePicture("#inserted");
    EXPECT_TRUE(picture.endsWith(u"/art/blue%20box.svg")) << picture.toStdString();
    // The "../" of the query must take effect from images/, so a resolved address containing
    // /images/art fails here.
    EXPECT_FALSE(picture.contains(u"/images/art")) << picture.toStdString();
    EXPECT_EQ(pictureWidth, 50);
}

TEST_F(PictViewPageTest, OnlyRelativeAddressesAreShown)
{
    const QString pages = path(u"course/pages"_s);
    CTemplates& templates = app.GetTemplates();
    ASSERT_TRUE(templates.Load());
    QStringList copied;
    // Copies the PICTVIEW resource into pages/, so the viewer page exists without running the
    // cleaner.
    templates.CopyResource(u"PICTVIEW"_s, pages, copied, false, false);
    ASSERT_TRUE(TestSupport::writeFile(
        pages + u"/frames.html"_s,
        "<html><body><iframe id=\"far\" src=\"images/PictView.html?a,file:///etc/hosts\"></iframe>"
        "<iframe id=\"root\" src=\"images/PictView.html?b,/art/blue%20box.svg\"></iframe></body></html>"));
    view.SetPageScriptsEnabled(true);
    ASSERT_TRUE(load(pages + u"/frames.html"_s));
    // A file: address and a root-relative address both show the placeholder picture instead of the
    // one their query names.
    for (const char* frame : {"#far", "#root"}) {
        const auto [shown, width] = framePicture(frame);
        EXPECT_TRUE(shown.endsWith(u"/images/PictView.svg")) << frame << " " << shown.toStdString();
    }
}

} // namespace
