// ctest-label: userfile
// The form-value records of a page: written bytes against the documented
// layout, restored into a fresh copy of the page, and streams broken in
// every way a reader meets.

#include "tests/userdata/user_data_fixture.h"
#include "userdata/user_data_base.h"
#include "userdata/user_data_codec.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace UserDataTest;

namespace {

// The shared operations on their own: no embedded object saves or loads anything.
class FormStore : public CUserDataBase
{
public:
    // The remaining overrides do nothing or fail, so only the base class's form-value reading and
    // writing run.
    void RestorePageData(const QString&, const QString&, const HtmlDocument&) override {}
    bool LogIn(const CTessalyConfig&) override { return false; }
    void SetLastBook(const QString&) override {}
    void SavePageData(const QString&, const QString&, const HtmlDocument&) override {}
    void AppendHistory(const QString&, const QString&) override {}
    bool SaveWorkspace(const QString&, CObject&) override { return false; }
    bool LoadWorkspace(const QString&, CObject&) override { return false; }
    void FillWorkspaceComboBox(IListTarget&) override {}
    void FillWorkspaceListBox(IListTarget&) override {}
    bool DeleteWorkspace(const QString&) override { return false; }
    bool RenameWorkspace(const QString&, const QString&) override { return false; }
    bool MergeUserFile(const QString&) override { return false; }
    bool ImportUserFile(const QString&) override { return false; }
    bool SetPassword(const QString&) override { return false; }
    // Logs each object element the writer offers and declines it; the EveryPrefix bytes show that
    // a declined object leaves no record in the stream.
    bool SaveElementObject(const QString& name, const HtmlElement&, QIODevice&) override
    {
        objectsAsked.append(name);
        return false;
    }
    // Consumes only the name string; the object test checks that the reader still finds the record
    // after the object's remaining bytes. Returns true only when the page has an element of that
    // name.
    bool RestoreElementObject(const CElementCollection& elements, QIODevice& stream) override
    {
        QString name;
        UserDataCodec::ReadString(stream, name);
        objectsRestored.append(name);
        return !elements.Find(name).isNull();
    }
    QStringList objectsAsked;
    QStringList objectsRestored;
};

// Writes the page's form values to memory and expects success; passing a store lets the caller see
// which objects were offered.
QByteArray save(const QString& html, FormStore* store = nullptr)
{
    FormStore local;
    FormStore& s = store ? *store : local;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(s.SaveFormValues(buffer, HtmlDocument::fromText(html)));
    return bytes;
}

// Runs RestoreFormValues on a fresh store over a read-only buffer; the page passed in is the one
// the caller checks afterwards.
bool restore(const QByteArray& bytes, const HtmlDocument& page)
{
    FormStore store;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return store.RestoreFormValues(buffer, page);
}

// Record head as the expected bytes spell it: a little-endian 32-bit type, then the element name.
QByteArray rec(int32_t type, const QString& name)
{
    return le32(type) + str(name);
}

// Mixed-case ids covering each prefix: txt, txta, opt, btn and select, plus the object kinds pict
// and table. It also has htmledit, svg and an unprefixed input, which store nothing in
// EveryPrefix.
const QString kAllKinds = QStringLiteral(
    "<html><body><form>"
    "<input id='TxtName' value='Ann'>"
    "<textarea id='txtaNotes'>two\nlines</textarea>"
    "<input type='checkbox' id='optA' checked><input type='radio' id='optB' name='r'>"
    "<input type='button' id='btnGo' disabled value='Go'><button id='btnX'>x</button>"
    "<select id='selectColour'><option>red<option selected>green<option>blue</select>"
    "<img id='pict1'><table id='table1'><tr><td>1</td></tr></table>"
    "<div id='htmledit1'></div><svg id='svg1'></svg>"
    "<input id='plain' value='not stored'>"
    "</form></body></html>");

// The same page before the learner did anything.
const QString kAllKindsBlank = QStringLiteral(
    "<html><body><form>"
    "<input id='txtname'>"
    "<textarea id='TXTANOTES'></textarea>"
    "<input type='checkbox' id='opta'><input type='radio' id='optb' name='r' checked>"
    "<input type='button' id='btngo' value='Go'><button id='BtnX' disabled>x</button>"
    "<select id='selectcolour'><option>red<option>green<option>blue</select>"
    "<img id='pict1'><table id='table1'><tr><td>1</td></tr></table>"
    "<div id='htmledit1'></div><svg id='svg1'></svg>"
    "<input id='plain' value='not stored'>"
    "</form></body></html>");

// One page, whether HasFormElements should report form elements on it, and the exact bytes
// SaveFormValues should write.
struct PageCase
{
    const char* name;
    QString html;
    bool hasFormElements;
    QByteArray expected;
};

class FormValuesWrite : public testing::TestWithParam<PageCase>
{
};

TEST_P(FormValuesWrite, WritesTheDocumentedRecords)
{
    const PageCase& c = GetParam();
    // SvgOnly shows that an svg element counts as a form element although nothing is written for
    // it; NoPrefix shows that unprefixed ids do not count.
    EXPECT_EQ(CUserDataBase::HasFormElements(HtmlDocument::fromText(c.html)), c.hasFormElements);
    // Compared as spaced hex so a failure shows the first differing byte.
    EXPECT_EQ(save(c.html).toHex(' '), c.expected.toHex(' '));
}

// Every stream starts with version 2 and ends with a zero type. In EveryPrefix the names are lower
// case, and each opt record carries a boolean variant of the checked state. Each btn record
// carries an integer variant 1 and then the disabled state, and the select record carries the
// selected index, 1 for green.
INSTANTIATE_TEST_SUITE_P(
    Pages, FormValuesWrite,
    testing::Values(
        PageCase{"EveryPrefix", kAllKinds, true,
                 le32(2) + rec(1, QStringLiteral("txtname")) + str(QStringLiteral("Ann"))
                     + rec(2, QStringLiteral("txtanotes")) + str(QStringLiteral("two\nlines"))
                     + rec(5, QStringLiteral("opta")) + varBool(true) + rec(5, QStringLiteral("optb")) + varBool(false)
                     + rec(6, QStringLiteral("btngo")) + varInt(1) + varBool(true)
                     + rec(6, QStringLiteral("btnx")) + varInt(1) + varBool(false)
                     + rec(7, QStringLiteral("selectcolour")) + le32(1) + le32(0)},
        // "txta" is tested before "txt": a text input named so stores nothing.
        PageCase{"TxtaBeforeTxt",
                 QStringLiteral("<body><input id='txtarea1' value='x'><textarea id='txtarea2'>y</textarea>"
                                "<textarea id='txt3'>z</textarea></body>"),
                 true, le32(2) + rec(2, QStringLiteral("txtarea2")) + str(QStringLiteral("y")) + le32(0)},
        PageCase{"SvgOnly", QStringLiteral("<body><p>text</p><svg id='svg1'></svg></body>"), true, le32(2) + le32(0)},
        PageCase{"NoPrefix", QStringLiteral("<body><input id='name' value='x'><input value='y'></body>"), false,
                 le32(2) + le32(0)},
        PageCase{"EmptyValue", QStringLiteral("<body><input id='txt1'></body>"), true,
                 le32(2) + rec(1, QStringLiteral("txt1")) + le32(0) + le32(0)}),
    [](const auto& info) { return std::string(info.param.name); });

// The values that restoring should put back, read through the ids of kAllKinds.
struct Shown
{
    QString name, notes;
    bool a, b, go, x;
    int colour;
};

// Looks up lower-case ids although the blank page spells some in other cases, so these lookups
// rely on Find matching without regard to case.
Shown shownOf(const HtmlDocument& page)
{
    const CElementCollection e(page.allElements());
    return {e.Find(QStringLiteral("txtname")).value(),   e.Find(QStringLiteral("txtanotes")).value(),
            e.Find(QStringLiteral("opta")).checked(),    e.Find(QStringLiteral("optb")).checked(),
            e.Find(QStringLiteral("btngo")).hasAttribute(QStringLiteral("disabled")),
            e.Find(QStringLiteral("btnx")).hasAttribute(QStringLiteral("disabled")),
            e.Find(QStringLiteral("selectcolour")).selectedIndex()};
}

// The blank page starts with optb checked and btnX disabled; restoring reverses both, so records
// holding false or a cleared state are applied, not skipped.
TEST(FormValuesRestore, PutsEveryValueBackIgnoringTheCaseOfIds)
{
    const QByteArray bytes = save(kAllKinds);
    const HtmlDocument fresh = HtmlDocument::fromText(kAllKindsBlank);
    ASSERT_TRUE(restore(bytes, fresh));
    const Shown s = shownOf(fresh);
    EXPECT_EQ(s.name, QStringLiteral("Ann"));
    EXPECT_EQ(s.notes, QStringLiteral("two\nlines"));
    EXPECT_TRUE(s.a);
    EXPECT_FALSE(s.b);
    EXPECT_TRUE(s.go);
    EXPECT_FALSE(s.x);
    EXPECT_EQ(s.colour, 1);
    // The unprefixed input keeps its own value.
    EXPECT_EQ(fresh.elementById(QStringLiteral("plain")).value(), QStringLiteral("not stored"));
}

// The text record aimed at a textarea is skipped as the wrong kind, and the missing element is
// passed over. A checkbox already checked stays checked, and later records still apply, so none of
// these stops the reading.
TEST(FormValuesRestore, ChecksOnlyWhatDiffersAndSkipsWrongKinds)
{
    // A text record whose element is a text area, and records of missing elements, change nothing.
    const QByteArray bytes = le32(2) + rec(1, QStringLiteral("txta")) + str(QStringLiteral("wrong kind"))
                           + rec(1, QStringLiteral("txtgone")) + str(QStringLiteral("x"))
                           + rec(5, QStringLiteral("opt1")) + varBool(true) + rec(2, QStringLiteral("txtb"))
                           + le32(0) + le32(0);
    const HtmlDocument page = HtmlDocument::fromText(
        QStringLiteral("<body><textarea id='txta'>kept</textarea><input type='checkbox' id='opt1' checked>"
                       "<textarea id='txtb'>cleared</textarea></body>"));
    ASSERT_TRUE(restore(bytes, page));
    EXPECT_EQ(page.elementById(QStringLiteral("txta")).value(), QStringLiteral("kept"));
    EXPECT_TRUE(page.elementById(QStringLiteral("opt1")).checked());
    // The type-2 record with a zero count is an empty string, which empties the area.
    EXPECT_EQ(page.elementById(QStringLiteral("txtb")).value(), QString());
}

TEST(FormValuesRestore, ObjectRecordsKeepLaterRecordsAligned)
{
    FormStore store;
    const QByteArray saved = save(kAllKinds, &store);
    // The img and table elements are offered as objects; htmledit and svg are not.
    EXPECT_EQ(store.objectsAsked, (QStringList{QStringLiteral("pict1"), QStringLiteral("table1")}));

    // A type-3 record of which the back end reads only the name.
    const QByteArray bytes = le32(2) + rec(3, QStringLiteral("pict1")) + QByteArray(16, '\x11')
                           + rec(1, QStringLiteral("txtname")) + str(QStringLiteral("after")) + le32(0);
    const HtmlDocument page = HtmlDocument::fromText(kAllKindsBlank);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Uses the same store so its objectsRestored log can be checked. The 16 filler bytes after the
    // name must be skipped by the base for "after" to land in txtname.
    ASSERT_TRUE(store.RestoreFormValues(buffer, page));
    EXPECT_EQ(store.objectsRestored, QStringList{QStringLiteral("pict1")});
    EXPECT_EQ(page.elementById(QStringLiteral("txtname")).value(), QStringLiteral("after"));
}

// A damaged stream, what RestoreFormValues should return for it, and whether the first text record
// should be applied before the fault.
struct BrokenCase
{
    const char* name;
    QByteArray bytes;
    bool result;
    bool firstApplied;
};

// Two text records. Every broken case places its fault before the second one or makes the reader
// stop before it, so txt2 keeps "b" throughout.
const QByteArray kFirst = rec(1, QStringLiteral("txt1")) + str(QStringLiteral("first"));
const QByteArray kSecond = rec(1, QStringLiteral("txt2")) + str(QStringLiteral("second"));

class FormValuesBroken : public testing::TestWithParam<BrokenCase>
{
};

// Only an unknown version or a stream too short for one gives false; every other fault stops the
// reading yet reports success, keeping what was applied before it.
TEST_P(FormValuesBroken, ReadsUpToTheFaultAndNoFurther)
{
    const BrokenCase& c = GetParam();
    const HtmlDocument page =
        HtmlDocument::fromText(QStringLiteral("<body><input id='txt1' value='a'><input id='txt2' value='b'></body>"));
    EXPECT_EQ(restore(c.bytes, page), c.result);
    EXPECT_EQ(page.elementById(QStringLiteral("txt1")).value(), c.firstApplied ? QStringLiteral("first") : QStringLiteral("a"));
    EXPECT_EQ(page.elementById(QStringLiteral("txt2")).value(), QStringLiteral("b"));
}

// Version 1 has 16 bytes before its first record: with only 10 nothing is applied, while 16 lead
// on to kFirst; version 0 has no such bytes. The later cases put a bad string count, an unknown or
// type-4 record, a cut object or value, or a missing end after kFirst.
INSTANTIATE_TEST_SUITE_P(
    Streams, FormValuesBroken,
    testing::Values(
        BrokenCase{"Version3", le32(3) + kFirst + kSecond + le32(0), false, false},
        BrokenCase{"NoVersion", QByteArray("\x02\x00", 2), false, false},
        BrokenCase{"Version1ShortOfItsSkip", le32(1) + QByteArray(10, '\0'), true, false},
        BrokenCase{"Version1", le32(1) + QByteArray(16, '\x7f') + kFirst + le32(0), true, true},
        BrokenCase{"Version0", le32(0) + kFirst + le32(0), true, true},
        BrokenCase{"StringCountOne", le32(2) + kFirst + le32(1) + le32(1) + QByteArray(4, 'x') + kSecond, true, true},
        BrokenCase{"StringCountHuge", le32(2) + kFirst + le32(1) + le32(0x7FFFFFFF) + kSecond, true, true},
        BrokenCase{"StringCountPastTheEnd", le32(2) + kFirst + le32(1) + le32(40) + QByteArray(6, 'x'), true, true},
        BrokenCase{"UnknownRecordType", le32(2) + kFirst + le32(9) + kSecond, true, true},
        BrokenCase{"TypeFourInTheMiddle", le32(2) + kFirst + le32(4) + kSecond + le32(0), true, true},
        BrokenCase{"ObjectCutInItsClassId", le32(2) + kFirst + rec(3, QStringLiteral("pict1")) + QByteArray(7, 'c'), true,
                   true},
        BrokenCase{"ObjectVariant", le32(2) + kFirst + rec(5, QStringLiteral("opt1")) + le16(9) + kSecond, true, true},
        BrokenCase{"CutInsideAValue", le32(2) + kFirst + rec(7, QStringLiteral("select1")) + QByteArray(2, '\0'), true,
                   true},
        BrokenCase{"NoEndRecord", le32(2) + kFirst, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each variant kind has its own payload length; kFirst placed right after it lands in txt1 only
// when the reader consumed exactly that payload.
TEST(FormValuesRestore, ReadsEveryVariantKindOfACheckRecord)
{
    // Variants other than booleans count by their low 16 bits.
    struct V
    {
        QByteArray bytes;
        bool checked;
    };
    // Pairs of variant bytes and the checked state each should give. For example, a 32-bit payload
    // of 0x10000 has zero low 16 bits and leaves the box unchecked.
    const V variants[] = {
        {le16(16) + QByteArray("\x01", 1), true}, {le16(17) + QByteArray("\0", 1), false},
        {le16(2) + le16(0), false},               {le16(18) + le16(7), true},
        {le16(3) + le32(0x10000), false},         {le16(19) + le32(5), true},
        {le16(5) + le64(0x3FF0000000000000ull), true}, {le16(20) + le64(0), false},
        {le16(8) + str(QStringLiteral("1")), true}, {le16(8) + str(QStringLiteral("no")), false},
    };
    for (const V& v : variants) {
        // A fresh page each round, so a checked state cannot carry over from the previous variant.
        const HtmlDocument page =
            HtmlDocument::fromText(QStringLiteral("<body><input type='checkbox' id='opt1'><input id='txt1'></body>"));
        const QByteArray bytes = le32(2) + rec(5, QStringLiteral("opt1")) + v.bytes + kFirst + le32(0);
        EXPECT_TRUE(restore(bytes, page));
        // The hex of the variant names the failing case.
        EXPECT_EQ(page.elementById(QStringLiteral("opt1")).checked(), v.checked) << v.bytes.toHex().constData();
        EXPECT_EQ(page.elementById(QStringLiteral("txt1")).value(), QStringLiteral("first")) << v.bytes.toHex().constData();
    }
}

} // namespace
