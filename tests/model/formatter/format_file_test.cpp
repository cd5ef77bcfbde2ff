// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"

namespace {

// Each case pairs a name, which is used both as the gtest parameter name and in failure messages,
// with the text of a format file and the message number its load must report.
struct BrokenFormat
{
    const char* name;
    const char* text;
    // Compared through ReportRecorder::Has, which accepts either this number's message text or the
    // "Error code N " form, so a case passes whichever reporting path the loader takes.
    int number;
};

const BrokenFormat kBroken[] = {
    {"TextOutsideSection", "hello\n", 28235},
    {"UnknownSection", "[nosuch]\n", 28227},
    {"HeaderWithoutBracket", "[topic\n", 28227},
    {"NoSectionAtAll", "; only a comment\n\n", 28227},
    {"EmptyFile", "", 28227},
    {"UnknownDirective", "[topic]\n.nosuch=1\n", 28225},
    {"EqualsMissing", "[topic]\n.tag a,all,1,1,$1\n", 28225},
    {"IndentedDirective", "[topic]\n .tag=a,all,1,1,$1\n", 28235},
    {"DirectiveOutsideEntry", "[paragraph]\n.format=x\n", 28254},
    {"TextSetTwice", "[file]\n.tag=file,all\n.pre=a\n.pre=b\n", 28232},
    {"HeadFieldCount", "[file]\n.tag=file\n", 28222},
    {"SecondIf", "[paragraph]\n.tag=p,all,1,1\n.if=field(1)\n.if=field(1)\n", 28255},
    {"ConditionTermMissing", "[paragraph]\n.tag=p,all,1,1\n.if=field(1) &\n", 28219},
    {"ConditionParenMissing", "[paragraph]\n.tag=p,all,1,1\n.if=(field(1)\n", 28221},
    {"UnknownTest", "[paragraph]\n.tag=p,all,1,1\n.if=nosuch(1)\n", 28226},
    {"FieldNumberZero", "[paragraph]\n.tag=p,all,1,1\n.if=field(0)\n", 28223},
    {"CmpWithoutEquals", "[paragraph]\n.tag=p,all,2,1\n.if=cmp($1 $2)\n", 28236},
    {"UnknownSourceKind", "[topic]\n.tag=t,all,1,1,$1\n.parsesource=nosuch\n", 28228},
    {"UnknownExtensionKind", "[extension]\n.ext=x,cobol\n", 28229},
    {"GenericWithoutDelim", "[extension]\n.ext=x,generic\n", 28248},
    {"GenericDelimTooLong", "[extension]\n.ext=x,generic\n.genericdelim=ab\n", 28247},
    {"LineContTooLong", "[extension]\n.ext=x,c\n.linecont=ab\n", 28294},
    {"TokenCaret", "[token]\n.output=all,html\n.token=^x,y\n", 28231},
    {"TokenSectionWithoutEntry", "[token]\n.locale=de\n", 28253},
    {"TokenContext", "[token]\n.output=all,html\n.context=margin\n", 28291},
    {"MapElementWithoutDollar", "[paragraph]\n.tag=p,all,2,1\n.map=m,x\n", 28263},
    {"MapTooLong", "[paragraph]\n.tag=p,all,2,1\n.map=m,$1,$1,$1,$1,$1,$1,$1\n", 28222},
    {"PatternFieldSeven", "[topic]\n.tag=t,all,6,1,$7\n", 28223},
    {"PatternFieldAboveCount", "[topic]\n.tag=t,all,2,1,$3\n", 28242},
    {"PatternConstantUnclosed", "[topic]\n.tag=t,all,1,1,$(abc\n", 28233},
    {"PatternNameWithoutDot", "[topic]\n.tag=t,all,1,1,$qa\n", 28241},
    {"PatternNameWithoutDigit", "[topic]\n.tag=t,all,1,1,$qa.x\n", 28238},
    {"PatternBadElement", "[topic]\n.tag=t,all,1,1,$%\n", 28249},
    {"PatternCharWithoutBracket", "[topic]\n.tag=t,all,1,1,$1[0\n", 28242},
    {"PatternTooManyElements", "[topic]\n.tag=t,all,1,1,$1a$1a$1a$1a$1a$1a$1\n", 28250},
};

// Each kBroken entry runs in a fresh fixture, with the globals reset, a new temporary folder, a
// new recorder and a new document, so one case cannot leave constants or entries behind for the
// next.
class BrokenFormatFile : public FormatterFixture, public ::testing::WithParamInterface<BrokenFormat>
{
};

TEST_P(BrokenFormatFile, FailsWithItsNumberAndLeavesNoTrace)
{
    // GetParam returns a reference into kBroken, which lives for the whole run.
    const BrokenFormat& c = GetParam();
    // Load writes the text as t.fmt with a UTF-8 byte-order mark and returns what LoadFormatFile
    // returned.
    EXPECT_FALSE(Load(QString::fromUtf8(c.text)));
    EXPECT_TRUE(reports.Has(c.number)) << c.name << ": " << reports.All().toStdString();
    // A failed file must not be listed as loaded; otherwise a later load of the same name would be
    // skipped instead of reading and reporting it again.
    EXPECT_FALSE(doc.LoadedFiles().contains(dir.filePath(QStringLiteral("t.fmt"))));
    // Walks every section list from CAutoDoc::File to CAutoDoc::HHP and relies on those
    // enumerators bounding one contiguous range; entries parsed before the error must all have
    // been dropped.
    for (int s = CAutoDoc::File; s <= CAutoDoc::HHP; ++s)
        EXPECT_TRUE(doc.List(s)->Entries().empty()) << c.name << " section " << s;
}

// The lambda makes each instance's gtest name equal to its name field, so every name must be a
// valid identifier.
INSTANTIATE_TEST_SUITE_P(Formatter, BrokenFormatFile, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatterFixture, ErrorMessageNamesFileAndLine)
{
    EXPECT_FALSE(Load(QStringLiteral("[topic]\n; comment\n.nosuch=1\n")));
    // The expected text is the full file path, the line in parentheses, then the message text for
    // that number.
    const QString expected = dir.filePath(QStringLiteral("t.fmt")) + QStringLiteral(" (3): ")
                             + FormatterMessageText(28225);
    EXPECT_TRUE(reports.texts.contains(expected)) << reports.All().toStdString();
}

TEST_F(FormatterFixture, FirstDefinitionOfAConstantWins)
{
    // b.fmt also defines X, and it is read only when the [dependencies] section of t.fmt is
    // reached, after t.fmt's own constants.
    WriteFile(QStringLiteral("b.fmt"), QStringLiteral("[constant]\n.output=all\n.define=X,2\n.define=Y,3\n"));
    ASSERT_TRUE(Load(QStringLiteral("[constant]\n.output=all\n.define=X,1\n.define=x,9\n"
                                    "[dependencies]\n.output=all\n.file=b.fmt\n")));
    // X stays 1: lookups ignore case (see ConstantMacro), so ".define=x,9" is a repeat of X and
    // the first definition is kept; b.fmt's X is ignored the same way.
    EXPECT_EQ(doc.Constants().LookupConstant(QStringLiteral("X")), u"1");
    EXPECT_EQ(doc.Constants().LookupConstant(QStringLiteral("Y")), u"3");
}

TEST_F(FormatterFixture, DefineKeepsCommasAndContinuationLines)
{
    // The value is everything after the first comma, with the blank after it trimmed, so the comma
    // inside the quoted face survives.
    ASSERT_TRUE(Load(QStringLiteral("[constant]\n.output=all\n.define=font, <font face=\"a, b\">\n"
                                    " second line\n\n;end\n.define=z,1\n")));
    // The indented next line joins with a newline and keeps its leading blank; the empty line and
    // the ";end" comment end the value.
    EXPECT_EQ(doc.Constants().LookupConstant(QStringLiteral("font")),
              QStringLiteral("<font face=\"a, b\">\n second line"));
    EXPECT_EQ(doc.Constants().LookupConstant(QStringLiteral("z")), u"1");
}

TEST_F(FormatterFixture, OutputNamesChooseEntries)
{
    // The active names are stored in the process-wide globals, which the fixture resets before and
    // after each test.
    CFormatterGlobals::Instance().SetActiveOutputNames({QStringLiteral("ENU"), QStringLiteral("course")});
    // Trace: ~course is false because course is active; COURSE matches course regardless of case;
    // ~help is true because help is not active; DEU is not active; all always matches.
    ASSERT_TRUE(Load(QStringLiteral("[constant]\n"
                                    ".output=~course\n.define=notCourse,1\n"
                                    ".output=COURSE\n.define=course,1\n"
                                    ".output=~help\n.define=notHelp,1\n"
                                    ".output=DEU\n.define=german,1\n"
                                    ".output=all\n.define=always,1\n")));
    const CFmtListConst& c = doc.Constants();
    EXPECT_TRUE(c.LookupConstant(QStringLiteral("notCourse")).isEmpty());
    EXPECT_EQ(c.LookupConstant(QStringLiteral("course")), u"1");
    EXPECT_EQ(c.LookupConstant(QStringLiteral("notHelp")), u"1");
    EXPECT_TRUE(c.LookupConstant(QStringLiteral("german")).isEmpty());
    EXPECT_EQ(c.LookupConstant(QStringLiteral("always")), u"1");
}

TEST_F(FormatterFixture, SkippedEntryHidesItsDirectives)
{
    // The skipped entry's "pre" would otherwise be a second "pre" (28232).
    ASSERT_TRUE(Load(QStringLiteral("[file]\n.tag=file,nosuchoutput\n.pre=A\n.tag=file,all\n.pre=B\n")));
    // The entry for an output that is not active is not kept, so only the second file entry
    // remains.
    ASSERT_EQ(doc.Files().Entries().size(), 1u);
    EXPECT_EQ(doc.Files().Entries()[0]->GetText(CFmtFile::Pre), u"B");
}

TEST_F(FormatterFixture, TextDirectiveTakesFollowingLines)
{
    // A text directive takes the following lines up to the next directive or section header. Inner
    // blank lines and indents stay, while trailing tabs, the carriage return and trailing empty
    // lines are trimmed.
    ASSERT_TRUE(Load(QStringLiteral("[file]\n.tag=file,all\n.pre=<html>\n  <body>\n\n\tindented\t\n"
                                    ".post=</html>\t\r\n\n\n[topic]\n")));
    const CFmtBase& file = *doc.Files().Entries()[0];
    EXPECT_EQ(file.GetText(CFmtFile::Pre), QStringLiteral("<html>\n  <body>\n\n\tindented"));
    EXPECT_EQ(file.GetText(CFmtFile::Post), u"</html>");
}

TEST_F(FormatterFixture, DependenciesAreReadOnce)
{
    // b.fmt names t.fmt, which is already loaded, and c.fmt, which lies beside b.fmt in sub.
    WriteFile(QStringLiteral("sub/b.fmt"),
              QStringLiteral("[dependencies]\n.output=all\n.file=t.fmt\n.file=c.fmt\n[constant]\n.output=all\n.define=b,1\n"));
    WriteFile(QStringLiteral("sub/c.fmt"), QStringLiteral("[constant]\n.output=all\n.define=c,1\n"));
    ASSERT_TRUE(Load(QStringLiteral("[dependencies]\n.output=all\n.file=t.fmt\n.file=sub/b.fmt\n")));
    // c.fmt is found in the folder of b.fmt, which comes first in its list.
    EXPECT_EQ(doc.LoadedFiles().size(), 3);
    // c.fmt was found beside b.fmt, not in the test folder.
    EXPECT_EQ(doc.Constants().LookupConstant(QStringLiteral("c")), u"1");
    // Asking again with the name in capitals succeeds without reading anything new, so loaded
    // names match regardless of case and the count stays 3.
    EXPECT_TRUE(doc.LoadFormatFile(dir.path(), QStringLiteral("T.FMT")));
    EXPECT_EQ(doc.LoadedFiles().size(), 3);
}

TEST_F(FormatterFixture, MissingDependencyFailsTheLoad)
{
    // A dependency that cannot be found makes the load of the file naming it return false.
    EXPECT_FALSE(Load(QStringLiteral("[dependencies]\n.output=all\n.file=absent.fmt\n")));
}

TEST_F(FormatterFixture, FilesAreSearchedOnlyInTheGivenFolders)
{
    QTemporaryDir other;
    QFile f(other.filePath(QStringLiteral("elsewhere.fmt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[constant]\n");
    f.close();
    // Only the folders in the given list are searched, and the other temporary folder is not among
    // them.
    EXPECT_FALSE(doc.LoadFormatFile(dir.path(), QStringLiteral("elsewhere.fmt")));
    // A folder list is separated by ';'; the second folder here holds the file.
    EXPECT_TRUE(doc.LoadFormatFile(dir.path() + u';' + other.path(), QStringLiteral("elsewhere.fmt")));

    doc.formatFiles = QStringList{QStringLiteral("elsewhere.fmt")};
    // With an empty folder list, the one name in formatFiles is not found, so LoadFormatFiles
    // returns false.
    EXPECT_FALSE(doc.LoadFormatFiles(QString()));
}

TEST_F(FormatterFixture, FailedFileIsReadAgainAndEarlierFilesStay)
{
    ASSERT_TRUE(Load(QStringLiteral("[constant]\n.output=all\n.define=good,1\n"), QStringLiteral("good.fmt")));
    // The define is read before the unknown ".bad" directive fails the file; its constant must not
    // survive the failure.
    EXPECT_FALSE(Load(QStringLiteral("[constant]\n.output=all\n.define=partial,1\n.bad=1\n"), QStringLiteral("bad.fmt")));
    EXPECT_TRUE(doc.Constants().LookupConstant(QStringLiteral("partial")).isEmpty());
    EXPECT_EQ(doc.Constants().LookupConstant(QStringLiteral("good")), u"1");

    reports.texts.clear();
    // bad.fmt was not recorded as loaded, so it is parsed again and reports again.
    EXPECT_FALSE(doc.LoadFormatFile(dir.path(), QStringLiteral("bad.fmt")));
    EXPECT_TRUE(reports.Has(28225)) << "the file was not read again";

    // The rewritten bad.fmt now loads, and its "partial" is the first definition, so its value is
    // 2.
    ASSERT_TRUE(Load(QStringLiteral("[constant]\n.output=all\n.define=partial,2\n"), QStringLiteral("bad.fmt")));
    EXPECT_EQ(doc.Constants().LookupConstant(QStringLiteral("partial")), u"2");
}

TEST_F(FormatterFixture, LoadFormatFilesReportsTheFailingName)
{
    WriteFile(QStringLiteral("ok.fmt"), QStringLiteral("[constant]\n"));
    doc.formatFiles = QStringList{QStringLiteral("ok.fmt"), QStringLiteral("missing.fmt")};
    EXPECT_FALSE(doc.LoadFormatFiles(dir.path()));
    EXPECT_TRUE(reports.texts.contains(QStringLiteral("missing.fmt (0): ") + FormatterMessageText(0)))
        << reports.All().toStdString();
    doc.formatFiles.clear();
    // An empty formatFiles list loads nothing and succeeds.
    EXPECT_TRUE(doc.LoadFormatFiles(dir.path()));
}

TEST_F(FormatterFixture, TokenSectionBuildsRecords)
{
    // Trace: ^t stands for tab and ^P for newline; ".context=example" makes later tokens belong to
    // context 1, so "<" gets "LT" there. '>' is never given a token, so it is not special.
    ASSERT_TRUE(Load(QStringLiteral("[token]\n.output=all,html\n.token=<,&lt;\n.token=^t,&#9;\n.token=^P,<p>\n"
                                    ".context=example\n.token=<,LT\n.highcharmask=&#%d;\n.locale=German\n"
                                    ".ExampleTabSize=4\n")));
    const CFmtToken* token = doc.Tokens().FirstToken();
    ASSERT_NE(token, nullptr);
    EXPECT_TRUE(token->IsSpecial(u'\t'));
    EXPECT_TRUE(token->IsSpecial(u'\n'));
    EXPECT_FALSE(token->IsSpecial(u'>'));
    EXPECT_EQ(token->GetReplacement(u'\t', 0), u"&#9;");
    EXPECT_EQ(token->GetReplacement(u'<', 1), u"LT");
    EXPECT_EQ(token->GetReplacement(u'\n', 1), u"<p>"); // falls back to context 0
    EXPECT_EQ(token->highCharMask, u"&#%d;");
    EXPECT_EQ(doc.Tokens().Locale(), u"German");
    // The tab size goes into the process-wide globals rather than the document.
    EXPECT_EQ(CFormatterGlobals::Instance().ExampleTabSize(), 4);
}

TEST_F(FormatterFixture, HelpProjectEntriesAccumulate)
{
    // Entry names are compared without case, so OPTIONS and options merge into one entry whose
    // lines join with a newline; files makes the second entry.
    ASSERT_TRUE(Load(QStringLiteral("[hhp]\n.output=all\n.entry=OPTIONS\nA=1\n.entry=files\nx.htm\n"
                                    ".entry=options\nB=2\n")));
    const auto& entries = doc.HelpProject().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetText(0), QStringLiteral("A=1\nB=2"));
}

} // namespace
