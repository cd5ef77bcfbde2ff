// ctest-label: tabledlg
// Form fields at the caret with new ids, and the list box record read from
// and written back to a SELECT.
#include "editor/dialogs/form_field_markup.h"
#include "editor/dialogs/select_element_data.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "editor/dialogs/unique_element_id.h"
#include "tests/editor/dialogs/fake_design_scope.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each field command runs in a fresh scope with the caret in an empty paragraph. The field must
// become the paragraph's only child, inserted as one unit titled with the given text.
TEST(FormFields, EachCommandInsertsItsFieldWithANewId)
{
    const struct
    {
        uint32_t command;
        const char* markup; // the id as "@"
    } cases[] = {
        {ID_INSERT_TEXT_FIELD, "<input type=\"text\" id=\"@\">"},
        {ID_INSERT_TEXT_AREA, "<textarea id=\"@\"></textarea>"},
        {ID_INSERT_CHECKBOX, "<input type=\"checkbox\" id=\"@\">"},
        {ID_INSERT_RADIO, "<input type=\"radio\" id=\"@\">"},
        {ID_INSERT_DROPDOWN, "<select id=\"@\"></select>"},
        {ID_INSERT_LISTBOX, "<select id=\"@\" size=\"3\"></select>"},
        {ID_INSERT_BUTTON, "<input type=\"button\" id=\"@\">"},
    };
    for (const auto& test : cases) {
        FakeDesignScope scope{u"<html><body><p id=\"p\"></p></body></html>"_s};
        scope.SelectId(u"p"_s);
        ASSERT_TRUE(InsertFormField(scope, test.command, u"Insert"_s)) << test.command;
        EXPECT_EQ(scope.titles, QStringList{u"Insert"_s});
        // The new field's id is read from the paragraph's first child. It must be the command's
        // own prefix followed by exactly four upper-case hex digits.
        const QString id = scope.Mirror().elementById(u"p"_s).firstChild().id();
        EXPECT_TRUE(QRegularExpression(u"^"_s + FormFieldIdPrefix(test.command) + u"[0-9A-F]{4}$"_s).match(id).hasMatch())
            << id.toStdString();
        // Putting that id in place of "@" gives the exact body expected, so attribute order and
        // the list box's size="3" are checked as well.
        EXPECT_EQ(scope.Body().toStdString(),
                  (u"<p id=\"p\">"_s + QString::fromLatin1(test.markup).replace(u'@', id) + u"</p>"_s).toStdString());
    }
    // The form command gives no field markup. A form comes from FormHtml instead, as a form around
    // a placeholder paragraph.
    EXPECT_EQ(FormFieldHtml(ID_INSERT_FORM, u"x"_s), QString());
    EXPECT_EQ(FormHtml(), u"<form><p>...</p></form>"_s);
}

// Two inserts at the same caret must get different ids. With the caret inside an option or a
// textarea, both the check and the insert refuse, and no unit is recorded.
TEST(FormFields, TwoFieldsGetDifferentIdsAndNoneInsideAControl)
{
    FakeDesignScope scope{u"<html><body><p id=\"p\"></p><select id=\"s\"><option id=\"o\">a</option></select>"
                          "<textarea id=\"ta\"></textarea></body></html>"_s};
    scope.SelectId(u"p"_s);
    ASSERT_TRUE(InsertFormField(scope, ID_INSERT_TEXT_FIELD, u"Insert"_s));
    ASSERT_TRUE(InsertFormField(scope, ID_INSERT_TEXT_FIELD, u"Insert"_s));
    const HtmlElementList inputs = scope.Mirror().elementsByTag(u"input"_s);
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_NE(inputs.at(0).id(), inputs.at(1).id());

    for (const char* inside : {"o", "ta"}) {
        scope.SelectId(QLatin1String(inside));
        EXPECT_FALSE(CanInsertFormField(scope.selection)) << inside;
        EXPECT_FALSE(InsertFormField(scope, ID_INSERT_CHECKBOX, u"Insert"_s)) << inside;
    }
    EXPECT_EQ(scope.titles.size(), 2) << "a refused field leaves no step";
    // An empty DesignSelection gives no place to insert.
    scope.selection = DesignSelection();
    EXPECT_FALSE(CanInsertFormField(scope.selection)) << "no place without a selection";
}

// Every four-digit hex suffix from "x0000" to "xFFFF" is taken except x7A3C. Odd numbers are taken
// as ids and even numbers as names, so the result must avoid both kinds of attribute. Whatever
// order ids are tried in, only x7A3C can come out.
TEST(UniqueElementId, AvoidsIdsAndNamesThePageUses)
{
    // Every id of one prefix but one taken, as id or as name: the draw must
    // come out at the free one.
    QString body;
    for (int i = 0; i < 0x10000; ++i) {
        if (i == 0x7A3C)
            continue;
        body += (i % 2 ? u"<b id=\"x%1\"></b>"_s : u"<b name=\"x%1\"></b>"_s)
                    .arg(QStringLiteral("%1").arg(i, 4, 16, QLatin1Char('0')).toUpper());
    }
    const HtmlDocument page = HtmlDocument::fromText(u"<html><body>"_s + body + u"</body></html>"_s);
    EXPECT_EQ(CreateUniqueId(page, u"x"_s), u"x7A3C"_s);
}

// A multiple-select list box of size 4 with one option that has a value and is selected, and one
// option with neither.
const char kSelect[] = "<html><body><select id=\"s\" name=\"n\" size=\"4\" multiple>"
                       "<option value=\"1\" selected>A</option><option>B</option></select></body></html>";

TEST(SelectElementData, ReadsAndWritesBackTheSameOptions)
{
    HtmlDocument page = HtmlDocument::fromText(QString::fromUtf8(kSelect));
    HtmlElement select = page.elementById(u"s"_s);
    CSelectElementData data;
    ASSERT_EQ(data.Read(select), CSelectElementData::ReadResult::Ok);
    EXPECT_EQ(data.id, u"s"_s);
    EXPECT_EQ(data.name, u"n"_s);
    EXPECT_EQ(data.size, 4);
    EXPECT_TRUE(data.multiple);
    EXPECT_FALSE(data.locked);
    // The second option has no value attribute, so its value is read as its text "B".
    EXPECT_EQ(data.options, (QList<SelectOption>{{u"A"_s, u"1"_s, true}, {u"B"_s, u"B"_s, false}}));
    // Two options still get 20 rows. The next test shows 25 options getting 30.
    EXPECT_EQ(data.OptionRowCount(), 20);

    // Applying the values just read must give back the exact outer markup, attributes and options
    // included.
    const QString before = select.outerHtml();
    data.Apply(select);
    EXPECT_EQ(select.outerHtml(), before) << "unchanged values write the element as it was";

    // After dropping the first option, clearing multiple, locking the box and setting size 0, the
    // multiple and size attributes are removed, disabled is added, and "B" is written back with no
    // value attribute.
    data.options.removeFirst();
    data.multiple = false;
    data.locked = true;
    data.size = 0;
    data.Apply(select);
    EXPECT_FALSE(select.hasAttribute(u"multiple"_s));
    EXPECT_FALSE(select.hasAttribute(u"size"_s));
    EXPECT_TRUE(select.hasAttribute(u"disabled"_s));
    EXPECT_EQ(select.innerHtml(), u"<option>B</option>"_s);
}

TEST(SelectElementData, ManyOptionsRoundTripAndGroupsAreRefused)
{
    QString options;
    for (int i = 1; i <= 25; ++i)
        options += u"<option value=\"v%1\">Option %1</option>"_s.arg(i);
    HtmlDocument page = HtmlDocument::fromText(u"<html><body><select id=\"s\">"_s + options + u"</select></body></html>"_s);
    HtmlElement select = page.elementById(u"s"_s);
    CSelectElementData data;
    ASSERT_EQ(data.Read(select), CSelectElementData::ReadResult::Ok);
    ASSERT_EQ(data.options.size(), 25);
    EXPECT_EQ(data.OptionRowCount(), 30) << "every option has a row, and there is room for more";
    const QString before = select.outerHtml();
    data.Apply(select);
    EXPECT_EQ(select.outerHtml(), before);

    // An optgroup makes Read return HasGroups. An element that is not a select returns NoSelect.
    HtmlDocument grouped = HtmlDocument::fromText(
        u"<html><body><select id=\"s\"><optgroup label=\"g\"><option>A</option></optgroup></select><p id=\"p\"></p>"
        "</body></html>"_s);
    CSelectElementData other;
    EXPECT_EQ(other.Read(grouped.elementById(u"s"_s)), CSelectElementData::ReadResult::HasGroups);
    EXPECT_EQ(other.Read(grouped.elementById(u"p"_s)), CSelectElementData::ReadResult::NoSelect);
}

} // namespace
