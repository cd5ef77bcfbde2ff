// ctest-label: qmexam
// Registering exported exams in the configuration file, and the names a new
// exam may take.
#include "framework/xml/xml_helpers.h"
#include "model/config/tessaly_settings_xml.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList testNames(const XmlDocument& doc)
{
    QStringList names;
    // Takes every Test in document order, duplicates included, so the expected lists show where
    // each registration was appended.
    const XmlNodeList tests = XmlSelectNodes(doc, QStringLiteral("/Config/Tests/Test"));
    for (int32_t i = 0; i < XmlGetLength(tests); ++i)
        names << XmlGetAttribute(XmlGetItem(tests, i), QStringLiteral("Name"));
    return names;
}

class ExamRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Tessaly.config"));
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(QStringLiteral("config/Tessaly.config")), path));
        // Makes the copy owner read-write, so Save can rewrite it whatever permissions it brought
        // along from the data folder.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(settings.LoadConfig(path));
    }
    QTemporaryDir dir;
    QString path;
    CTessalySettingsXml settings;
};

} // namespace

TEST_F(ExamRegistration, NamesOfCoursesAndExamsAreTaken)
{
    struct Case { const char* name; bool free; };
    // A name is free only when no course and no exam has it, compared ignoring case; the empty
    // name counts as free.
    const Case cases[] = {
        {"new exam", true}, {"b", false}, {"B", false}, {"SOLO", false},
        // Exams count as well, in any letter case.
        {"e1", false}, {"E2", false}, {"e3", true}, {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings.IsNameFree(QString::fromUtf8(c.name)), c.free) << c.name;

    // One registered a moment ago counts too.
    ASSERT_TRUE(settings.SaveExam(QStringLiteral("e3"), QStringLiteral("Exam 3"), QStringLiteral("/exams/e3/")));
    // The exam registered as "e3" makes "E3" taken at once, before any Save.
    EXPECT_FALSE(settings.IsNameFree(QStringLiteral("E3")));

    CTessalySettingsXml unloaded;
    // Without LoadConfig every name is free and the group list is empty.
    EXPECT_TRUE(unloaded.IsNameFree(QStringLiteral("b")));
    EXPECT_TRUE(unloaded.GetGroupList().IsEmpty());
}

TEST_F(ExamRegistration, EachRegistrationAppendsATest)
{
    // SaveExam appends a Test even when the name exists, so e1 ends up twice.
    ASSERT_TRUE(settings.SaveExam(QStringLiteral("e1"), QStringLiteral("Again"), QStringLiteral("/x/")));
    ASSERT_TRUE(settings.SaveExam(QStringLiteral("a-exam"), QStringLiteral("First"), QStringLiteral("/exams/a/")));
    EXPECT_EQ(testNames(settings.GetDocument()),
              (QStringList{QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e1"), QStringLiteral("a-exam")}));
    const XmlNode last = XmlSelectSingleNode(settings.GetDocument(), QStringLiteral("/Config/Tests/Test[last()]"));
    // The attributes come in this order, with an empty Group and Toolset -1 when none is given.
    EXPECT_EQ(XmlGetXml(last), QStringLiteral("<Test Name=\"a-exam\" Group=\"\" Title=\"First\" Location=\"/exams/a/\" "
                                              "Toolset=\"-1\"/>"));

    // Another program saves meanwhile: the registration is replayed on its file.
    CTessalySettingsXml other;
    ASSERT_TRUE(other.LoadConfig(path));
    ASSERT_TRUE(other.SaveExam(QStringLiteral("theirs"), QStringLiteral("Theirs"), QStringLiteral("/t/")));
    ASSERT_TRUE(other.Save());
    // This Save comes after the other program's. settings replays its two registrations onto the
    // file as other left it, so "theirs" stays between e2 and the replayed e1 and a-exam.
    ASSERT_TRUE(settings.Save());
    CTessalySettingsXml fresh;
    ASSERT_TRUE(fresh.LoadConfig(path));
    EXPECT_EQ(testNames(fresh.GetDocument()),
              (QStringList{QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("theirs"), QStringLiteral("e1"),
                           QStringLiteral("a-exam")}));
}

TEST_F(ExamRegistration, TestsElementIsMadeWhenMissingAndGroupsAreListed)
{
    XmlRemoveChild(XmlSelectSingleNode(settings.GetDocument(), QStringLiteral("/Config")),
                   XmlSelectSingleNode(settings.GetDocument(), QStringLiteral("/Config/Tests")));
    ASSERT_TRUE(settings.SaveExam(QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("/x/")));
    EXPECT_EQ(testNames(settings.GetDocument()), QStringList{QStringLiteral("x")});
    // With Tests removed, SaveExam makes the element again as the last child of Config.
    EXPECT_EQ(XmlGetNodeName(XmlGetLastChild(XmlSelectSingleNode(settings.GetDocument(), QStringLiteral("/Config")))),
              QStringLiteral("Tests"));

    const CUserGroupArray& groups = settings.GetGroupList();
    QStringList names;
    for (const CUserGroup* group : groups)
        names << group->m_strName;
    // The fixture's groups come back in this order, compared ignoring case.
    EXPECT_EQ(names, (QStringList{QStringLiteral("g0"), QStringLiteral("G1"), QStringLiteral("O'Neil")}));
    // Every call hands out the same list object, not a new copy.
    EXPECT_EQ(&settings.GetGroupList(), &groups);
}
