// ctest-label: insertdlg
// The snippets and Flash markup the suite ships: every snippet makes
// well-formed markup with its placeholders gone, and every resource it names
// is there to be copied into a course.
#include "editor/dialogs/flash_insertion.h"
#include "editor/dialogs/snippet_list.h"

#include "framework/xml/xml_helpers.h"
#include "model/course/templates.h"
#include "platform/html/html_dom.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString shippedTemplates()
{
    return QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates/Templates.xml"));
}

TEST(ShippedSnippets, EachSnippetInsertsCleanMarkupAndBringsItsFiles)
{
    XmlDocument document = XmlDocument::create();
    bool parsed = false;
    ASSERT_EQ(document.load(shippedTemplates(), &parsed), 0);
    ASSERT_TRUE(parsed);
    TestSupport::ScopedRegistry registry;
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(QFileInfo(shippedTemplates()).path(), true));
    CTemplates templates;
    ASSERT_TRUE(templates.Load());
    CSnippetList snippets(document);
    ASSERT_GE(snippets.Count(), 1);
    bool withParameters = false;
    bool withResource = false;
    for (int i = 0; i < snippets.Count(); ++i) {
        SCOPED_TRACE(snippets.ShortDescription(i).toStdString());
        EXPECT_NE(snippets.ShortDescription(i), QStringLiteral("unknown"));
        withParameters |= !snippets.ParameterItems(i).empty();
        const QString code = snippets.ExpandedCode(i, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        EXPECT_FALSE(code.contains(u'$') || code.contains(QStringLiteral("%%"))) << code.toStdString();
        EXPECT_TRUE(code.contains(QStringLiteral("0123456789ABCDEF0123456789ABCDEF")));
        const HtmlDocument page = HtmlDocument::fromText(QStringLiteral("<html><body>") + code + QStringLiteral("</body></html>"));
        EXPECT_FALSE(page.body().allElements().isEmpty());

        const QString resource = snippets.ResourceIdentifier(i);
        if (resource.isEmpty())
            continue;
        withResource = true;
        // The files the snippet's resource brings are what its code refers to.
        QTemporaryDir course;
        ASSERT_TRUE(ImportSnippetResource(templates, resource, course.path()));
        const QStringList files = TestSupport::filesBelow(course.path());
        EXPECT_FALSE(files.isEmpty());
        for (const QString& file : files)
            EXPECT_TRUE(code.contains(file)) << file.toStdString();
    }
    EXPECT_TRUE(withParameters);
    EXPECT_TRUE(withResource);

    // The Flash markup names the movie, its size, and nothing else left over.
    const XmlNode flash = XmlSelectSingleNode(document, QStringLiteral("//objects/flash"));
    ASSERT_FALSE(flash.isNull());
    const QString html = BuildFlashHtml(XmlGetText(flash), QStringLiteral("m.swf"), QStringLiteral("550"), QStringLiteral("400"));
    EXPECT_TRUE(html.contains(QStringLiteral("images/m.swf")) && html.contains(QStringLiteral("\"550\""))
                && html.contains(QStringLiteral("\"400\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("%%")));
}

} // namespace
