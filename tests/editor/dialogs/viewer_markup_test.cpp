// ctest-label: tabledlg
// The markup of picture and table views, and the layout behind a table view.
#include "editor/dialogs/viewer_markup.h"

#include "framework/core/process_start.h"
#include "model/course/templates.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ViewerMarkup, PictViewAndDivorIvedInBothForms)
{
    // Each case picks the builder with pictView and passes it the values, the element id and the
    // address. The values are, in order, iframe, file, caption, width and height. The file field
    // never appears in the output: the address is what gets written.
    const struct
    {
        bool pictView;
        ViewerInsertValues values;
        QString id;
        QString address;
        QString html;
    } cases[] = {
        {true, {true, u"x"_s, QString(), u"400pt"_s, u"300pt"_s}, u"pict00AB"_s, u"images/a.svg"_s,
         u"<p align=\"center\"><iframe style=\"width: 400pt; height: 300pt;\" class=\"PictView\" "
         "src=\"images/PictView.html?pict00AB,../images/a.svg\"></iframe></p>"_s},
        {true, {false, u"x"_s, u"Figure 1"_s, u"400pt"_s, u"300pt"_s}, u"pict00AB"_s, u"images/a.wmf"_s,
         u"<p align=\"center\"><OBJECT class=\"PictView\" classid=\"CLSID:71FBE3A3-3245-4389-BF4A-32B976021E31\""
         " id=\"pict00AB\"  style=\"width: 400pt; height: 300pt;\">\r\n"
         "<PARAM NAME=\"Edit\" VALUE=\"1\">\r\n<PARAM NAME=\"Filename\" VALUE=\"images/a.wmf\">\r\n</OBJECT>\r\n"
         "<p class=\"ImageFooter\">Figure 1</p></p>"_s},
        {false, {true, u"x"_s, u"Table 1"_s, u"470pt"_s, u"330pt"_s}, u"tableFFFF"_s, u"images/t.html"_s,
         u"<p align=\"center\"><iframe style=\"width: 470pt; height: 330pt;\" class=\"DivorIved\" "
         "src=\"images/t.html\"></iframe><p class=\"ImageFooter\">Table 1</p>\r\n</p>\r\n"_s},
        {false, {false, u"C:/far/t.tvly"_s, QString(), u"470pt"_s, u"330pt"_s}, u"table0001"_s, u"images/t.tvly"_s,
         u"<p align=\"center\"><OBJECT class=\"DivorIved\" classid=\"clsid:1D036673-51F3-4649-BD0E-3B0A9D81E0FD\""
         " id=\"table0001\" style=\"width: 470pt; height: 330pt;\">\r\n"
         "<PARAM NAME=\"LayoutFile\" VALUE=\"images/t.tvly\">\r\n</OBJECT>\r\n</p>\r\n"_s},
        // quotes, angle brackets and ampersands add no markup of their own
        {true, {true, u"x"_s, u"<b>\"A&B\"</b> Übung"_s, u"1px\" onload=\"x"_s, u"2px"_s}, u"pict0001"_s,
         u"images/a b\"<c>.svg"_s,
         u"<p align=\"center\"><iframe style=\"width: 1px&quot; onload=&quot;x; height: 2px;\" class=\"PictView\" "
         "src=\"images/PictView.html?pict0001,../images/a b&quot;&lt;c&gt;.svg\"></iframe>"
         "<p class=\"ImageFooter\">&lt;b&gt;\"A&amp;B\"&lt;/b&gt; Übung</p></p>"_s},
        {false, {false, u"x"_s, QString(), u"10px"_s, u"10px"_s}, u"table0002"_s, u"lay\"out.tvly"_s,
         u"<p align=\"center\"><OBJECT class=\"DivorIved\" classid=\"clsid:1D036673-51F3-4649-BD0E-3B0A9D81E0FD\""
         " id=\"table0002\" style=\"width: 10px; height: 10px;\">\r\n"
         "<PARAM NAME=\"LayoutFile\" VALUE=\"lay&quot;out.tvly\">\r\n</OBJECT>\r\n</p>\r\n"_s},
    };
    // For a picture view in iframe form, the source is images/PictView.html?id,../address; the
    // table view's iframe uses the address as it is. The OBJECT forms carry the id and a PARAM
    // instead. A caption adds an ImageFooter paragraph, and an empty caption adds nothing.
    for (const auto& test : cases) {
        const QString html = test.pictView ? PictViewHtml(test.values, test.id, test.address)
                                           : DivorIvedHtml(test.values, test.id, test.address);
        // Converting to std::string makes gtest print both strings as text when they differ.
        EXPECT_EQ(html.toStdString(), test.html.toStdString());
    }
}

TEST(ViewerMarkup, FramesOnlyWhereThePageDeclaresItsMode)
{
    HtmlDocument modern = HtmlDocument::fromText(
        u"<html><head><meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\"></head><body></body></html>"_s);
    HtmlDocument plain = HtmlDocument::fromText(u"<html><head></head><body></body></html>"_s);
    // Of the two pages, only the one with the X-UA-Compatible meta set to IE=edge asks for frames.
    EXPECT_TRUE(PageWantsViewerFrames(modern));
    EXPECT_FALSE(PageWantsViewerFrames(plain));
    // Asking only reads the page: the plain head is still empty afterwards.
    EXPECT_EQ(plain.head().innerHtml(), QString()) << "the question adds nothing";
}

TEST(ViewerMarkup, LayoutBehindATableView)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pages = folder.path() + u"/pages"_s;
    // Only t.tvly exists, so the frame pointing at images/none.html finds no layout beside it.
    ASSERT_TRUE(TestSupport::writeFile(pages + u"/images/t.tvly"_s, "layout"));
    HtmlDocument page = HtmlDocument::fromText(
        u"<html><body><iframe id=\"f\" src=\"images/t.html\"></iframe><iframe id=\"g\" src=\"images/none.html\"></iframe>"
        "<object id=\"rel\"><param name=\"LayoutFile\" value=\"images/t.tvly\"></object>"
        "<object id=\"abs\"><param name=\"layoutfile\" value=\"/far away/my t.tvly\"></object>"
        "<object id=\"none\"><param name=\"Filename\" value=\"x\"></object><p id=\"p\">x</p></body></html>"_s);
    // A frame maps its page images/t.html to images/t.tvly in the pages folder, provided that file
    // exists. An object uses its LayoutFile parameter, whose name is matched whatever its case: a
    // relative value is joined to pages, while an absolute one is kept, spaces included. A
    // Filename parameter or a plain paragraph yields an empty path.
    const struct
    {
        const char* id;
        QString path;
    } cases[] = {
        {"f", pages + u"/images/t.tvly"_s},
        {"g", QString()}, // no layout beside the frame's page
        {"rel", pages + u"/images/t.tvly"_s},
        {"abs", u"/far away/my t.tvly"_s},
        {"none", QString()},
        {"p", QString()},
    };
    QList<QStringList> starts;
    const ProcessLauncher previous = SetProcessLauncher([&](const QStringList& args, bool) {
        starts << args;
        return StartedProcess{true, 42, -1};
    });
    for (const auto& test : cases) {
        const HtmlElement element = page.elementById(QLatin1String(test.id));
        EXPECT_EQ(TableViewLayoutPath(element, pages), test.path) << test.id;
        // Cleared for each case so the check below sees only this element's starts.
        starts.clear();
        // Opening succeeds exactly when a layout path was found, and starts nothing otherwise.
        EXPECT_EQ(OpenTableViewInGridwright(element, pages), !test.path.isEmpty()) << test.id;
        if (test.path.isEmpty()) {
            EXPECT_TRUE(starts.isEmpty()) << test.id;
        } else {
            ASSERT_EQ(starts.size(), 1) << test.id;
            // Past the first entry, the path is the only argument.
            EXPECT_EQ(starts.first().mid(1), QStringList{test.path}) << "one argument";
        }
    }
    SetProcessLauncher(previous);
}

TEST(ViewerMarkup, TheViewerPageComesFromTheTemplatesWhenMissing)
{
    TestSupport::ScopedRegistry registry;
    QTemporaryDir templatesFolder;
    QTemporaryDir course;
    ASSERT_TRUE(templatesFolder.isValid() && course.isValid());
    // The template folder declares a PICTVIEW resource with base images and href PictView.html,
    // and holds that file.
    ASSERT_TRUE(TestSupport::writeFile(templatesFolder.filePath(u"Templates.xml"_s),
                                       "<tessaly><resources><resource identifier=\"PICTVIEW\" xml:base=\"images\" "
                                       "href=\"PictView.html\"/></resources></tessaly>"));
    ASSERT_TRUE(TestSupport::writeFile(templatesFolder.filePath(u"images/PictView.html"_s), "viewer"));
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(templatesFolder.path(), true));

    CTemplates templates;
    const QString pages = course.filePath(u"pages"_s);
    // The pages folder was never created by the test, yet the page is copied into
    // pages/images/PictView.html.
    EXPECT_TRUE(EnsurePictViewPage(templates, pages));
    QFile copied(pages + u"/images/PictView.html"_s);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("viewer"));
    copied.close();

    // A page of the course's own stays as it is.
    const QString own = course.filePath(u"own"_s);
    ASSERT_TRUE(TestSupport::writeFile(own + u"/images/PictView.html"_s, "mine"));
    // When a page of the course's own is already present, the call still succeeds and leaves the
    // file untouched.
    EXPECT_TRUE(EnsurePictViewPage(templates, own));
    QFile kept(own + u"/images/PictView.html"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
}

TEST(ViewerMarkup, TheShippedTemplatesBringTheViewerPage)
{
    TestSupport::ScopedRegistry registry;
    QTemporaryDir course;
    ASSERT_TRUE(course.isValid());
    // The shipped templates are found relative to the test data folder, and the page lands at
    // PictViewPagePath inside the course.
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(QDir(TestSupport::dataPath(u"../../templates"_s)).absolutePath(), true));
    CTemplates templates;
    EXPECT_TRUE(EnsurePictViewPage(templates, course.path()));
    EXPECT_TRUE(QFileInfo::exists(course.filePath(PictViewPagePath())));
}

} // namespace
