// ctest-label: propsheet
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/grid_property_check.h"
#include "controls/propgrid/grid_property_double.h"
#include "controls/propgrid/grid_property_list.h"
#include "controls/propgrid/property_change_notifier.h"
#include "controls/propgrid/property_grid_ctrl.h"
#include "framework/core/com_exception.h"
#include "framework/core/interface_locale.h"
#include "framework/xml/xml_helpers.h"
#include "tests/framework/core/fake_resource_lookup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// A grid that records value errors instead of showing balloons.
class RecordingGrid : public CMFCPropertyGridCtrl
{
public:
    // Value-error texts in the order the grid reported them; tests clear the list before each
    // case.
    QStringList errors;
    // Records the text instead of showing a balloon, so a test can compare the exact message.
    void ShowValueError(CGridProperty*, const QString& text) override { errors << text; }
};

class GridFixture : public ::testing::Test
{
protected:
    // Numbers use the C locale, so typed and shown texts are predictable. The three strings are
    // the templates for the expected error messages below, with %1 filled in by the range limit.
    void SetUp() override
    {
        CInterfaceLocale::SetNumbers(QLocale::c());
        resources.strings.insert(1012, u"Invalid character(s) in number."_s);
        resources.strings.insert(1014, u"The number is too big. Cannot be greater than %1."_s);
        resources.strings.insert(1016, u"The number is too small. Cannot be smaller than %1."_s);
        // A fresh grid for each test, so rows and the change notifier never carry over.
        grid = new RecordingGrid;
        grid->resize(400, 300);
        grid->show();
        // Stops the test if the window never appears, since editing and key clicks go through the
        // shown grid.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    }
    void TearDown() override
    {
        // The locale is restored after the grid is gone, so other tests see the default numbers.
        delete grid;
        CInterfaceLocale::Reset();
    }
    // Types into the row's editor and presses Enter; true when the edit ended.
    bool TypeAndEnter(CGridProperty* row, const QString& text)
    {
        // EditItem fails when no editor opens, as for a check box, so there is nothing to type
        // into.
        if (!grid->EditItem(row))
            return false;
        // Only line-edit editors can be filled this way; any other editor counts as not ended.
        auto* edit = qobject_cast<QLineEdit*>(row->GetInPlaceEdit());
        if (!edit)
            return false;
        edit->setText(text);
        // Return asks the row to take the text; a refused value keeps the editor open, so the
        // result below is false.
        QTest::keyClick(edit, Qt::Key_Return);
        return !row->IsInPlaceEditing();
    }
    FakeResourceLookup resources;
    RecordingGrid* grid = nullptr;
};

// Loads the XML and returns the first item, either inside an items element anywhere or directly
// under a root d, so both layouts used below work.
XmlNode ParseItem(XmlDocument& doc, const QString& xml)
{
    EXPECT_TRUE(XmlLoadText(doc, xml));
    return XmlSelectSingleNode(XmlGetDocumentElement(doc), u"(//items/item | /d/item)"_s);
}

} // namespace

// Typed text is parsed by the row's current type. Leading digits are taken and the rest dropped
// (12abc gives 12, abc gives 0), and leading spaces are skipped. Unsigned bytes and shorts wrap
// (257 and 65537 both give 1), -1 as UI4 gives 4294967295, and an oversized UINT stops at
// 2147483647. Bool, R8 and date rows take no text and show only the error marker.
TEST(PropVariant, TextFormsAndParsingFollowTheTypeCode)
{
    struct Case
    {
        CPropVariant start;
        QString shown;
        QString typed;
        bool accepted;
        VARTYPE typeAfter;
        QString shownAfter;
    };
    const Case cases[] = {
        {CPropVariant::I2(-5), u"-5"_s, u"12abc"_s, true, VT_I2, u"12"_s},
        {CPropVariant::I4(7), u"7"_s, u"abc"_s, true, VT_I4, u"0"_s},
        {CPropVariant::Int(7), u"7"_s, u"  -42"_s, true, VT_I4, u"-42"_s},
        {CPropVariant::UI1(200), u"200"_s, u"257"_s, true, VT_UI1, u"1"_s},
        {CPropVariant::UI2(1), u"1"_s, u"65537"_s, true, VT_UI2, u"1"_s},
        {CPropVariant::UI4(4000000000u), u"4000000000"_s, u"-1"_s, true, VT_UI4, u"4294967295"_s},
        {CPropVariant::UInt(3), u"3"_s, u"99999999999"_s, true, VT_UINT, u"2147483647"_s},
        {CPropVariant::Text(u"a b"_s), u"a b"_s, u" x "_s, true, VT_BSTR, u" x "_s},
        {CPropVariant::Bool(true), u"*** error ***"_s, u"1"_s, false, VT_BOOL, u"*** error ***"_s},
        {CPropVariant::R8(1.5), u"*** error ***"_s, u"2"_s, false, VT_R8, u"*** error ***"_s},
        {CPropVariant::Date(1.0), u"*** error ***"_s, u"2"_s, false, VT_DATE, u"*** error ***"_s},
    };
    // Any text form needs a grid; the loose row at the end shows an empty string without one.
    CMFCPropertyGridCtrl grid;
    for (const Case& c : cases) {
        // Each case gets its own row, so one case's typed value never feeds the next.
        auto* row = new CGridProperty(u"n"_s, c.start);
        grid.AddProperty(row);
        // Names the case by its typed text when an expectation fails.
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(row->FormatProperty(), c.shown);
        EXPECT_EQ(row->TextToVar(c.typed), c.accepted);
        EXPECT_EQ(row->GetValue().vt, c.typeAfter);
        EXPECT_EQ(row->FormatProperty(), c.shownAfter);
    }
    // Without a grid there is no text form at all.
    CGridProperty loose(u"n"_s, CPropVariant::I4(3));
    EXPECT_EQ(loose.FormatProperty(), QString());
}

// IsValueChanged compares value and reference only when both have the same type. Within a type,
// numbers, texts and doubles compare by value, while two dates never count as changed.
TEST(PropVariant, ChangedOnlyWithinOneType)
{
    // The constructor's value is also the reference value, so nothing counts as changed yet.
    CGridProperty row(u"n"_s, CPropVariant::I4(1));
    EXPECT_FALSE(row.IsValueChanged());
    // The members are set directly, so only the comparison is tested, without any editing.
    row.m_varValue = CPropVariant::I4(2);
    EXPECT_TRUE(row.IsValueChanged());
    row.m_varValue = CPropVariant::UI4(2);
    EXPECT_FALSE(row.IsValueChanged()) << "other type, other number";
    row.m_varValueOrig = CPropVariant::Text(u"a"_s);
    row.m_varValue = CPropVariant::Text(u"a"_s);
    EXPECT_FALSE(row.IsValueChanged());
    row.m_varValue = CPropVariant::Text(u"b"_s);
    EXPECT_TRUE(row.IsValueChanged());
    row.m_varValueOrig = CPropVariant::R8(0.5);
    row.m_varValue = CPropVariant::R8(0.25);
    EXPECT_TRUE(row.IsValueChanged());
    row.m_varValueOrig = CPropVariant::Date(1);
    row.m_varValue = CPropVariant::Date(2);
    EXPECT_FALSE(row.IsValueChanged()) << "dates never count";
}

TEST(PropVariant, ConversionsAreLocaleFreeAndRefuseJunk)
{
    // German numbers use a comma, yet "1.5" converts to 1.5, so ChangeType ignores the interface
    // locale.
    CInterfaceLocale::SetNumbers(QLocale(QLocale::German));
    CPropVariant v = CPropVariant::Text(u"1.5"_s);
    ASSERT_TRUE(v.ChangeType(VT_R8));
    EXPECT_DOUBLE_EQ(v.dblVal, 1.5);
    CPropVariant bad = CPropVariant::Text(u"12x"_s);
    // A trailing non-digit fails the whole conversion and leaves the value as text; the throwing
    // variant raises CComException instead.
    EXPECT_FALSE(bad.ChangeType(VT_I4));
    EXPECT_EQ(bad.vt, VT_BSTR);
    EXPECT_THROW(bad.ChangeTypeOrThrow(VT_I4), CComException);
    CPropVariant big = CPropVariant::Text(u"70000"_s);
    // 70000 is beyond the signed 16-bit range, so the I2 conversion fails.
    EXPECT_FALSE(big.ChangeType(VT_I2));
    CPropVariant yes = CPropVariant::Text(u"true"_s);
    ASSERT_TRUE(yes.ChangeType(VT_BOOL));
    EXPECT_EQ(yes.boolVal, VARIANT_TRUE);
    CInterfaceLocale::Reset();
}

// The name "#t" is looked up by id t among the strings items, giving Title. The ld element becomes
// the description and the data attribute the row's data, and the value is parsed into the row's
// existing I4 type.
TEST(GridPropertyXml, LoadsCaptionDescriptionIdAndValue)
{
    XmlDocument doc;
    const XmlNode item = ParseItem(doc, uR"(<d><strings><item id="t" name="Title"/></strings>
        <items><item name="#t" data="12"><ld>Long text</ld><value>42</value></item></items></d>)"_s);
    CGridProperty row(u""_s, CPropVariant());
    // The value is I4 and the reference empty, so the load must set both for IsValueChanged to
    // stay false.
    row.m_varValue = CPropVariant::I4(0);
    row.m_varValueOrig = CPropVariant();
    row.LoadFromXml(item);
    EXPECT_EQ(row.GetName(), u"Title"_s);
    EXPECT_EQ(row.GetDescription(), u"Long text"_s);
    EXPECT_EQ(row.GetData(), 12u);
    EXPECT_EQ(row.GetValue().vt, VT_I4);
    EXPECT_EQ(row.GetValue().lVal, 42);
    EXPECT_FALSE(row.IsValueChanged()) << "the loaded value is the reference value too";

    XmlDocument other;
    // Id nope has no string, so the name stays as written; data "1x" is not wholly a number and
    // gives 0.
    const XmlNode missing = ParseItem(other, uR"(<d><items><item name="#nope" data="1x"><value>abc</value></item></items></d>)"_s);
    CGridProperty text(u""_s, CPropVariant::Text(QString()));
    // A text row takes "abc" as it is.
    text.LoadFromXml(missing);
    EXPECT_EQ(text.GetName(), u"#nope"_s);
    EXPECT_EQ(text.GetData(), 0u);
    EXPECT_EQ(text.GetValue().bstrVal, u"abc"_s);

    CGridProperty number(u""_s, CPropVariant::I4(0));
    // The same "abc" cannot become an I4, so loading it into a number row throws.
    EXPECT_THROW(number.LoadFromXml(missing), CComException);
}

TEST(GridPropertyXml, DoubleValueAndRangeReadLocaleFree)
{
    CInterfaceLocale::SetNumbers(QLocale(QLocale::German));
    XmlDocument doc;
    // The value and the minimum are read with a dot despite the German locale.
    const XmlNode item = ParseItem(doc, uR"(<d><item name="x" min="0.5" max="1,5"><value>1.5</value></item></d>)"_s);
    CGridPropertyDouble row;
    row.LoadFromXml(item);
    EXPECT_DOUBLE_EQ(row.GetValue().dblVal, 1.5);
    EXPECT_DOUBLE_EQ(row.GetMin(), 0.5);
    EXPECT_EQ(row.GetMax(), std::numeric_limits<double>::max()) << "\"1,5\" is not wholly a number";
    CInterfaceLocale::Reset();
}

// A plain row compares each accepted edit with its reference value: 6 marks it modified, and
// typing 5 again clears that. A row built with Int ends as VT_I4 after an edit, and an R8 row
// refuses the typed 3.
TEST_F(GridFixture, EditingTakesTheTypedNumberOrKeepsTheEditOpen)
{
    auto* intRow = new CGridProperty(u"Int"_s, CPropVariant::Int(5));
    auto* longRow = new CGridProperty(u"Long"_s, CPropVariant::I4(5));
    // Only longRow is in the grid at first; the other two rows are added after its edits.
    grid->AddProperty(longRow);
    EXPECT_TRUE(TypeAndEnter(longRow, u"6"_s));
    EXPECT_TRUE(longRow->IsModified());
    EXPECT_TRUE(TypeAndEnter(longRow, u"5"_s));
    EXPECT_FALSE(longRow->IsModified()) << "back at the reference value";
    auto* boolRow = new CGridProperty(u"Flag"_s, CPropVariant::R8(1));
    grid->AddProperty(intRow);
    grid->AddProperty(boolRow);
    EXPECT_TRUE(TypeAndEnter(intRow, u"77"_s));
    EXPECT_EQ(intRow->GetValue().vt, VT_I4);
    EXPECT_EQ(intRow->GetValue().lVal, 77);
    EXPECT_TRUE(intRow->IsChanged());

    EXPECT_FALSE(TypeAndEnter(boolRow, u"3"_s)) << "an R8 in a plain row is never taken";
    EXPECT_TRUE(boolRow->IsInPlaceEditing());
    // Escape closes the refused edit without taking anything, so the value stays 1.
    QTest::keyClick(boolRow->GetInPlaceEdit(), Qt::Key_Escape);
    EXPECT_FALSE(boolRow->IsInPlaceEditing());
    EXPECT_DOUBLE_EQ(boolRow->GetValue().dblVal, 1);
}

// The range 0 to 100 is inclusive, so 100 is taken. 100.5 and -1 are refused with the limit filled
// into the message, an empty edit and a bare "1E" are refused with their own texts, and "1E1" is
// read as 10.
TEST_F(GridFixture, DoubleRowReportsErrorsAndKeepsEditing)
{
    auto* row = new CGridPropertyDouble(u"Size"_s, 5);
    row->SetRange(0, 100);
    grid->AddProperty(row);
    struct Case
    {
        QString typed;
        QString error; // empty: accepted
    };
    const Case cases[] = {
        {u"100"_s, {}},
        {u"100.5"_s, u"The number is too big. Cannot be greater than 100."_s},
        {u"-1"_s, u"The number is too small. Cannot be smaller than 0."_s},
        {u""_s, u"Please enter a number."_s},
        {u"1E"_s, u"Invalid character(s) in number."_s},
        {u"1E1"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        grid->errors.clear();
        // True only when the row took the value and closed its editor.
        const bool ended = TypeAndEnter(row, c.typed);
        EXPECT_EQ(ended, c.error.isEmpty());
        if (c.error.isEmpty()) {
            EXPECT_TRUE(grid->errors.isEmpty());
        } else {
            EXPECT_EQ(grid->errors, QStringList{c.error});
            EXPECT_TRUE(row->IsInPlaceEditing());
            // Closes the refused edit without taking its text, so the next case opens a fresh one.
            grid->EndEditItem(false);
        }
    }
    // The last accepted text, "1E1", leaves 10, shown without an exponent or decimals.
    EXPECT_DOUBLE_EQ(row->GetValue().dblVal, 10);
    EXPECT_EQ(row->FormatProperty(), u"10"_s);
}

namespace {

// The owner's exchange list over a few variables.
class TestNotifier : public IPropertyChangeNotifier
{
public:
    // Each DDX call below touches its variable only when the row's data equals the id it is given.
    bool flag = false;
    int32_t number = 0;
    int32_t choice = 0;
    QString text;
    // calls counts every exchange and seen counts them by row data, so rows that match no id are
    // counted too.
    int calls = 0;
    std::map<uint32_t, int> seen;
    void DoPropertyExchange(CGridProperty* p) override
    {
        ++calls;
        // Counted before the DDX calls, so the group row shows up in seen even though no id
        // matches it.
        ++seen[p->GetData()];
        DDX_PropertyBool(p, 1, flag);
        DDX_PropertyInt(p, 2, number);
        // The choice is exchanged as the option index; a row of this id that is not a list makes
        // the call throw.
        DDX_PropertyList(p, 3, choice);
        DDX_PropertyString(p, 4, text);
    }
};

} // namespace

TEST_F(GridFixture, ExchangeReachesOnlyTheMatchingId)
{
    TestNotifier owner;
    owner.flag = true;
    owner.number = 9;
    owner.choice = 1;
    owner.text = u"hello"_s;
    // Its data is 0, so no DDX call in the owner matches it.
    auto* group = new CGridProperty(u"Group"_s, 0, false);
    auto* check = new CGridPropertyCheck(u"Check"_s, false, {}, 1);
    auto* number = new CGridProperty(u"Number"_s, CPropVariant::I4(0), {}, 2);
    auto* list = new CGridPropertyList(u"List"_s, {}, 3);
    list->AddOption(u"zero"_s);
    list->AddOption(u"one"_s);
    auto* text1 = new CGridProperty(u"Text"_s, CPropVariant::Text({}), {}, 4);
    // Two rows share id 4, so both receive the same variable on load.
    auto* text2 = new CGridProperty(u"Same"_s, CPropVariant::Text({}), {}, 4);
    for (CGridProperty* p : {static_cast<CGridProperty*>(check), number, static_cast<CGridProperty*>(list), text1, text2})
        ASSERT_TRUE(group->AddSubItem(p));
    grid->AddProperty(group);
    // From here on, the grid calls the owner when a row changes.
    grid->SetChangeNotifier(&owner);

    // Filling every row from the variables, group included.
    std::vector<CGridProperty*> all{group, check, number, list, text1, text2};
    for (CGridProperty* p : all) {
        p->SetChanged(true);
        p->SetChanged(false);
        // Rows left unchanged are filled from the variables, not the other way round.
        owner.DoPropertyExchange(p);
    }
    EXPECT_EQ(owner.seen[0], 1) << "the group is exchanged too";
    EXPECT_TRUE(check->IsChecked());
    EXPECT_EQ(check->GetValue().vt, VT_BOOL);
    EXPECT_EQ(check->GetValue().boolVal, 1);
    EXPECT_EQ(number->GetValue().lVal, 9);
    // Choice 1 shows the second option, because the options carry no data of their own.
    EXPECT_EQ(list->FormatProperty(), u"one"_s);
    EXPECT_EQ(text1->GetValue().bstrVal, u"hello"_s);
    EXPECT_EQ(text2->GetValue().bstrVal, u"hello"_s);

    // A person's edit reaches only its own variable.
    owner.calls = 0;
    // Editing text2 calls the owner once with that row, so only the text variable takes the new
    // value.
    ASSERT_TRUE(TypeAndEnter(text2, u"typed"_s));
    EXPECT_EQ(owner.text, u"typed"_s);
    EXPECT_EQ(owner.number, 9);
    EXPECT_EQ(owner.calls, 1);

    // A group change is never passed on.
    grid->OnPropertyChanged(group);
    EXPECT_EQ(owner.calls, 1);

    // The check box toggles on every click and tells the owner each time.
    grid->EditItem(check);
    EXPECT_FALSE(owner.flag);
    grid->EditItem(check);
    EXPECT_TRUE(owner.flag);
    EXPECT_EQ(owner.calls, 3);

    // A list exchange on a plain row of that id is refused.
    CGridProperty plain(u"x"_s, CPropVariant::I4(0), {}, 3);
    EXPECT_THROW(owner.DoPropertyExchange(&plain), std::invalid_argument);
}

// Loaded from "true", the box is checked; EditItem opens no editor and returns false, yet it flips
// the box.
TEST_F(GridFixture, CheckBoxLoadedFromTrueDrawsCheckedAndUnchecksFirst)
{
    XmlDocument doc;
    const XmlNode item = ParseItem(doc, uR"(<d><item name="c" data="1"><value>true</value></item></d>)"_s);
    auto* check = new CGridPropertyCheck;
    check->LoadFromXml(item);
    grid->AddProperty(check);
    EXPECT_TRUE(check->IsChecked());
    EXPECT_FALSE(grid->EditItem(check)) << "no editor opens";
    EXPECT_FALSE(check->IsChecked());
}

TEST_F(GridFixture, ListCyclesChoosesAndReadsData)
{
    // A list without options shows nothing and cannot cycle.
    auto* list = new CGridPropertyList(u"L"_s);
    grid->AddProperty(list);
    EXPECT_EQ(list->FormatProperty(), QString());
    EXPECT_FALSE(list->CycleOption(true)) << "no options";
    // Options with data switch the list to data mode. GetOptionText looks up by data first and
    // falls back to an index when no option has that data, and the value becomes the chosen
    // option's data.
    list->AddOption(u"ten"_s, 10);
    list->AddOption(u"twenty"_s, 20);
    list->AddOption(u"thirty"_s, 30);
    EXPECT_TRUE(list->IsDataMode());
    EXPECT_EQ(list->GetOptionText(20), u"twenty"_s);
    EXPECT_EQ(list->GetOptionText(1), u"twenty"_s) << "no option has data 1: an index";
    // Only indexes 0 to 2 exist.
    EXPECT_FALSE(list->SetCurSel(3));
    ASSERT_TRUE(list->SetCurSel(1));
    EXPECT_EQ(list->GetValue().lVal, 20);
    grid->SetCurSel(list);
    // Down on the selected list moves to the next option and wraps after the last; Up moves back
    // the same way.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(list->GetValue().lVal, 30);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(list->GetValue().lVal, 10) << "after the last the first";
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(list->GetValue().lVal, 30);

    // Choosing in the drop-down box: the same index again tells nobody.
    TestNotifier owner;
    // Id 3 lets the owner's list exchange reach this row.
    list->SetData(3);
    grid->SetChangeNotifier(&owner);
    // Opens the drop-down box; while it is open, arrow keys on the grid do not change the value.
    grid->ClickButton(list, QPoint(-1, -1));
    ASSERT_NE(list->GetComboBox(), nullptr);
    EXPECT_TRUE(list->IsDroppedDown());
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(list->GetValue().lVal, 30) << "keys do nothing while the list is open";
    list->GetComboBox()->setCurrentIndex(0);
    // Accepting takes the box's index, sets the value to that option's data of 10, closes the box
    // and tells the owner once; owner.choice receives the index 0, not the data.
    ASSERT_TRUE(list->AcceptDropDown());
    EXPECT_EQ(list->GetValue().lVal, 10);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.choice, 0);
    EXPECT_EQ(list->GetComboBox(), nullptr);
    grid->ClickButton(list, QPoint(-1, -1));
    ASSERT_NE(list->GetComboBox(), nullptr);
    list->GetComboBox()->setCurrentIndex(0);
    // Choosing the index that is already current tells the owner nothing, so calls stays at 1.
    list->AcceptDropDown();
    EXPECT_EQ(owner.calls, 1);
}

// A group takes a sub-item only if the item is not already in a tree and adding it would make no
// cycle; a row that is not a group takes none.
TEST_F(GridFixture, TreeRefusesCyclesAndLaysOutExpandedRows)
{
    auto* group = new CGridProperty(u"G"_s, 0, false);
    auto* inner = new CGridProperty(u"I"_s, 0, false);
    auto* leaf = new CGridProperty(u"x"_s, CPropVariant::I4(1));
    ASSERT_TRUE(group->AddSubItem(inner));
    ASSERT_TRUE(inner->AddSubItem(leaf));
    EXPECT_FALSE(inner->AddSubItem(group)) << "a cycle";
    EXPECT_FALSE(leaf->AddSubItem(new CGridProperty(u"y"_s, CPropVariant::I4(1)))) << "not a group";
    grid->AddProperty(group);
    EXPECT_FALSE(group->AddSubItem(leaf)) << "already in the tree";
    // Counts the expanded descendants, inner and leaf.
    EXPECT_EQ(group->GetExpandedSubItems(), 2);
    const int h = grid->GetRowHeight();
    EXPECT_EQ(leaf->GetRect().left(), 2 * h) << "indent is the level times the row height";
    // Each expanded row sits one row height below the row before it.
    EXPECT_EQ(leaf->GetRect().top(), inner->GetRect().top() + h);
    // Collapsing hides the descendants: their rectangles become invalid, and the expanded count
    // drops to 0.
    group->Expand(false);
    EXPECT_FALSE(leaf->GetRect().isValid());
    EXPECT_EQ(group->GetExpandedSubItems(), 0);
    int area = 0;
    // The expand box sits at the row's left edge, so a point 2 pixels in on the group's row hits
    // it.
    EXPECT_EQ(grid->HitTest(QPoint(2, group->GetRect().center().y()), &area), group);
    EXPECT_EQ(area, CGridProperty::ClickExpandBox);
    // A number row accepts a spin control from 1 to 10 even while hidden; a text row refuses one,
    // and its flags gain no kHasSpin.
    EXPECT_EQ(leaf->EnableSpinControl(true, 1, 10), true);
    CGridProperty text(u"t"_s, CPropVariant::Text({}));
    EXPECT_FALSE(text.EnableSpinControl(true, 1, 10));
    EXPECT_EQ(text.GetFlags() & CGridProperty::kHasSpin, 0u);
}
