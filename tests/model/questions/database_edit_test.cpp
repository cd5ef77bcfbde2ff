// ctest-label: duzedorivu
#include "question_fixture.h"

#include "framework/xml/xml_node_copy.h"
#include "model/questions/choice_qa.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

namespace {

// The new-database template of a language as the program's bundle holds it.
QString templateText(const char* language)
{
    // The template lives under the program's resources, reached relative to the test data folder;
    // the three-letter language code picks the file.
    QFile file(TestSupport::dataPath(QStringLiteral("../../resources/duzedorivu/data/new_%1.qadb")
                                         .arg(QString::fromLatin1(language))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "UTF-16 with byte-order mark";
    // Skips the two-byte byte-order mark and counts 16-bit units: for example, a 10-byte file
    // gives 4 characters, and an odd trailing byte is dropped.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// One expected feedback element of the template: its ident attribute, its class attribute and its
// text.
struct Feedback
{
    const char* ident;
    const char* cssClass;
    const char* text;
};

// The English template's feedback, as the texts were written (their spelling included).
const Feedback kEnglishFeedback[] = {
    {"qafb001", "qaempty", "Please select an answer!"},
    {"qafb005", "qaempty", "Please enter a text!"},
    {"qafb006", "qaempty", "Please fill all the gaps!"},
    {"qafb007", "qaempty", "Please select an answer for each line!"},
    {"qafb010", "qaempty", "Please select an entry from the listbox!"},
    {"qafb011", "qaempty", "Please select an entry from each listbox!"},
    {"qafb020", "qafailed", "Field {FF} contains no valid number."},
    {"qafb200", "qapartial", "Partialy correct. But there are more valid choices."},
    {"qafb210", "qapartial", "You have selected at least one wrong answer."},
    {"qafb300", "qafailed", "Sorry, but this is wrong."},
    {"qafb310", "qafailed", "Field {FC} ist wrong.<br>"},
    {"qafb500", "qapassed", "Correct!"},
    {"qafb600", "qapassed", "Well done. Absolute correct!"},
    {"qafb700", "qapassed", "Answered!"},
};

// Runs the query relative to the node and returns each match's ident attribute in document order;
// no match gives an empty list.
QStringList childIdents(const XmlNode& node, const QString& query)
{
    QStringList idents;
    const XmlNodeList list = XmlSelectNodes(node, query);
    for (int32_t i = 0; i < XmlGetLength(list); ++i)
        idents.append(XmlGetAttribute(XmlGetItem(list, i), QStringLiteral("ident")));
    return idents;
}

// The fourteen template idents in table order, which is the order an upgrade appends them in.
QStringList templateIdents()
{
    QStringList idents;
    for (const Feedback& f : kEnglishFeedback)
        idents.append(QString::fromLatin1(f.ident));
    return idents;
}

// Creates or overwrites the file in the temporary folder and returns its full path; the QFile
// closes as it goes out of scope, so the bytes are on disk before the caller loads them.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The form the checks expect of freshly generated idents: "QA" and then 32 uppercase hexadecimal
// digits.
bool isNewIdent(const QString& ident)
{
    // Static, so the pattern is compiled once for every call.
    static const QRegularExpression form(QStringLiteral("^QA[0-9A-F]{32}$"));
    return form.match(ident).hasMatch();
}

// Each test gets its own temporary folder, a fresh database and a recorder of the messages meant
// for the user.
class DatabaseEdit : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the recorder already exists when it is
    // registered.
    DatabaseEdit() { SetUserMessageReporter(&messages); }
    ~DatabaseEdit() override
    {
        // Unregistered before the members are destroyed, so no message can reach a recorder that
        // is gone.
        SetUserMessageReporter(nullptr);
        // Clears any injected write fault, so one test's fault cannot make a later test's save
        // fail.
        SafeSave::Testing::ClearFaults();
    }
    // Collects the texts of user messages, such as the reasons saves failed.
    MessageRecorder messages;
    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
    CDatabaseQA database;
};

} // namespace

// Opening older files: the steps the document takes after loading, on files
// of each version, compared with what the file must become.
TEST_F(DatabaseEdit, OpeningUpgradesTheGlobalFeedbackOfOlderFiles)
{
    // The English template serves as the source of the texts the upgrade appends.
    const QString english = templateText("enu");
    struct Case
    {
        const char* name;
        const char* text;
        // The version the database reports after loading; a file without the attribute reads as
        // 100.
        uint16_t versionRead;
        // Whether the upgrade reported success, which is what moves the version to 200.
        bool upgraded;
        const char* versionAfter; // the root's attribute; null: none
        QStringList feedback;     // idents in the database's "global", in order
    };
    // The version 100 file's own feedback. The expectation then appends the whole template, so
    // "qafb001" occurs twice: the upgrade appends the template's entries without merging them by
    // ident.
    const QStringList own{QStringLiteral("qafb001"), QStringLiteral("mine")};
    // Traced for "version 150": 150 is below 200, so the upgrade runs and reports a change, but it
    // returns false, so the version and the attribute stay 150 and the new "global" is empty.
    const Case cases[] = {
        {"no version, no global", "<questestinterop><item ident=\"G\" title=\"g\"/></questestinterop>", 100, true,
         "200", templateIdents()},
        {"version 100 with global",
         "<questestinterop version=\"100\"><global><feedback ident=\"qafb001\" class=\"qaempty\">Own</feedback>"
         "<feedback ident=\"mine\" class=\"qapassed\">Mine</feedback></global><item ident=\"G\" title=\"g\"/>"
         "</questestinterop>",
         100, true, "200", own + templateIdents()},
        {"version 150", "<questestinterop version=\"150\"><item ident=\"G\" title=\"g\"/></questestinterop>", 150,
         false, "150", {}},
        {"version 200",
         "<questestinterop version=\"200\"><global version=\"100\"><feedback ident=\"mine\">Mine</feedback>"
         "</global><item ident=\"G\" title=\"g\"/></questestinterop>",
         200, false, "200", {QStringLiteral("mine")}},
    };
    // One database and one file name serve every case; each Load replaces the previous document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeFile(dir, QStringLiteral("db.qadb"), c.text);
        // The upgrade below is run by the test itself, so Load alone leaves the version as the
        // file has it.
        ASSERT_TRUE(database.Load(file));
        EXPECT_EQ(database.version, c.versionRead);

        // What opening does below 200. Each of these files lacks either the
        // texts or the "global" element, so the upgrade changes it.
        bool changed = false;
        // The && short-circuits, so a version 200 file never reaches UpgradeGlobal and "changed"
        // stays false.
        if (database.version < 200 && database.UpgradeGlobal(english, &changed))
            database.SetVersion(200);
        EXPECT_EQ(changed, c.versionRead < 200);
        // Only a successful upgrade moves the version; otherwise the loaded value remains.
        EXPECT_EQ(database.version, c.upgraded ? 200 : c.versionRead);

        const XmlNode root = database.GetRoot();
        ASSERT_FALSE(root.isNull());
        // A file that had no version attribute ends with "200", because SetVersion writes the root
        // attribute as well as the field.
        EXPECT_EQ(root.attribute(QStringLiteral("version")).value_or(QStringLiteral("<none>")),
                  QString::fromLatin1(c.versionAfter));
        // Lists the feedback idents in the order they stand under "global".
        EXPECT_EQ(childIdents(root, QStringLiteral("global/feedback")), c.feedback);
        // A missing "global" is created under the root, even when the
        // template has nothing for the version.
        EXPECT_EQ(XmlGetLength(XmlSelectNodes(root, QStringLiteral("global"))), 1);
        // The rest of the file is left as it was.
        EXPECT_EQ(childIdents(root, QStringLiteral("item")), QStringList{QStringLiteral("G")});
        // The last template entry is "qafb700", whose class is "qapassed" and whose text is
        // "Answered!".
        if (c.upgraded) {
            // The appended copies carry class and text as the template has them.
            const XmlNode last = XmlSelectSingleNode(root, QStringLiteral("global/feedback[last()]"));
            EXPECT_EQ(XmlGetAttribute(last, QStringLiteral("class")), QStringLiteral("qapassed"));
            EXPECT_EQ(XmlGetText(last), QStringLiteral("Answered!"));
            // Lookups take the ident with a leading '#'; the text must come back exactly as the
            // template spells it, markup included.
            EXPECT_EQ(database.GetGlobalFeedbackText(QStringLiteral("#qafb310")),
                      QStringLiteral("Field {FC} ist wrong.<br>"));
        }
    }
}

// Refusals: a root that is not the expected element, a template that does not parse and an empty
// template all make UpgradeGlobal return false.
TEST_F(DatabaseEdit, UpgradeWithoutRootOrUsableTemplateAddsNothing)
{
    ASSERT_TRUE(database.Load(writeFile(dir, QStringLiteral("other.qadb"), "<other/>")));
    EXPECT_FALSE(database.UpgradeGlobal(templateText("enu")));
    // The query searches the whole document, so no "global" was added anywhere, not only under the
    // root.
    EXPECT_TRUE(XmlSelectSingleNode(database.document, QStringLiteral("//global")).isNull());

    ASSERT_TRUE(database.Load(writeFile(dir, QStringLiteral("db.qadb"), "<questestinterop/>")));
    // A truncated start tag that cannot parse.
    EXPECT_FALSE(database.UpgradeGlobal(QStringLiteral("<questestinterop")));
    EXPECT_FALSE(database.UpgradeGlobal(QString()));
    // Both refusals leave the root serialized exactly as it was loaded.
    EXPECT_EQ(database.GetRoot().xml(), QStringLiteral("<questestinterop/>"));
}

// NewFromTemplate replaces the document with the parsed template, clears "modified", keeps the
// path and sets the version to 200.
TEST_F(DatabaseEdit, NewDatabasesFromTheEnglishAndGermanTemplates)
{
    // Set beforehand so the check can show that NewFromTemplate keeps it.
    database.path = QStringLiteral("/kept/path.qadb");
    // Both languages go through the same database object; the German one is the document saved
    // after the loop.
    for (const char* language : {"enu", "deu"}) {
        SCOPED_TRACE(language);
        // Set to true on each pass so the check can show that NewFromTemplate clears it.
        database.modified = true;
        ASSERT_TRUE(database.NewFromTemplate(templateText(language)));
        EXPECT_FALSE(database.modified);
        EXPECT_EQ(database.path, QStringLiteral("/kept/path.qadb"));
        EXPECT_EQ(database.version, 200);

        const XmlNode root = database.GetRoot();
        EXPECT_EQ(root.attribute(QStringLiteral("version")), QStringLiteral("200"));
        // Declaration, root, one "global" of version 100 with the fourteen
        // feedback elements in order, and nothing else.
        EXPECT_EQ(XmlGetLength(XmlGetChildNodes(database.document)), 2);
        // The root holds exactly one child, the "global" element.
        ASSERT_EQ(XmlGetLength(XmlGetChildNodes(root)), 1);
        const XmlNode global = root.firstChild();
        EXPECT_EQ(global.nodeName(), QStringLiteral("global"));
        EXPECT_EQ(global.attribute(QStringLiteral("version")), QStringLiteral("100"));
        const XmlNodeList children = XmlGetChildNodes(global);
        // Fourteen, the number of rows in kEnglishFeedback.
        ASSERT_EQ(XmlGetLength(children), 14);
        for (int32_t i = 0; i < 14; ++i) {
            const XmlNode feedback = XmlGetItem(children, i);
            const Feedback& expected = kEnglishFeedback[i];
            EXPECT_EQ(feedback.nodeName(), QStringLiteral("feedback"));
            EXPECT_EQ(XmlGetAttribute(feedback, QStringLiteral("ident")), QString::fromLatin1(expected.ident));
            EXPECT_EQ(XmlGetAttribute(feedback, QStringLiteral("class")), QString::fromLatin1(expected.cssClass));
            // The German template shares the idents and classes of the English one, but each of
            // its texts differs.
            if (QByteArray(language) == "enu")
                EXPECT_EQ(XmlGetText(feedback), QString::fromLatin1(expected.text));
            else
                EXPECT_NE(XmlGetText(feedback), QString::fromLatin1(expected.text));
        }
    }
    // Saved, the database is a UTF-8 file with its declaration.
    const QString file = dir.filePath(QStringLiteral("neu.qadb"));
    // Saves the German document, which was the last one built in the loop.
    ASSERT_TRUE(database.Save(file));
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << bytes.left(60).toStdString();
    // The umlauts must be written as UTF-8 bytes.
    EXPECT_TRUE(bytes.contains(QStringLiteral("Bitte füllen Sie alle Lücken aus!").toUtf8()));
    // The markup inside the feedback text is written with escaped angle brackets, because it is
    // text and not elements.
    EXPECT_TRUE(bytes.contains("Feld {FC} ist falsch.&lt;br&gt;"));

    // A template that does not parse leaves an empty document, without a message.
    database.version = 200;
    // An unclosed element, so the template does not parse.
    EXPECT_FALSE(database.NewFromTemplate(QStringLiteral("<questestinterop><global>")));
    EXPECT_TRUE(database.GetRoot().isNull());
    // The failure sets the version back to 100, even though it was 200 just before.
    EXPECT_EQ(database.version, 100);
    // The failure is reported only through the return value and shows the user nothing.
    EXPECT_TRUE(messages.texts.isEmpty());
}

// CreateEmptyDatabase discards the loaded document, version attribute and children included, and
// leaves only the declaration and an empty root, each on a CRLF-ended line.
TEST_F(DatabaseEdit, EmptyDatabaseAndVersion)
{
    ASSERT_TRUE(database.Load(writeFile(dir, QStringLiteral("db.qadb"), "<questestinterop version=\"200\"><item/></questestinterop>")));
    ASSERT_TRUE(database.CreateEmptyDatabase());
    QByteArray bytes;
    ASSERT_EQ(database.document.serialize(&bytes), XmlHr::Ok);
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<questestinterop/>\r\n");

    // SetVersion writes both the field and the root's version attribute.
    database.SetVersion(321);
    EXPECT_EQ(database.version, 321);
    EXPECT_EQ(database.GetRoot().attribute(QStringLiteral("version")), QStringLiteral("321"));
    // Without a root only the field changes.
    database.document = XmlDocument();
    // With an empty document there is no root to write, yet the call must not fail.
    database.SetVersion(7);
    EXPECT_EQ(database.version, 7);
}

// NewItemElement makes an element of this document that is not yet attached anywhere; type 0 gives
// no "type" attribute, and each call draws a new ident.
TEST_F(DatabaseEdit, NewItemsAndIdents)
{
    ASSERT_TRUE(database.CreateEmptyDatabase());
    // The title holds both quote kinds and an ampersand; it must be stored as given, not escaped
    // twice.
    const XmlElement group = database.NewItemElement(0, QStringLiteral("Group \"1\" & 'more'"));
    const XmlElement question = database.NewItemElement(3, QStringLiteral("Gaps"));
    // Detached: the caller decides where the element goes.
    EXPECT_TRUE(group.parentNode().isNull());
    EXPECT_TRUE(isNewIdent(XmlGetAttribute(group, QStringLiteral("ident"))));
    EXPECT_FALSE(group.attribute(QStringLiteral("type")).has_value());
    EXPECT_EQ(XmlGetAttribute(group, QStringLiteral("title")), QStringLiteral("Group \"1\" & 'more'"));
    EXPECT_EQ(question.attribute(QStringLiteral("type")), QStringLiteral("3"));
    // Two calls in a row must not produce the same ident.
    EXPECT_NE(XmlGetAttribute(group, QStringLiteral("ident")), XmlGetAttribute(question, QStringLiteral("ident")));
    // Owned by the database's document, so it can be appended there without an import.
    EXPECT_EQ(question.ownerDocument(), database.document);
}

// Groups and questions are "item" elements with a title or a type; material and resource rows are
// "item" elements without either, and they keep their idents.
TEST_F(DatabaseEdit, RenewIdentifiersLeavesMaterialAndResourceRowsAlone)
{
    // Original counts: five groups and questions (G1, Q1, G2, Q2, Q3) and three rows (M1, M2, R1).
    ASSERT_TRUE(database.Load(writeFile(dir, QStringLiteral("db.qadb"), R"(<questestinterop>
        <matcol><material desc="Kit"><item ident="M1" count="2">Cable</item></material></matcol>
        <item ident="G1" title="g">
          <item ident="Q1" type="1"><material><item ident="M2">Lamp</item></material>
            <resources><item ident="R1">images/a.png</item></resources></item>
          <item ident="G2" title="inner"><item ident="Q2" type="2"/></item>
        </item>
        <item ident="Q3" type="5"/>
      </questestinterop>)")));
    // The row idents, in document order, that every renewal has to leave as they are.
    const QStringList kept{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("R1")};
    auto rowIdents = [&] {
        return childIdents(database.document, QStringLiteral("//material/item | //resources/item"));
    };

    // A copied subtree: the group and everything in it, nothing outside.
    XmlNode copy = XmlCloneNode(database.SelectItem(QStringLiteral("G1")), true);
    // Appended after Q3, so the copy's rows come last in document order.
    XmlAppendChild(database.GetRoot(), copy);
    // Renews only the subtree it is given and marks the database modified.
    database.RenewIdentifiers(copy);
    EXPECT_TRUE(database.modified);
    // descendant-or-self includes the copy's own element, so the count is 4: G1, Q1, G2 and Q2.
    const QStringList copied = childIdents(copy, QStringLiteral("descendant-or-self::item[@title or @type]"));
    ASSERT_EQ(copied.size(), 4);
    for (const QString& ident : copied)
        EXPECT_TRUE(isNewIdent(ident)) << ident.toStdString();
    // The copied rows keep M2 and R1, the same idents as the original rows.
    EXPECT_EQ(childIdents(copy, QStringLiteral(".//material/item | .//resources/item")),
              (QStringList{QStringLiteral("M2"), QStringLiteral("R1")}));
    // The originals still answer to their old idents, so the renewal did not reach outside the
    // copy.
    EXPECT_FALSE(database.SelectItem(QStringLiteral("G1")).isNull());
    EXPECT_FALSE(database.SelectItem(QStringLiteral("Q3")).isNull());

    // The whole database: every group and question at any depth, each ident once.
    database.modified = false;
    database.RenewIdentifiers();
    EXPECT_TRUE(database.modified);
    // Nine: the five original groups and questions plus the four copied ones.
    const QStringList all = childIdents(database.document, QStringLiteral("//item[@title or @type]"));
    ASSERT_EQ(all.size(), 9);
    for (const QString& ident : all)
        EXPECT_TRUE(isNewIdent(ident)) << ident.toStdString();
    // The set is as large as the list, so no two of them share an ident.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
    // M1 from the material collection, then the original M2 and R1, then the copy's M2 and R1 at
    // the end of the root.
    EXPECT_EQ(rowIdents(), kept + QStringList({QStringLiteral("M2"), QStringLiteral("R1")}));
    // Lookups find the new idents, not the old ones.
    EXPECT_TRUE(database.SelectItem(QStringLiteral("Q1")).isNull());
    // The last ident in document order belongs to the copy's Q2, which is findable under its new
    // ident.
    EXPECT_FALSE(database.SelectItem(all.last()).isNull());
}

// SaveItem replaces the stored question whose ident matches, in its place among its siblings.
TEST_F(DatabaseEdit, SaveItemWritesInPlace)
{
    // The ident holds both an apostrophe and a double quote; in the file the double quote is
    // written as &quot;.
    const QString ident = QStringLiteral("Q'\"both");
    ASSERT_TRUE(database.Load(writeFile(dir, QStringLiteral("db.qadb"),
                                        R"(<questestinterop><item ident="G" title="g"><item ident="A" type="1"/>)"
                                        R"(<item ident="Q'&quot;both" type="1" title="t"><text>old</text></item>)"
                                        R"(<item ident="Z" type="1"/></item></questestinterop>)")));
    // Reads the question with that ident into its item object.
    std::unique_ptr<CItemQA> item = database.CreateItem(ident);
    ASSERT_NE(item, nullptr);
    item->text = QStringLiteral("new text");
    ASSERT_TRUE(database.SaveItem(*item));
    // The saved item stays between A and Z and is not moved to the end.
    EXPECT_EQ(childIdents(database.SelectItem(QStringLiteral("G")), QStringLiteral("item")),
              (QStringList{QStringLiteral("A"), ident, QStringLiteral("Z")}));
    // Reading it again gives the edited text back.
    EXPECT_EQ(database.CreateItem(ident)->text, QStringLiteral("new text"));

    // A question whose ident is in no item of the database.
    CSingleChoiceQA stranger;
    stranger.ident = QStringLiteral("nowhere");
    // Saving it fails, and no item is created for it.
    EXPECT_FALSE(database.SaveItem(stranger));
    EXPECT_TRUE(database.SelectItem(QStringLiteral("nowhere")).isNull());
}

// What a save of one edited question writes into a file laid out by hand:
// the lines of what changed, each indented like its neighbours, and nothing else.
TEST_F(DatabaseEdit, SaveItemChangesOnlyTheLinesOfWhatChanged)
{
    // Laid out by hand: LF line ends, two-space indentation and the title before the ident. A save
    // must give back these exact bytes except for the lines an edit changes.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<questestinterop version=\"200\">\n"
                            "  <item title=\"Capital\" ident=\"Q\" type=\"1\" score=\"2\" version=\"1\">\n"
                            "    <text>Which city?</text>\n"
                            "    <answer sel=\"0\">London</answer>\n"
                            "    <answer sel=\"1\">Paris</answer>\n"
                            "    <answer sel=\"0\">Rome</answer>\n"
                            "    <feedback ident=\"own\" class=\"qapassed\">Yes.</feedback>\n"
                            "    <hint>On the Seine.</hint>\n"
                            "  </item>\n"
                            "</questestinterop>\n";
    const struct
    {
        const char* name;
        std::function<void(CChoiceQA&)> edit;
        // Replaced textually within the original file to form the expected one; an empty "from"
        // means the file must come back unchanged.
        QByteArray from; // the lines that change ...
        QByteArray to;   // ... and what replaces them
    } cases[] = {
        {"nothing edited", [](CChoiceQA&) {}, "", ""},
        {"an answer's text", [](CChoiceQA& q) { q.answers[1].text = QStringLiteral("Paris, France"); },
         "    <answer sel=\"1\">Paris</answer>\n", "    <answer sel=\"1\">Paris, France</answer>\n"},
        {"an answer added",
         [](CChoiceQA& q) { q.answers.append({QStringLiteral("Berlin"), false}); },
         "    <answer sel=\"0\">Rome</answer>\n",
         "    <answer sel=\"0\">Rome</answer>\n    <answer sel=\"0\">Berlin</answer>\n"},
        {"an answer removed", [](CChoiceQA& q) { q.answers.removeAt(1); },
         "    <answer sel=\"1\">Paris</answer>\n    <answer sel=\"0\">Rome</answer>\n",
         "    <answer sel=\"0\">Rome</answer>\n"},
        {"the score: no default attributes come with it", [](CChoiceQA& q) { q.score = 3; },
         "score=\"2\"", "score=\"3\""},
        {"the hint removed", [](CChoiceQA& q) { q.hint.clear(); }, "    <hint>On the Seine.</hint>\n", ""},
        {"automatic logic switched on",
         [](CChoiceQA& q) {
             // Switching this on alone is not enough; the conditions are built next, so the save
             // has conditions to write.
             q.automaticLogic = true;
             // The expectation puts WizGen="Yes" as the last attribute and adds a condition block
             // that the textual replacement cannot describe, so that case is checked separately
             // below.
             q.BuildConditions();
         },
         "version=\"1\">\n    <text>",
         "version=\"1\" WizGen=\"Yes\">\n    <text>"},
    };
    // Each case reloads the original file, so the edits of earlier cases do not accumulate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(database.Load(writeFile(dir, QStringLiteral("db.qadb"), file)));
        std::unique_ptr<CItemQA> item = database.CreateItem(QStringLiteral("Q"));
        // An item of type 1 reads as a choice question; anything else would fail here.
        auto* choice = dynamic_cast<CChoiceQA*>(item.get());
        ASSERT_NE(choice, nullptr);
        c.edit(*choice);
        ASSERT_TRUE(database.SaveItem(*choice));
        // Saved to the same path it was loaded from, so the bytes compared are the new file.
        ASSERT_TRUE(database.Save(dir.filePath(QStringLiteral("db.qadb"))));
        QByteArray expected = file;
        if (!QByteArray(c.from).isEmpty()) {
            ASSERT_TRUE(expected.contains(c.from));
            expected.replace(c.from, c.to);
        }
        const QByteArray saved = readFile(dir.filePath(QStringLiteral("db.qadb")));
        // Only this case adds whole elements, whose exact text is not spelled out; the other cases
        // compare byte for byte.
        if (QByteArray(c.name) == "automatic logic switched on") {
            // The new conditions: a block of their own, one a line, in the item's indentation.
            const QByteArray conditions = "    <resprocessing>\n      <condition ";
            EXPECT_TRUE(saved.contains(conditions)) << saved.toStdString();
            // No blank line must appear around the inserted block.
            EXPECT_FALSE(saved.contains("\n\n")) << saved.toStdString();
            EXPECT_TRUE(saved.contains("</condition>\n    </resprocessing>\n")) << saved.toStdString();
            EXPECT_TRUE(saved.startsWith(expected.left(expected.indexOf("    <resprocessing>"))));
        } else {
            EXPECT_EQ(saved.toStdString(), expected.toStdString());
        }
        // What was saved reads back as the item that was stored.
        std::unique_ptr<CItemQA> again = database.CreateItem(QStringLiteral("Q"));
        auto* read = dynamic_cast<CChoiceQA*>(again.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->answers, choice->answers);
        EXPECT_EQ(read->hint, choice->hint);
        EXPECT_EQ(read->conditions, choice->conditions);
        EXPECT_EQ(read->score, choice->score);
    }
}

// GetFolder keeps the trailing separator, turns backslashes into forward slashes and gives an
// empty string for an empty path.
TEST_F(DatabaseEdit, FolderOfThePath)
{
    EXPECT_EQ(database.GetFolder(), QString());
    database.path = QStringLiteral("/data/course/quiz.qadb");
    EXPECT_EQ(database.GetFolder(), QStringLiteral("/data/course/"));
    database.path = QStringLiteral("c:\\data\\quiz.qadb");
    EXPECT_EQ(database.GetFolder(), QStringLiteral("c:/data/"));
}

// A failed save leaves "modified" and "path" as they were, leaves the old file intact, creates no
// new file and reports one message naming the target.
TEST_F(DatabaseEdit, SaveTakesThePathOnlyWhenTheFileWasWritten)
{
    const QString file = writeFile(dir, QStringLiteral("db.qadb"), "<questestinterop><item ident=\"A\"/></questestinterop>");
    ASSERT_TRUE(database.Load(file));
    const QByteArray before = readFile(file);
    // Appended directly, so the document differs from what is on disk.
    XmlAppendChild(database.GetRoot(), database.NewItemElement(1, QStringLiteral("More")));
    // Set by hand, so the checks below can show that failed saves leave it true.
    database.modified = true;

    // The disk fills up part-way through: the old file stays whole.
    const QString other = dir.filePath(QStringLiteral("other.qadb"));
    for (const QString& target : {file, other}) {
        // Makes the next save's write fail with ENOSPC.
        SafeSave::Testing::InjectWriteFault(ENOSPC, 20);
        EXPECT_FALSE(database.Save(target));
        // Cleared after each attempt, so the fault hits that attempt only.
        SafeSave::Testing::ClearFaults();
        EXPECT_TRUE(database.modified);
        // The path stays the loaded file even when the failed target was another file.
        EXPECT_EQ(database.path, file);
    }
    EXPECT_EQ(readFile(file), before);
    EXPECT_FALSE(QFile::exists(other));
    // One message per failed save, in the order the targets were tried.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[0].contains(file)) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[1].contains(other)) << messages.texts[1].toStdString();
    // Each message gives the reason the save helper found.
    for (const QString& text : std::as_const(messages.texts))
        EXPECT_TRUE(text.contains(QStringLiteral("No space left on device"))) << text.toStdString();
    // Only the original file remains, so the failed saves left no partial or temporary files in
    // the folder.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{QStringLiteral("db.qadb")});

    // A file marked read-only is not replaced.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    // Fails on a file whose owner may only read it, and adds a third message.
    EXPECT_FALSE(database.Save(file));
    EXPECT_EQ(messages.texts.size(), 3);
    // Write permission is given back so the file is writable again once the test ends.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The first successful save takes the new path and clears "modified".
    ASSERT_TRUE(database.Save(other));
    EXPECT_FALSE(database.modified);
    EXPECT_EQ(database.path, other);
    CDatabaseQA reread;
    ASSERT_TRUE(reread.Load(other));
    // Two items: the original A and the one appended before the failed saves, so the pending edit
    // survived them.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(reread.GetRoot(), QStringLiteral("item"))), 2);
}
