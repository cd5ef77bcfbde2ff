// ctest-label: insertdlg
// A movie from outside the course goes into the page folder's "images" by
// the course copy rule: the same bytes there are used, other bytes are
// replaced only when the person says so, and a failed copy gives nothing to
// insert.
#include "editor/dialogs/flash_insertion.h"

#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FlashCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        page = dir.filePath(QStringLiteral("course/pages"));
        movie = dir.filePath(QStringLiteral("outside/Intro Ä \"1\".swf"));
        target = page + QStringLiteral("/images/Intro Ä \"1\".swf");
        ASSERT_TRUE(TestSupport::writeFile(movie, "new movie"));
        ASSERT_TRUE(QDir().mkpath(page));
    }
    // The answer given to the question, and the targets it was asked for.
    ReplaceQuestion answer(bool yes)
    {
        return [this, yes](const QString& asked) {
            questions << asked;
            return yes;
        };
    }

    QTemporaryDir dir;
    QString page;
    QString movie;
    QString target;
    QStringList questions;
};

TEST_F(FlashCopyTest, ANewMovieIsCopiedIntoImages)
{
    EXPECT_EQ(CopyFlashMovie(page, movie, answer(false)), QStringLiteral("Intro Ä \"1\".swf"));
    EXPECT_EQ(contents(target), QByteArray("new movie"));
    EXPECT_TRUE(questions.isEmpty());
    // A movie named relative to the page folder is found there.
    ASSERT_TRUE(TestSupport::writeFile(page + QStringLiteral("/media/local.swf"), "local"));
    EXPECT_EQ(CopyFlashMovie(page, QStringLiteral("media/local.swf"), answer(false)), QStringLiteral("local.swf"));
    EXPECT_EQ(contents(page + QStringLiteral("/images/local.swf")), QByteArray("local"));
}

TEST_F(FlashCopyTest, ExistingFilesAreUsedOrReplacedAsThePersonSays)
{
    // The same bytes: used without a question.
    ASSERT_TRUE(TestSupport::writeFile(target, "new movie"));
    EXPECT_EQ(CopyFlashMovie(page, movie, answer(false)), QStringLiteral("Intro Ä \"1\".swf"));
    EXPECT_TRUE(questions.isEmpty());

    // Other bytes, No: the file there stays and is used.
    ASSERT_TRUE(TestSupport::writeFile(target, "old movie"));
    EXPECT_EQ(CopyFlashMovie(page, movie, answer(false)), QStringLiteral("Intro Ä \"1\".swf"));
    EXPECT_EQ(questions, QStringList{target});
    EXPECT_EQ(contents(target), QByteArray("old movie"));

    // Other bytes, Yes: replaced.
    EXPECT_EQ(CopyFlashMovie(page, movie, answer(true)), QStringLiteral("Intro Ä \"1\".swf"));
    EXPECT_EQ(contents(target), QByteArray("new movie"));
    EXPECT_EQ(questions.size(), 2);

    // The movie inside images already is its own copy.
    EXPECT_EQ(CopyFlashMovie(page, QStringLiteral("images/Intro Ä \"1\".swf"), answer(false)),
              QStringLiteral("Intro Ä \"1\".swf"));
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(FlashCopyTest, AFailedCopyGivesNothingToInsert)
{
    // "images" cannot be made: a file of that name is in its place.
    ASSERT_TRUE(TestSupport::writeFile(page + QStringLiteral("/images"), "a file"));
    EXPECT_FALSE(CopyFlashMovie(page, movie, answer(true)));
    // A movie that is not there.
    EXPECT_FALSE(CopyFlashMovie(dir.filePath(QStringLiteral("other")), dir.filePath(QStringLiteral("missing.swf")),
                                answer(true)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("other/images/missing.swf"))));
    EXPECT_TRUE(questions.isEmpty());
}

} // namespace
