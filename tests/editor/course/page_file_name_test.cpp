// ctest-label: editorpages
#include "editor/course/page_file_name.h"

#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using CourseTest::writeFile;

namespace {

class PageFileNameTest : public ::testing::Test
{
protected:
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QTemporaryDir m_dir;
};

TEST_F(PageFileNameTest, ProposalMovesPastAnExactNameOnly)
{
    // The number is zero-padded to five digits after the prefix, so 42 gives "p00042".
    EXPECT_EQ(ProposePageFileName(QStringLiteral("p"), folder(), 42), QStringLiteral("p00042"));
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("p01000"), "x"));
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("p01001"), "x"));
    // With p01000 and p01001 both taken, the proposal counts up from 1000 until it reaches the
    // first free name, p01002.
    EXPECT_EQ(ProposePageFileName(QStringLiteral("p"), folder(), 1000), QStringLiteral("p01002"));

    // A page of the name with ".html" does not move it: the check of the name asks.
    ASSERT_TRUE(writeFile(folder() + QStringLiteral("x.html"), "x"));
    const QString proposed = ProposePageFileName(QStringLiteral("x"), folder(), 1765000000);
    EXPECT_EQ(proposed, QStringLiteral("x1765000000"));
    ASSERT_TRUE(writeFile(folder() + proposed + QStringLiteral(".html"), "x"));
    // The proposal looks only for the bare name, so an existing x1765000000.html leaves it
    // unchanged. The page check below is what reports that clash, naming the file with ".html"
    // added.
    EXPECT_EQ(ProposePageFileName(QStringLiteral("x"), folder(), 1765000000), proposed);
    const PageFileNameCheck check = CheckPageFileName(proposed, folder());
    EXPECT_EQ(check.result, PageFileNameCheck::Exists);
    EXPECT_EQ(check.fileName, proposed + QStringLiteral(".html"));

    // After 2038 the number stays positive.
    EXPECT_EQ(ProposePageFileName(QString(), folder(), int64_t(1) << 31), QStringLiteral("2147483648"));
}

TEST_F(PageFileNameTest, EveryRefusedCharacterMakesTheNameInvalid)
{
    // Each refused character sits between two ordinary ones, so only its presence decides the
    // result. Both the character test and the full check must refuse it.
    for (const QChar c : QStringLiteral("\\/:*?[]|<>+=;,\"")) {
        const QString name = QStringLiteral("a") + c + QStringLiteral("b");
        EXPECT_FALSE(HasValidPageFileNameCharacters(name)) << name.toStdString();
        EXPECT_EQ(CheckPageFileName(name, folder()).result, PageFileNameCheck::Invalid) << name.toStdString();
    }
    // Spaces, parentheses, the ampersand and a dot are all allowed characters.
    EXPECT_TRUE(HasValidPageFileNameCharacters(QStringLiteral("Seite 1 (neu) & mehr.htm")));
}

TEST_F(PageFileNameTest, CheckAddsTheExtensionAndKeepsInsideThePageFolder)
{
    // A folder named like a page blocks that page name. A folder without the extension does not
    // clash with its name once ".html" is added.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("sub.html")));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("dir")));
    QTemporaryDir outside;
    ASSERT_TRUE(writeFile(outside.filePath(QStringLiteral("secret.html")), "s"));
    // A link inside the page folder that points to a file outside it must be refused, even though
    // its name looks like a page.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("secret.html")), folder() + QStringLiteral("link.html")));
    struct Case { QString name; PageFileNameCheck::Result result; const char* fileName; };
    const Case cases[] = {
        {QStringLiteral("intro"), PageFileNameCheck::Valid, "intro.html"},
        {QStringLiteral("intro.htm"), PageFileNameCheck::Valid, "intro.htm"},
        {QString(), PageFileNameCheck::Invalid, ""},
        {QStringLiteral("intro."), PageFileNameCheck::Invalid, ""},
        {QStringLiteral("intro "), PageFileNameCheck::Invalid, ""},
        {QStringLiteral(".."), PageFileNameCheck::Invalid, ""},
        {QStringLiteral("tab\there"), PageFileNameCheck::Invalid, ""},
        {QString(300, u'a'), PageFileNameCheck::Invalid, ""},
        {QStringLiteral("sub.html"), PageFileNameCheck::Invalid, ""},
        {QStringLiteral("dir"), PageFileNameCheck::Valid, "dir.html"},
        {QStringLiteral("link.html"), PageFileNameCheck::Invalid, ""},
    };
    for (const Case& c : cases) {
        const PageFileNameCheck check = CheckPageFileName(c.name, folder());
        // Names are cut to 20 characters in failure messages, so the 300-character case stays
        // readable.
        EXPECT_EQ(check.result, c.result) << c.name.left(20).toStdString();
        EXPECT_EQ(check.fileName, QLatin1String(c.fileName)) << c.name.left(20).toStdString();
    }
}

} // namespace
