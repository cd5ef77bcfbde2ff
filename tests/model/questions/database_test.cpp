// ctest-label: questions
#include "question_fixture.h"

#include "model/questions/choice_qa.h"
#include "model/questions/matrix_qa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Reads the fixture database and drops whatever comes before the root element's opening tag, so
// the text can be embedded inside a page's xml data island.
QString fixtureText()
{
    QFile file(fixtureDatabasePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    return text.mid(text.indexOf(QLatin1String("<questestinterop")));
}

// Three radio buttons with the second one checked. For QSINGLE this is the right answer, scoring
// 2, in every test that uses it.
const char* const kSingleForm =
    R"(<input type="radio" id="a1"><input type="radio" id="a2" checked><input type="radio" id="a3">)";

} // namespace

TEST(ItemFactory, MakesOneClassPerTypeNumber)
{
    for (uint32_t type = 0; type <= 12; ++type) {
        const auto item = CreateItemQA(type);
        // Types 1 to 6 and 8 to 10 produce an item. Type 0, type 7 and anything above 10 give
        // null.
        const bool expected = type != 0 && type != 7 && type <= 10;
        ASSERT_EQ(item != nullptr, expected) << type;
        if (item) {
            // Each item made carries the type number it was made for.
            EXPECT_EQ(item->type, type);
        }
    }
    // Type 10 builds a table question and type 2 a multiple choice.
    EXPECT_NE(dynamic_cast<CTableQA*>(CreateItemQA(10).get()), nullptr);
    EXPECT_NE(dynamic_cast<CMultiChoiceQA*>(CreateItemQA(2).get()), nullptr);
    // Made directly, a multiple choice renders radio buttons until its type is set.
    CMultiChoiceQA multi;
    multi.answers = {{QStringLiteral("a"), true}};
    QString source;
    // WriteSource appends to the string it is given, so it starts empty here.
    multi.WriteSource(source);
    EXPECT_TRUE(source.contains(QLatin1String("@qaRadio a")));
}

TEST_F(QuestionFixture, DatabaseLookups)
{
    EXPECT_EQ(database.version, 101); // written as 0x65
    // Only the file name comes back, without its directory.
    EXPECT_EQ(database.GetFileName(), QStringLiteral("all_types.qadb"));
    EXPECT_EQ(database.GetItemTitle(QStringLiteral("QMULTI")), QStringLiteral("Primes"));
    // An unknown ident yields an empty title rather than failing.
    EXPECT_EQ(database.GetItemTitle(QStringLiteral("nosuch")), QString());
    // The text lookup takes the ident with a leading '#', whereas GetGlobalFeedback below takes it
    // without one.
    EXPECT_EQ(database.GetGlobalFeedbackText(QStringLiteral("#qafb001")), QStringLiteral("Please select an answer!"));
    QString text, cssClass;
    database.GetGlobalFeedback(QStringLiteral("qafb500"), text, cssClass);
    EXPECT_EQ(text, QStringLiteral("Correct!"));
    EXPECT_EQ(cssClass, QStringLiteral("qapassed"));
    // The quotes are taken as plain characters of the ident, so nothing matches. The text that
    // held "Correct!" from the previous call ends up empty, so a miss does not leave the old value
    // behind.
    database.GetGlobalFeedback(QStringLiteral("x' or '1'='1"), text, cssClass);
    EXPECT_TRUE(text.isEmpty());

    // No object is made for an empty ident, a group, or the type 7 item; only a question with a
    // known type gives one.
    EXPECT_EQ(database.CreateItem(QString()), nullptr);
    EXPECT_EQ(database.CreateItem(QStringLiteral("GROUP1")), nullptr);
    EXPECT_EQ(database.CreateItem(QStringLiteral("QTYPE7")), nullptr);
    EXPECT_EQ(database.CreateItem(QStringLiteral("QNESTED"))->text, QStringLiteral("Nested question"));

    EXPECT_TRUE(database.DeleteItem(QStringLiteral("QNESTED")));
    // The second delete finds nothing, so it reports false.
    EXPECT_FALSE(database.DeleteItem(QStringLiteral("QNESTED")));
    EXPECT_TRUE(database.SelectItem(QStringLiteral("QNESTED")).isNull());
}

TEST(DatabaseLoad, VersionDefaultsAndBadFiles)
{
    // The recorder collects every user message until the reporter is reset at the end of the test.
    // It must be reset because the recorder is local and is destroyed when the test returns.
    MessageRecorder messages;
    SetUserMessageReporter(&messages);
    QTemporaryDir dir;
    // The QFile closes when the lambda returns, so the text is on disk before Load reads the file
    // whose path it returns.
    auto write = [&](const char* name, const char* text) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    CDatabaseQA database;
    ASSERT_TRUE(database.Load(write("plain.qadb", "<questestinterop><item ident=\"A\" type=\"1\"/></questestinterop>")));
    // A root element without a version attribute loads as version 100.
    EXPECT_EQ(database.version, 100);
    EXPECT_TRUE(messages.texts.isEmpty());

    // The item's closing tag is missing, so parsing fails.
    const QString broken = write("broken.qadb", "<questestinterop><item ident=\"A\" type=\"1\"></questestinterop>");
    EXPECT_FALSE(database.Load(broken));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Unable to load database file:\n\n"))) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("broken.qadb")));
    // A failed load leaves the database without a path.
    EXPECT_TRUE(database.path.isEmpty());

    // A file that does not exist is reported too, adding a second message.
    EXPECT_FALSE(database.Load(dir.filePath(QStringLiteral("missing.qadb"))));
    EXPECT_EQ(messages.texts.size(), 2);

    // An item without ident and an unknown type load and stay out of the way.
    ASSERT_TRUE(database.Load(write("odd.qadb", "<questestinterop><item type=\"1\"><text>t</text></item>"
                                                "<item ident=\"U\" type=\"99\"/><item ident=\"B\" type=\"2\"/>"
                                                "</questestinterop>")));
    // Type 99 has no class, so no object is created.
    EXPECT_EQ(database.CreateItem(QStringLiteral("U")), nullptr);
    const QString test = database.GetTestSource(false);
    // The known question still renders alongside the odd items.
    EXPECT_TRUE(test.contains(QLatin1String("@qaContainer B |")));
    EXPECT_TRUE(test.contains(QLatin1String("@qaContainer  |"))); // the item without ident still renders
    SetUserMessageReporter(nullptr);
}

TEST_F(QuestionFixture, SourcesOfQuestionsGroupsAndTests)
{
    const QString single = database.GetItemSource(QStringLiteral("QSINGLE"), true);
    // Lines end with CRLF. The closing @qabtn line carries the database file name here, while the
    // group source below, made with false, ends with a bare @qabtn.
    EXPECT_EQ(single, QStringLiteral("@qastart QSINGLE\r\n"
                                     "\r\n@qaContainer QSINGLE |\r\n"
                                     "|Which city is the capital of France? |\r\n"
                                     "|It lies on the Seine.\r\n"
                                     "@qaRadio London\r\n@qaRadio Paris\r\n@qaRadio Rome\r\n"
                                     "@qabtn all_types.qadb\r\n"));

    // A group: its direct questions only, the type 7 item passed over.
    const QString group = database.GetItemSource(QStringLiteral("GROUP1"), false);
    EXPECT_TRUE(group.startsWith(QLatin1String("@qastart GROUP1\r\n")));
    EXPECT_TRUE(group.contains(QLatin1String("@qaContainer QTABLE |")));
    EXPECT_TRUE(group.contains(QLatin1String("@qaContainer QSINGLE2 |")));
    EXPECT_FALSE(group.contains(QLatin1String("QNESTED")));
    EXPECT_TRUE(group.endsWith(QLatin1String("@qabtn\r\n")));
    // An unknown ident gives an empty source.
    EXPECT_EQ(database.GetItemSource(QStringLiteral("nosuch"), false), QString());

    const QString test = database.GetTestSource(false);
    // With false the header is @qaTest and no @qaseq step lines appear.
    EXPECT_TRUE(test.startsWith(QLatin1String("@doc\r\n@qaTest TEST\r\n@qadiv\r\n")));
    EXPECT_TRUE(test.contains(QLatin1String("@qaContainer QNESTED |"))); // groups to any depth
    EXPECT_TRUE(test.endsWith(QLatin1String("@qabtnTest all_types.qadb\r\n")));
    EXPECT_FALSE(test.contains(QLatin1String("@qaseq")));

    const QString sequence = database.GetTestSource(true);
    // With true the header becomes @qaTestSeq and each step is listed on its own @qaseq line.
    EXPECT_TRUE(sequence.startsWith(QLatin1String("@doc\r\n@qaTestSeq TEST\r\n@qadiv\r\n")));
    QStringList steps;
    // Collects the text after "@qaseq " (7 characters) from each step line, in order.
    for (const QString& line : sequence.split(QLatin1String("\r\n"))) {
        if (line.startsWith(QLatin1String("@qaseq ")))
            steps.append(line.mid(7));
    }
    // The top-level questions come in document order, and GROUP1 follows as a single step. The
    // questions inside the group are not steps of their own.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("QSINGLE"), QStringLiteral("QMULTI"), QStringLiteral("QGAP"),
                                  QStringLiteral("QSEL"), QStringLiteral("QFREE"), QStringLiteral("QIMG"),
                                  QStringLiteral("QPUZZLE"), QStringLiteral("QMATRIX"), QStringLiteral("GROUP1")}));
    EXPECT_TRUE(sequence.endsWith(QLatin1String("@qabtnTestSeq all_types.qadb\r\n")));
}

TEST_F(QuestionFixture, RetriesCountUntilFullMarks)
{
    const QString ident = QStringLiteral("QSINGLE");
    const QString wrong = QStringLiteral(R"(<input type="radio" id="a1" checked><input type="radio" id="a2">)");
    const QString none = QStringLiteral(R"(<input type="radio" id="a1"><input type="radio" id="a2">)");

    // Nothing answered means no result is kept, so the retry count does not start.
    ASSERT_TRUE(database.EvaluateItem(questionPage(ident, none), ident));
    EXPECT_EQ(database.FindResult(ident), nullptr); // nothing answered, nothing kept

    // A wrong answer creates the result with one retry.
    ASSERT_TRUE(database.EvaluateItem(questionPage(ident, wrong), ident));
    EXPECT_EQ(database.FindResult(ident)->retries, 1);
    ASSERT_TRUE(database.EvaluateItem(questionPage(ident, QString::fromUtf8(kSingleForm)), ident));
    // The right answer counts as a retry too and gives the full score of 2.
    EXPECT_EQ(database.FindResult(ident)->retries, 2);
    EXPECT_EQ(database.FindResult(ident)->score, 2);
    // Full marks already: the count stays.
    ASSERT_TRUE(database.EvaluateItem(questionPage(ident, wrong), ident));
    EXPECT_EQ(database.FindResult(ident)->retries, 2);
    // The stored score is no longer full after the previous wrong answer, so this wrong answer
    // counts again: 2 becomes 3.
    ASSERT_TRUE(database.EvaluateItem(questionPage(ident, wrong), ident));
    EXPECT_EQ(database.FindResult(ident)->retries, 3);

    // An ident with no record fails and reports the message checked below.
    EXPECT_FALSE(database.EvaluateItem(questionPage(ident, wrong), QStringLiteral("nosuch")));
    EXPECT_EQ(messages.texts.last(), QStringLiteral("The specified database record does not exist."));
}

TEST_F(QuestionFixture, QuestionRenderedIntoItsPlaceholderIsEvaluated)
{
    // The placeholder carries the question's ident too, and comes first.
    const HtmlDocument page = HtmlDocument::fromText(
        QStringLiteral("<html><body><div id=\"QSINGLE\"><form id=\"QSINGLE\" name=\"QSINGLE\">%1</form></div>"
                       "<div id=\"HQSINGLE\"></div></body></html>")
            .arg(QString::fromUtf8(kSingleForm)));
    // The div with the same ident does not stop the form from being found and read.
    ASSERT_TRUE(database.EvaluateItem(page, QStringLiteral("QSINGLE")));
    ASSERT_NE(database.FindResult(QStringLiteral("QSINGLE")), nullptr);
    EXPECT_EQ(database.FindResult(QStringLiteral("QSINGLE"))->score, 2);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// With a text, forms inside divs whose id equals that text are evaluated by their names. Here that
// means QSINGLE and QMULTI, but not QFREE, whose form sits outside those divs.
TEST_F(QuestionFixture, EvaluateFormsByDivOrByFormId)
{
    const HtmlDocument page = HtmlDocument::fromText(QStringLiteral(
        "<html><body><div id=\"TEST\"><form name=\"QSINGLE\">%1</form></div>"
        "<div id=\"TEST\"><form name=\"QMULTI\"><input type=\"checkbox\" id=\"m1\" checked>"
        "<input type=\"checkbox\" id=\"m2\"><input type=\"checkbox\" id=\"m3\" checked></form></div>"
        "<form id=\"FQFREE\" name=\"QFREE\"><textarea id=\"t\">x</textarea></form>"
        "<div id=\"HQSINGLE\"></div><div id=\"HQMULTI\"></div><div id=\"HQFREE\"></div></body></html>")
                                                         .arg(QString::fromUtf8(kSingleForm)));
    const QString test = QStringLiteral("TEST");
    ASSERT_TRUE(database.EvaluateForms(page, &test));
    EXPECT_EQ(database.FindResult(QStringLiteral("QSINGLE"))->score, 2);
    // Boxes m1 and m3 are the right ones for QMULTI and score 3.
    EXPECT_EQ(database.FindResult(QStringLiteral("QMULTI"))->score, 3);
    EXPECT_EQ(database.FindResult(QStringLiteral("QFREE")), nullptr);

    const QString free = QStringLiteral("QFREE");
    // The text QFREE reaches the form whose id is FQFREE, outside any div.
    ASSERT_TRUE(database.EvaluateForms(page, &free));
    ASSERT_TRUE(database.FindResult(QStringLiteral("QFREE")));
    EXPECT_EQ(database.FindResult(QStringLiteral("QFREE"))->score, 1);

    const QString nothing = QStringLiteral("NOTHING");
    messages.texts.clear();
    // Neither a div nor a form matches, so the call fails with a single message.
    EXPECT_FALSE(database.EvaluateForms(page, &nothing));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The requested form does not exist.")});

    // Without a text every form is evaluated by its name, and must have one.
    messages.texts.clear();
    // Clears the stored results, so the run without a text starts from none.
    database.DeleteResults();
    EXPECT_TRUE(database.EvaluateForms(page, nullptr));
    EXPECT_NE(database.FindResult(QStringLiteral("QMULTI")), nullptr);
    const HtmlDocument unnamed = HtmlDocument::fromText(QStringLiteral("<form><input id=\"a\"></form>"));
    // A form without a name cannot be matched to a question, so the call fails and reports once.
    EXPECT_FALSE(database.EvaluateForms(unnamed, nullptr));
    EXPECT_EQ(messages.texts.size(), 1);
    // An empty document holds no forms, so the call fails.
    EXPECT_FALSE(database.EvaluateForms(HtmlDocument::create(), nullptr));
}

TEST(PageDatabase, DataIslandKeepsItsNamesAsWritten)
{
    MessageRecorder messages;
    SetUserMessageReporter(&messages);
    // Text that looks like "<xml>" inside a script string, a style comment and an HTML comment
    // comes before the real island. The database must still come from the xml element with id
    // xmlQA.
    const HtmlDocument page = HtmlDocument::fromText(
        QStringLiteral("<html><head><script>var s = \"<xml>\";</script><style>/* <xml> */</style></head>"
                       "<body><!-- <xml>not this</xml> --><xml id=\"xmlQA\">%1</xml>"
                       "<form id=\"QSINGLE\" name=\"QSINGLE\">%2</form><div id=\"HQSINGLE\"></div></body></html>")
            .arg(fixtureText(), QString::fromUtf8(kSingleForm)));
    CDatabaseQA database;
    // With no database named by the caller, the page's own island is loaded and the question
    // evaluated.
    ASSERT_TRUE(database.EvaluatePage(page, QStringLiteral("QSINGLE"), nullptr));
    EXPECT_EQ(database.FindResult(QStringLiteral("QSINGLE"))->score, 2);
    // "WizGen" and "questestinterop" read in their own letter case.
    EXPECT_TRUE(database.CreateItem(QStringLiteral("QSINGLE"))->automaticLogic);
    EXPECT_EQ(database.GetTestSource(false).count(QLatin1String("@qaContainer")), 8);

    // A broken island: its reason is shown and nothing is loaded.
    const HtmlDocument broken = HtmlDocument::fromText(
        QStringLiteral("<html><body><xml id=\"XMLQ1\"><questestinterop><item></questestinterop></xml></body></html>"));
    CDatabaseQA other;
    const QString q1 = QStringLiteral("Q1");
    EXPECT_FALSE(other.LoadFromPage(broken, &q1));
    // Exactly one message explains the failure.
    EXPECT_EQ(messages.texts.size(), 1);
    SetUserMessageReporter(nullptr);
}

TEST(PageDatabase, SourceFileRelativeToThePageLocalOnly)
{
    QTemporaryDir dir;
    // The database is copied next to the page, so the island's relative src finds it.
    ASSERT_TRUE(QFile::copy(fixtureDatabasePath(), dir.filePath(QStringLiteral("db.qadb"))));
    const QString pagePath = dir.filePath(QStringLiteral("page.html"));
    {
        QFile f(pagePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<html><body><xml id=\"xmlQA\" src=\"db.qadb\"></xml>"
                               "<form id=\"QSINGLE\" name=\"QSINGLE\">%1</form><div id=\"HQSINGLE\"></div></body></html>")
                    .arg(QString::fromUtf8(kSingleForm))
                    .toUtf8());
    }
    // The page is loaded from its file, which gives it a location to resolve src against.
    const HtmlDocument page = HtmlDocument::load(pagePath);
    ASSERT_FALSE(page.isNull());
    CDatabaseQA database;
    ASSERT_TRUE(database.LoadFromPage(page, nullptr));
    // The file name shows the database was read from the src file.
    EXPECT_EQ(database.GetFileName(), QStringLiteral("db.qadb"));

    // A database named by the caller, relative to the page.
    CDatabaseQA named;
    const QString relative = QStringLiteral("db.qadb");
    // A relative name passed by the caller is also resolved against the page.
    ASSERT_TRUE(named.EvaluatePage(page, QStringLiteral("QSINGLE"), &relative));
    EXPECT_EQ(named.FindResult(QStringLiteral("QSINGLE"))->score, 2);

    // Addresses of other schemes are never opened.
    const HtmlDocument remote = HtmlDocument::fromText(
        QStringLiteral("<html><body><xml id=\"xmlQA\" src=\"http://example.invalid/db.qadb\"></xml></body></html>"),
        dir.path() + u'/');
    CDatabaseQA none;
    // Both the island and a name from the caller fail for such sources.
    EXPECT_FALSE(none.LoadFromPage(remote, nullptr));
    const QString url = QStringLiteral("https://example.invalid/db.qadb");
    EXPECT_FALSE(none.EvaluatePage(remote, QString(), &url));
}

TEST_F(QuestionFixture, LookupsFollowChangesMadeThroughTheDocument)
{
    ASSERT_TRUE(database.SelectItem(QStringLiteral("QSINGLE")));
    const XmlNode old = database.SelectItem(QStringLiteral("QMULTI"));
    // The item is removed straight through the document, bypassing DeleteItem, and the lookup must
    // no longer find it.
    XmlRemoveChild(old.parentNode(), old);
    EXPECT_TRUE(database.SelectItem(QStringLiteral("QMULTI")).isNull());

    CSingleChoiceQA added;
    added.ident = QStringLiteral("QADDED");
    added.type = 1;
    // SaveToDatabase appends the new item under the root, and the lookup finds it without being
    // told.
    ASSERT_TRUE(added.SaveToDatabase(database.document.documentElement()));
    EXPECT_TRUE(database.SelectItem(QStringLiteral("QADDED")));

    const XmlNode global = XmlSelectSingleNode(database.document, QStringLiteral("//global"));
    XmlElement fb = XmlCreateElement(database.document, QStringLiteral("feedback"));
    XmlSetAttribute(fb, QStringLiteral("ident"), QStringLiteral("late"));
    XmlSetText(fb, QStringLiteral("Late text"));
    // Feedback appended under global after loading must be found by its '#' name.
    XmlAppendChild(global, fb);
    EXPECT_EQ(database.GetGlobalFeedbackText(QStringLiteral("#late")), QStringLiteral("Late text"));

    // Another file loaded into the same database: its items only.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("other.qadb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<questestinterop><item ident=\"QOTHER\" type=\"5\"/></questestinterop>");
    file.close();
    // Loading another file replaces the document, so the earlier items and the late feedback are
    // gone.
    ASSERT_TRUE(database.Load(file.fileName()));
    EXPECT_TRUE(database.SelectItem(QStringLiteral("QSINGLE")).isNull());
    EXPECT_TRUE(database.SelectItem(QStringLiteral("QOTHER")));
    EXPECT_EQ(database.GetGlobalFeedbackText(QStringLiteral("#late")), QString());
}

// The first lookup in a freshly loaded document finds its element without
// the ident tables; what it finds, and what the lookups after it find, must
// not depend on which lookup came first.
TEST(DatabaseLookupsInAFreshDocument, FindTheFirstElementOfAnIdentWhicheverLookupComesFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dup.qadb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // DUP appears twice: first nested in a group, then at top level. X is the ident of a feedback
    // outside global, an item, and a feedback inside global. Expected: the nested DUP (the first
    // in document order), the feedback under global, and the item for the item lookup.
    file.write("<questestinterop><feedback ident=\"X\">outside</feedback>"
               "<group><item ident=\"DUP\" title=\"first\"/></group><item ident=\"DUP\" title=\"second\"/>"
               "<item ident=\"X\" title=\"item x\"/><global><feedback ident=\"X\">inside</feedback></global>"
               "</questestinterop>");
    file.close();

    const auto title = [](const CDatabaseQA& database) {
        return database.GetItemTitle(QStringLiteral("DUP"));
    };
    const auto feedback = [](const CDatabaseQA& database) {
        return database.GetGlobalFeedbackText(QStringLiteral("#X"));
    };
    const auto other = [](const CDatabaseQA& database) {
        return database.GetItemTitle(QStringLiteral("X"));
    };
    const struct
    {
        const char* name;
        std::function<QString(const CDatabaseQA&)> lookup;
        QString expected;
    } lookups[] = {
        {"item", title, QStringLiteral("first")},
        {"feedback under global", feedback, QStringLiteral("inside")},
        {"item sharing a feedback's ident", other, QStringLiteral("item x")},
    };
    // Each lookup takes a turn as the first one on a freshly loaded document.
    for (const auto& first : lookups) {
        SCOPED_TRACE(first.name);
        CDatabaseQA database;
        ASSERT_TRUE(database.Load(path));
        EXPECT_EQ(first.lookup(database), first.expected);
        // The repeated call must agree with the first, whatever the first call left for later
        // ones.
        EXPECT_EQ(first.lookup(database), first.expected);
        for (const auto& then : lookups)
            EXPECT_EQ(then.lookup(database), then.expected) << "then " << then.name;
    }

    // The element a first lookup found, removed before the same lookup comes again.
    CDatabaseQA database;
    ASSERT_TRUE(database.Load(path));
    const XmlNode found = database.SelectItem(QStringLiteral("DUP"));
    ASSERT_EQ(XmlGetAttribute(found, QStringLiteral("title")), QStringLiteral("first"));
    // The element found first is removed directly from the document.
    XmlRemoveChild(found.parentNode(), found);
    // The lookup must not return the removed element, and must find the remaining DUP.
    EXPECT_EQ(title(database), QStringLiteral("second"));
    // DeleteItem removes the second DUP, after which no DUP is left.
    EXPECT_TRUE(database.DeleteItem(QStringLiteral("DUP")));
    EXPECT_TRUE(database.SelectItem(QStringLiteral("DUP")).isNull());
}

// A question text pasted from a word processor (manual line break U+000B,
// page break U+000C, a stray control character, a lone surrogate) is saved
// into a database that loads again, with the text mended.
TEST(DatabaseSave, PastedControlCharactersStillLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pasted.qadb"));
    CDatabaseQA database;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A bare root element, so Load succeeds with an empty database.
        file.write("<questestinterop/>");
    }
    ASSERT_TRUE(database.Load(path));
    CSingleChoiceQA item;
    item.ident = QStringLiteral("QPASTED");
    item.type = 1;
    item.title = QStringLiteral("Title\u0007");
    // U+000B and U+000C are control characters, and 0xDBFF is a high surrogate with no low
    // surrogate after it.
    item.text = QStringLiteral("first line\u000Bsecond line\u000Cnext page ") + QChar(char16_t(0xDBFF)) + u'.';
    ASSERT_TRUE(item.SaveToDatabase(database.document.documentElement()));
    ASSERT_EQ(database.document.save(path), XmlHr::Ok);

    CDatabaseQA again;
    ASSERT_TRUE(again.Load(path));
    const auto loaded = again.CreateItem(QStringLiteral("QPASTED"));
    ASSERT_TRUE(loaded);
    // After the reload, both breaks have become newlines and the lone surrogate has become U+FFFD.
    EXPECT_EQ(loaded->text, QStringLiteral("first line\nsecond line\nnext page \uFFFD."));
    // The bell character is dropped from the title.
    EXPECT_EQ(loaded->title, QStringLiteral("Title"));
}
