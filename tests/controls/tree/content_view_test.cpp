// ctest-label: dlgtree
#include "controls/tree/content_view.h"
#include "controls/tree/image_list.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "model/questions/database_qa.h"
#include "model/questions/tree/content_qa.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// "text(image/selected)[children]" with the images the items show: the
// record's own, or what the object gives for the item's state.
QString dump(const CPXTreeView& tree, QTreeWidgetItem* item)
{
    QStringList parts;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // Maps the widget item back to the object it shows.
        CTreeItem* object = tree.GetTreeItem(child);
        int image = object->iImage;
        int selected = object->iSelectedImage;
        // When iImage holds I_IMAGECALLBACK, both indexes come from the object for the item's
        // expanded state. Otherwise the stored iImage and iSelectedImage are printed as they are.
        if (image == I_IMAGECALLBACK)
            object->GetImageIndexes(image, selected, child->isExpanded());
        QString text = child->text(0) + u"(%1/%2)"_s.arg(image).arg(selected);
        // Recursion happens only for items with children, so a leaf prints as text(image/selected)
        // without brackets.
        if (child->childCount())
            text += u'[' + dump(tree, child) + u']';
        parts << text;
    }
    // Worked: a chapter with two pages prints as "Chapter 1(4/6)[Page one(10/11),Absolute
    // page(14/15)]".
    return parts.join(u',');
}

// Each test starts from a freshly loaded sample manifest. folder is that manifest's course folder,
// which the tests use to build expected hrefs.
class ContentViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test when the manifest cannot be loaded.
        ASSERT_TRUE(manifest.Load(TestSupport::dataPath(u"controls/tree/imsmanifest.xml"_s)));
        folder = manifest.GetCourseFolder();
    }
    // Follows child indexes from the invisible root; {0, 1} is the second child of the first
    // top-level item. The cast assumes the item's object is a CTreeItemURL.
    CTreeItemURL* itemAt(std::initializer_list<int> path)
    {
        QTreeWidgetItem* item = view.invisibleRootItem();
        for (int index : path)
            item = item->child(index);
        return static_cast<CTreeItemURL*>(view.GetTreeItem(item));
    }
    CManifest manifest;
    QString folder;
    CContentView view;
};

TEST_F(ContentViewTest, DefaultOrganizationWithImagesToolsetsAndLinks)
{
    // Loads with URL prefix "kv:", no root title, and root toolset 7, which items without their
    // own toolset inherit.
    ASSERT_TRUE(view.LoadOrganization(manifest, u"kv:"_s, QString(), 7));
    // The third top-level item has no title, so its text part is empty and only its images show.
    EXPECT_EQ(dump(view, view.invisibleRootItem()),
              u"Chapter 1(4/6)[Page one(10/11),Absolute page(14/15)],On the web(10/11),(10/11)"_s);

    CTreeItemURL* chapter = itemAt({0});
    EXPECT_EQ(chapter->GetItemType(), 10);
    EXPECT_EQ(chapter->m_strIdentifier, u"CH1"_s);
    EXPECT_EQ(chapter->m_nToolset, 3);
    // An item without a link has an empty href, an empty URL and, as the next line checks, no
    // prefix.
    EXPECT_TRUE(chapter->GetHref().isEmpty());
    EXPECT_TRUE(chapter->GetUrl().isEmpty());
    EXPECT_TRUE(chapter->m_strUrlPrefix.isEmpty()); // no link, no prefix

    CTreeItemURL* page = itemAt({0, 0});
    EXPECT_EQ(page->m_nToolset, 3); // inherited
    EXPECT_EQ(page->m_strBaseFolder, folder);
    EXPECT_EQ(page->m_strUrlPrefix, u"kv:"_s);
    // Worked: href is the course folder plus "pages/page one.html" with the space kept. The URL is
    // the fully encoded file URL of that path with "?step=2" appended and without the "kv:"
    // prefix, which is kept separately in m_strUrlPrefix.
    EXPECT_EQ(page->GetHref(), folder + u"pages/page one.html"_s);
    const QString pageUrl = QUrl::fromLocalFile(folder + u"pages/page one.html"_s).toString(QUrl::FullyEncoded);
    EXPECT_EQ(page->GetUrl(), pageUrl + u"?step=2"_s);
    EXPECT_TRUE(page->GetUrl().contains(u"page%20one.html"_s));

    CTreeItemURL* absolute = itemAt({0, 1});
    // An absolute-path item carries its own toolset 5, has no base folder, and uses its file URL
    // as given.
    EXPECT_EQ(absolute->m_nToolset, 5);
    EXPECT_TRUE(absolute->m_strBaseFolder.isEmpty());
    EXPECT_EQ(absolute->GetUrl(), u"file:///srv/shared/page.html"_s);

    CTreeItemURL* web = itemAt({1});
    EXPECT_EQ(web->m_nToolset, 7); // the root toolset
    // A web address is used unchanged as both URL and href.
    EXPECT_EQ(web->GetUrl(), u"https://example.org/lesson"_s);
    EXPECT_EQ(web->GetHref(), u"https://example.org/lesson"_s);

    // Matching by href ignores case.
    const QString key = folder.toUpper() + u"PAGES/PAGE ONE.HTML"_s;
    // The key is passed as a pointer to a QString. The upper-cased folder and path still match the
    // page's href, but they do not match the web item.
    EXPECT_TRUE(view.ItemMatches(page->hItem, &key));
    EXPECT_FALSE(view.ItemMatches(web->hItem, &key));
}

TEST_F(ContentViewTest, HiddenItemsOnlyWhenAsked)
{
    // With m_bVisibleOnly cleared, items marked hidden are loaded too; the first test's chapter,
    // loaded with the default, showed only two pages.
    view.m_bVisibleOnly = false;
    ASSERT_TRUE(view.LoadOrganization(manifest));
    EXPECT_EQ(dump(view, view.invisibleRootItem()->child(0)),
              u"Page one(10/11),Absolute page(14/15),Hidden section(4/6)[Hidden page(10/11)]"_s);
}

TEST_F(ContentViewTest, RootTitleItemIsFoundAgainAndMissingOrganizationFails)
{
    ASSERT_TRUE(view.LoadOrganization(manifest, QString(), u"Course"_s, 2, 0));
    // A second load with the same title reuses the existing root and appends the organization's
    // items again, giving Intro twice under one Course item.
    ASSERT_TRUE(view.LoadOrganization(manifest, QString(), u"Course"_s, 2, 0));
    EXPECT_EQ(dump(view, view.invisibleRootItem()), u"Course(4/6)[Intro(10/11),Intro(10/11)]"_s);
    EXPECT_EQ(itemAt({0})->m_nToolset, 2);
    // Exactly that text: another case makes a second root.
    ASSERT_TRUE(view.LoadOrganization(manifest, QString(), u"course"_s, 2, 0));
    EXPECT_EQ(view.topLevelItemCount(), 2);

    // With 9 as the last argument the load fails and adds no root.
    EXPECT_FALSE(view.LoadOrganization(manifest, QString(), QString(), -1, 9));
    EXPECT_EQ(view.topLevelItemCount(), 2);

    CManifest empty;
    // A freshly created manifest still loads, giving just the root title item with no children.
    ASSERT_TRUE(empty.CreateNew());
    CContentView fresh;
    EXPECT_TRUE(fresh.LoadOrganization(empty, QString(), u"Root"_s));
    EXPECT_EQ(dump(fresh, fresh.invisibleRootItem()), u"Root(4/6)"_s);
}

TEST_F(ContentViewTest, DeepNestingLoads)
{
    // Builds 200 nested items: all the opening tags first, then all the closing tags.
    QString items;
    for (int i = 0; i < 200; ++i)
        items += u"<item identifier='I%1'><title>Level %1</title>"_s.arg(i);
    for (int i = 0; i < 200; ++i)
        items += u"</item>"_s;
    CManifest deep;
    // GetDocument returns a const reference, so the cast lets the text be loaded straight into the
    // manifest's document.
    ASSERT_TRUE(XmlLoadText(const_cast<XmlDocument&>(deep.GetDocument()),
                            u"<manifest><organizations><organization>"_s + items
                                + u"</organization></organizations></manifest>"_s));
    ASSERT_TRUE(view.LoadOrganization(deep));
    QTreeWidgetItem* item = view.invisibleRootItem();
    int depth = 0;
    // Follows the single-child chain; 200 levels end at the item titled "Level 199".
    while (item->childCount() == 1) {
        item = item->child(0);
        ++depth;
    }
    EXPECT_EQ(depth, 200);
    EXPECT_EQ(item->text(0), u"Level 199"_s);
}

TEST_F(ContentViewTest, SelectingACourseItemIsReported)
{
    ASSERT_TRUE(view.LoadOrganization(manifest));
    std::vector<CTreeItemURL*> selected;
    QObject::connect(&view, &CContentView::itemSelected, [&](CTreeItemURL* item) { selected.push_back(item); });
    view.show();
    // Making the second top-level item current emits itemSelected with that item.
    view.setCurrentItem(itemAt({1})->hItem);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), itemAt({1}));
}

TEST(QuestionTree, FillingShowsTheImagesOfTheQuestionItems)
{
    CDatabaseQA db;
    ASSERT_TRUE(db.CreateDocument());
    // The pool's metadata comment becomes the database entry's label. The question q2 has no
    // title, so it is shown by its ident.
    ASSERT_TRUE(XmlLoadText(db.document, u"<questestinterop><metadata><comment>Pool</comment></metadata>"
                                         "<item ident='g' title='Group'><item ident='q1' title='One' type='1'/>"
                                         "</item><item ident='q2' type='4'/></questestinterop>"_s));
    db.path = u"/pools/pool.qadb"_s;
    CPXTreeCtrl tree;
    CContentQA filler(tree);
    // With true, a database entry ("Pool") wraps the questions. With false, as in the next test,
    // the questions are the top-level items themselves (51 of them there).
    ASSERT_TRUE(filler.FillTree(db, true));
    // Worked images: database 0/1, group 2/3, type-1 question 4/4, type-4 question 7/7.
    EXPECT_EQ(dump(tree, tree.invisibleRootItem()), u"Pool(0/1)[Group(2/3)[One(4/4)],q2(7/7)]"_s);
    EXPECT_TRUE(tree.topLevelItem(0)->font(0).bold());
    // The question entries may be dragged, the database entry not.
    EXPECT_FALSE(tree.GetTreeItem(tree.topLevelItem(0))->CanDrag());
    EXPECT_TRUE(tree.GetTreeItem(tree.topLevelItem(0)->child(1))->CanDrag());
}

TEST(QuestionTree, AFillingShowsItsEntriesInOneInsertion)
{
    CDatabaseQA db;
    ASSERT_TRUE(db.CreateDocument());
    QString xml = u"<questestinterop><item ident='g' title='Group'><item ident='n' type='1'/></item>"_s;
    for (int i = 0; i < 50; ++i)
        xml += u"<item ident='q%1' type='1'/>"_s.arg(i);
    ASSERT_TRUE(XmlLoadText(db.document, xml + u"</questestinterop>"_s));
    CPXTreeCtrl tree;
    // A 128 by 16 strip cut into 16-pixel images gives eight images, with magenta as the
    // transparent colour; the tree needs a list to give the questions icons.
    auto* images = new CImageList;
    QImage strip(16 * 8, 16, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    ASSERT_TRUE(images->Create(strip, 16, QColor(255, 0, 255)));
    CImageList::Set(tree, images);
    int insertions = 0;
    // Counts rowsInserted signals; all 51 top-level rows, together with the group's child, are
    // expected to arrive in a single signal.
    QObject::connect(tree.model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    CContentQA filler(tree);
    ASSERT_TRUE(filler.FillTree(db, false));
    EXPECT_EQ(insertions, 1);
    ASSERT_EQ(tree.topLevelItemCount(), 51);
    // The group's child has no title, so it shows its ident "n".
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), u"n"_s);
    EXPECT_EQ(tree.topLevelItem(50)->text(0), u"q49"_s);
    EXPECT_FALSE(tree.topLevelItem(50)->icon(0).isNull());
    // The batch opened for the filling is closed again when FillTree returns.
    EXPECT_FALSE(tree.IsBatchInsertOpen());
}

} // namespace
