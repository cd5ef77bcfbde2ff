// ctest-label: dzimport
// Taking the questions of another database into the open one, without a
// window: feedback texts, idents, what is left out and the resource files.
#include "duzedorivu/question_import.h"
#include "model/questions/layout_merge.h"

#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString ident(const char* tail)
{
    // The tail is padded with zeros to 32 characters after "QA". For example, ident("A2") is "QA",
    // 30 zeros and "A2", 34 characters in all.
    const QString digits = QString::fromLatin1(tail);
    return u"QA"_s + QString(32 - digits.size(), u'0') + digits;
}

const QString kEuropeGroup = ident("1");
const QString kCapital = ident("3");
const QString kMountains = ident("7");
const QString kRiversGroup = ident("A1");
const QString kLongestRiver = ident("A2");
const QString kSeasGroup = ident("A3");
const QString kDeepestSea = ident("A4");
// Selects every item except the rows below material and resources, that is the question and group
// items.
const QString kItems = u"//item[not(parent::material) and not(parent::resources)]"_s;

// One value per node the query selects relative to node, in document order.
QStringList attributes(const XmlNode& node, const QString& query, const QString& name)
{
    QStringList values;
    const XmlNodeList list = XmlSelectNodes(node, query);
    for (int32_t i = 0; i < XmlGetLength(list); ++i)
        values << XmlGetAttribute(XmlGetItem(list, i), name);
    return values;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing file never equals the
    // expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below the folder, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden files are included, so nothing written below the folder escapes the check. Sorting
    // makes the list independent of the iteration order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The source in <tmp>/src/deep and the destination in <tmp>/dst/deep, so
// that "..\..\evil.txt" names <tmp>/evil.txt from either of them.
class QuestionImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        sourceFolder = tmp.filePath(u"src/deep"_s);
        targetFolder = tmp.filePath(u"dst/deep"_s);
        ASSERT_TRUE(QDir().mkpath(sourceFolder + u"/img"_s));
        ASSERT_TRUE(QDir().mkpath(targetFolder));
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"duzedorivu/import/source.qadb"_s), sourceFolder + u"/source.qadb"_s));
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"duzedorivu/import/img/a.png"_s), sourceFolder + u"/img/a.png"_s));
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"duzedorivu/import/target.qadb"_s), targetFolder + u"/target.qadb"_s));
        // evil.txt lies two levels above both deep folders, where a path that climbs out of either
        // of them would land.
        ASSERT_TRUE(TestSupport::writeFile(tmp.filePath(u"evil.txt"_s), "outside"));
        // Both databases are loaded from copies, so the tests may change and save them freely.
        ASSERT_TRUE(source.Load(sourceFolder + u"/source.qadb"_s));
        ASSERT_TRUE(destination.Load(targetFolder + u"/target.qadb"_s));
    }

    // Titles of the items directly below the root only.
    QStringList topTitles() const { return attributes(destination.GetRoot(), u"item"_s, u"title"_s); }
    // The destination as saved and read back: what the file holds.
    QStringList savedIdents()
    {
        // Writes over the copy of target.qadb in the temporary folder.
        const QString path = targetFolder + u"/target.qadb"_s;
        EXPECT_TRUE(destination.Save(path));
        CDatabaseQA reread;
        EXPECT_TRUE(reread.Load(path));
        return attributes(reread.document, kItems, u"ident"_s);
    }

    QTemporaryDir tmp;
    QString sourceFolder;
    QString targetFolder;
    CDatabaseQA source;
    CDatabaseQA destination;
};

} // namespace

TEST_F(QuestionImport, TickedQuestionsOfAnUntickedGroupArriveAtTheRoot)
{
    // The rivers group without tick, its questions and its sub-group ticked;
    // the source's Mountains without tick.
    ASSERT_EQ(source.RemoveItemsKeepingNested({kMountains, kRiversGroup}), 2);
    const QuestionImportReport report = ImportQuestionsFrom(destination, source);
    EXPECT_EQ(report.failure, QuestionImportReport::Failure::None);
    // The destination's Europe and Mountains stay first; the three added top-level items follow in
    // source order.
    EXPECT_EQ(topTitles(), (QStringList{u"Europe"_s, u"Mountains"_s, u"Capital"_s, u"Longest river"_s, u"Seas"_s}));
    ASSERT_EQ(report.added.size(), 3);
    EXPECT_EQ(XmlGetAttribute(report.added[1], u"ident"_s), kLongestRiver);
    // The third added item is the seas group, with kDeepestSea as its only child.
    EXPECT_EQ(attributes(report.added[2], u"item"_s, u"ident"_s), QStringList{kDeepestSea});
    EXPECT_TRUE(destination.modified);
}

TEST_F(QuestionImport, FeedbackOfAKnownIdentStaysAndNewOnesFollowInOrder)
{
    ImportQuestionsFrom(destination, source);
    const XmlNode global = XmlSelectSingleNode(destination.document, u"/questestinterop/global"_s);
    // The text without ident is taken, as it has no ident the database has.
    EXPECT_EQ(attributes(global, u"feedback"_s, u"ident"_s),
              (QStringList{u"qafb001"_s, u"qafb300"_s, u"qafb800"_s, QString()}));
    // The text of the known ident qafb300 is the one the destination had.
    EXPECT_EQ(XmlGetText(XmlSelectByAttribute(global, u"feedback"_s, u"ident"_s, u"qafb300"_s)),
              u"Sorry, but this is wrong."_s);
    // Still exactly one global element after the import.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(destination.document, u"//global"_s)), 1);
    // The source's global feedback is gone from it.
    EXPECT_TRUE(XmlSelectSingleNode(source.document, u"//global"_s).isNull());
}

TEST_F(QuestionImport, CollidingIdentsAreRenewedSoNoIdentOccursTwice)
{
    const QuestionImportReport report = ImportQuestionsFrom(destination, source);
    // Capital and Mountains were in the destination already.
    EXPECT_EQ(report.renewed, 2);
    const QStringList idents = savedIdents();
    // Three items of the destination plus six from the source.
    EXPECT_EQ(idents.size(), 3 + 6);
    // The set is as large as the list only when no ident occurs twice.
    EXPECT_EQ(QSet<QString>(idents.begin(), idents.end()).size(), idents.size());
    // The destination's own items keep theirs; the material rows theirs.
    EXPECT_EQ(XmlGetAttribute(destination.SelectItem(kCapital), u"title"_s), u"Capital"_s);
    // The destination's own Capital keeps its title and its second answer.
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(destination.SelectItem(kCapital), u"answer[2]"_s)), u"Paris"_s);
    EXPECT_FALSE(destination.SelectItem(kLongestRiver).isNull());
    EXPECT_FALSE(XmlSelectSingleNode(destination.document, u"//material/item[@ident='M1']"_s).isNull());
    // The report text names the number of renewed idents.
    EXPECT_NE(QuestionImportReportText(report).indexOf(u"2 imported"_s), -1) << QuestionImportReportText(report).toStdString();
}

TEST_F(QuestionImport, WithNewIdentsEveryImportedItemIsNew)
{
    const QStringList before = attributes(source.document, kItems, u"ident"_s);
    // With fresh idents nothing collides, so the import renews none.
    source.RenewIdentifiers();
    const QuestionImportReport report = ImportQuestionsFrom(destination, source);
    EXPECT_EQ(report.renewed, 0);
    const QSet<QString> old(before.begin(), before.end());
    for (const XmlNode& added : report.added) {
        // Every nested item's ident and the added item's own ident are checked against the old
        // ones.
        QStringList idents = attributes(added, u".//item[not(parent::material) and not(parent::resources)]"_s, u"ident"_s);
        idents << XmlGetAttribute(added, u"ident"_s);
        for (const QString& id : idents)
            EXPECT_FALSE(old.contains(id)) << id.toStdString();
    }
    const QStringList idents = savedIdents();
    EXPECT_EQ(QSet<QString>(idents.begin(), idents.end()).size(), idents.size());
}

TEST_F(QuestionImport, OnlyQuestionsAndGroupsArriveAndTheRestIsNamed)
{
    const QuestionImportReport report = ImportQuestionsFrom(destination, source);
    // Each of these top-level elements occurs exactly once, so nothing from the source was added
    // beside the destination's own.
    for (const QString& name : {u"metadata"_s, u"outcomes"_s, u"matcol"_s, u"global"_s})
        EXPECT_EQ(XmlGetLength(XmlSelectNodes(destination.document, u"/questestinterop/"_s + name)), 1) << name.toStdString();
    // The destination keeps its own two outcomes.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(destination.document, u"//outcome"_s)), 2);
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(destination.document, u"//metadata/comment"_s)), u"Target"_s);
    // Left out in this order: metadata, outcomes with 7 conditions, and matcol with 2 lists.
    ASSERT_EQ(report.leftOut.size(), 3);
    EXPECT_EQ(report.leftOut[0].name, u"metadata"_s);
    EXPECT_EQ(report.leftOut[1].name, u"outcomes"_s);
    EXPECT_EQ(report.leftOut[1].count, 7);
    EXPECT_EQ(report.leftOut[2].name, u"matcol"_s);
    EXPECT_EQ(report.leftOut[2].count, 2);
    const QString text = QuestionImportReportText(report);
    for (const QString& part : {u"\"metadata\""_s, u"\"outcomes\" (7 conditions)"_s, u"\"matcol\" (2 lists)"_s})
        EXPECT_NE(text.indexOf(part), -1) << text.toStdString();
}

// What this database lacks of the other's metadata, scoring scale and
// material lists is taken, in its lines before the questions; what it has
// stays its own.
TEST_F(QuestionImport, WhatTheDatabaseLacksIsTakenAndNamed)
{
    // Case 1: only outcomes is missing, so outcomes is taken and metadata and matcol are left out.
    // Case 2: all three are missing, so all are taken and nothing is left out.
    const struct
    {
        QStringList missing; // removed from the destination before the import
        QStringList taken;
        QStringList leftOut;
    } cases[] = {
        {{u"outcomes"_s}, {u"outcomes"_s}, {u"metadata"_s, u"matcol"_s}},
        {{u"metadata"_s, u"outcomes"_s, u"matcol"_s}, {u"metadata"_s, u"outcomes"_s, u"matcol"_s}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing.join(u',').toStdString());
        // Both files are loaded again for each case, since the previous import changed both
        // documents.
        ASSERT_TRUE(destination.Load(targetFolder + u"/target.qadb"_s));
        ASSERT_TRUE(source.Load(sourceFolder + u"/source.qadb"_s));
        for (const QString& name : c.missing) {
            const XmlNode element = XmlSelectSingleNode(destination.GetRoot(), name);
            ASSERT_FALSE(element.isNull());
            RemoveKeepingLayout(destination.GetRoot(), element);
        }
        const QuestionImportReport report = ImportQuestionsFrom(destination, source);
        QStringList taken;
        for (const auto& element : report.taken)
            taken << element.name;
        QStringList leftOut;
        for (const auto& element : report.leftOut)
            leftOut << element.name;
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(leftOut, c.leftOut);
        // The scale the scoring dialog shows: the other database's where this one had none.
        const int32_t outcomes = XmlGetLength(XmlSelectNodes(destination.document, u"/questestinterop/outcomes/outcome"_s));
        // 7 when the source's scale was taken, 2 when the destination kept its own.
        EXPECT_EQ(outcomes, c.missing.contains(u"outcomes"_s) ? 7 : 2);
        EXPECT_EQ(XmlGetText(XmlSelectSingleNode(destination.document, u"/questestinterop/metadata/comment"_s)),
                  c.missing.contains(u"metadata"_s) ? u"Source"_s : u"Target"_s);

        const QString text = QuestionImportReportText(report);
        // The outcomes phrase is searched from takenAt onward, so it must come after the "were
        // taken" sentence.
        const qsizetype takenAt = text.indexOf(u"were taken, since this database had none"_s);
        ASSERT_NE(takenAt, -1) << text.toStdString();
        EXPECT_NE(text.indexOf(u"\"outcomes\" (7 conditions)"_s, takenAt), -1) << text.toStdString();

        // Each taken part stands on its own line, before the first question.
        const QString path = targetFolder + u"/taken.qadb"_s;
        ASSERT_TRUE(destination.Save(path));
        const QByteArray saved = readAll(path);
        // A taken element ends its own line, with the next one indented after it; no blank line
        // appears anywhere, and outcomes comes before the first question item.
        EXPECT_TRUE(saved.contains("</outcomes>\n  ")) << saved.toStdString();
        EXPECT_LT(saved.indexOf("<outcomes>"), saved.indexOf("<item ident=\"QA"));
        EXPECT_FALSE(saved.contains("\n\n")) << saved.toStdString();
    }
}

TEST_F(QuestionImport, ResourcesCopyOnlyInsideAndTheRestIsListed)
{
    const QuestionImportReport report = ImportQuestionsFrom(destination, source);
    EXPECT_EQ(readAll(targetFolder + u"/img/a.png"_s), QByteArray("PNGDATA-a"));
    // Listed in order: a relative path climbing out of the folder, an absolute Unix path, a drive
    // path, a wildcard and a file missing in the source.
    EXPECT_EQ(report.notCopied, (QStringList{u"..\\..\\evil.txt"_s, u"/etc/passwd"_s, u"C:\\x\\y.png"_s, u"*.png"_s,
                                             u"img/missing.png"_s}));
    // Nothing was written outside the destination's folder.
    EXPECT_EQ(readAll(tmp.filePath(u"evil.txt"_s)), QByteArray("outside"));
    // Below dst only the database and the one copied image exist.
    EXPECT_EQ(filesBelow(tmp.filePath(u"dst"_s)), (QStringList{u"deep/img/a.png"_s, u"deep/target.qadb"_s}));
    // The stored texts stay as they were.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(destination.document, u"//resources/item"_s)), 6);
    for (const QString& text : report.notCopied)
        EXPECT_NE(QuestionImportReportText(report).indexOf(text), -1);

    // An existing file is not replaced.
    ASSERT_TRUE(TestSupport::writeFile(targetFolder + u"/img/a.png"_s, "mine"));
    // A fresh copy of the source is loaded, since the first import removed its global element.
    CDatabaseQA again;
    ASSERT_TRUE(again.Load(sourceFolder + u"/source.qadb"_s));
    ImportQuestionsFrom(destination, again);
    // The file written as "mine" survives the second import.
    EXPECT_EQ(readAll(targetFolder + u"/img/a.png"_s), QByteArray("mine"));
}

TEST_F(QuestionImport, AnImportThatTookEverythingHasNothingToSay)
{
    // A source of questions only, whose files are all there.
    CDatabaseQA plain;
    ASSERT_TRUE(plain.CreateDocument());
    // One question, no global and no resources, so nothing is left out and nothing is left
    // uncopied.
    ASSERT_TRUE(XmlLoadText(plain.document, uR"(<questestinterop><item ident="QAX" title="x" type="5"/></questestinterop>)"_s));
    const QuestionImportReport report = ImportQuestionsFrom(destination, plain);
    EXPECT_EQ(report.added.size(), 1);
    // An empty text means there is no message to show.
    EXPECT_EQ(QuestionImportReportText(report), QString());
}

TEST_F(QuestionImport, NothingHappensWithoutARoot)
{
    CDatabaseQA empty;
    // The document is created but nothing is loaded, so it has no root element.
    ASSERT_TRUE(empty.CreateDocument());
    const QByteArray before = readAll(targetFolder + u"/target.qadb"_s);
    const QStringList titles = topTitles();
    const QuestionImportReport report = ImportQuestionsFrom(destination, empty);
    EXPECT_TRUE(report.added.isEmpty());
    EXPECT_EQ(topTitles(), titles);
    // The destination's titles and modified flag are unchanged.
    EXPECT_FALSE(destination.modified);
    // A rootless destination also takes nothing.
    EXPECT_EQ(ImportQuestionsFrom(empty, source).added.size(), 0);
}

TEST_F(QuestionImport, TheDatabaseItselfAsSourceDoublesItsItemsWithNewIdents)
{
    CDatabaseQA itself;
    // The same file is loaded a second time as an independent document.
    ASSERT_TRUE(itself.Load(targetFolder + u"/target.qadb"_s));
    const QuestionImportReport report = ImportQuestionsFrom(destination, itself);
    // All three items of the destination collide with their copies, so all three are renewed.
    EXPECT_EQ(report.renewed, 3);
    EXPECT_EQ(topTitles(), (QStringList{u"Europe"_s, u"Mountains"_s, u"Europe"_s, u"Mountains"_s}));
    const QStringList idents = savedIdents();
    EXPECT_EQ(idents.size(), 6);
    EXPECT_EQ(QSet<QString>(idents.begin(), idents.end()).size(), 6);
}

TEST_F(QuestionImport, ADeepLargeSourceWithQuotedIdents)
{
    // 5,000 items: 100 chains of groups 50 deep, the innermost holding a
    // question; every other group unticked, idents with both quote kinds.
    QString text = u"<questestinterop>"_s;
    QStringList unticked;
    // 100 chains of 49 groups (depths 0 to 48) plus one question, 50 deep. The odd depths 1, 3, …,
    // 47 give 24 unticked groups per chain, 2,400 in all.
    for (int chain = 0; chain < 100; ++chain) {
        for (int depth = 0; depth < 49; ++depth) {
            const QString id = u"G%1.%2'\"x"_s.arg(chain).arg(depth);
            // Only the double quote is escaped, because the attribute is delimited by double
            // quotes; the apostrophe stays as it is.
            text += u"<item title=\"g\" ident=\"%1\">"_s.arg(QString(id).replace(u'"', u"&quot;"_s));
            if (depth % 2 == 1)
                unticked.prepend(id); // deeper first
        }
        text += u"<item type=\"5\" title=\"q\" ident=\"Q%1\"/>"_s.arg(chain);
        for (int depth = 0; depth < 49; ++depth)
            text += u"</item>"_s;
    }
    text += u"</questestinterop>"_s;
    CDatabaseQA big;
    ASSERT_TRUE(big.CreateDocument());
    ASSERT_TRUE(XmlLoadText(big.document, text));
    EXPECT_EQ(big.RemoveItemsKeepingNested(unticked), 100 * 24);
    const QuestionImportReport report = ImportQuestionsFrom(destination, big);
    EXPECT_EQ(report.added.size(), 100);
    // Per chain 25 ticked groups and the question remain, 26 items; that is 2,600 plus the
    // destination's 3. The 100 added items are the depth-0 groups.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(destination.document, kItems)), 3 + 100 * 26);
    // Depth 4 is even and so kept; depth 5 is odd and so removed.
    EXPECT_FALSE(destination.SelectItem(u"G7.4'\"x"_s).isNull());
    EXPECT_TRUE(destination.SelectItem(u"G7.5'\"x"_s).isNull());
}
