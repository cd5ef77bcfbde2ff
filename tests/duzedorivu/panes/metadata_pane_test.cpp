// ctest-label: duzedorivu
#include "controls/propgrid/grid_property_list.h"
#include "controls/propgrid/property_change_notifier.h"
#include "controls/propgrid/xml_property_grid.h"
#include "duzedorivu/metadata_exchange.h"
#include "duzedorivu/properties_bar.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The metadata items as the configuration describes them.
const QString kDescription = uR"(<Config><Common><Question>
  <item type="2" name="Author" data="100"/><item type="2" name="Comment" data="101"/>
  <item type="2" name="System" data="102"/><item type="2" name="Category" data="103"/>
  <item type="2" name="Type" data="104"/>
  <item type="5" name="Severity" data="105"><enum data="1">low</enum><enum data="5">high</enum></item>
  <item type="2" name="Toolset" data="106"/><item type="2" name="Other" data="107"/>
</Question></Common></Config>)"_s;

// The tree's exchange: every row with the selected node.
class NodeOwner : public IPropertyChangeNotifier
{
public:
    // The references are held, not copied, so the database must outlive the owner.
    NodeOwner(CDatabaseQA& db, XmlNode node) : database(db), node(std::move(node)) {}
    // Each row exchanged by the grid is passed on to ExchangeMetadata together with this owner's
    // node; swapping the owner is how the grid moves to another question.
    void DoPropertyExchange(CGridProperty* property) override { ExchangeMetadata(database, property, node); }
    CDatabaseQA& database;
    XmlNode node;
};

class MetadataTest : public ::testing::Test
{
protected:
    // q1 carries full metadata and q2 carries none; the grid gets one row per configured item,
    // found later by the item's data value.
    void SetUp() override
    {
        ASSERT_TRUE(XmlLoadText(config, kDescription));
        ASSERT_TRUE(XmlLoadText(database.document, uR"(<questestinterop>
            <item ident="q1" title="With"><metadata system="S1" category="C1" type="1" toolset="T" severity="5">
              <author>Ann</author><comment>Fine</comment></metadata></item>
            <item ident="q2" title="Without"/></questestinterop>)"_s));
        grid.resize(400, 300);
        ASSERT_TRUE(grid.BuildFromNode(config, u"/Config/Common/Question"_s));
    }
    CGridProperty* Row(uint32_t id) { return grid.FindItemByData(id); }
    XmlNode Item(const QString& ident) { return database.SelectItem(ident); }

    XmlDocument config;
    CDatabaseQA database;
    CXmlPropertyGrid grid;
};

} // namespace

TEST_F(MetadataTest, RowsFilledFromMetadataAndStoredBack)
{
    NodeOwner owner(database, Item(u"q1"_s));
    grid.SetChangeNotifier(&owner);
    // Each row is filled through the notifier from q1's metadata.
    grid.UpdateAllValues();
    // Severity is stored as 5 and shown as its option text "high"; "Other" has no place in the
    // metadata, so it shows empty.
    const std::pair<uint32_t, QString> expected[] = {
        {100, u"Ann"_s}, {101, u"Fine"_s}, {102, u"S1"_s}, {103, u"C1"_s}, {104, u"1"_s}, {105, u"high"_s}, {106, u"T"_s},
        {107, QString()}};
    for (const auto& [id, text] : expected)
        EXPECT_EQ(Row(id)->FormatProperty(), text) << id;
    EXPECT_FALSE(database.modified) << "loading changes nothing";

    // Edits go into the node's metadata, each into its own place.
    Row(100)->SetValue(CPropVariant::Text(u"Bob"_s));
    // Storing a row writes only that row back into the node, through the same notifier.
    grid.OnPropertyChanged(Row(100));
    Row(104)->SetValue(CPropVariant::Text(u"0"_s));
    grid.OnPropertyChanged(Row(104));
    // Option 0 is "low", whose data value 1 becomes the stored severity.
    static_cast<CGridPropertyList*>(Row(105))->SetCurSel(0);
    grid.OnPropertyChanged(Row(105));
    // Storing the empty "Other" row leaves the attributes it does not own, such as system, as they
    // were.
    grid.OnPropertyChanged(Row(107));
    const XmlNode metadata = XmlSelectSingleNode(Item(u"q1"_s), u"metadata"_s);
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(metadata, u"author"_s)), u"Bob"_s);
    EXPECT_EQ(XmlGetAttribute(metadata, u"type"_s), u"0"_s);
    EXPECT_EQ(XmlGetAttribute(metadata, u"severity"_s), u"1"_s);
    EXPECT_EQ(XmlGetAttribute(metadata, u"system"_s), u"S1"_s);
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(metadata, u"author"_s)), 1) << "the child is reused, not added";
    EXPECT_TRUE(database.modified);
}

TEST_F(MetadataTest, NodeWithoutMetadata)
{
    // Rows keep what they show when the node has no metadata...
    NodeOwner first(database, Item(u"q1"_s));
    grid.SetChangeNotifier(&first);
    // Rows are filled from q1 first, so the check below can show that q2, which has no metadata,
    // leaves those values in place.
    grid.UpdateAllValues();
    NodeOwner owner(database, Item(u"q2"_s));
    grid.SetChangeNotifier(&owner);
    grid.UpdateAllValues();
    EXPECT_EQ(Row(100)->FormatProperty(), u"Ann"_s);
    EXPECT_EQ(static_cast<CGridPropertyList*>(Row(105))->GetSelectedData(), 5);
    // Loading a node without metadata does not create any.
    EXPECT_TRUE(XmlSelectSingleNode(Item(u"q2"_s), u"metadata"_s).isNull());
    EXPECT_FALSE(database.modified);

    // ...and the first stored row makes it, with its child element.
    Row(101)->SetValue(CPropVariant::Text(u"New"_s));
    // Storing a single row creates the metadata element together with that row's child.
    grid.OnPropertyChanged(Row(101));
    const XmlNode metadata = XmlSelectSingleNode(Item(u"q2"_s), u"metadata"_s);
    ASSERT_FALSE(metadata.isNull());
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(metadata, u"comment"_s)), u"New"_s);
    EXPECT_TRUE(database.modified);

    // A severity list without a selection stores no severity.
    auto* plainList = new CGridPropertyList(u"Severity"_s, {}, 105);
    plainList->AddOption(u"low"_s, 1);
    grid.AddProperty(plainList);
    grid.OnPropertyChanged(plainList);
    // The third argument is returned only when the attribute is absent, so "none" shows that no
    // severity was written.
    EXPECT_EQ(XmlGetAttribute(metadata, u"severity"_s, u"none"_s), u"none"_s);
}

// Metadata made for a question laid out one child a line gets a line of
// its own, indented like the question's other children.
TEST_F(MetadataTest, NewMetadataStandsOnALineOfItsOwn)
{
    // A document as a database file is read: white space kept.
    database.document = XmlDocument();
    // CreateDocument sets the database up, then the loaded text replaces its document, keeping the
    // white space of the layout.
    ASSERT_TRUE(database.CreateDocument());
    ASSERT_TRUE(XmlLoadText(database.document, u"<questestinterop>\n  <item ident=\"q3\" title=\"Laid out\" type=\"5\">\n"
                                               u"    <text>t</text>\n  </item>\n</questestinterop>"_s));
    NodeOwner owner(database, Item(u"q3"_s));
    grid.SetChangeNotifier(&owner);
    grid.UpdateAllValues();
    Row(101)->SetValue(CPropVariant::Text(u"New"_s));
    grid.OnPropertyChanged(Row(101));
    // The new element goes after text with the same four-space indent, and the item's closing tag
    // keeps its two-space indent.
    EXPECT_EQ(XmlGetXml(Item(u"q3"_s)).toStdString(), (u"<item ident=\"q3\" title=\"Laid out\" type=\"5\">\n    <text>t</text>\n"
                                         u"    <metadata><comment>New</comment></metadata>\n  </item>"_s).toStdString());
}

TEST(PropertiesBarTest, GridFillsThePaneAndFollowsTheMenuFont)
{
    // The application font is saved so that the changed font can be put back at the end of the
    // test.
    const QFont saved = QApplication::font();
    QMainWindow frame;
    auto* pane = new CPropertiesBar(u"Metadata"_s, &frame);
    frame.addDockWidget(Qt::LeftDockWidgetArea, pane);
    frame.resize(500, 400);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CXmlPropertyGrid* grid = pane->GetPropertyGrid();
    EXPECT_EQ(pane->widget(), grid);
    EXPECT_EQ(grid->objectName(), u"id2"_s);
    EXPECT_FALSE(grid->IsHeaderCtrl());
    EXPECT_EQ(pane->windowTitle(), u"Metadata"_s);

    pane->setFocus();
    // The pane hands its focus on to the grid.
    EXPECT_EQ(pane->focusProxy(), grid) << "the focus goes on to the grid";

    // A larger desktop font reaches the grid at once.
    const int before = grid->font().pointSize();
    QFont larger = saved;
    larger.setPointSize(before + 8);
    // Changing the application-wide font reaches the grid without any further call, both when
    // growing and when restoring.
    QApplication::setFont(larger);
    EXPECT_EQ(grid->font().pointSize(), before + 8);
    QApplication::setFont(saved);
    EXPECT_EQ(grid->font().pointSize(), before);
}
