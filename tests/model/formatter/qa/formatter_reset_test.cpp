// ctest-label: duzedorivu
// A formatter reset between databases: loading again after a reset gives the
// formatter a new one would have, and a database's own format file can be
// added on top.
#include "tests/model/formatter/qa/qa_format_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

std::vector<size_t> listSizes(const CAutoDoc& doc)
{
    std::vector<size_t> sizes;
    for (int section = CAutoDoc::File; section <= CAutoDoc::HHP; ++section)
        sizes.push_back(doc.List(section)->Entries().size());
    return sizes;
}

} // namespace

TEST_F(QaFormatFixture, ResetThenLoadEqualsANewFormatter)
{
    const QString folder = shippedTemplatesFolder();
    const QString preview = formatter->FormatItem(database, QStringLiteral("QSINGLE"));
    const std::vector<size_t> fresh = listSizes(*formatter);

    // Loading again without a reset stacks a second file list entry.
    formatter->LoadFormatFile(folder);
    EXPECT_EQ(formatter->formatFiles.size(), 2);

    // A database's own format file on top, then the next database's reset.
    QTemporaryDir dir;
    QFile own(dir.filePath(QStringLiteral("quiz.fmt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("[constant]\n.output=all\n.define=TxtExtra,extra\n");
    own.close();
    formatter->formatFiles.append(QStringLiteral("quiz.fmt"));
    ASSERT_TRUE(formatter->LoadFormatFiles(dir.path() + u';' + folder));
    EXPECT_NE(listSizes(*formatter), fresh);

    const uint32_t codePage = formatter->outputCodePage;
    formatter->Reset();
    EXPECT_TRUE(formatter->formatFiles.isEmpty());
    EXPECT_TRUE(formatter->LoadedFiles().isEmpty());
    EXPECT_TRUE(formatter->Log().OutputTable().empty());
    for (size_t size : listSizes(*formatter))
        EXPECT_EQ(size, 0u);
    EXPECT_EQ(formatter->outputCodePage, codePage);

    ASSERT_TRUE(formatter->LoadFormatFile(folder));
    EXPECT_EQ(formatter->formatFiles, QStringList{QStringLiteral("CourseQA.fmt")});
    EXPECT_EQ(listSizes(*formatter), fresh);
    EXPECT_EQ(formatter->FormatItem(database, QStringLiteral("QSINGLE")), preview);
}
