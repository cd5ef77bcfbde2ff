// ctest-label: helpviewer
// Guidescope's command line: its own five switches as the process-wide
// table, the values they carry, a second parse of a forwarded line with the
// same object, and the hand-over's quoting and message form.
#include "guidescope/core/hand_over.h"
#include "guidescope/core/my_command_line.h"
#include "platform/winapi/command_line.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Before each test, SetUp makes Guidescope's switch table the process-wide default. TearDown
// restores the earlier default so the table does not carry over into other suites in the same
// process.
class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override { CCommandLineParser::SetDefaultSwitchTable(CMyCommandLine::GuidescopeSwitchTable()); }
    void TearDown() override { CCommandLineParser::ResetDefaultSwitchTable(); }
};

// One row of the table test. Fields after parses are compared only when Parse succeeds, so
// rejected rows leave them value-initialised.
struct Case
{
    QStringList arguments;
    bool parses;
    QString package;
    QString context;
    QString topic;
    // Expected /pid value: "abc" gives 0 and "-5x" gives -5, a sign and leading digits only.
    int32_t processId;
    bool exit;
    QString lang;
};

TEST_F(CommandLineTest, SwitchesAndValues)
{
    // Switches match regardless of case and with either '-' or '/'. Only the first file name
    // becomes the package, so "second.kvhlp" is dropped.
    const QList<Case> cases{
        {{u"/pid"_s, u"12"_s, u"/lang"_s, u"1031"_s, u"/ctx"_s, u"17"_s, u"/h/Editor.kvhlp"_s}, true, u"/h/Editor.kvhlp"_s,
         u"17"_s, {}, 12, false, u"1031"_s},
        {{u"-ITEM"_s, u"INTRO?page=2"_s, u"Pkg.kvhlp"_s, u"second.kvhlp"_s}, true, u"Pkg.kvhlp"_s, {}, u"INTRO?page=2"_s, 0,
         false, {}},
        {{u"/pid"_s, u"abc"_s, u"/Exit"_s}, true, {}, {}, {}, 0, true, {}},
        {{u"/pid"_s, u"-5x"_s, u"p.kvhlp"_s}, true, u"p.kvhlp"_s, {}, {}, -5, false, {}},
        // The suite's switches are unknown here.
        {{u"/pt"_s, u"printer"_s, u"p.kvhlp"_s}, false},
        {{u"/Register"_s}, false},
        {{u"/nologo"_s, u"p.kvhlp"_s}, false},
        // A switch that takes a value standing last.
        {{u"p.kvhlp"_s, u"/pid"_s}, false},
        {{u"/item"_s}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        CMyCommandLine line;
        // The program name goes in as argument zero, as the process would receive it. A wrong
        // verdict stops the whole test at that row.
        ASSERT_EQ(line.Parse(QStringList{u"Guidescope"_s} + c.arguments), c.parses);
        if (!c.parses)
            continue;
        EXPECT_EQ(line.m_strFileName, c.package);
        EXPECT_EQ(line.m_context, c.context);
        EXPECT_EQ(line.m_topic, c.topic);
        EXPECT_EQ(line.m_processId, c.processId);
        EXPECT_EQ(line.m_exit, c.exit);
        EXPECT_EQ(line.Language(), c.lang);
    }

    // The shared start parses again with the default table: Guidescope's.
    CCommandLineInfo shared;
    ASSERT_TRUE(shared.Parse(QStringList{u"Guidescope"_s, u"/pid"_s, u"3"_s, u"/lang"_s, u"3082"_s, u"p.kvhlp"_s}));
    EXPECT_EQ(shared.SwitchValue(u"lang"_s), u"3082"_s);
    CCommandLineInfo sharedRejects;
    EXPECT_FALSE(sharedRejects.Parse(QStringList{u"Guidescope"_s, u"/pt"_s, u"x"_s}));
}

TEST_F(CommandLineTest, AForwardedLineStartsFromNothing)
{
    CMyCommandLine line;
    // Parse also takes one whole string and splits it like a command line.
    ASSERT_TRUE(line.Parse(u"Guidescope /pid 7 /lang 1031 /item TOPIC?x /exit a.kvhlp"_s));
    QString topic;
    QString suffix;
    // SplitTopic cuts m_topic at the '?': "TOPIC?x" gives "TOPIC" and "x".
    line.SplitTopic(topic, suffix);
    EXPECT_EQ(topic, u"TOPIC"_s);
    EXPECT_EQ(suffix, u"x"_s);

    // After Reset, no field from the first line survives. Arguments then holds only what follows
    // the program name.
    line.Reset();
    ASSERT_TRUE(line.Parse(u"Guidescope /ctx 5 b.kvhlp"_s));
    EXPECT_EQ(line.m_strFileName, u"b.kvhlp"_s);
    EXPECT_EQ(line.m_context, u"5"_s);
    EXPECT_TRUE(line.m_topic.isEmpty());
    EXPECT_EQ(line.m_processId, 0);
    EXPECT_FALSE(line.m_exit);
    EXPECT_TRUE(line.Language().isEmpty());
    EXPECT_EQ(line.Arguments(), (QStringList{u"/ctx"_s, u"5"_s, u"b.kvhlp"_s}));
}

TEST_F(CommandLineTest, HandedOverLinesSplitBackIntoTheSameArguments)
{
    const QStringList arguments{u"/opt/my help/Guidescope"_s,
                                u"/item"_s,
                                u"with blank"_s,
                                u"say \"hi\""_s,
                                u"back\\\\\"slash"_s,
                                u"C:\\trailing\\"_s,
                                u""_s,
                                u"Übersicht-ñ-日本"_s,
                                u"/home/u/Hilfe Paket.kvhlp"_s};
    // Each argument is quoted so that splitting the line restores the list exactly. The cases
    // cover blanks, quotes, backslashes before a quote, a trailing backslash, an empty argument
    // and non-Latin text.
    const QString line = HandOver::CommandLine(arguments);
    EXPECT_EQ(WinApi::splitCommandLine(line), arguments);

    // As the message carries it: UTF-16 with its terminating zero.
    const QByteArray message = HandOver::Encode(line);
    // A line of 10 UTF-16 units gives 22 bytes: two per unit plus two for the zero.
    EXPECT_EQ(message.size(), (line.size() + 1) * 2);
    EXPECT_EQ(HandOver::Decode(message), line);

    CMyCommandLine parsed;
    ASSERT_TRUE(parsed.Parse(*HandOver::Decode(message)));
    // The argument after /item becomes the topic, and the next one the package file name.
    EXPECT_EQ(parsed.m_topic, u"with blank"_s);
    EXPECT_EQ(parsed.m_strFileName, u"say \"hi\""_s);

    // No terminating zero, or half a character: not a command line.
    EXPECT_FALSE(HandOver::Decode(message.left(message.size() - 2)));
    EXPECT_FALSE(HandOver::Decode(message.left(message.size() - 1)));
    EXPECT_FALSE(HandOver::Decode(QByteArray()));
    // Two zero bytes are only the terminator, so they decode to an empty line, not to a failure.
    EXPECT_EQ(HandOver::Decode(QByteArray(2, '\0')), QString());
}

} // namespace
