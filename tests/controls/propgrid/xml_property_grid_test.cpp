// ctest-label: propsheet
#include "controls/propgrid/grid_property_check.h"
#include "controls/propgrid/grid_property_double.h"
#include "controls/propgrid/grid_property_list.h"
#include "controls/propgrid/property_change_notifier.h"
#include "controls/propgrid/xml_property_grid.h"
#include "framework/core/com_exception.h"
#include "framework/core/interface_locale.h"
#include "framework/core/user_message.h"
#include "framework/widgets/error_reporter_msg_box.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/control_class.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/core/fake_resource_lookup.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks that CXmlPropertyGrid turns XML descriptions into rows and exchanges their values with a
// dialog's variables. A description is loaded first, from text, a file, a node or a resource.
// BuildFromPath or BuildFromNode then builds rows from the items under a path, and building the
// same source and path again keeps the existing rows. UpdateAllValues calls the notifier's
// DoPropertyExchange once per row, groups included, and BookmakerOwner pairs data ids with its
// fields. The tests also cover bad item types and values, references between paths with their loop
// and depth limits, and placement in a dialog placeholder.
QString ReadFixture(const QString& name)
{
    // A fixture that cannot be opened fails the expectation, and readAll then yields empty text,
    // so the load that follows fails too.
    QFile file(QStringLiteral(TESSALY_TEST_DATA_DIR "/propgrid/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

std::vector<CGridProperty*> AllRows(const CMFCPropertyGridCtrl& grid)
{
    std::vector<CGridProperty*> out;
    // std::function lets the lambda call itself. Rows are listed depth first, each parent before
    // its sub-items.
    std::function<void(CGridProperty*)> visit = [&](CGridProperty* row) {
        out.push_back(row);
        for (CGridProperty* sub : row->m_lstSubItems)
            visit(sub);
    };
    for (CGridProperty* row : grid.Properties())
        visit(row);
    return out;
}

// The printable-version dialog's exchange list.
class BookmakerOwner : public IPropertyChangeNotifier
{
public:
    // Indexed by data id, so index 0 is never used and ids up to 12 fit. Ids 6, 8 and 11 are
    // exchanged with other fields below, so their entries stay unused.
    bool options[13] = {};
    QString header = u"Page header"_s, footer;
    int32_t width = 750;
    int32_t structure = 1;
    int exchanges = 0;
    // Called once per row. Each DDX line names a data id, and the row whose data matches is the
    // one paired with that field.
    void DoPropertyExchange(CGridProperty* p) override
    {
        ++exchanges;
        for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 7u, 9u, 10u, 12u})
            DDX_PropertyBool(p, id, options[id]);
        DDX_PropertyString(p, 6, header);
        DDX_PropertyString(p, 8, footer);
        DDX_PropertyInt(p, 11, width);
        DDX_PropertyList(p, 13, structure);
    }
};

class XmlGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(420, 400);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    CXmlPropertyGrid grid;
};

} // namespace

TEST_F(XmlGridTest, BookmakerDescriptionBuildsItsRows)
{
    ASSERT_TRUE(grid.LoadDescriptionText(ReadFixture(u"Properties.xml"_s)));
    grid.EnableHeaderCtrl(false);
    ASSERT_TRUE(grid.BuildFromPath(u"/root/Bookmaker"_s));
    int checks = 0, groups = 0;
    CGridProperty* spin = nullptr;
    CGridPropertyList* list = nullptr;
    for (CGridProperty* row : AllRows(grid)) {
        // Only check rows without a parent are counted, so checks inside groups do not add to the
        // five.
        checks += dynamic_cast<CGridPropertyCheck*>(row) && !row->GetParent() ? 1 : 0;
        if (row->IsGroup()) {
            ++groups;
            EXPECT_TRUE(row->IsExpanded());
            // Groups at the top level carry data 0; the bad-input test checks the same for an
            // explicit data attribute.
            EXPECT_EQ(row->GetData(), 0u);
        }
        // Data 11 is the width row, which BookmakerOwner exchanges with width.
        if (row->GetData() == 11)
            spin = row;
        if (auto* l = dynamic_cast<CGridPropertyList*>(row))
            list = l;
    }
    EXPECT_EQ(checks, 5);
    EXPECT_EQ(groups, 4);
    EXPECT_EQ(grid.GetProperty(0)->GetName(), u"Insert a table of contents"_s);
    EXPECT_EQ(grid.GetProperty(0)->GetDescription(), u"Puts a table of contents in front of the pages."_s);
    EXPECT_EQ(grid.GetProperty(7)->GetName(), u"Layout"_s) << "a group caption from the strings table";
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->GetFlags() & CGridProperty::kHasSpin);
    EXPECT_EQ(spin->GetSpinMin(), 10);
    EXPECT_EQ(spin->GetSpinMax(), 1000);
    EXPECT_EQ(spin->FormatProperty(), u"600"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetOptionCount(), 2);
    EXPECT_EQ(list->FormatProperty(), u"Create a new course structure"_s);

    // The dialog fills every row from its variables.
    BookmakerOwner owner;
    // Option 9 is set before the exchange and should show as a checked row. Width 750 and
    // structure 1 replace the description's 600 and its first list text.
    owner.options[9] = true;
    grid.SetChangeNotifier(&owner);
    grid.UpdateAllValues();
    EXPECT_EQ(owner.exchanges, int(AllRows(grid).size())) << "groups are exchanged too";
    EXPECT_EQ(spin->FormatProperty(), u"750"_s);
    EXPECT_EQ(list->FormatProperty(), u"Append to the end"_s);
    EXPECT_TRUE(static_cast<CGridPropertyCheck*>(grid.FindItemByData(9))->IsChecked());
    EXPECT_EQ(grid.FindItemByData(6)->FormatProperty(), u"Page header"_s);
    // Rows filled by UpdateAllValues are not marked changed.
    for (CGridProperty* row : AllRows(grid))
        EXPECT_FALSE(row->IsChanged());

    // The same path again keeps rows and values; another path replaces them.
    CGridProperty* first = grid.GetProperty(0);
    // The same path rebuilds nothing: the first row's pointer and the exchanged 750 both remain.
    ASSERT_TRUE(grid.BuildFromPath(u"/root/Bookmaker"_s));
    EXPECT_EQ(grid.GetProperty(0), first);
    EXPECT_EQ(spin->FormatProperty(), u"750"_s);
    ASSERT_TRUE(grid.BuildFromPath(u"/root/strings"_s));
    EXPECT_EQ(grid.GetPropertyCount(), 2) << "two items, both plain integer rows";
    // An empty path clears the rows and the current path.
    ASSERT_TRUE(grid.BuildFromPath(QString()));
    EXPECT_EQ(grid.GetPropertyCount(), 0);
    EXPECT_TRUE(grid.GetCurrentPath().isEmpty());
}

TEST_F(XmlGridTest, ItemTypesAndBadInput)
{
    // A German number locale is set for the build only, and it is reset before any assertion can
    // return early, so later tests see the default again.
    CInterfaceLocale::SetNumbers(QLocale(QLocale::German));
    ASSERT_TRUE(grid.LoadDescriptionText(uR"(<root><p>
        <item name="no type"><value>5</value></item>
        <item type="12x" name="letters"/>
        <item type="77" name="unknown"/>
        <item type="7" name="half" min="1,5"><value>1.5</value></item>
        <item type="-1" name="closed" data="4" expand="0"><item type="-1" name="inner" data="9"><item type="2" name="t"/></item></item>
        <item type="5" name="enum"><enum data="-1">a</enum><enum data="0x10">b</enum><enum data="7z">c</enum></item>
        <item type="0" name="bad"><value>abc</value></item>
        <item type="2" name="never"/>
        </p></root>)"_s));
    // The "bad" item's value abc throws, so the "never" item after it is not built.
    EXPECT_THROW(grid.BuildFromPath(u"/root/p"_s), CComException);
    CInterfaceLocale::Reset();
    // Five rows remain: "no type" and "letters" as integer rows, then "half", "closed" and "enum".
    // "unknown", with type 77, adds none.
    ASSERT_EQ(grid.GetPropertyCount(), 5) << "the build stops at the bad value; earlier rows stay";
    EXPECT_EQ(grid.GetProperty(0)->GetValue().vt, VT_INT);
    EXPECT_EQ(grid.GetProperty(0)->GetValue().lVal, 5);
    EXPECT_EQ(grid.GetProperty(1)->GetValue().vt, VT_INT) << "\"12x\" is not a number: type 0";
    auto* half = dynamic_cast<CGridPropertyDouble*>(grid.GetProperty(2));
    ASSERT_NE(half, nullptr);
    EXPECT_DOUBLE_EQ(half->GetValue().dblVal, 1.5);
    // With the min attribute "1,5", the minimum stays at the lowest double.
    EXPECT_EQ(half->GetMin(), std::numeric_limits<double>::lowest());
    CGridProperty* closed = grid.GetProperty(3);
    EXPECT_FALSE(closed->IsExpanded());
    EXPECT_EQ(closed->GetData(), 0u) << "top-level groups take no id";
    EXPECT_EQ(closed->GetSubItem(0)->GetData(), 9u) << "nested ones do";
    auto* list = dynamic_cast<CGridPropertyList*>(grid.GetProperty(4));
    ASSERT_NE(list, nullptr);
    // Enum data is read as a number: "-1" stays -1, hex "0x10" is 16, and "7z" falls back to -1.
    EXPECT_EQ(list->GetOption(0).data, -1);
    EXPECT_EQ(list->GetOption(1).data, 16);
    EXPECT_EQ(list->GetOption(2).data, -1);
}

TEST_F(XmlGridTest, ReferencesStopAtLoopsAndDepth)
{
    // A refers to B, B back to A: each is expanded once.
    ASSERT_TRUE(grid.LoadDescriptionText(uR"(<root>
        <A><item type="2" name="a"/><item type="-2" name="/root/B"/></A>
        <B><item type="2" name="b"/><item type="-2" name="/root/A"/><item type="-2" name="/root/none"/></B>
        <G><item type="-1" name="g"><item type="-2" name="/root/H"/></item></G>
        <H><item type="2" name="h"/><item type="-2" name="/root/H"/></H>
        </root>)"_s));
    ASSERT_TRUE(grid.BuildFromPath(u"/root/A"_s));
    QStringList names;
    for (CGridProperty* row : grid.Properties())
        names << row->GetName();
    // Only a and b appear: the reference back to A is not expanded again, and /root/none has no
    // items.
    EXPECT_EQ(names, (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(grid.GetCurrentPath(), u"/root/none/item"_s) << "the last referenced path became current";

    ASSERT_TRUE(grid.BuildFromPath(u"/root/G"_s));
    ASSERT_EQ(grid.GetPropertyCount(), 1);
    EXPECT_EQ(grid.GetProperty(0)->GetSubItemsCount(), 1) << "a group's self-reference adds its items once";

    // A chain of 17 references stops after 16.
    QString chain = u"<root>"_s;
    // i runs from 0 to 17, making N0 to N17. Each has one row and a reference to the next, and
    // N17's reference points to N18, which is absent.
    for (int i = 0; i <= 17; ++i)
        chain += u"<N%1><item type=\"2\" name=\"n%1\"/><item type=\"-2\" name=\"/root/N%2\"/></N%1>"_s.arg(i).arg(i + 1);
    chain += u"</root>"_s;
    ASSERT_TRUE(grid.LoadDescriptionText(chain));
    ASSERT_TRUE(grid.BuildFromPath(u"/root/N0"_s));
    // N0's own row plus one row for each reference followed, up to kMaxReferenceDepth.
    EXPECT_EQ(grid.GetPropertyCount(), 1 + CXmlPropertyGrid::kMaxReferenceDepth);
}

TEST_F(XmlGridTest, LoadElementAppendsAndResetEmpties)
{
    XmlDocument doc;
    ASSERT_TRUE(XmlLoadText(doc, uR"(<s><a><item type="2" name="one"/></a><b><item type="6" name="two"/></b></s>)"_s));
    const XmlNode root = XmlGetDocumentElement(doc);
    // LoadElement appends without clearing, so two calls give two rows; ResetContent empties the
    // grid.
    grid.LoadElement(XmlSelectSingleNode(root, u"a"_s));
    grid.LoadElement(XmlSelectSingleNode(root, u"b"_s));
    EXPECT_EQ(grid.GetPropertyCount(), 2);
    grid.ResetContent();
    grid.LoadElement(XmlSelectSingleNode(root, u"b"_s));
    ASSERT_EQ(grid.GetPropertyCount(), 1);
    EXPECT_EQ(grid.GetProperty(0)->GetName(), u"two"_s);
    // A null node clears the rows, whereas a real node appends to them.
    grid.LoadElement(XmlNode());
    EXPECT_EQ(grid.GetPropertyCount(), 0);
    EXPECT_FALSE(grid.BuildFromPath(u"/x"_s)) << "no description";
}

TEST_F(XmlGridTest, DescriptionFromNodeOrFile)
{
    XmlDocument doc;
    ASSERT_TRUE(XmlLoadText(doc, uR"(<Config><strings><item id="sev" name="Severity"/></strings>
        <Common><Question><item type="-1" name="#sev"><item type="5" name="#sev" data="105">
          <enum data="3">low</enum><enum data="9">high</enum></item></item></Question></Common></Config>)"_s));
    // An element of the document serves as well as the document itself;
    // "#" captions come from the document's strings either way.
    const XmlNode common = XmlSelectSingleNode(doc, u"/Config/Common"_s);
    // The path is taken relative to the given node, and the "#sev" names come from the strings of
    // the node's document.
    ASSERT_TRUE(grid.BuildFromNode(common, u"Question"_s));
    ASSERT_EQ(grid.GetPropertyCount(), 1);
    EXPECT_EQ(grid.GetProperty(0)->GetName(), u"Severity"_s);
    auto* list = dynamic_cast<CGridPropertyList*>(grid.GetProperty(0)->GetSubItem(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), u"Severity"_s);
    EXPECT_EQ(list->GetSelectedData(), -1) << "no option selected";
    // Data 4 matches no option, so the call returns false and nothing is selected.
    EXPECT_FALSE(list->SelectByData(4));
    EXPECT_EQ(list->GetSelectedData(), -1);
    EXPECT_TRUE(list->SelectByData(9));
    EXPECT_EQ(list->FormatProperty(), u"high"_s);
    EXPECT_FALSE(list->SelectByData(4));
    EXPECT_EQ(list->GetSelectedData(), 9) << "an unknown data value keeps the selection";

    // The same node and path keep the rows; another description of the same
    // path text is built anew.
    CGridProperty* first = grid.GetProperty(0);
    ASSERT_TRUE(grid.BuildFromNode(common, u"Question"_s));
    EXPECT_EQ(grid.GetProperty(0), first);
    XmlDocument other;
    ASSERT_TRUE(XmlLoadText(other, uR"(<Common><Question><item type="2" name="plain"/></Question></Common>)"_s));
    // The other document has the same path text but a different node, so the rows are rebuilt.
    ASSERT_TRUE(grid.BuildFromNode(XmlGetDocumentElement(other), u"Question"_s));
    ASSERT_EQ(grid.GetPropertyCount(), 1);
    EXPECT_EQ(grid.GetProperty(0)->GetName(), u"plain"_s);
    EXPECT_FALSE(grid.BuildFromNode(XmlNode(), u"Question"_s)) << "no description";

    // Files: a good one loads; a missing or broken one shows the parser's error.
    QTemporaryDir dir;
    const QString good = dir.filePath(u"good.xml"_s), broken = dir.filePath(u"broken.xml"_s);
    // The broken file ends inside <P>, so parsing it fails.
    for (const auto& [path, text] : {std::pair{good, "<root><P><item type=\"2\" name=\"f\"/></P></root>"},
                                     std::pair{broken, "<root><P>"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    MessageBoxRecorder recorder;
    // While the message-box reporter is set, load errors reach the recorder. The reporter is unset
    // before the count is checked.
    SetUserMessageReporter(&IErrorReporterMsgBox::Instance());
    ASSERT_TRUE(grid.LoadDescriptionFile(good));
    ASSERT_TRUE(grid.BuildFromPath(u"/root/P"_s));
    EXPECT_EQ(grid.GetPropertyCount(), 1);
    EXPECT_TRUE(recorder.messages().isEmpty());
    for (const QString& path : {broken, dir.filePath(u"missing.xml"_s)}) {
        EXPECT_FALSE(grid.LoadDescriptionFile(path)) << path.toStdString();
        EXPECT_FALSE(grid.HasDescription());
    }
    SetUserMessageReporter(nullptr);
    // One message for the broken file and one for the missing file.
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_TRUE(recorder.messages()[0].text.contains(u"broken.xml"_s));
}

TEST(XmlGridDialog, BookmakerInADialogPlaceholder)
{
    // As an option dialog builds its grid: the placeholder 901 replaced, the
    // header off, the description from the resource, the values from the
    // dialog's variables.
    FakeResourceLookup resources;
    // The fake lookup holds the fixture as custom resource 301 named Properties.xml, and
    // LoadDescription is expected to find it from the lower-case name.
    resources.addCustom(u"301"_s, u"Properties.xml"_s, ReadFixture(u"Properties.xml"_s).toUtf8());
    QDialog dialog;
    dialog.resize(440, 420);
    auto* placeholder = new QWidget(&dialog);
    placeholder->setObjectName(u"id901"_s);
    placeholder->setGeometry(10, 10, 420, 400);
    auto* grid = new CXmlPropertyGrid;
    // The child named id901 is replaced by the grid, which takes over its name and geometry, as
    // checked after the show.
    ASSERT_TRUE(CreateFromDlgItem(&dialog, 901, grid));
    grid->EnableHeaderCtrl(false, u"Property"_s, u"Value"_s);
    ASSERT_TRUE(grid->LoadDescription(u"properties.xml"_s));
    ASSERT_TRUE(grid->BuildFromPath(u"/root/Bookmaker"_s, false));
    BookmakerOwner owner;
    owner.options[2] = true;
    grid->SetChangeNotifier(&owner);
    grid->UpdateAllValues();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(grid->geometry(), QRect(10, 10, 420, 400));
    EXPECT_EQ(grid->objectName(), u"id901"_s);
    EXPECT_EQ(grid->GetHeaderHeight(), 0);
    EXPECT_TRUE(static_cast<CGridPropertyCheck*>(grid->FindItemByData(2))->IsChecked());
    EXPECT_EQ(grid->FindItemByData(11)->FormatProperty(), u"750"_s);
    // The first row is painted at the very top, where a header would stand.
    EXPECT_EQ(grid->GetProperty(0)->GetRect().top(), 0);

    // The screenshot is written to a folder under the build tree, created if absent; a failed save
    // only fails the expectation.
    const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + u"/propsheet_bookmaker_dialog.png"_s));
}
