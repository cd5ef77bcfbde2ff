// ctest-label: duzedorivu
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include "duzedorivu/duzedorivu_ids.h"

#include <QSet>

using namespace DuzedorivuTest;

namespace {
// These are the fixture's entries as the tests use them. The group Europe holds the questions
// Rivers and Capital and the group Islands, which holds Largest island. The empty group Asia and
// the question Mountains stand at the top beside Europe, giving seven entries with Capital.
const QString kEurope = Ident(1);
const QString kRivers = Ident(2);
const QString kIslands = Ident(4);
const QString kLargestIsland = Ident(5);
const QString kAsia = Ident(6);
const QString kMountains = Ident(7);
} // namespace

using QuestionTree = TreeFixture;

TEST_F(QuestionTree, FillsInDocumentOrderAndSelectsTheFirstEntry)
{
    // The tree lists the seven entries in document order, and filling it selects the first one,
    // Europe.
    EXPECT_EQ(TreeOrder(), DocumentOrder());
    EXPECT_EQ(TreeOrder().size(), 7);
    EXPECT_EQ(tree.IdentOf(tree.GetSelectedItem()), kEurope);
    EXPECT_EQ(Entry(kCapital)->text(0), QStringLiteral("Capital"));
    // Letter case does not matter when a question is asked for by its ident.
    tree.SelectItemByIdent(kCapital.toLower());
    EXPECT_EQ(tree.IdentOf(tree.GetSelectedItem()), kCapital);
    // An ident that matches nothing leaves the current selection as it was, here Capital.
    tree.SelectItemByIdent(QStringLiteral("QANOSUCH"));
    EXPECT_EQ(tree.IdentOf(tree.GetSelectedItem()), kCapital);
}

TEST_F(QuestionTree, EveryEditKeepsTheDocumentInTreeOrder)
{
    // This recorder answers the delete confirmation asked in the last step.
    MessageBoxRecorder recorder;
    struct Step
    {
        const char* what;
        std::function<void()> run;
    };
    // All steps run in turn on the same tree, each starting from what the earlier steps left.
    // After every step, the tree and the document must list the entries in the same order, and the
    // database must be marked modified.
    const std::vector<Step> steps = {
        {"up", [&] { Select(kCapital); tree.OnUp(); }},
        {"down", [&] { Select(kCapital); tree.OnDown(); }},
        {"down as last", [&] { Select(kCapital); tree.OnDown(); tree.OnDown(); }},
        {"indent into a group", [&] { Select(kMountains); tree.OnIndent(); }},
        {"outdent", [&] { Select(kLargestIsland); tree.OnOutdent(); }},
        {"outdent a last child", [&] { Select(kMountains); tree.OnOutdent(); }},
        {"rename", [&] { tree.CommitLabel(Select(kRivers), QStringLiteral("Streams")); }},
        {"group after a question", [&] { Select(kRivers); tree.NewGroup(QStringLiteral("After rivers")); }},
        {"group in a group", [&] { Select(kAsia); tree.NewGroup(QString()); }},
        {"group at the top", [&] { tree.setCurrentItem(nullptr); tree.NewGroup(QStringLiteral("Top")); }},
        {"question in a group", [&] { Select(kIslands); tree.NewQuestion(2, QString(), false, true); }},
        {"question after a question", [&] { Select(kCapital); tree.NewQuestion(5, QStringLiteral("Free"), false, false); }},
        {"question at the top", [&] { tree.setCurrentItem(nullptr); tree.NewQuestion(1, QString(), false, false); }},
        {"move onto a group", [&] { tree.DropItem(Entry(kMountains), Entry(kIslands), false, true); }},
        {"copy a group with a sub-group", [&] { tree.DropItem(Entry(kEurope), Entry(kAsia), true, true); }},
        {"delete", [&] { recorder.QueueAnswer(IDYES); Select(kRivers); tree.OnDelete(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(TreeOrder(), DocumentOrder());
        EXPECT_TRUE(database.modified);
    }
    // Rivers was deleted in the last step, so asking for it finds no element and its title reads
    // as empty.
    EXPECT_EQ(XmlGetAttribute(database.SelectItem(kRivers), QStringLiteral("title")), QString());
    // The renamed question was deleted after its copy was made: the copy keeps its title.
    EXPECT_EQ(XmlSelectNodes(database.document, QStringLiteral("//item[@title='Streams']")).length(), 1);
}

// Moving, adding and deleting entries changes the lines of those entries
// only: each lands on lines of its own, indented for where it now stands.
TEST_F(QuestionTree, StructuralEditsKeepTheFilesLayout)
{
    // The fixture file's own text is the baseline: each case's expected result is this text with
    // only the moved entry's lines changed.
    QFile fixture(TestSupport::dataPath(kFixture));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString original = QString::fromUtf8(fixture.readAll());
    // An entry's lines, from its start tag to its end tag and line break.
    const auto block = [&](const QString& title) {
        // The block starts just after the line break before the line carrying the title. Its
        // indentation is the text from there to the first '<'. The end is the line break followed
        // by that same indentation and "</item>\n", which pairs the block with its own closing
        // tag.
        const qsizetype start = original.lastIndexOf(u'\n', original.indexOf(QStringLiteral("title=\"%1\"").arg(title))) + 1;
        const QString indent = original.mid(start, original.indexOf(u'<', start) - start);
        const qsizetype end = original.indexOf(u'\n' + indent + QStringLiteral("</item>\n"), start);
        // The block runs through the closing line: one for the line break, the indent, then 8 for
        // "</item>\n". With a four-space indent and the line break at position e, the block ends
        // before e + 13.
        return original.mid(start, end + indent.size() + 9 - start);
    };
    const QString rivers = block(QStringLiteral("Rivers"));
    const QString capital = block(QStringLiteral("Capital"));
    const QString mountains = block(QStringLiteral("Mountains"));
    // Asia is an empty element on one line with no closing tag, so block cannot find it and its
    // line is written out.
    const QString asia = QStringLiteral("  <item ident=\"%1\" title=\"Asia\"/>\n").arg(kAsia);
    // Mountains' lines gain two more spaces, for where it stands inside Asia. The replace shifts
    // every line after a line break, and the prepend shifts the first line.
    QString deeper = mountains;
    deeper.replace(u'\n' + QStringLiteral("  "), u'\n' + QStringLiteral("    "));
    deeper.prepend(QStringLiteral("  "));
    // Mountains' lines gain four more spaces, for two levels deeper, inside Islands inside Europe.
    QString deeper4 = mountains;
    deeper4.replace(u'\n' + QStringLiteral("  "), u'\n' + QStringLiteral("      "));
    deeper4.prepend(QStringLiteral("    "));
    // Largest island's last answer and closing tag. Mountains, moved onto Islands, lands right
    // after this as Islands' last child.
    const QString islandEnd = QStringLiteral("        <answer>Great Britain</answer>\n      </item>\n");

    MessageBoxRecorder recorder;
    const struct
    {
        const char* what;
        std::function<void()> run;
        QString expected;
    } cases[] = {
        {"up", [&] { Select(kCapital); tree.OnUp(); }, QString(original).replace(rivers + capital, capital + rivers)},
        {"down", [&] { Select(kRivers); tree.OnDown(); }, QString(original).replace(rivers + capital, capital + rivers)},
        {"delete", [&] { recorder.QueueAnswer(IDYES); Select(kMountains); tree.OnDelete(); },
         QString(original).remove(mountains)},
        {"indent into an empty group", [&] { Select(kMountains); tree.OnIndent(); },
         QString(original).remove(mountains).replace(
             asia, QStringLiteral("  <item ident=\"%1\" title=\"Asia\">\n").arg(kAsia) + deeper + QStringLiteral("  </item>\n"))},
        {"outdent and back", [&] { Select(kMountains); tree.OnIndent(); tree.OnOutdent(); }, original},
        {"moved by drag into a nested group", [&] { tree.DropItem(Entry(kMountains), Entry(kIslands), false, true); },
         QString(original).remove(mountains).replace(islandEnd, islandEnd + deeper4)},
    };
    const QString saved = folder.filePath(QStringLiteral("saved.qadb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reloads the file and rebuilds the tree, so no case sees another's edits.
        ASSERT_TRUE(database.Load(path));
        tree.Reload();
        c.run();
        ASSERT_TRUE(database.Save(saved));
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(), c.expected.toStdString());
    }

    // A new question after another: one line of its own, in the other's indentation.
    ASSERT_TRUE(database.Load(path));
    tree.Reload();
    Select(kCapital);
    // The new question is one self-closing line right after Capital's block, in Capital's
    // indentation, with type 5 and its title.
    const QString ident = tree.IdentOf(tree.NewQuestion(5, QStringLiteral("Free"), false, false));
    ASSERT_TRUE(database.Save(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(),
              QString(original)
                  .replace(capital, capital + QStringLiteral("    <item ident=\"%1\" title=\"Free\" type=\"5\"/>\n").arg(ident))
                  .toStdString());
}

TEST_F(QuestionTree, NewEntriesGetTheirDefaultTitlesAndPlaces)
{
    // With nothing selected, the new question goes to the top level after the three entries
    // already there.
    tree.setCurrentItem(nullptr);
    QTreeWidgetItem* question = tree.NewQuestion(1, QString(), false, false);
    // Three items stood at the top before: this is the fourth.
    EXPECT_EQ(question->text(0), QStringLiteral("Question4"));
    EXPECT_EQ(tree.indexOfTopLevelItem(question), 3);
    EXPECT_EQ(tree.GetSelectedItem(), question);

    // A group added with Capital selected becomes Capital's next sibling inside Europe.
    Select(kCapital);
    QTreeWidgetItem* group = tree.NewGroup(QString());
    EXPECT_EQ(group->text(0), QStringLiteral("New group"));
    EXPECT_EQ(group->parent(), Entry(kEurope));
    EXPECT_EQ(Entry(kEurope)->indexOfChild(group), Entry(kEurope)->indexOfChild(Entry(kCapital)) + 1);

    Select(kIslands);
    // Islands holds one entry, so the default title here is Question2, as three entries at the top
    // gave Question4. The type-5 question also receives a metadata child whose type is 1.
    QTreeWidgetItem* hardware = tree.NewQuestion(5, QString(), false, true);
    EXPECT_EQ(hardware->text(0), QStringLiteral("Question2"));
    const XmlNode element = database.SelectItem(tree.IdentOf(hardware));
    EXPECT_EQ(XmlGetAttribute(element, QStringLiteral("type")), QStringLiteral("5"));
    EXPECT_EQ(XmlGetAttribute(XmlSelectSingleNode(element, QStringLiteral("metadata")), QStringLiteral("type")),
              QStringLiteral("1"));
    EXPECT_EQ(TreeOrder(), DocumentOrder());
}

TEST_F(QuestionTree, DeleteAsksByWhatTheEntryHolds)
{
    // The answers are used in order. "No" to the first delete of Europe, then "Yes" to the second,
    // then "Yes" to Asia.
    MessageBoxRecorder recorder;
    recorder.QueueAnswer(IDNO);
    recorder.QueueAnswer(IDYES);
    recorder.QueueAnswer(IDYES);
    Select(kEurope);
    tree.OnDelete();
    // After "No", Europe is still there and nothing is marked modified.
    EXPECT_FALSE(database.SelectItem(kEurope).isNull());
    EXPECT_FALSE(database.modified);
    tree.OnDelete();
    Select(kAsia);
    tree.OnDelete();
    ASSERT_EQ(recorder.messages().size(), 3);
    // Europe holds entries, so both of its deletes ask with the group message. Asia is empty and
    // is asked about as a plain entry.
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_DELETE_GROUP);
    EXPECT_EQ(recorder.messages()[1].stringId, IDS_DELETE_GROUP);
    EXPECT_EQ(recorder.messages()[2].stringId, IDS_DELETE_ENTRY);
    // Idents 1 to 6 are Europe with its four nested entries and Asia. Only Mountains is left.
    for (int n : {1, 2, 3, 4, 5, 6})
        EXPECT_TRUE(database.SelectItem(Ident(n)).isNull()) << n;
    EXPECT_EQ(TreeOrder(), DocumentOrder());
    EXPECT_EQ(TreeOrder(), QStringList{u'/' + kMountains});
}

TEST_F(QuestionTree, CopyByDragGivesEveryNestedItemANewIdent)
{
    // The last argument true lets this copy go into the group Asia.
    ASSERT_TRUE(tree.DropItem(Entry(kEurope), Entry(kAsia), true, true));
    // The original stays; the copy is Asia's last child, with its sub-group.
    EXPECT_EQ(Entry(kEurope)->parent(), nullptr);
    QTreeWidgetItem* copy = Entry(kAsia)->child(Entry(kAsia)->childCount() - 1);
    EXPECT_EQ(copy->text(0), QStringLiteral("Europe"));
    EXPECT_EQ(copy->childCount(), 3);
    EXPECT_EQ(copy->child(2)->childCount(), 1);

    QSet<QString> idents;
    // Items under material or resources are rows of a question, not entries, so they are left out
    // of the count.
    const XmlNodeList all = XmlSelectNodes(database.document, QStringLiteral("//item[not(parent::material) and not(parent::resources)]"));
    for (int32_t i = 0; i < XmlGetLength(all); ++i) {
        const QString ident = XmlGetAttribute(XmlGetItem(all, i), QStringLiteral("ident"));
        EXPECT_FALSE(idents.contains(ident)) << ident.toStdString();
        idents.insert(ident);
    }
    // The seven originals plus the five copied entries: Europe and its four nested entries.
    EXPECT_EQ(idents.size(), 7 + 5);
    // The material rows of the copied question keep their idents.
    EXPECT_EQ(XmlSelectNodes(database.document, QStringLiteral("//material/item[@ident='%1']").arg(Ident(9))).length(), 2);
    EXPECT_EQ(TreeOrder(), DocumentOrder());
}

TEST_F(QuestionTree, RefusesDropsOnItselfBelowItselfAndOnQuestions)
{
    // Every drop below is refused, whether moving or copying: onto itself, onto its own sub-group
    // Islands, and onto the questions Capital and Mountains.
    const QStringList before = DocumentOrder();
    for (bool copy : {false, true}) {
        EXPECT_FALSE(tree.DropItem(Entry(kEurope), Entry(kEurope), copy, true));
        EXPECT_FALSE(tree.DropItem(Entry(kEurope), Entry(kIslands), copy, true));
        EXPECT_FALSE(tree.DropItem(Entry(kRivers), Entry(kCapital), copy, true));
        EXPECT_FALSE(tree.DropItem(Entry(kAsia), Entry(kMountains), copy, true));
    }
    // With the last argument false, dropping Rivers onto Asia reports success, yet the document
    // and its modified flag stay as they were.
    EXPECT_TRUE(tree.DropItem(Entry(kRivers), Entry(kAsia), false, false));
    EXPECT_EQ(DocumentOrder(), before);
    EXPECT_FALSE(database.modified);
}

TEST_F(QuestionTree, ItemAndPreviewSources)
{
    const QString capital = QStringLiteral(
        "@qastart QA00000000000000000000000000000003\r\n"
        "\r\n@qaContainer QA00000000000000000000000000000003 |\r\n"
        "|Which city is the capital of France? |\r\n"
        "|\r\n"
        "@qaRadio London\r\n@qaRadio Paris\r\n@qaRadio Rome\r\n"
        "\r\n@qabtn geography.qadb\r\n");
    EXPECT_EQ(tree.GetItemSource(Entry(kCapital)), capital);
    // The preview source of a question is a two-line document header followed by the question's
    // own item source.
    EXPECT_EQ(tree.GetPreviewSource(Entry(kCapital)), QStringLiteral("@doc\r\n@qaPreview PREVIEW\r\n") + capital);

    // A group: its direct questions, sub-groups passed over.
    const QString europe = tree.GetPreviewSource(Entry(kEurope));
    // A group's preview uses the multi-preview header and starts the group. It holds only its
    // direct questions, so Largest island, inside the sub-group Islands, is absent. It ends with
    // the button line.
    EXPECT_TRUE(europe.startsWith(QStringLiteral("@doc\r\n@qaPreviewMulti PREVIEW\r\n@qastart ") + kEurope + QStringLiteral("\r\n")));
    EXPECT_TRUE(europe.contains(QStringLiteral("@qaContainer ") + kRivers));
    EXPECT_TRUE(europe.contains(QStringLiteral("@qaContainer ") + kCapital));
    EXPECT_FALSE(europe.contains(kLargestIsland));
    EXPECT_TRUE(europe.endsWith(QStringLiteral("\r\n@qabtn geography.qadb\r\n")));
    // A group without questions writes no button line.
    EXPECT_EQ(tree.GetItemSource(Entry(kAsia)), QStringLiteral("@qastart ") + kAsia + QStringLiteral("\r\n"));

    // Selecting shows nothing until the main view asks; asking shows the source.
    Select(kCapital);
    // Selecting alone shows nothing. ShowPreview hands the selected entry's preview source to the
    // preview, whose sources record what it was given.
    tree.ShowPreview();
    ASSERT_FALSE(preview.sources.isEmpty());
    EXPECT_EQ(preview.sources.last(), tree.GetPreviewSource(Entry(kCapital)));
}

TEST_F(QuestionTree, MergesDuplicateGlobalFeedbackIntoTheFirst)
{
    // A second global is appended. It holds one feedback ident that already exists (qafb001), one
    // new ident, and a non-feedback element.
    const XmlNode root = database.GetRoot();
    XmlNode second = XmlAppendChild(root, XmlCreateElement(database.document, QStringLiteral("global")));
    for (const char* ident : {"qafb001", "qafbNEW"}) {
        XmlNode feedback = XmlAppendChild(second, XmlCreateElement(database.document, QStringLiteral("feedback")));
        XmlSetAttribute(feedback, QStringLiteral("ident"), QString::fromLatin1(ident));
        XmlSetText(feedback, QStringLiteral("second"));
    }
    XmlAppendChild(second, XmlCreateElement(database.document, QStringLiteral("note")));
    tree.MergeFeedback();
    const XmlNodeList globals = XmlSelectNodes(database.document, QStringLiteral("/questestinterop/global"));
    ASSERT_EQ(XmlGetLength(globals), 1);
    QStringList idents;
    const XmlNodeList feedback = XmlSelectNodes(XmlGetItem(globals, 0), QStringLiteral("feedback"));
    for (int32_t i = 0; i < XmlGetLength(feedback); ++i)
        idents << XmlGetAttribute(XmlGetItem(feedback, i), QStringLiteral("ident"));
    // One global remains. The duplicate qafb001 kept the first global's text, not "second", and
    // the new qafbNEW was added after the existing feedback.
    EXPECT_EQ(idents, (QStringList{QStringLiteral("qafb001"), QStringLiteral("qafb300"), QStringLiteral("qafb500"), QStringLiteral("qafbNEW")}));
    EXPECT_EQ(XmlGetText(XmlGetItem(feedback, 0)), QStringLiteral("Please select an answer!"));
    // What else the second held moved to the root.
    EXPECT_FALSE(XmlSelectSingleNode(database.document, QStringLiteral("/questestinterop/note")).isNull());
    EXPECT_TRUE(database.modified);

    // With one "global" nothing changes.
    database.modified = false;
    tree.MergeFeedback();
    EXPECT_FALSE(database.modified);
}
