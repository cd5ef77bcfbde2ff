// ctest-label: questions;dzoptions
// The word list of a database translation, the translation from it and the
// logic copied into another database.
#include "question_fixture.h"

#include "framework/core/file_exception.h"
#include "model/questions/word_list.h"
#include "model/questions/qa_messages.h"
#include "platform/winapi/code_page.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

namespace {

// Texts that a naive list would break: quotes, LF, CR LF, ";", tabs, a
// literal "\n", a parent step and a trailing backslash. A group title
// equals a question's text, so it is listed once and translated in both.
const char kTricky[] = R"(<?xml version="1.0" encoding="utf-8"?>
<questestinterop version="200">
  <global version="100">
    <feedback ident="qafb001" class="qaempty">Please "select" an answer!</feedback>
    <feedback ident="qafb300" class="qafailed">Wrong; try again&#13;&#10;next line</feedback>
  </global>
  <metadata><comment>Kept in C:\new\tables</comment></metadata>
  <item ident="QA1" title="Group &quot;one&quot;; first">
    <item ident="QA2" title="Tabs&#9;inside" type="1" score="1" version="1">
      <text>Line one&#10;line two</text>
      <hint>Ends in a backslash\</hint>
      <answer sel="1">Windows&#13;&#10;line</answer>
      <answer sel="0">Literal \n stays</answer>
      <feedback ident="fbq" class="qaitem">Item feedback "quoted"</feedback>
      <metadata><comment>..\res</comment></metadata>
      <material><item ident="M1" count="2">Map; "Europe"</item></material>
    </item>
    <item ident="QA3" title="Line one&#10;line two"/>
  </item>
  <matcol><material desc="Kit"><item ident="M2" count="1">Compass\</item></material></matcol>
</questestinterop>
)";

// Each test gets a fresh copy of kTricky in its own temporary folder, loaded into database, with
// messages catching every user message.
class WordListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is set before loading, so messages from Load and from the tests are recorded;
        // TearDown clears it again.
        SetUserMessageReporter(&messages);
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("tricky.qadb"));
        ASSERT_TRUE(TestSupport::writeFile(path, kTricky));
        ASSERT_TRUE(database.Load(path));
        // The questions in the form the model writes them, so that the
        // translation's own rewrite changes no element.
        for (const char* ident : {"QA2"}) {
            // QA2 is read into a question object and saved back, so the document already holds the
            // model's own form of it. Without this step, Translate's rewrite of the question would
            // change the XML even for an identity list.
            std::unique_ptr<CItemQA> item = database.CreateItem(QString::fromLatin1(ident));
            ASSERT_TRUE(item && database.SaveItem(*item));
        }
        // This clears the flag set by the save, so each test sees only the changes it makes
        // itself.
        database.modified = false;
    }
    void TearDown() override { SetUserMessageReporter(nullptr); }

    QString File(const QString& name) const { return folder.filePath(name); }
    QString Xml() const { return XmlGetXml(database.document); }

    // A list with a second column: each written line followed by its translation field.
    QString WithTranslations(const QString& written, const std::function<QString(const QString&)>& translate)
    {
        QStringList lines = written.split(QStringLiteral("\r\n"));
        for (int i = 1; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            QStringList sources;
            QStringList ignored;
            // Each line is parsed as a list of its own: the header h is put in front and a dummy
            // translation x is added, because rows with an empty translation are dropped. This
            // turns the escaped line back into its source text, for example "Hund" into Hund.
            WordList::Parse(QStringLiteral("h\n") + lines[i] + QStringLiteral(";\"x\""), sources, ignored);
            EXPECT_EQ(sources.size(), 1) << lines[i].toStdString();
            // The translation is quoted and escaped the same way as the source before being added
            // after the semicolon.
            lines[i] += u';' + WordList::QuoteText(translate(sources.value(0)));
        }
        return lines.join(QStringLiteral("\r\n"));
    }

    bool WriteUtf16(const QString& name, const QString& text)
    {
        // The file is written as little-endian UTF-16: the FF FE mark, then the text's code units
        // copied as they lie in memory.
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return TestSupport::writeFile(File(name), bytes);
    }

    MessageRecorder messages;
    QTemporaryDir folder;
    QString path;
    CDatabaseQA database;
};

// An empty array is returned when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(WordListTest, CollectsEveryTextOnceInListOrder)
{
    // QA3's title is the same text as QA2's text, so it appears only once, at index 2. The
    // material desc Kit and the count attributes are not part of the list.
    const QStringList expected{
        // Group, then the question's own texts, the second group's title
        // being already listed; then feedback, comments and material rows.
        QStringLiteral("Group \"one\"; first"), QStringLiteral("Tabs\tinside"), QStringLiteral("Line one\nline two"),
        QStringLiteral("Ends in a backslash\\"), QStringLiteral("Windows\r\nline"), QStringLiteral("Literal \\n stays"),
        QStringLiteral("Please \"select\" an answer!"), QStringLiteral("Wrong; try again\r\nnext line"),
        QStringLiteral("Item feedback \"quoted\""), QStringLiteral("Kept in C:\\new\\tables"), QStringLiteral("..\\res"),
        QStringLiteral("Map; \"Europe\""), QStringLiteral("Compass\\")};
    EXPECT_EQ(WordList::CollectTexts(database), expected);
}

TEST_F(WordListTest, IsWrittenAsUtf16WithCrLfAndEscapes)
{
    const QString list = database.path + QStringLiteral(".txt");
    // The list is written beside the database and named after it with .txt added.
    ASSERT_TRUE(WordList::Write(database, list));
    const QByteArray bytes = readAll(list);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // The two mark bytes are skipped, and the rest is read as UTF-16 code units, half as many as
    // the remaining bytes.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("Source Text;Translated Text"));
    // In the file, a line feed is written as backslash n, CR LF as backslash r backslash n, each
    // backslash is doubled, and each quote inside the quoted field is doubled. So Literal \n stays
    // is written as "Literal \\n stays".
    EXPECT_TRUE(lines.contains(QStringLiteral("\"Line one\\nline two\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"Windows\\r\\nline\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"Literal \\\\n stays\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"Group \"\"one\"\"; first\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"Compass\\\\\"")));
    EXPECT_EQ(lines.last(), QString()) << "every line ends in CR LF";
    // The pattern matches any LF not preceded by CR, so a line break left unescaped inside a text
    // would fail here.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n")))) << "no bare line feed";
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(WordListTest, AnIdentityListReadsBackEveryTextAndChangesNothing)
{
    // An identity list maps every text to itself. After Translate, the texts and the XML must be
    // exactly as before.
    const QStringList before = WordList::CollectTexts(database);
    const QString xmlBefore = Xml();
    const QString written = WordList::Compose(before);
    ASSERT_TRUE(WriteUtf16(QStringLiteral("identity.txt"),
                           WithTranslations(written, [](const QString& text) { return text; })));

    QStringList sources;
    QStringList translations;
    ASSERT_TRUE(WordList::Read(File(QStringLiteral("identity.txt")), sources, translations, nullptr));
    EXPECT_EQ(sources, before);
    EXPECT_EQ(translations, before);

    ASSERT_TRUE(database.Translate(File(QStringLiteral("identity.txt"))));
    // Translate sets modified even though no text changes, which is why SetUp cleared the flag
    // after saving QA2.
    EXPECT_TRUE(database.modified);
    EXPECT_EQ(WordList::CollectTexts(database), before);
    EXPECT_EQ(Xml(), xmlBefore);
}

TEST_F(WordListTest, ATranslatedListChangesExactlyTheListedTexts)
{
    const QStringList before = WordList::CollectTexts(database);
    // Every second text gets a translation; the rest keep an empty one
    // (skipped) or are missing from the list.
    QSet<QString> translated;
    // The even indexes 0, 2, ..., 12 of the 13 texts are translated. The odd ones get an empty
    // translation, which the reader drops, so they keep their text.
    for (int i = 0; i < before.size(); i += 2)
        translated.insert(before[i]);
    const QString list = WithTranslations(WordList::Compose(before), [&](const QString& text) {
        return translated.contains(text) ? QStringLiteral("DE ") + text : QString();
    });
    ASSERT_TRUE(WriteUtf16(QStringLiteral("de.txt"), list));
    ASSERT_TRUE(database.Translate(File(QStringLiteral("de.txt"))));

    QStringList expected;
    for (const QString& text : before)
        expected << (translated.contains(text) ? QStringLiteral("DE ") + text : text);
    EXPECT_EQ(WordList::CollectTexts(database), expected);
    // The places themselves: group title, question text shared with the
    // second group's title, answers, feedback, comments, material names.
    const auto text = [&](const char* query) { return XmlGetText(XmlSelectSingleNode(database.document, QString::fromLatin1(query))); };
    // QA1's title is text 0. QA3's title is the same text as QA2's text, text 2, so both places
    // receive the DE version.
    EXPECT_EQ(XmlGetAttribute(database.SelectItem(QStringLiteral("QA1")), QStringLiteral("title")),
              QStringLiteral("DE Group \"one\"; first"));
    EXPECT_EQ(text("//item[@ident='QA2']/text"), QStringLiteral("DE Line one\nline two"));
    EXPECT_EQ(XmlGetAttribute(database.SelectItem(QStringLiteral("QA3")), QStringLiteral("title")),
              QStringLiteral("DE Line one\nline two"));
    EXPECT_EQ(text("//item[@ident='QA2']/answer[1]"), QStringLiteral("DE Windows\r\nline"));
    EXPECT_EQ(text("//item[@ident='QA2']/answer[2]"), QStringLiteral("Literal \\n stays"));
    EXPECT_EQ(text("//global/feedback[1]"), QStringLiteral("DE Please \"select\" an answer!"));
    EXPECT_EQ(text("//item[@ident='QA2']/feedback"), QStringLiteral("DE Item feedback \"quoted\""));
    // The root comment is text 9, an odd index, so it keeps its original; ..\res is text 10 and is
    // translated.
    EXPECT_EQ(text("/questestinterop/metadata/comment"), QStringLiteral("Kept in C:\\new\\tables"));
    EXPECT_EQ(text("//item[@ident='QA2']/metadata/comment"), QStringLiteral("DE ..\\res"));
    EXPECT_EQ(text("//material/item[@ident='M1']"), QStringLiteral("Map; \"Europe\""));
    EXPECT_EQ(text("//matcol/material/item"), QStringLiteral("DE Compass\\"));
}

TEST_F(WordListTest, AnUnreadableListShowsTheFileErrorAndChangesNothing)
{
    const QString xmlBefore = Xml();
    // A missing list makes Translate fail with exactly one message, naming the file. The document
    // and the modified flag stay unchanged.
    EXPECT_FALSE(database.Translate(File(QStringLiteral("missing.txt"))));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("missing.txt")));
    EXPECT_EQ(Xml(), xmlBefore);
    EXPECT_FALSE(database.modified);
}

TEST_F(WordListTest, AListThatCannotBeCreatedIsReportedAndNothingIsWritten)
{
    // The folder of the list is a file: no list can be made there.
    ASSERT_TRUE(TestSupport::writeFile(File(QStringLiteral("blocked")), "x"));
    // Here "blocked" is a file, not a folder, so a list below it cannot be created.
    const QString list = File(QStringLiteral("blocked/tricky.qadb.txt"));
    EXPECT_FALSE(WordList::Write(database, list));
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_FALSE(QFile::exists(list));
    // The blocking file still holds its single x, so the failed write did not overwrite it.
    EXPECT_EQ(readAll(File(QStringLiteral("blocked"))), QByteArray("x"));
}

TEST(WordListEscapes, EveryTextReadsBackAsWritten)
{
    // Each text is quoted as both source and translation below a header line and then parsed back.
    // The cases cover a literal backslash n, a real LF and CR LF, a lone backslash r, trailing and
    // doubled backslashes, doubled quotes and a Windows path.
    for (const QString& text : {QStringLiteral("plain"), QStringLiteral("a\\nb"), QStringLiteral("a\nb"),
                                QStringLiteral("a\r\nb"), QStringLiteral("\\r"), QStringLiteral("end\\"),
                                QStringLiteral("\\\\"), QStringLiteral("q\"\"q"), QStringLiteral("C:\\x\\new")}) {
        QStringList sources;
        QStringList translations;
        WordList::Parse(QStringLiteral("h\r\n") + WordList::QuoteText(text) + u';' + WordList::QuoteText(text),
                        sources, translations);
        ASSERT_EQ(sources.size(), 1) << text.toStdString();
        EXPECT_EQ(sources[0], text);
        EXPECT_EQ(translations[0], text);
    }
    // A translator's backslash before any other letter stays as typed.
    EXPECT_EQ(WordList::UnescapeText(QStringLiteral("C:\\x\\n\\\\y\\")), QStringLiteral("C:\\x\n\\y\\"));
}

namespace {
// One file case: its raw bytes and the source and translation lists that Read must return for
// them.
struct ListCase
{
    const char* name;
    QByteArray bytes;
    QStringList sources;
    QStringList translations;
};

// The code units are copied in memory order, optionally after the FF FE mark.
QByteArray utf16(const QString& text, bool mark)
{
    QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// Käse is not ASCII, so each encoding case passes only if its bytes are decoded with the matching
// encoding.
const QString kBody = QStringLiteral("Source Text;Translated Text\r\n\"Hund\";\"dog\"\r\n\"Käse\";\"cheese\"\r\n");
} // namespace

TEST(WordListFiles, EncodingsSeparatorsAndBrokenLines)
{
    const QStringList two{QStringLiteral("Hund"), QStringLiteral("Käse")};
    const QStringList twoOut{QStringLiteral("dog"), QStringLiteral("cheese")};
    // The cases cover the encodings and the separator taken from the header, tab or semicolon.
    // Rows are dropped for a stray quote after a quoted field, an empty translation or an empty
    // source. A repeated source is kept twice, in order. A file with only a header, or with no
    // bytes at all, still reads successfully with empty lists.
    const std::vector<ListCase> cases{
        {"UTF-16 with mark", utf16(kBody, true), two, twoOut},
        {"UTF-16 without mark", utf16(kBody, false), two, twoOut},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + kBody.toUtf8(), two, twoOut},
        {"ANSI", WinApi::wideToMultiByte(WinApi::CodePage::Western, kBody), two, twoOut},
        {"tab header", utf16(QStringLiteral("Source Text\tTranslated Text\r\n\"a;b\"\tx\r\nHund\tdog\r\n"), true),
         {QStringLiteral("a;b"), QStringLiteral("Hund")}, {QStringLiteral("x"), QStringLiteral("dog")}},
        {"quoted separator", utf16(QStringLiteral("h;h\r\n\"a;b\";x\r\n"), true), {QStringLiteral("a;b")}, {QStringLiteral("x")}},
        {"unquoted a;b", utf16(QStringLiteral("h;h\r\na;b\r\n"), true), {QStringLiteral("a")}, {QStringLiteral("b")}},
        {"stray quote, empty translation, empty source",
         utf16(QStringLiteral("h;h\r\n\"a\"b;c\r\n\"x\";\r\n;\"y\"\r\n\"ok\";\"fine\"\r\n"), true),
         {QStringLiteral("ok")}, {QStringLiteral("fine")}},
        {"repeated source kept in order", utf16(QStringLiteral("h\r\nx;1\r\nx;2\r\n"), true),
         {QStringLiteral("x"), QStringLiteral("x")}, {QStringLiteral("1"), QStringLiteral("2")}},
        {"header only", utf16(QStringLiteral("Source Text;Translated Text"), true), {}, {}},
        {"empty file", QByteArray(), {}, {}},
    };
    QTemporaryDir folder;
    for (const ListCase& c : cases) {
        // Every case is written to the same list.txt inside one temporary folder.
        const QString path = folder.filePath(QStringLiteral("list.txt"));
        ASSERT_TRUE(TestSupport::writeFile(path, c.bytes));
        QStringList sources;
        QStringList translations;
        // Read must succeed for every case, including the empty file; the names mark which case
        // failed.
        ASSERT_TRUE(WordList::Read(path, sources, translations, nullptr)) << c.name;
        EXPECT_EQ(sources, c.sources) << c.name;
        EXPECT_EQ(translations, c.translations) << c.name;
    }
}

TEST(WordListFiles, AHundredThousandLinesAndALineOfOneMegabyte)
{
    QString text = QStringLiteral("Source Text;Translated Text\r\n");
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("\"text %1\";\"Text %1\"\r\n").arg(i);
    // 1 << 20 is 1048576 characters. This line follows the 100000 numbered lines, which gives
    // 100001 sources, and translation 99999 is the last numbered one.
    const QString megabyte(1 << 20, u'x');
    text += u'"' + megabyte + QStringLiteral("\";\"y\"\r\n");
    QStringList sources;
    QStringList translations;
    WordList::Parse(text, sources, translations);
    ASSERT_EQ(sources.size(), 100001);
    EXPECT_EQ(sources.last().size(), 1 << 20);
    EXPECT_EQ(translations[99999], QStringLiteral("Text 99999"));
}

// ---- Applying the logic to another database

namespace {
// In the source, Q1, Q2 and Q3 carry logic, Q4 has only gap definitions in a wizard, and Q5 has
// nothing to copy.
const char kSource[] = R"(<?xml version="1.0" encoding="utf-8"?>
<questestinterop version="200">
  <item ident="Q1" title="Same logic" type="1"><resprocessing><condition score="1"><eval>CHECK(1)</eval></condition></resprocessing></item>
  <item ident="Q2" title="Missing there" type="1"><resprocessing><condition score="2"><eval>CHECK(2)</eval></condition></resprocessing></item>
  <item ident="Q3" title="No logic there" type="1"><resprocessing><condition score="3"><eval>CHECK(3)</eval></condition></resprocessing></item>
  <item ident="Q4" title="Gaps only" type="3"><wizard><gap n="1"/></wizard></item>
  <item ident="Q5" title="Nothing to copy" type="1"/>
</questestinterop>
)";
// In the target, Q1 has old logic, Q3 has none, Q4 has an empty condition and old gaps, Q5 has its
// own condition, and Q2 does not exist.
const char kTarget[] = R"(<?xml version="1.0" encoding="utf-8"?>
<questestinterop version="200">
  <item ident="Q1" title="Same logic" type="1"><text>T1</text><resprocessing><condition score="9"><eval>OLD</eval></condition></resprocessing></item>
  <item ident="Q3" title="No logic there" type="1"><text>T3</text></item>
  <item ident="Q4" title="Gaps only" type="3"><resprocessing><condition/></resprocessing><wizard><gap n="old"/></wizard></item>
  <item ident="Q5" title="Nothing to copy" type="1"><resprocessing><condition score="5"/></resprocessing></item>
</questestinterop>
)";

} // namespace

TEST(ApplyLogic, CopiesLogicAndReportsMissingQuestionsAndLogic)
{
    CDatabaseQA source;
    CDatabaseQA target;
    QTemporaryDir folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.filePath(QStringLiteral("s.qadb")), kSource));
    ASSERT_TRUE(TestSupport::writeFile(folder.filePath(QStringLiteral("t.qadb")), kTarget));
    ASSERT_TRUE(source.Load(folder.filePath(QStringLiteral("s.qadb"))));
    ASSERT_TRUE(target.Load(folder.filePath(QStringLiteral("t.qadb"))));
    const QString sourceXml = XmlGetXml(source.document);

    // ApplyLogic adds to the report, so the earlier line stays in front.
    QString report = QStringLiteral("earlier\r\n");
    source.ApplyLogic(target, report);
    EXPECT_EQ(report, QStringLiteral("earlier\r\n"
                                     "Q2: Question does not exist in destination database.\r\n"
                                     "Q3: Logic did not exist in destination database.\r\n"));
    // Gives the XML of a target question's resprocessing, or an empty string when it has none.
    const auto logicOf = [&](const char* ident) {
        const XmlNode logic =
            XmlSelectSingleNode(target.SelectItem(QString::fromLatin1(ident)), QStringLiteral("resprocessing"));
        return logic.isNull() ? QString() : XmlGetXml(logic);
    };
    // Q1's old condition with score 9 is replaced by the source's. Q3 receives the source logic
    // although it had none, which is the case its report line notes.
    EXPECT_EQ(logicOf("Q1"), QStringLiteral("<resprocessing><condition score=\"1\"><eval>CHECK(1)</eval></condition></resprocessing>"));
    EXPECT_EQ(logicOf("Q3"), QStringLiteral("<resprocessing><condition score=\"3\"><eval>CHECK(3)</eval></condition></resprocessing>"));
    // Gaps without scoring conditions: the target loses its conditions and
    // gets the source's gap definitions.
    EXPECT_EQ(logicOf("Q4"), QString());
    EXPECT_EQ(XmlGetXml(XmlSelectSingleNode(target.SelectItem(QStringLiteral("Q4")), QStringLiteral("wizard"))),
              QStringLiteral("<wizard><gap n=\"1\"/></wizard>"));
    // A source question without logic leaves the target's alone; the rest
    // of the target question is kept.
    EXPECT_EQ(logicOf("Q5"), QStringLiteral("<resprocessing><condition score=\"5\"/></resprocessing>"));
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(target.SelectItem(QStringLiteral("Q3")), QStringLiteral("text"))),
              QStringLiteral("T3"));
    EXPECT_EQ(XmlGetXml(source.document), sourceXml) << "the source is only read";

    // Done again, the target holds the same logic: nothing to report.
    QString again;
    // On the second run, Q3 has logic and is no longer reported, while Q4, whose conditions the
    // first run removed, now is. Q2 is still missing.
    source.ApplyLogic(target, again);
    EXPECT_EQ(again, QStringLiteral("Q2: Question does not exist in destination database.\r\n"
                                    "Q4: Logic did not exist in destination database.\r\n"));
}
