// ctest-label: config
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "model/questions/tree/content_qa.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A tree in memory: each entry with its text, item, bold state and children.
class RecordingTree : public IContentTreeSink
{
public:
    // One node of the recorded tree. It owns its item and its children, so erasing an entry frees
    // its whole subtree.
    struct Entry
    {
        QString text;
        std::unique_ptr<CTreeItemQA> item;
        bool bold = false;
        Entry* parent = nullptr;
        std::vector<std::unique_ptr<Entry>> children;
    };

    // A null parent means the top level; otherwise the parent's handle leads straight to its
    // entry. The new entry's address is stored as the item's handle, and last chooses between
    // appending and prepending among the siblings.
    CTreeItemQA* InsertItemWithText(const QString& text, std::unique_ptr<CTreeItemQA> item, CTreeItemQA* parent,
                                    bool last) override
    {
        Entry* under = parent ? find(parent) : &m_root;
        // This is reached only when the parent item carries a null handle, and then nothing is
        // inserted.
        if (!under)
            return nullptr;
        auto entry = std::make_unique<Entry>();
        entry->text = text;
        entry->parent = under;
        entry->item = std::move(item);
        entry->item->SetHandle(reinterpret_cast<CTreeItemQA::Handle>(entry.get()));
        CTreeItemQA* result = entry->item.get();
        under->children.insert(last ? under->children.end() : under->children.begin(), std::move(entry));
        return result;
    }
    void SetItemBold(CTreeItemQA* item, bool bold) override { find(item)->bold = bold; }
    bool ItemHasChildren(const CTreeItemQA* item) const override { return !find(item)->children.empty(); }
    // The entry is removed from its parent's list. Its unique pointers then destroy the entry, its
    // item and every entry below it.
    void DeleteItem(CTreeItemQA* item) override
    {
        Entry* entry = find(item);
        auto& siblings = entry->parent->children;
        std::erase_if(siblings, [&](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
    }

    // "text(kind:image/selected)[children]", a "*" before bold entries.
    QString Dump() const { return dump(m_root); }

private:
    // This works only for items inserted through this sink, because their handle is the address of
    // their entry.
    static Entry* find(const CTreeItemQA* item) { return reinterpret_cast<Entry*>(item->GetHandle()); }
    // Each child is written as an optional star, its text, its kind and its two images, followed
    // by its own children in brackets. Siblings are joined by commas, and an empty tree gives an
    // empty string.
    static QString dump(const Entry& entry)
    {
        QStringList parts;
        for (const auto& child : entry.children) {
            QString text = (child->bold ? QStringLiteral("*") : QString()) + child->text
                           + QStringLiteral("(%1:%2/%3)")
                                 .arg(child->item->GetKind())
                                 .arg(child->item->GetImage())
                                 .arg(child->item->GetSelectedImage());
            if (!child->children.empty())
                text += u'[' + dump(*child) + u']';
            parts << text;
        }
        return parts.join(u',');
    }

    Entry m_root;
};

// It registers itself as the user message reporter for its whole lifetime and keeps every reported
// text, so a test can check that nothing was shown.
class Messages : public IErrorReporter
{
public:
    Messages() { SetUserMessageReporter(this); }
    ~Messages() { SetUserMessageReporter(nullptr); }
    void Report(const QString& text) override { texts << text; }
    QStringList texts;
};

class ContentQATest : public ::testing::Test
{
protected:
    // Each call creates a fresh document in m_db and wraps body in the questestinterop root. The
    // base name of the path, Week 3, is what the root title falls back to when there is no
    // comment.
    void load(const QString& body, const QString& path = QStringLiteral("/pools/Week 3.qadb"))
    {
        ASSERT_TRUE(m_db.CreateDocument());
        ASSERT_TRUE(XmlLoadText(m_db.document, QStringLiteral("<questestinterop>") + body
                                                   + QStringLiteral("</questestinterop>")));
        m_db.path = path;
    }

    CDatabaseQA m_db;
    RecordingTree m_tree;
};

// Two groups and a loose question. Neither q2 nor g2 has a title, and q4's type is written in hex.
const QString kPool = QStringLiteral(
    "<item ident='g1' title='Basics'>"
    "  <item ident='q1' title='First' type='1'/>"
    "  <item ident='q2' type='4'/>"
    "</item>"
    "<item ident='g2'><item ident='q3' title='Third' type='2'/></item>"
    "<item ident='q4' title='Loose' type='0x0A'/>");

TEST_F(ContentQATest, FillsGroupsAndQuestionsBelowABoldRoot)
{
    load(QStringLiteral("<metadata><comment>Pool of week 3</comment></metadata>") + kPool);
    CContentQA content(m_tree);
    // Worked case: q4's type 0x0A is 10, so it shows image 13 in both states, while q1, of type 1,
    // shows 4.
    EXPECT_TRUE(content.FillTree(m_db, true));
    // Groups show images 2/3, questions their type + 3, the root 0/1; a
    // question without title shows its ident, a group without title nothing.
    EXPECT_EQ(m_tree.Dump(), QStringLiteral("*Pool of week 3(0:0/1)[Basics(1:2/3)[First(2:4/4),q2(2:7/7)],"
                                            "(1:2/3)[Third(2:5/5)],Loose(2:13/13)]"));
    EXPECT_FALSE(m_db.modified);
}

TEST_F(ContentQATest, WithoutRootTheEntriesStandAtTheTopAndTheItemsKeepTheirTexts)
{
    load(kPool);
    CContentQA content(m_tree);
    EXPECT_TRUE(content.FillTree(m_db, false));
    // Without the root, the groups and the loose question stand at the top level and no entry is
    // bold.
    EXPECT_EQ(m_tree.Dump(), QStringLiteral("Basics(1:2/3)[First(2:4/4),q2(2:7/7)],(1:2/3)[Third(2:5/5)],Loose(2:13/13)"));
}

TEST_F(ContentQATest, RootTitleFallsBackToTheFileTitleAndAnEmptyRootIsRemoved)
{
    load(QStringLiteral("<item ident='q' type='3'/>"));
    CContentQA content(m_tree);
    EXPECT_TRUE(content.FillTree(m_db, true));
    // The document has no metadata comment, so the root takes Week 3 from the path given to load.
    EXPECT_EQ(m_tree.Dump(), QStringLiteral("*Week 3(0:0/1)[q(2:6/6)]"));

    // A second tree is needed because m_tree already holds the first fill; the next load replaces
    // the document in m_db.
    RecordingTree empty;
    CContentQA none(empty);
    load(QStringLiteral("<metadata><comment>Nothing</comment></metadata>"));
    EXPECT_TRUE(none.FillTree(m_db, true));
    EXPECT_EQ(empty.Dump(), QString());
}

TEST_F(ContentQATest, ItemsNestedInAQuestionAreListedBesideItAndMovedAfterIt)
{
    load(QStringLiteral("<item ident='g'>"
                        "<item ident='q1' type='1'><item ident='n1' type='2'/><item ident='n2' type='3'/></item>"
                        "<item ident='q2' type='1'/>"
                        "</item>"));
    CContentQA content(m_tree);
    EXPECT_TRUE(content.FillTree(m_db, false));
    // In the tree, n1 and n2 follow q1 directly as siblings within the group.
    EXPECT_EQ(m_tree.Dump(), QStringLiteral("(1:2/3)[q1(2:4/4),n1(2:5/5),n2(2:6/6),q2(2:4/4)]"));
    QStringList order;
    // In the document, they are taken out of q1 and end up behind q2, and this move marks the
    // database as modified.
    const XmlNodeList items = XmlSelectNodes(m_db.document, QStringLiteral("/questestinterop/item/item"));
    for (int32_t i = 0; i < XmlGetLength(items); ++i)
        order << XmlGetAttribute(XmlGetItem(items, i), QStringLiteral("ident"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("q1"), QStringLiteral("q2"), QStringLiteral("n1"), QStringLiteral("n2")}));
    EXPECT_FALSE(XmlSelectSingleNode(m_db.document, QStringLiteral("//item[@ident='q1']/item")));
    EXPECT_TRUE(m_db.modified);
}

// Leaves out every item whose ident begins with "x".
class FilteringContent : public CContentQA
{
public:
    using CContentQA::CContentQA;
    // Called for each element. Returning true leaves the element out, and for a group this drops
    // every item inside it too.
    bool IsItemFilteredOut(const XmlElement& element) override
    {
        return XmlGetAttribute(element, QStringLiteral("ident")).startsWith(u'x');
    }
};

TEST_F(ContentQATest, AFilteredGroupIsLeftOutWithEverythingInside)
{
    load(QStringLiteral("<item ident='xg' title='Hidden'><item ident='q1' type='1'/></item>"
                        "<item ident='g' title='Shown'><item ident='x2' type='1'/><item ident='q3' type='1'/></item>"));
    FilteringContent content(m_tree);
    EXPECT_TRUE(content.FillTree(m_db, false));
    // xg and its q1 are gone, and inside the shown group only q3 is left.
    EXPECT_EQ(m_tree.Dump(), QStringLiteral("Shown(1:2/3)[q3(2:4/4)]"));
}

TEST_F(ContentQATest, ADatabaseWithoutItsRootLeavesTheTreeAsItWas)
{
    ASSERT_TRUE(m_db.CreateDocument());
    ASSERT_TRUE(XmlLoadText(m_db.document, QStringLiteral("<other><item ident='q' type='1'/></other>")));
    // This entry exists before the call. Kind 1 with image -1 gives it the images 2/3.
    m_tree.InsertItemWithText(QStringLiteral("before"), std::make_unique<CTreeItemQA>(QStringLiteral("b"), 1, -1),
                              nullptr, true);
    Messages messages;
    CContentQA content(m_tree);
    // A document whose root is not questestinterop makes FillTree return false, without touching
    // the tree or reporting a message.
    EXPECT_FALSE(content.FillTree(m_db, true));
    EXPECT_EQ(m_tree.Dump(), QStringLiteral("before(1:2/3)"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(TreeItemQA, ImagesFollowTheKindUnlessAnImageIsGiven)
{
    struct Case
    {
        int32_t kind, image, normal, selected;
    };
    // Image -1 takes the kind's pair: kind 0 gives 0/1, kind 1 gives 2/3 and kind 2 gives 4/5. A
    // given image n is shown as n + 3 in both states, whatever the kind, so 7 gives 10/10 and 0
    // gives 3/3.
    for (const Case& c : {Case{0, -1, 0, 1}, Case{1, -1, 2, 3}, Case{2, -1, 4, 5}, Case{2, 0, 3, 3}, Case{2, 7, 10, 10},
                          Case{1, 2, 5, 5}}) {
        const CTreeItemQA item(QStringLiteral("t"), c.kind, c.image);
        EXPECT_EQ(item.GetImage(), c.normal) << c.kind << "/" << c.image;
        EXPECT_EQ(item.GetSelectedImage(), c.selected) << c.kind << "/" << c.image;
        EXPECT_EQ(item.GetKind(), c.kind);
    }
}

} // namespace
