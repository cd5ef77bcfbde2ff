// ctest-label: classlib
#include "framework/core/command_line_info.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// argv with the program in front.
QStringList argv(const QStringList& arguments)
{
    // The program path is element 0, which the parser skips; Arguments() never includes it.
    return QStringList{u"/usr/bin/Prog"_s} + arguments;
}

// Every call of the parser's virtual operations, in order.
class RecordingParser : public CCommandLineInfo
{
public:
    using CCommandLineInfo::CCommandLineInfo;

    // Records the id, the switch as typed without its prefix (for example LANG for /LANG) and its
    // value. Returning false for the refused id makes Parse fail without calling anything further.
    bool OnSwitch(uint32_t identifier, const QString& value) override
    {
        calls.append(u"switch %1 %2=%3"_s.arg(identifier).arg(CurrentSwitch(), value));
        return identifier == refused ? false : CCommandLineInfo::OnSwitch(identifier, value);
    }
    void OnFileName(const QString& argument) override
    {
        calls.append(u"file "_s + argument);
        CCommandLineInfo::OnFileName(argument);
    }
    // These only record and do not call the base, yet the failure cases show that Parse still
    // returns false after either of them.
    void OnUnmatchedSwitch(const QString& argument) override { calls.append(u"unmatched "_s + argument); }
    void OnMissingValue(const QString& argument) override { calls.append(u"missing "_s + argument); }
    bool OnEnd() override
    {
        calls.append(u"end"_s);
        return CCommandLineInfo::OnEnd();
    }

    QStringList calls;
    // Id that OnSwitch refuses; the default 0 matches no switch used in these tests.
    uint32_t refused = 0;
};

TEST(CommandLine, LanguageSwitchInEveryForm)
{
    // Either prefix, / or -, and any letter case name the same switch.
    for (const QString& form : {u"/LANG"_s, u"-lang"_s, u"/lang"_s, u"-Lang"_s}) {
        CCommandLineInfo info;
        EXPECT_TRUE(info.Parse(argv({form, u"1031"_s}))) << form.toStdString();
        // Stored under the table's name, whatever the letter case typed.
        EXPECT_EQ(info.SwitchValue(u"lang"_s), u"1031"_s) << form.toStdString();
        EXPECT_EQ(info.SwitchMap().size(), 1);
        // The value 1031 is used up by the switch, so it is not taken as a file name.
        EXPECT_TRUE(info.m_strFileName.isEmpty());
    }
}

TEST(CommandLine, OperationsAreCalledInOrder)
{
    RecordingParser parser;
    EXPECT_TRUE(parser.Parse(argv({u"a.txt"_s, u"/LANG"_s, u"1031"_s, u"/debug"_s, u"b.txt"_s})));
    // Files and switches reach the parser in argument order. A switch that takes no value gets an
    // empty string, which differs from std::nullopt for a switch that was never given.
    EXPECT_EQ(parser.calls, (QStringList{u"file a.txt"_s, u"switch 116 LANG=1031"_s, u"switch 115 debug="_s,
                                         u"file b.txt"_s, u"end"_s}));
    EXPECT_EQ(parser.SwitchValue(u"debug"_s), QString());
    EXPECT_EQ(parser.SwitchValue(u"preview"_s), std::nullopt);
}

TEST(CommandLine, FailuresStopTheParseBeforeItsEnd)
{
    struct Case
    {
        QStringList arguments;
        uint32_t refused;
        QStringList calls;
    };
    // After a failing step nothing else runs and OnEnd is skipped. A lone "-" counts as an
    // unmatched switch. Refusing Debug stops the parse before /nologo can turn off the splash.
    const Case cases[] = {
        {{u"/lang"_s}, 0, {u"missing /lang"_s}},
        {{u"x.txt"_s, u"/nosuch"_s, u"y.txt"_s}, 0, {u"file x.txt"_s, u"unmatched /nosuch"_s}},
        {{u"-"_s}, 0, {u"unmatched -"_s}},
        {{u"/debug"_s, u"/nologo"_s}, SwitchId::Debug, {u"switch 115 debug="_s}},
    };
    for (const Case& c : cases) {
        RecordingParser parser;
        parser.refused = c.refused;
        EXPECT_FALSE(parser.Parse(argv(c.arguments))) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(parser.calls, c.calls);
        EXPECT_FALSE(parser.HasSwitch(u"lang"_s));
        EXPECT_TRUE(parser.m_bShowSplash);
    }
}

TEST(CommandLine, ValueIsTakenEvenWhenItLooksLikeASwitch)
{
    CCommandLineInfo info;
    // A switch that takes a value uses the next argument even when it starts with / or -, so
    // /nologo becomes the value of workspace.
    EXPECT_TRUE(info.Parse(argv({u"/preview"_s, u"-x"_s, u"/workspace"_s, u"/nologo"_s})));
    EXPECT_EQ(info.SwitchValue(u"preview"_s), u"-x"_s);
    EXPECT_EQ(info.SwitchValue(u"workspace"_s), u"/nologo"_s);
    EXPECT_TRUE(info.m_bShowSplash);
}

TEST(CommandLine, PlainArguments)
{
    CCommandLineInfo open;
    EXPECT_TRUE(open.Parse(argv({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s})));
    // Only the first file name is kept; b.txt and c.txt do not replace it.
    EXPECT_EQ(open.m_strFileName, u"a.txt"_s);
    EXPECT_EQ(open.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_TRUE(open.m_strPrinterName.isEmpty());

    CCommandLineInfo printTo;
    // /pt takes the file, printer, driver and port from the arguments that follow; the extra
    // argument does not make Parse fail.
    EXPECT_TRUE(printTo.Parse(argv({u"/pt"_s, u"f.txt"_s, u"printer"_s, u"driver"_s, u"port"_s, u"extra"_s})));
    EXPECT_EQ(printTo.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(printTo.m_strFileName, u"f.txt"_s);
    EXPECT_EQ(printTo.m_strPrinterName, u"printer"_s);
    EXPECT_EQ(printTo.m_strDriverName, u"driver"_s);
    EXPECT_EQ(printTo.m_strPortName, u"port"_s);

    CCommandLineInfo none;
    // With no arguments the shell command is FileNew.
    EXPECT_TRUE(none.Parse(argv({})));
    EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
}

TEST(CommandLine, ShellSwitches)
{
    struct Case
    {
        QString argument;
        int shellCommand;
        bool perUser, splash, embedded, automated;
    };
    // Each shell switch sets its command and flags but adds nothing to SwitchMap. The case of the
    // letters varies between rows to show that case is ignored.
    const Case cases[] = {
        {u"/p"_s, CCommandLineInfo::FilePrint, false, true, false, false},
        {u"/register"_s, CCommandLineInfo::AppRegister, false, true, false, false},
        {u"/Regserver"_s, CCommandLineInfo::AppRegister, false, true, false, false},
        {u"/RegisterPerUser"_s, CCommandLineInfo::AppRegister, true, true, false, false},
        {u"/RegserverPerUser"_s, CCommandLineInfo::AppRegister, true, true, false, false},
        {u"/Unregister"_s, CCommandLineInfo::AppUnregister, false, true, false, false},
        {u"/Unregserver"_s, CCommandLineInfo::AppUnregister, false, true, false, false},
        {u"/UnregisterPerUser"_s, CCommandLineInfo::AppUnregister, true, true, false, false},
        {u"/UnregserverPerUser"_s, CCommandLineInfo::AppUnregister, true, true, false, false},
        {u"/dde"_s, CCommandLineInfo::FileDDE, false, true, false, false},
        {u"/Embedding"_s, CCommandLineInfo::FileNew, false, false, true, false},
        {u"-automation"_s, CCommandLineInfo::FileNew, false, false, false, true},
        {u"/nologo"_s, CCommandLineInfo::FileNew, false, false, false, false},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        EXPECT_TRUE(info.Parse(argv({c.argument})));
        EXPECT_EQ(info.m_nShellCommand, c.shellCommand) << c.argument.toStdString();
        EXPECT_EQ(info.m_bRegisterPerUser, c.perUser) << c.argument.toStdString();
        EXPECT_EQ(info.m_bShowSplash, c.splash) << c.argument.toStdString();
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded) << c.argument.toStdString();
        EXPECT_EQ(info.m_bRunAutomated, c.automated) << c.argument.toStdString();
        EXPECT_TRUE(info.SwitchMap().isEmpty()) << c.argument.toStdString();
    }
}

TEST(CommandLine, SlashPathsAreFileNames)
{
    QTemporaryDir dir;
    const QString existingFolder = QDir::rootPath() + u"tmp"_s;
    ASSERT_TRUE(QDir(existingFolder).exists());
    struct Case { QString argument; bool isSwitch; };
    // A slash argument counts as a file name when it has a further slash or names an existing
    // path, as /tmp does. A leading dash always makes a switch, and @file is not a switch.
    const Case cases[] = {
        {u"/home/u/x.qadb"_s, false},
        {u"/lang"_s, true},
        {u"/nologo"_s, true},
        {existingFolder, false},
        {dir.path(), false},
        {u"-x/y"_s, true},
        {u"x.qadb"_s, false},
        {u"@file"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommandLineParser::IsSwitch(c.argument), c.isSwitch) << c.argument.toStdString();

    CCommandLineInfo info;
    EXPECT_TRUE(info.Parse(argv({u"/lang"_s, u"1031"_s, u"/home/u/x.qadb"_s})));
    EXPECT_EQ(info.m_strFileName, u"/home/u/x.qadb"_s);
    EXPECT_EQ(info.SwitchValue(u"lang"_s), u"1031"_s);
}

TEST(CommandLine, SecondParseStartsFromAnEmptyList)
{
    CCommandLineInfo info;
    ASSERT_TRUE(info.Parse(argv({u"/lang"_s, u"1031"_s})));
    // The second parse replaces Arguments() but keeps the switch values from the first.
    ASSERT_TRUE(info.Parse(argv({u"/debug"_s})));
    EXPECT_EQ(info.Arguments(), QStringList{u"/debug"_s});
    // What the first parse set stays.
    EXPECT_EQ(info.SwitchValue(u"lang"_s), u"1031"_s);
    EXPECT_TRUE(info.HasSwitch(u"debug"_s));
}

TEST(CommandLine, ProgramTables)
{
    // A program's own table, as Duzedorivu's.
    static constexpr SwitchTableRow table[] = {
        {u"nologo", SwitchId::NoLogo, false},
        {u"lang", SwitchId::Lang, true},
        {u"id", 300, true},
    };
    CCommandLineInfo info(table);
    EXPECT_TRUE(info.Parse(argv({u"/lang"_s, u"1031"_s, u"/ID"_s, u"ITEM1"_s, u"db.qadb"_s})));
    EXPECT_EQ(info.SwitchValue(u"id"_s), u"ITEM1"_s);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    CCommandLineInfo refuses(table);
    EXPECT_FALSE(refuses.Parse(argv({u"/pt"_s})));
}

TEST(CommandLine, ProcessWideDefaultTable)
{
    static constexpr SwitchTableRow helpTable[] = {
        {u"ctx", 101, true}, {u"item", 102, true}, {u"pid", 103, true}, {u"lang", 116, true}, {u"exit", 104, false},
    };
    // Until it is changed, the default table is the suite table.
    EXPECT_EQ(CCommandLineParser::DefaultSwitchTable().data(), CCommandLineParser::SuiteSwitchTable().data());
    // Applies to every CCommandLineInfo built later that is not given its own table.
    // ResetDefaultSwitchTable below brings the suite table back, which accepts /pt and refuses
    // /pid.
    CCommandLineParser::SetDefaultSwitchTable(helpTable);

    CCommandLineInfo info;
    EXPECT_TRUE(info.Parse(argv({u"/pid"_s, u"42"_s, u"/lang"_s, u"1031"_s, u"help.kvhlp"_s})));
    EXPECT_EQ(info.SwitchValue(u"lang"_s), u"1031"_s);
    EXPECT_EQ(info.m_strFileName, u"help.kvhlp"_s);
    CCommandLineInfo suiteSwitch;
    EXPECT_FALSE(suiteSwitch.Parse(argv({u"/pt"_s})));

    CCommandLineParser::ResetDefaultSwitchTable();
    CCommandLineInfo again;
    EXPECT_TRUE(again.Parse(argv({u"/pt"_s})));
    EXPECT_FALSE(again.Parse(argv({u"/pid"_s, u"42"_s})));
}

TEST(CommandLine, WholeCommandLineIsSplitByWindowsRules)
{
    CCommandLineInfo info;
    // The first token is the program, quoted because of its blank. Backslashes in paths stay as
    // typed, and \" gives a literal quote, so x\"y becomes x"y.
    EXPECT_TRUE(info.Parse(u"\"C:\\Program Files\\Prog.exe\" /lang 1031 \"C:\\My Files\\a b.kvhlp\" x\\\"y"_s));
    EXPECT_EQ(info.SwitchValue(u"lang"_s), u"1031"_s);
    EXPECT_EQ(info.Arguments(), (QStringList{u"/lang"_s, u"1031"_s, u"C:\\My Files\\a b.kvhlp"_s, u"x\"y"_s}));
    EXPECT_EQ(info.m_strFileName, u"C:\\My Files\\a b.kvhlp"_s);
}

// Response files.

struct TokenCase
{
    QString text;
    bool ok;
    QStringList tokens;
};

// Lets gtest show a failing case as its quoted text.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class TokenizeTest : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeTest, Tokens)
{
    QStringList tokens;
    EXPECT_EQ(CCommandLineParser::TokenizeResponseText(GetParam().text, tokens), GetParam().ok);
    EXPECT_EQ(tokens, GetParam().tokens);
}

// Any whitespace separates tokens. A quote starts a new token and its closing quote ends it, and
// "" gives an empty token. A ; that begins a line comments out the rest of that line, quotes
// included, while a ; inside a token stays. A quote left open at a newline or at the end makes the
// result false and keeps only the tokens read before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, TokenizeTest,
    testing::Values(
        TokenCase{{}, true, {}},
        TokenCase{u" \t\r\n\v\f "_s, true, {}},
        TokenCase{u"a b\tc\r\nd"_s, true, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        TokenCase{u"a\"b c\""_s, true, {u"a"_s, u"b c"_s}},
        TokenCase{u"\"\" x"_s, true, {QString(), u"x"_s}},
        TokenCase{u"\"/path with blanks/f.txt\"next"_s, true, {u"/path with blanks/f.txt"_s, u"next"_s}},
        TokenCase{u"; a comment \"with quote\nx ;y\n  ;z"_s, true, {u"x"_s}},
        TokenCase{u"x;y"_s, true, {u"x;y"_s}},
        TokenCase{u"a \"b\nc\" d"_s, false, {u"a"_s}},
        TokenCase{u"a \"bc"_s, false, {u"a"_s}},
        TokenCase{u"a\""_s, false, {u"a"_s}}));

// Collects what is shown to the person.
class RecordingReporter : public IErrorReporter
{
public:
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

class ResponseFileTest : public testing::Test
{
protected:
    // The reporter is removed in TearDown so no later test reports into this fixture's freed
    // recorder.
    void SetUp() override { SetUserMessageReporter(&m_messages); }
    void TearDown() override { SetUserMessageReporter(nullptr); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // Two bytes per QChar, in the chosen byte order, with no byte-order mark.
    static QByteArray utf16(const QString& text, bool bigEndian)
    {
        QByteArray bytes;
        for (QChar c : text) {
            const auto hi = static_cast<char>(c.unicode() >> 8);
            const auto lo = static_cast<char>(c.unicode() & 0xFF);
            bytes += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
        }
        return bytes;
    }

    QTemporaryDir m_dir;
    RecordingReporter m_messages;
};

TEST_F(ResponseFileTest, EncodingsGiveTheSameResult)
{
    // "M\xFCller" is "Müller" in the 8-bit file.
    const QString text = u"; options\r\n/lang 1031\r\n\"/data/M\u00FCller quiz/x.qadb\"\r\n/preview \"a b\"\r\n"_s;
    const QByteArray eightBit =
        "; options\r\n/lang 1031\r\n\"/data/M\xFCller quiz/x.qadb\"\r\n/preview \"a b\"\r\n";
    // The same text as 8-bit, UTF-8 with its mark, UTF-16 little- and big-endian with marks, and
    // UTF-16 without a mark. Every form must give the same tokens.
    const QByteArray files[] = {
        eightBit,
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        QByteArray("\xFF\xFE", 2) + utf16(text, false),
        QByteArray("\xFE\xFF", 2) + utf16(text, true),
        // UTF-16 without a mark, known by its many zero high bytes.
        utf16(text, false),
    };
    int n = 0;
    for (const QByteArray& bytes : files) {
        const QString path = write(u"r%1.rsp"_s.arg(n++), bytes);
        CCommandLineInfo info;
        EXPECT_TRUE(info.Parse(argv({u"@"_s + path}))) << path.toStdString();
        EXPECT_EQ(info.Arguments(),
                  (QStringList{u"/lang"_s, u"1031"_s, u"/data/M\u00FCller quiz/x.qadb"_s, u"/preview"_s, u"a b"_s}));
        EXPECT_EQ(info.SwitchValue(u"lang"_s), u"1031"_s);
        EXPECT_EQ(info.SwitchValue(u"preview"_s), u"a b"_s);
        EXPECT_EQ(info.m_strFileName, u"/data/M\u00FCller quiz/x.qadb"_s);
    }
    // No form counts as unreadable, so nothing is reported.
    EXPECT_TRUE(m_messages.texts.isEmpty());
}

TEST_F(ResponseFileTest, TokensStandWhereTheFileIsNamed)
{
    const QString path = write(u"mid.rsp"_s, "/lang 1031");
    RecordingParser parser;
    EXPECT_TRUE(parser.Parse(argv({u"first.txt"_s, u"@"_s + path, u"/debug"_s})));
    // The file's tokens take the place of the @ argument, between first.txt and /debug.
    EXPECT_EQ(parser.Arguments(), (QStringList{u"first.txt"_s, u"/lang"_s, u"1031"_s, u"/debug"_s}));
}

TEST_F(ResponseFileTest, TextEndsAtTheFirstNul)
{
    const QString path = write(u"nul.rsp"_s, QByteArray("a.txt\0/nosuch", 13));
    CCommandLineInfo info;
    EXPECT_TRUE(info.Parse(argv({u"@"_s + path})));
    // The NUL ends the text, so /nosuch is never seen and Parse succeeds.
    EXPECT_EQ(info.Arguments(), QStringList{u"a.txt"_s});
}

TEST_F(ResponseFileTest, UnreadableFileIsReportedAndStopsTheParse)
{
    // Each with the reason the person can act on.
    struct Case { QString path; QString says; };
    // A missing file, a folder, and /dev/zero, which never ends and so is too large.
    const Case cases[] = {
        {m_dir.filePath(u"missing.rsp"_s), u"was not found"_s},
        {m_dir.path(), u"Is a directory"_s},
        {u"/dev/zero"_s, u"File too large"_s},
    };
    for (const Case& c : cases) {
        m_messages.texts.clear();
        RecordingParser parser;
        EXPECT_FALSE(parser.Parse(argv({u"a.txt"_s, u"@"_s + c.path, u"b.txt"_s})));
        // Even a.txt, which comes before the @ argument, is never passed on; the file is read
        // before any operation is called.
        EXPECT_TRUE(parser.calls.isEmpty()) << "nothing is parsed, OnEnd not called";
        ASSERT_EQ(m_messages.texts.size(), 1);
        const QString& text = m_messages.texts[0];
        EXPECT_TRUE(text.contains(c.path)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"Disk full"_s) || text.contains(u"Access to"_s)) << text.toStdString();
    }
}

TEST_F(ResponseFileTest, UnterminatedQuoteKeepsTheTokensReadButParsesNothing)
{
    const QString path = write(u"bad.rsp"_s, "x.txt \"open\nend\"");
    RecordingParser parser;
    EXPECT_FALSE(parser.Parse(argv({u"@"_s + path})));
    // The token read before the open quote is kept in Arguments(), yet no operation runs and,
    // unlike an unreadable file, nothing is reported.
    EXPECT_EQ(parser.Arguments(), QStringList{u"x.txt"_s});
    EXPECT_TRUE(parser.calls.isEmpty());
    EXPECT_TRUE(parser.m_strFileName.isEmpty());
    EXPECT_TRUE(m_messages.texts.isEmpty());
}

} // namespace
