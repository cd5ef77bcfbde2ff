// ctest-label: classwarden
#include "classwarden/core/classwarden_ids.h"
#include "classwarden/core/config_document.h"
#include "classwarden/core/list_rows.h"

#include <gtest/gtest.h>

using namespace ListRows;

namespace {

// A document without windows that records the messages it shows.
class RecordingDocument : public CConfigDocument
{
public:
    // Records the string id and the insertions, and always answers Ok. No window appears, and
    // tests can check which message a refused store raised.
    Answer Message(uint32_t stringId, const QStringList& insertions, Buttons) override
    {
        shown << stringId;
        shownInsertions << insertions;
        return Answer::Ok;
    }
    // Reads the document's lists-modified flag, which a successful store sets.
    bool modified() const { return m_bListsModified; }
    QList<uint32_t> shown;
    QList<QStringList> shownInsertions;
};

// The parameters are named after the course columns. The users tests put the login first, the
// first name second and the path fifth. Arguments left out become empty strings.
Row row(const char* name, const char* title = "", const char* group = "", const char* toolset = "",
        const char* location = "")
{
    return {QString::fromUtf8(name), QString::fromUtf8(title), QString::fromUtf8(group), QString::fromUtf8(toolset),
            QString::fromUtf8(location)};
}

// Renders each entry as name:toolset so whole lists can be compared in one check.
QStringList names(const CContentArray& list)
{
    QStringList out;
    for (const CContent* entry : list)
        out << entry->m_strName + u':' + QString::number(entry->m_nToolset);
    return out;
}

TEST(ListRows, ToolsetReadsLikeTheRunTimesIntegerReading)
{
    // Leading blanks are skipped and a sign is accepted. Reading stops at the first non-digit,
    // text without digits gives 0, and an overflow is clamped to 2147483647.
    const std::pair<const char*, int> cases[] = {{"12abc", 12}, {"x", 0},         {"", 0},
                                                 {"  7", 7},    {"-3", -3},       {"+4", 4},
                                                 {"4 2", 4},    {"99999999999", 2147483647}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ToolsetValue(QString::fromUtf8(text)), value) << text;
}

TEST(ListRows, CoursesStoreInNameOrderAndDropEmptyIdentifiers)
{
    RecordingDocument doc;
    const QList<Row> rows{row("optics", "Optics", "Physics", "x"), row("", "dropped", "whatever", "5"),
                          row("algebra", "Algebra", "Maths", "12abc"), row("circuits", "", "", "2")};
    // The empty-named row is dropped, the rest are sorted by name, and "12abc" and "x" are stored
    // as toolsets 12 and 0. No message is shown.
    EXPECT_TRUE(StoreCourses(doc, rows).stored);
    EXPECT_EQ(names(doc.GetCourses()),
              (QStringList{QStringLiteral("algebra:12"), QStringLiteral("circuits:2"), QStringLiteral("optics:0")}));
    EXPECT_TRUE(doc.modified());
    EXPECT_TRUE(doc.shown.isEmpty());
    // Loading shows the stored list as it stands.
    const QList<Row> loaded = ContentRows(doc.GetCourses());
    ASSERT_EQ(loaded.size(), 3);
    // Toolset text comes back as the stored number, so "12abc" reads "12".
    EXPECT_EQ(loaded[0], row("algebra", "Algebra", "Maths", "12"));
}

TEST(ListRows, ADuplicateCourseRefusesTheStoreAndKeepsTheList)
{
    RecordingDocument doc;
    ASSERT_TRUE(StoreCourses(doc, {row("a"), row("b")}).stored);
    // The new rows replace the list, so "b" already being stored is no conflict. The second "c" at
    // zero-based row 2 is one, so the old a and b stay unchanged.
    const StoreResult result = StoreCourses(doc, {row("c"), row("b"), row("c", "pasted")});
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(result.row, 2);
    EXPECT_EQ(result.name, QStringLiteral("c"));
    EXPECT_EQ(doc.shown, QList<uint32_t>{Classwarden::IDS_CONTENT_EXISTS});
    EXPECT_EQ(names(doc.GetCourses()), (QStringList{QStringLiteral("a:0"), QStringLiteral("b:0")}));
}

TEST(ListRows, ExamsKeepTheRowOrder)
{
    RecordingDocument doc;
    // Exams keep the order of the rows, and a row without a name is dropped.
    EXPECT_TRUE(StoreExams(doc, {row("midterm"), row("final", "", "", "3"), row(""), row("alpha")}).stored);
    EXPECT_EQ(names(doc.GetExams()),
              (QStringList{QStringLiteral("midterm:0"), QStringLiteral("final:3"), QStringLiteral("alpha:0")}));
}

TEST(ListRows, UsersStoreInLoginOrderAndRefuseADuplicateLogin)
{
    RecordingDocument doc;
    EXPECT_TRUE(StoreUsers(doc, {row("zoe", "Zoe", "Z", "G"), row("anna", "Anna", "Maier", "", "/srv/anna/")}).stored);
    ASSERT_EQ(doc.GetUsers().GetSize(), 2);
    EXPECT_EQ(doc.GetUsers()[0]->m_strLoginName, QStringLiteral("anna"));
    EXPECT_EQ(doc.GetUsers()[0]->m_strUserPath, QStringLiteral("/srv/anna/"));
    // Set directly so the later store can show that a field the rows do not carry survives.
    doc.GetUsers()[0]->m_strPassword = QStringLiteral("kept");

    // "ANNA" counts as a repeat of "anna", so logins are compared without case. The message's
    // insertion is the login as it was typed in row 2.
    const StoreResult result = StoreUsers(doc, {row("anna"), row("bert"), row("ANNA", "again")});
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(result.row, 2);
    EXPECT_EQ(doc.shown, QList<uint32_t>{Classwarden::IDS_USER_EXISTS});
    EXPECT_EQ(doc.shownInsertions.first(), QStringList{QStringLiteral("ANNA")});
    ASSERT_EQ(doc.GetUsers().GetSize(), 2);
    EXPECT_EQ(doc.GetUsers()[1]->m_strLoginName, QStringLiteral("zoe"));

    // What the grid does not show stays with the user.
    EXPECT_TRUE(StoreUsers(doc, {row("anna", "Anne"), row("zoe")}).stored);
    EXPECT_EQ(doc.GetUsers()[0]->m_strFirstName, QStringLiteral("Anne"));
    EXPECT_EQ(doc.GetUsers()[0]->m_strPassword, QStringLiteral("kept"));
}

// A store of 10,000 users, as the users page does it when it is left.
TEST(ListRows, TenThousandUsersStoreAndLoad)
{
    RecordingDocument doc;
    QList<Row> rows;
    // The logins are numbered 9999 down to 0, so the store must reorder them. As strings, "user0"
    // sorts first and "user9999" last.
    for (int i = 0; i < 10000; ++i)
        rows << Row{QStringLiteral("user%1").arg(9999 - i), QStringLiteral("First"), QStringLiteral("Last"),
                    QStringLiteral("G"), QString()};
    EXPECT_TRUE(StoreUsers(doc, rows).stored);
    ASSERT_EQ(doc.GetUsers().GetSize(), 10000);
    EXPECT_EQ(doc.GetUsers()[0]->m_strLoginName, QStringLiteral("user0"));
    EXPECT_EQ(UserRows(doc.GetUsers()).size(), 10000);
    // Stored again over the 10,000, as when the page is left a second time.
    rows[0][1] = QStringLiteral("Changed");
    EXPECT_TRUE(StoreUsers(doc, rows).stored);
    EXPECT_EQ(doc.GetUsers()[9999]->m_strFirstName, QStringLiteral("Changed"));
}

} // namespace
