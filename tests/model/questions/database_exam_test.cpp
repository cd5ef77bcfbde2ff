// ctest-label: qmexam
// What exams take from question databases: page and entry sources, entry
// titles and the merge of global feedback.
#include "question_fixture.h"

#include <QTemporaryDir>

#include <stdexcept>

namespace {

// P1 is a question page, and P2 a group page with a script, a direct question A and a question B
// inside the group G. P3 has type 7 and a script of two lines joined by a bare LF.
const char* const kExamDatabase = R"(<questestinterop version="200">
  <item title="Page one" ident="P1" type="1"><text>Q?</text><answer sel="1">yes</answer><answer sel="0">no</answer></item>
  <item title="Page two" ident="P2"><userscript></userscript>
    <item ident="A" type="5"><text>Free</text><input height="3"/></item>
    <item ident="G" title="inner"><item ident="B" type="1"><text>Deep</text><answer sel="1">x</answer></item></item>
  </item>
  <item title="Odd" ident="P3" type="7"><userscript>run();
more();</userscript></item>
</questestinterop>)";

// The lines one question writes, as the item sources give them.
const QString kPageOne = QStringLiteral("\r\n@qaContainer P1 |\r\n|Q? |\r\n|\r\n@qaRadio yes\r\n@qaRadio no\r\n");

// Each test loads the same database from a file named "exam.qadb" in its own temporary folder.
class DatabaseExam : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile f(dir.filePath(QStringLiteral("exam.qadb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kExamDatabase);
        // Closed before Load, so the written bytes are on disk when the database reads them.
        f.close();
        ASSERT_TRUE(database.Load(f.fileName()));
    }
    XmlNode page(const char* ident) const { return database.SelectItem(QString::fromLatin1(ident)); }
    // The lines the question with the ident writes on its own.
    QString itemLines(const char* ident) const
    {
        QString lines;
        // The lines the question's own item object appends, which are the lines a page's source is
        // expected to contain.
        database.CreateItem(QString::fromLatin1(ident))->WriteSource(lines);
        return lines;
    }
    QTemporaryDir dir;
    CDatabaseQA database;
};

} // namespace

// A printable page drops the leading "@doc" line and the closing "@qaxml" line; the closing line
// names the database by file name only.
TEST_F(DatabaseExam, PageSources)
{
    struct Case
    {
        const char* ident;
        bool printable;
        QString expected;
    };
    // For P3, the script keeps its inner LF while the surrounding lines end with CRLF, its type
    // contributes no question lines, and its printable form leaves out the script as well.
    const Case cases[] = {
        {"P1", false, QStringLiteral("@doc\r\n@qaExamPage Page one\r\n\r\n") + kPageOne + QStringLiteral("@qaxml exam.qadb\r\n")},
        {"P1", true, QStringLiteral("@qaExamPagePrint Page one\r\n\r\n") + kPageOne},
        // A group page: an empty script still gives its lines; questions of nested groups too.
        {"P2", false, QStringLiteral("@doc\r\n@qaExamPage Page two\r\n\r\n@qaUserScript\r\n\r\n")},
        {"P3", false, QStringLiteral("@doc\r\n@qaExamPage Odd\r\n\r\n@qaUserScript\r\nrun();\nmore();\r\n@qaxml exam.qadb\r\n")},
        {"P3", true, QStringLiteral("@qaExamPagePrint Odd\r\n\r\n")},
    };
    for (const Case& c : cases) {
        const QString source = database.GetExamPageSource(page(c.ident), c.printable);
        // P2 is compared only by its start here, because its full text is built from the item
        // sources below.
        if (QByteArray(c.ident) == "P2")
            EXPECT_TRUE(source.startsWith(c.expected)) << source.toStdString();
        else
            EXPECT_EQ(source, c.expected) << c.ident << " " << c.printable;
    }
    const QString group = database.GetExamPageSource(page("P2"), false);
    // The page takes A and also B, which sits inside the nested group, in document order.
    EXPECT_EQ(group, QStringLiteral("@doc\r\n@qaExamPage Page two\r\n\r\n@qaUserScript\r\n\r\n") + itemLines("A")
                         + itemLines("B") + QStringLiteral("@qaxml exam.qadb\r\n"));
    EXPECT_TRUE(group.endsWith(QLatin1String("@qaxml exam.qadb\r\n")));
}

TEST_F(DatabaseExam, EntrySourcesTakeDirectQuestionsOnly)
{
    QString text = QStringLiteral("head\r\n");
    // Appends to what the text already holds, without clearing it.
    database.AppendEntrySourceById(QStringLiteral("P1"), text);
    EXPECT_EQ(text, QStringLiteral("head\r\n") + kPageOne);

    text.clear();
    database.AppendEntrySourceById(QStringLiteral("P2"), text);
    // Entry sources take only the page's direct questions.
    EXPECT_EQ(text, itemLines("A")); // the nested group's question "B" is not taken

    text = QStringLiteral("kept");
    // An ident with quotes is refused with an exception before anything is appended.
    EXPECT_THROW(database.AppendEntrySourceById(QStringLiteral("x' or '1'='1"), text), std::invalid_argument);
    EXPECT_EQ(text, QStringLiteral("kept"));
    database.AppendEntrySourceById(QStringLiteral("P3"), text); // a type without a class adds nothing
    EXPECT_EQ(text, QStringLiteral("kept"));
}

// The title is followed by " (comment)" only when metadata/comment has text; a missing title still
// leaves the leading space, and a comment outside metadata is ignored.
TEST(DatabaseExamTitles, TitleAndComment)
{
    struct Case { const char* xml; const char* title; };
    const Case cases[] = {
        {"<item title='T'/>", "T"},
        {"<item title='T'><metadata><comment/></metadata></item>", "T"},
        {"<item title='T'><metadata><comment>note</comment></metadata></item>", "T (note)"},
        {"<item><metadata><comment>note</comment></metadata></item>", " (note)"},
        {"<item title='T'><comment>not metadata</comment></item>", "T"},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(XmlLoadText(doc, QString::fromLatin1(c.xml)));
        EXPECT_EQ(CDatabaseQA::GetEntryDisplayTitle(doc.documentElement()), QString::fromLatin1(c.title)) << c.xml;
    }
}

// MergeGlobalFeedback copies the source's global feedback into the target, skipping idents the
// target already has and never changing the source.
TEST(DatabaseExamMerge, FeedbackOnceAndCopied)
{
    CDatabaseQA pool;
    ASSERT_TRUE(pool.CreateEmptyDatabase());
    XmlNode global = XmlAppendNewElement(pool.GetRoot(), QStringLiteral("global"));
    for (const char* ident : {"qafb001", "it's", "qafb500"}) {
        XmlNode f = XmlAppendNewElement(global, QStringLiteral("feedback"));
        XmlSetAttribute(f, QStringLiteral("ident"), QString::fromLatin1(ident));
        XmlSetText(f, QStringLiteral("pool ") + QString::fromLatin1(ident));
    }
    const QString poolBefore = pool.GetRoot().xml();

    CDatabaseQA exam;
    ASSERT_TRUE(exam.CreateEmptyDatabase());
    XmlAppendNewElement(exam.GetRoot(), QStringLiteral("item"));
    // The exam has no "global" yet, so the merge creates one.
    exam.MergeGlobalFeedback(pool);
    // Made as the root's last child, the pool left as it was.
    EXPECT_EQ(exam.GetRoot().lastChild().nodeName(), QStringLiteral("global"));
    EXPECT_EQ(pool.GetRoot().xml(), poolBefore);
    const QString once = exam.GetRoot().xml();
    // A second merge of the same pool adds nothing, so the root serializes the same.
    exam.MergeGlobalFeedback(pool);
    EXPECT_EQ(exam.GetRoot().xml(), once);
    // An ident holding an apostrophe is copied and found like any other.
    EXPECT_EQ(exam.GetGlobalFeedbackText(QStringLiteral("#it's")), QStringLiteral("pool it's"));

    // Feedback the exam has keeps the exam's text.
    CDatabaseQA other;
    ASSERT_TRUE(other.CreateEmptyDatabase());
    XmlNode g2 = XmlAppendNewElement(other.GetRoot(), QStringLiteral("global"));
    XmlNode f2 = XmlAppendNewElement(g2, QStringLiteral("feedback"));
    XmlSetAttribute(f2, QStringLiteral("ident"), QStringLiteral("qafb001"));
    XmlSetText(f2, QStringLiteral("other"));
    exam.MergeGlobalFeedback(other);
    // The exam already has "qafb001", so the other database's text is not taken and the count
    // stays at 3.
    EXPECT_EQ(exam.GetGlobalFeedbackText(QStringLiteral("#qafb001")), QStringLiteral("pool qafb001"));
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(exam.GetRoot(), QStringLiteral("global/feedback"))), 3);

    // A source without "global" changes nothing; a target without a root is refused.
    CDatabaseQA bare;
    ASSERT_TRUE(bare.CreateEmptyDatabase());
    exam.MergeGlobalFeedback(bare);
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(exam.GetRoot(), QStringLiteral("global/feedback"))), 3);
    CDatabaseQA rootless;
    // A document without a root element, so the merge has nowhere to put "global".
    ASSERT_TRUE(rootless.CreateDocument());
    EXPECT_THROW(rootless.MergeGlobalFeedback(pool), std::invalid_argument);
}
