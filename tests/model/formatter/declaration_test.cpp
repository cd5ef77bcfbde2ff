// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"

#include "model/formatter/src_input.h"

using namespace Qt::StringLiterals;

namespace {

// One case gives the kind number, the source text, the expected return code, and the fields
// expected ahead of the tag's existing field.
struct Declaration
{
    int kind;
    const char16_t* text;
    int rc;
    QStringList fields;
};

// Runs of spaces inside a parameter list collapse to one, as in "int a, const char* b". Angle
// brackets in fields are escaped with a backslash. A non-zero code means no fields were added.
TEST(FormatterDeclaration, KindsFillTheirFields)
{
    const Declaration cases[] = {
        {1, u"virtual int Get(int a,  const char* b) const;", 0, {u"virtual int"_s, u"Get"_s, u"(int a, const char* b) const"_s}},
        {6, u"void* operator new(size_t n);", 0, {u"void*"_s, u"operator new"_s, u"(size_t n)"_s}},
        {6, u"bool operator()(int x) {", 0, {u"bool"_s, u"operator()"_s, u"(int x)"_s}},
        {1, u"int Get(int a", 28277, {}},
        {1, u"Get();", 28276, {}},
        {3, u"(const std::string& name, int n)", 0, {u"const std::string&"_s, u"name"_s}},
        {2, u"  unsigned flags : 3;", 0, {u"unsigned"_s, u"flags"_s}},
        {4, u"(int count = 10)", 0, {u"int"_s, u"count"_s, u"10"_s}},
        {4, u"(int count = )", 28277, {}},
        {5, u"{ Red, Green }", 0, {u"Red"_s}},
        {7, u"friend Helper;", 0, {u"Helper"_s}},
        {203, u"class Api Widget : public Base {", 0, {u"Widget"_s}},
        {204, u"typedef enum Color {", 0, {u"Color"_s}},
        {208, u"union U", 28278, {}},
        {205, u"#define MAX_SIZE 10", 0, {u"#define"_s, u"MAX_SIZE"_s}},
        {205, u"const unsigned long Limit = 5;", 0, {u"unsigned long"_s, u"Limit"_s}},
        {205, u"static int x;", 28278, {}},
        {202, u"template <class T> int List<T>::Count(void) const {", 0,
         {u"int"_s, u"List\\<T\\>"_s, u"Count"_s, u"const"_s}},
        {202, u"int Count(void)", 28277, {}},
        {9, u"Items(10) As String", 0, {u"Items ( 10 )"_s, u"String"_s}},
        {8, u"(ByVal Optional n% As Integer)", 0, {u"ByVal Optional"_s, u"n%"_s, u"Integer"_s}},
        {8, u"n As Integer", 28278, {}},
        {10, u"Public Property Get Value() As Long", 0, {u"Public"_s, u"Get"_s, u"Value"_s, u"(  )"_s, u"Long"_s}},
        {206, u"Private Sub Click(x As Long)", 0, {u"Private"_s, u"Click"_s}},
        {207, u"Function Area(r) As Double", 0, {u""_s, u"Area"_s, u"Double"_s}},
        {207, u"Function Area(r)", 28276, {}},
        {211, u"class X", 28228, {}},
        {11, u"void f();", 28228, {}},
    };
    // Each case starts from a new tag holding only "description", with SetMissingFields(true) and
    // pos at 0, so cases stay independent.
    for (const auto& c : cases) {
        CTag tag(u"t"_s, 1);
        tag.AddField(u"description"_s);
        tag.SetMissingFields(true);
        qsizetype pos = 0;
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(CSrcInput::ParseDeclaration(tag, text, pos, c.kind, true), c.rc) << text.toStdString();
        // On success the parsed pieces come before "description", so parsing puts them ahead of
        // fields already present. A failed parse leaves no partial fields behind.
        if (c.rc == 0) {
            QStringList expected = c.fields;
            expected.append(u"description"_s);
            EXPECT_EQ(tag.Fields(), expected) << text.toStdString();
        } else {
            EXPECT_EQ(tag.Fields(), QStringList{u"description"_s}) << "no fields on failure: " << text.toStdString();
        }
    }
}

// One pos runs through all three calls. After the function is parsed, each parameter-kind call
// takes the next parameter: first "int dx", then "long dy".
TEST(FormatterDeclaration, ParametersFollowOneAnother)
{
    const QString text = u"int Move(int dx, long dy);"_s;
    qsizetype pos = 0;
    CTag function(u"f"_s, 1);
    function.SetMissingFields(true);
    ASSERT_EQ(CSrcInput::ParseDeclaration(function, text, pos, 1, true), 0);
    CTag first(u"p"_s, 2);
    first.SetMissingFields(true);
    CTag second(u"p"_s, 3);
    second.SetMissingFields(true);
    ASSERT_EQ(CSrcInput::ParseDeclaration(first, text, pos, 3, true), 0);
    ASSERT_EQ(CSrcInput::ParseDeclaration(second, text, pos, 3, true), 0);
    EXPECT_EQ(first.Fields(), (QStringList{u"int"_s, u"dx"_s}));
    EXPECT_EQ(second.Fields(), (QStringList{u"long"_s, u"dy"_s}));
}

// The comma inside Map<a,b> stays within the single parameter field. Every < and > in the type and
// the parameter list is escaped.
TEST(FormatterDeclaration, FieldsAreEscaped)
{
    CTag tag(u"f"_s, 1);
    tag.SetMissingFields(true);
    qsizetype pos = 0;
    ASSERT_EQ(CSrcInput::ParseDeclaration(tag, u"std::vector<int> Items(Map<a,b> m);"_s, pos, 1, true), 0);
    EXPECT_EQ(tag.Fields(), (QStringList{u"std::vector\\<int\\>"_s, u"Items"_s, u"(Map\\<a,b\\> m)"_s}));
}

// Tags whose entries carry .parse=parameter take leading fields from the declaration on the
// following @doc line. The fields they were written with, such as "the x", stay after those
// leading fields. The last check expects the same report number that kinds 211 and 11 give.
TEST_F(FormatterFixture, DocLineFillsTagsThatLeaveFieldsOut)
{
    ASSERT_TRUE(Load(u"[topic]\n.tag=func,all,1,1,$1\n.tag=other,all,1,1,$1\n"
                     "[paragraph]\n.tag=parm,all,3,2\n.parse=parameter\n.tag=jp,all,2,2\n.parse=jparameter\n"_s));
    doc.ParseString(u"@doc\n@func Moves\n@parm the x\n@parm the y\n@jp z\n@doc (int dx, long dy)\n"_s);
    // Only the func topic becomes a topic. A failure prints every report, which explains a wrong
    // count.
    ASSERT_EQ(doc.Log().Topics().size(), 1u) << reports.All().toStdString();
    const CTopic& topic = *doc.Log().Topics().front();
    ASSERT_EQ(topic.Tags().size(), 4u);
    EXPECT_EQ(topic.Tags()[1]->Fields(), (QStringList{u"int"_s, u"dx"_s, u"the x"_s}));
    EXPECT_EQ(topic.Tags()[2]->Fields(), (QStringList{u"long"_s, u"dy"_s, u"the y"_s}));
    EXPECT_TRUE(reports.Has(28228)) << reports.All().toStdString();
}

} // namespace
