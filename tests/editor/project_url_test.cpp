// ctest-label: designedit
#include "editor/project_url.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Collects every text passed to Report. SetUp installs it as the user-message reporter, so the
// tests can count and read failure reports.
class MessageRecorder final : public IErrorReporter
{
public:
    void Report(const QString& text) override { texts << text; }
    QStringList texts;
};

// Returns "<missing>" when the file can't be opened, so a byte comparison fails with a readable
// value rather than an empty array.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A course folder with a picture inside, and a picture "pic.png" outside it.
class ProjectUrlTest : public testing::Test
{
protected:
    // Builds root/course/img/a.png and root/outside/pic.png. The outside file's bytes "outside
    // picture" let tests tell a copy from a file that was already there.
    void SetUp() override
    {
        SetUserMessageReporter(&reported);
        ASSERT_TRUE(root.isValid());
        course = root.filePath(u"course"_s);
        outside = root.filePath(u"outside/pic.png"_s);
        ASSERT_TRUE(QDir().mkpath(course + u"/img"_s));
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"outside"_s)));
        ASSERT_TRUE(TestSupport::writeFile(course + u"/img/a.png"_s, "inside"));
        ASSERT_TRUE(TestSupport::writeFile(outside, "outside picture"));
    }
    // Unhooks the reporter because `reported` is destroyed with the fixture.
    void TearDown() override { SetUserMessageReporter(nullptr); }

    QTemporaryDir root;
    QString course;
    QString outside;
    MessageRecorder reported;
    MessageBoxRecorder boxes;
};

TEST_F(ProjectUrlTest, AFileInsideBecomesRelativeWithoutQuestions)
{
    // Three spellings of the same inside file: absolute, already relative, and with native
    // separators. Each is rewritten in place to "img/a.png" without any box.
    for (QString path : {course + u"/img/a.png"_s, u"img/a.png"_s, QDir::toNativeSeparators(course + u"/img/a.png"_s)}) {
        EXPECT_TRUE(MakeProjectRelativeUrl(path, course, u"images/"_s));
        EXPECT_EQ(path, u"img/a.png"_s);
    }
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_F(ProjectUrlTest, AFileOutsideIsCopiedOnlyWhenThePersonAgrees)
{
    QString path = outside;
    // No to the copy question returns false, leaves the path as it was and copies nothing.
    boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(MakeProjectRelativeUrl(path, course, u"images\\"_s));
    EXPECT_EQ(path, outside);
    EXPECT_FALSE(QFile::exists(course + u"/images/pic.png"_s));

    boxes.QueueAnswer(IDYES);
    // Yes copies the picture into course/images and rewrites the path with '/', even though the
    // subfolder was given as "images\\". The second question has id 505 and names the source in
    // native form.
    EXPECT_TRUE(MakeProjectRelativeUrl(path, course, u"images\\"_s));
    EXPECT_EQ(path, u"images/pic.png"_s);
    EXPECT_EQ(ReadBytes(course + u"/images/pic.png"_s), "outside picture");
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[1].stringId, 505u);
    EXPECT_TRUE(boxes.messages()[1].text.contains(QDir::toNativeSeparators(outside))) << boxes.messages()[1].text.toStdString();
}

// What happens when the course already holds a file of that name.
struct ExistingCase
{
    const char* existing;   // its bytes
    int overwriteAnswer;    // 0: no question expected
    const char* afterwards; // the course file's bytes afterwards
};

// Inherits the course setup from ProjectUrlTest and takes one ExistingCase per instance.
class ProjectUrlExistingTest : public ProjectUrlTest, public testing::WithParamInterface<ExistingCase>
{
};

TEST_P(ProjectUrlExistingTest, AnExistingFileIsUsedOrReplacedAsThePersonSays)
{
    const ExistingCase& c = GetParam();
    ASSERT_TRUE(QDir().mkpath(course + u"/images"_s));
    ASSERT_TRUE(TestSupport::writeFile(course + u"/images/pic.png"_s, c.existing));
    // The first Yes answers the copy question. A second answer is queued only for cases that
    // expect the overwrite question (id 959).
    boxes.QueueAnswer(IDYES);
    if (c.overwriteAnswer)
        boxes.QueueAnswer(c.overwriteAnswer);
    QString path = outside;
    EXPECT_TRUE(MakeProjectRelativeUrl(path, course, u"images"_s));
    EXPECT_EQ(path, u"images/pic.png"_s);
    EXPECT_EQ(ReadBytes(course + u"/images/pic.png"_s), QByteArray(c.afterwards));
    ASSERT_EQ(boxes.messages().size(), c.overwriteAnswer ? 2 : 1);
    if (c.overwriteAnswer)
        EXPECT_EQ(boxes.messages()[1].stringId, 959u);
}

// The cases: identical bytes are reused with no question, Yes replaces different bytes, and No
// keeps them. In all three the path still points at the course file.
INSTANTIATE_TEST_SUITE_P(Targets, ProjectUrlExistingTest,
                         testing::Values(ExistingCase{"outside picture", 0, "outside picture"},
                                         ExistingCase{"another picture", IDYES, "outside picture"},
                                         ExistingCase{"another picture", IDNO, "another picture"}));

TEST_F(ProjectUrlTest, AFailedCopyIsReportedAndGivesNoPath)
{
    // "images" is a file, so no folder can be made there.
    ASSERT_TRUE(TestSupport::writeFile(course + u"/images"_s, "a file"));
    QString path = outside;
    boxes.QueueAnswer(IDYES);
    EXPECT_FALSE(MakeProjectRelativeUrl(path, course, u"images"_s));
    EXPECT_EQ(path, outside);
    ASSERT_EQ(reported.texts.size(), 1);
    EXPECT_TRUE(reported.texts[0].contains(u"pic.png"_s)) << reported.texts[0].toStdString();

    // A subfolder that leads out of the course is refused the same way.
    boxes.QueueAnswer(IDYES);
    // A subfolder leading above the course is refused like a failed copy. A second text is
    // reported and nothing is written outside the course.
    EXPECT_FALSE(MakeProjectRelativeUrl(path, course, u"../escape"_s));
    EXPECT_FALSE(QFile::exists(root.filePath(u"escape/pic.png"_s)));
    EXPECT_EQ(reported.texts.size(), 2);
}

} // namespace
