// ctest-label: helpviewer
// The rows of the contents and the index as the trees get them from a
// package: text, level, image and page path, images outside the strip,
// finding rows by topic and page, and the search filter.
#include "guidescope/core/help_package.h"
#include "guidescope/core/help_rows.h"
#include "guidescope/core/help_tree_item.h"
#include "tests/guidescope/core/help_package_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class HelpRowsTest : public HelpPackageFixture
{
protected:
    void SetUp() override
    {
        const QString path = Write(u"pkg/Help.kvhlp"_s, R"(<root subfolder="%s">
  <topics>
    <item file="Start" lang="en" title="Welcome"/>
    <item file="Edit" lang="en" title="Editing texts"/>
    <item file="Save" lang="de" title="Saving"/>
    <item file="Print" lang="en" title="Printing"/>
  </topics>
  <content>
    <item file="Start" title="ignored">
      <item file="Edit"/>
      <item file="Gone" title="Own title" icon="x"/>
    </item>
    <item title="Reference" icon="-7">
      <item file="save"/>
      <item file="Print" icon="99"/>
    </item>
    <item file="Edit" icon="12"/>
  </content>
  <index>
    <item keyword="files">
      <item file="Save"/>
      <item file="Print" icon="9"/>
      <item file="Start" icon="2"/>
    </item>
    <item keyword="editing" file="Edit"/>
    <item keyword="lost">
      <item file="Gone"/>
    </item>
  </index>
</root>)");
        ASSERT_TRUE(package.Open(path, u"1033"_s));
        folder = dir.filePath(u"pkg/"_s);
        contents.m_bGuidescope = true;
        index.m_bGuidescope = true;
        HelpRows::LoadContents(contents, package);
        HelpRows::LoadIndex(index, package);
    }

    QStringList Dump(const CTouchTreeModel& tree) const
    {
        QStringList rows;
        for (int i = 0; i < tree.GetItemCount(); ++i) {
            const CBaseTreeItem* row = HelpRows::Row(tree, i);
            QString path = row->m_pagePath;
            path.replace(folder, u"~/"_s);
            rows << u"%1|%2|%3|%4|%5"_s.arg(row->m_level).arg(row->m_text).arg(row->m_image).arg(path,
                                                                                          row->m_topicName);
        }
        return rows;
    }

    QStringList Shown(const CTouchTreeModel& tree) const
    {
        QStringList rows;
        for (int i = tree.GetNextVisibleItem(-1); i >= 0; i = tree.GetNextVisibleItem(i))
            rows << tree.GetItem(i)->m_text;
        return rows;
    }

    CHelpPackage package;
    QString folder;
    CTouchTreeModel contents;
    CTouchTreeModel index;
};

TEST_F(HelpRowsTest, ContentsAndIndexRows)
{
    // Titles from the topics list, else the row's own; icons as given, 0 for
    // groups and 10 for leaves when missing or no number (numbers outside
    // the strip are kept: the tree draws no image for them). The page lies
    // in the topic's language folder, in the package's spelling of its name.
    EXPECT_EQ(Dump(contents), (QStringList{
                                  u"0|Welcome|0|~/en/Start.html|Start"_s,
                                  u"1|Editing texts|10|~/en/Edit.html|Edit"_s,
                                  u"1|Own title|10|~//Gone.html|Gone"_s,
                                  u"0|Reference|-7||"_s,
                                  u"1|Saving|10|~/de/Save.html|save"_s,
                                  u"1|Printing|99|~/en/Print.html|Print"_s,
                                  u"0|Editing texts|12|~/en/Edit.html|Edit"_s,
                              }));
    // Keywords on top-level and group rows, topic titles on nested leaves;
    // icons halved minus 2, 3 when missing.
    EXPECT_EQ(Dump(index), (QStringList{
                               u"0|files|3||"_s,
                               u"1|Saving|3|~/de/Save.html|Save"_s,
                               u"1|Printing|2|~/en/Print.html|Print"_s,
                               u"1|Welcome|-1|~/en/Start.html|Start"_s,
                               u"0|editing|3|~/en/Edit.html|Edit"_s,
                               u"0|lost|3||"_s,
                               u"1||3|~//Gone.html|Gone"_s,
                           }));
    // Groups start collapsed.
    EXPECT_EQ(Shown(contents), (QStringList{u"Welcome"_s, u"Reference"_s, u"Editing texts"_s}));
    EXPECT_TRUE(contents.GetItem(0)->m_flags & TTI_HASCHILDREN);

    // Refilling the index replaces its rows; the contents are emptied by their owner.
    HelpRows::LoadIndex(index, package);
    EXPECT_EQ(index.GetItemCount(), 7);
}

TEST_F(HelpRowsTest, RowsFoundByTopicAndPage)
{
    // The first row of a topic, its group opened; without regard to case.
    ASSERT_TRUE(HelpRows::SelectTopicFile(contents, u"EDIT"_s));
    EXPECT_EQ(contents.GetSelection(), 1);
    EXPECT_TRUE(contents.GetItem(0)->m_flags & TTI_EXPANDED);
    EXPECT_TRUE(HelpRows::SelectTopicFile(contents, u"edit"_s));
    EXPECT_EQ(contents.GetSelection(), 1);
    EXPECT_FALSE(HelpRows::SelectTopicFile(contents, u"Nothing"_s));
    EXPECT_FALSE(HelpRows::SelectTopicFile(contents, QString()));
    EXPECT_EQ(contents.GetSelection(), 1);

    QString page = folder + u"en/Print.html"_s;
    page.replace(u'/', u'\\');
    ASSERT_TRUE(HelpRows::SelectPagePath(contents, page));
    EXPECT_EQ(contents.GetSelection(), 5);
    EXPECT_FALSE(HelpRows::SelectPagePath(contents, folder + u"elsewhere.html"_s));
}

TEST_F(HelpRowsTest, SearchFiltersRowsAndRestoresTheExpansion)
{
    contents.ToggleExpand(3); // "Reference" open, "Welcome" closed
    const QStringList before = Shown(contents);

    // Upper case matches too; matching rows come with their ancestors, opened.
    contents.SetFilter(u"ING"_s);
    EXPECT_EQ(Shown(contents),
              (QStringList{u"Welcome"_s, u"Editing texts"_s, u"Reference"_s, u"Saving"_s, u"Printing"_s, u"Editing texts"_s}));
    contents.SetFilter(u"PRINT"_s);
    EXPECT_EQ(Shown(contents), (QStringList{u"Reference"_s, u"Printing"_s}));

    contents.SetFilter(QString());
    EXPECT_EQ(Shown(contents), before);
    EXPECT_FALSE(contents.IsFilterActive());
}

TEST_F(HelpRowsTest, DeepAndEmptyPackages)
{
    // Contents nested 500 deep: every level a row, or, when the parser
    // refuses such depth, a package that does not open; never a crash.
    QByteArray deep = "<root><topics/><content>";
    for (int i = 0; i < 500; ++i)
        deep += "<item title=\"L" + QByteArray::number(i) + "\">";
    for (int i = 0; i < 500; ++i)
        deep += "</item>";
    deep += "</content></root>";
    CHelpPackage nested;
    if (nested.Open(Write(u"deep/Help.kvhlp"_s, deep), u"1033"_s)) {
        CTouchTreeModel tree;
        HelpRows::LoadContents(tree, nested);
        ASSERT_EQ(tree.GetItemCount(), 500);
        EXPECT_EQ(tree.GetItem(499)->m_level, 499);
    }

    // A book without contents or index leaves the trees empty.
    CHelpPackage bare;
    ASSERT_TRUE(bare.Open(Write(u"bare/Help.kvhlp"_s, "<root><topics/></root>"), u"1033"_s));
    CTouchTreeModel tree;
    HelpRows::LoadContents(tree, bare);
    HelpRows::LoadIndex(tree, bare);
    EXPECT_EQ(tree.GetItemCount(), 0);
}

} // namespace
