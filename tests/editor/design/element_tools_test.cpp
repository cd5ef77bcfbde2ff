// ctest-label: designedit
#include "editor/design/element_tools.h"

#include "framework/core/process_start.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ElementToolsTest, ToolQueryQuotesTheTag)
{
    // The tag goes into an XPath string literal in single quotes.
    EXPECT_EQ(ElementToolQuery(u"img"_s), u"//Config/tools/tool[@tag='img']"_s);
    // A tag holding a quote stays one literal instead of adding to the query.
    EXPECT_EQ(ElementToolQuery(u"a']|//*['"_s), u"//Config/tools/tool[@tag=\"a']|//*['\"]"_s);
}

TEST(ElementToolsTest, PathsFromTheSrcAsWritten)
{
    // The src is joined to the folder with exactly one slash. Only the part from the last "?" is
    // cut, so "?x=1" stays, and spaces and quotes are kept as written.
    EXPECT_EQ(ElementToolFilePath(u"/c/pages"_s, u"media/a b\".svg?x=1?y"_s), u"/c/pages/media/a b\".svg?x=1"_s);
    EXPECT_EQ(ElementToolFilePath(u"/c/pages/"_s, u"clip.avi"_s), u"/c/pages/clip.avi"_s);
    EXPECT_EQ(ElementImagePath(u"/c/pages"_s, u"images/f1.png"_s), u"/c/pages/images/f1.png"_s);
    // Only the last extension of the file name becomes ".form"; dots in folder names are ignored,
    // and a name without an extension gets ".form" appended.
    EXPECT_EQ(FormulaFileOfImage(u"/c/pages/images/f1.png"_s), u"/c/pages/images/f1.form"_s);
    EXPECT_EQ(FormulaFileOfImage(u"/c/p.x/a.b.gif"_s), u"/c/p.x/a.b.form"_s);
    EXPECT_EQ(FormulaFileOfImage(u"/c/p.x/noext"_s), u"/c/p.x/noext.form"_s);
}

TEST(ElementToolsTest, GridwrightGetsThePathAsOneArgument)
{
    QList<QStringList> starts;
    bool willStart = true;
    // The recording launcher replaces process starting for this test; the previous launcher is
    // returned and restored below. The start is reported as successful only while willStart is
    // true.
    const ProcessLauncher previous = SetProcessLauncher([&](const QStringList& args, bool wait) {
        EXPECT_FALSE(wait);
        starts << args;
        return StartedProcess{willStart, willStart ? 42 : 0, -1};
    });
    // Gridwright is expected in the same folder as the running executable.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + u"/Gridwright"_s;

    EXPECT_TRUE(RunGridwright(u"/elsewhere/my \"layout\" file.pxl"_s));
    EXPECT_TRUE(RunGridwright(QString()));
    willStart = false;
    EXPECT_FALSE(RunGridwright(u"/x.pxl"_s));
    SetProcessLauncher(previous);

    // All three calls reach the launcher, including the one whose start fails; the program and the
    // path go in as two separate arguments, never split or quoted.
    ASSERT_EQ(starts.size(), 3);
    EXPECT_EQ(starts[0], (QStringList{program, u"/elsewhere/my \"layout\" file.pxl"_s}));
    EXPECT_EQ(starts[1], (QStringList{program, QString()})) << "an empty path is one empty argument";
}

} // namespace
