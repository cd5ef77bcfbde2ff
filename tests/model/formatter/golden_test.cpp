// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"
#include "tests/support/test_environment.h"

using namespace Qt::StringLiterals;

namespace {

// The format is loaded through formatFiles from the test data folder, and the whole output must
// equal the stored page with nothing reported at all.
TEST_F(FormatterFixture, QuestionPageMatchesTheHandWrittenPage)
{
    const QString data = TestSupport::dataPath(u"formatter"_s);
    doc.formatFiles = QStringList{u"course.fmt"_s};
    ASSERT_TRUE(doc.LoadFormatFiles(data)) << reports.All().toStdString();
    const QString html = Format(ReadUtf8(data + u"/course_source.txt"_s));
    EXPECT_EQ(html, ReadUtf8(data + u"/course_expected.html"_s));
    EXPECT_TRUE(reports.texts.isEmpty()) << reports.All().toStdString();
}

TEST_F(FormatterFixture, SingleStreamIsSavedInTheOutputCodePage)
{
    const QString data = TestSupport::dataPath(u"formatter"_s);
    ASSERT_TRUE(doc.LoadFormatFile(data, u"course.fmt"_s));
    doc.outputPath = dir.filePath(u"page.html"_s);
    // With outputPath set and code page 65001, the output is saved to that file as UTF-8 with a
    // byte-order mark, which is the stored page's bytes preceded by EF BB BF.
    doc.outputCodePage = 65001;
    Format(ReadUtf8(data + u"/course_source.txt"_s));
    QFile saved(doc.outputPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QFile expected(data + u"/course_expected.html"_s);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\xEF\xBB\xBF") + expected.readAll());
}

TEST_F(FormatterFixture, UnwritableOutputIsReported)
{
    const QString data = TestSupport::dataPath(u"formatter"_s);
    ASSERT_TRUE(doc.LoadFormatFile(data, u"course.fmt"_s));
    // The folder chain does not exist, so WriteOutputFiles must return false, and the report must
    // name the path it could not write.
    doc.outputPath = dir.filePath(u"no/such/folder/page.html"_s);
    doc.ParseString(ReadUtf8(data + u"/course_source.txt"_s));
    doc.Log().BuildIndex(false);
    CMemStream stream;
    EXPECT_FALSE(doc.WriteOutputFiles(stream));
    EXPECT_TRUE(reports.All().contains(doc.outputPath)) << reports.All().toStdString();
}

} // namespace
