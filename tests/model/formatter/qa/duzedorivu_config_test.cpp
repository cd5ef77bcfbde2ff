// ctest-label: duzedorivu
// The shipped "Duzedorivu.config": what the question programs read of it, and
// the copy of its project's files into a database folder.

#include "framework/xml/xml_query.h"
#include "model/course/templates.h"
#include "model/formatter/fmt_entry.h"
#include "model/questions/database_qa.h"
#include "tests/model/formatter/qa/qa_format_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

QList<XmlNode> nodes(const XmlNode& node, const QString& query)
{
    QList<XmlNode> list;
    const XmlNodeList found = XmlSelectNodes(node, query);
    for (int32_t i = 0; i < XmlGetLength(found); ++i)
        list.append(XmlGetItem(found, i));
    return list;
}

class DuzedorivuConfig : public QaFormatFixture
{
protected:
    void SetUp() override
    {
        QaFormatFixture::SetUp();
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplatesFolder(), true));
        ASSERT_TRUE(config.Load(QStringLiteral("Duzedorivu.config")));
        document = config.Document();
    }
    CTemplates config;
    XmlDocument document;
    QTemporaryDir target;
};

} // namespace

// A database folder that lacks the style sheet gets it; the project's other
// files and the folder's own files stay as they are, byte for byte.
TEST_F(DuzedorivuConfig, CopyingMissingTemplatesReplacesNothing)
{
    const QString folder = target.path();
    const QString css = folder + QStringLiteral("/css/Duzedorivu.css");
    // The same folder as a course would have it: another project file the
    // author changed, and a file of the course's own in "css".
    QStringList copied;
    config.CopyResource(QStringLiteral("DUZEDORIVU_CSS"), folder, copied, false, false);
    ASSERT_TRUE(QFile::exists(css));
    writeFile(css, "/* the course's own look */");
    const QString own = folder + QStringLiteral("/css/course.css");
    writeFile(own, "body { color: red; }");

    // Every file of the project is there: nothing is copied, nothing replaced.
    ASSERT_TRUE(config.CopyProjectResources(QStringLiteral("Duzedorivu"), folder, false));
    EXPECT_EQ(readAll(css), "/* the course's own look */");

    // Without the style sheet, it alone comes back, as shipped.
    QFile::remove(css);
    ASSERT_TRUE(config.CopyProjectResources(QStringLiteral("Duzedorivu"), folder, false));
    EXPECT_EQ(readAll(css), readAll(shippedTemplatesFolder() + QStringLiteral("/css/Duzedorivu.css")));
    EXPECT_EQ(readAll(own), "body { color: red; }");
    EXPECT_TRUE(config.FailedCopies().isEmpty());

    // Overwriting, when asked for, replaces the project's file only.
    writeFile(css, "changed");
    ASSERT_TRUE(config.CopyProjectResources(QStringLiteral("Duzedorivu"), folder, true));
    EXPECT_NE(readAll(css), "changed");
    EXPECT_EQ(readAll(own), "body { color: red; }");
}

TEST_F(DuzedorivuConfig, CopyingNeedsTheDocumentAndTheProject)
{
    EXPECT_THROW(config.CopyProjectResources(QStringLiteral("Duzedorivu' or '1'='1"), target.path(), false),
                 std::invalid_argument);
    EXPECT_THROW(config.CopyProjectResources(QStringLiteral("Empty course"), target.path(), false),
                 std::invalid_argument);
    CTemplates unloaded;
    EXPECT_FALSE(unloaded.CopyProjectResources(QStringLiteral("Duzedorivu"), target.path(), false));
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

// Every element the programs read is there, and what it names exists.
TEST_F(DuzedorivuConfig, PropertySheetsAreCompleteAndResolve)
{
    QStringList paths{QStringLiteral("/Config/Database"), QStringLiteral("/Config/Group"),
                      QStringLiteral("/Config/Hardware"), QStringLiteral("/Config/Common/Database"),
                      QStringLiteral("/Config/filter")};
    for (int type = 1; type <= 10; ++type)
        paths.append(QStringLiteral("/Config/Question%1").arg(type));

    QSet<uint32_t> ids;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_FALSE(nodes(document, path + QStringLiteral("/item")).isEmpty());
        // References point at elements with items; captions "#id" are in the strings.
        for (const XmlNode& item : nodes(document, path + QStringLiteral("//item"))) {
            const QString name = XmlGetAttribute(item, QStringLiteral("name"));
            if (XmlGetAttribute(item, QStringLiteral("type")) == QLatin1String("-2")) {
                EXPECT_FALSE(nodes(document, name + QStringLiteral("/item")).isEmpty()) << name.toStdString();
                for (const XmlNode& referenced : nodes(document, name + QStringLiteral("//item")))
                    ids.insert(XmlGetAttributeUInt(referenced, QStringLiteral("data"), 0));
            } else {
                ids.insert(XmlGetAttributeUInt(item, QStringLiteral("data"), 0));
            }
        }
    }
    for (const XmlNode& caption : nodes(document, QStringLiteral("//item/@name | //enum"))) {
        const QString text = caption.nodeType() == XmlNodeType::Attribute ? caption.nodeValue().toString()
                                                                              : XmlGetText(caption);
        if (!text.startsWith(u'#'))
            continue;
        EXPECT_FALSE(XmlSelectByAttribute(document, QStringLiteral("/Config/strings/item"), QStringLiteral("id"),
                                          text.mid(1))
                         .isNull())
            << text.toStdString();
    }
    for (uint32_t id : {100u, 101u, 102u, 103u, 104u, 105u, 106u, 200u, 201u, 301u, 302u})
        EXPECT_TRUE(ids.contains(id)) << id;
    // Quizmint's filter: one check box per bit it knows.
    for (const XmlNode& box : nodes(document, QStringLiteral("/Config/filter//item[@type='6']"))) {
        const uint32_t id = XmlGetAttributeUInt(box, QStringLiteral("data"), 0);
        const bool known = id == 100 || id == 101 || (id >= 200 && id < 233) || (id >= 300 && id < 333)
            || (id >= 400 && id < 433) || (id >= 1000 && id < 1033);
        EXPECT_TRUE(known) << id;
    }
    EXPECT_FALSE(nodes(document, QStringLiteral("/Config/metadata/item")).isEmpty());
}

// The content of a new question of every type with a form loads as that type.
TEST_F(DuzedorivuConfig, NewQuestionTemplatesLoad)
{
    for (uint32_t type : {1u, 2u, 3u, 4u, 5u, 6u, 8u, 9u, 10u}) {
        SCOPED_TRACE(type);
        const XmlNode item = XmlSelectSingleNode(
            document, QStringLiteral("/Config/duzedorivu/templates[@type='%1']/item").arg(type));
        ASSERT_FALSE(item.isNull());
        std::unique_ptr<CItemQA> question = CreateItemQA(type);
        ASSERT_NE(question, nullptr);
        question->ReadContent(item);
        EXPECT_FALSE(question->text.isEmpty());
        EXPECT_GT(question->score, 0);
        QString source;
        question->WriteSource(source);
        EXPECT_FALSE(formatter->FormatText(source).isEmpty());
    }
}

// The Format and Symbol entries insert tags that the question formatter
// knows as text tags; an enclosing one turns the selected text into HTML.
TEST_F(DuzedorivuConfig, FormatAndSymbolTagsAreFormatterTags)
{
    QStringList known;
    for (const auto& entry : formatter->Texts().Entries()) {
        if (const auto* tag = dynamic_cast<const CFmtTag*>(entry.get()))
            known.append(tag->tagName.toLower());
    }
    const QList<XmlNode> format = nodes(document, QStringLiteral("//duzedorivu/format/tag"));
    const QList<XmlNode> symbols = nodes(document, QStringLiteral("//duzedorivu/tags/tag"));
    ASSERT_GE(format.size(), 5);
    ASSERT_GE(symbols.size(), 20);
    for (const XmlNode& entry : format + symbols) {
        const QString tag = XmlGetAttribute(entry, QStringLiteral("tag"));
        const QString name = XmlGetAttribute(entry, QStringLiteral("name"));
        EXPECT_EQ(tag.isEmpty(), name.isEmpty()) << name.toStdString(); // a separator has neither
        if (tag.isEmpty())
            continue;
        EXPECT_TRUE(known.contains(tag.toLower())) << tag.toStdString();
        if (!format.contains(entry) || XmlGetAttributeUInt(entry, QStringLiteral("args"), 1) == 0)
            continue;
        const QString written = QStringLiteral("<%1 word>").arg(tag);
        const QString html = formatter->FormatText(QStringLiteral("before ") + written + QStringLiteral(" after"));
        EXPECT_FALSE(html.contains(written)) << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("<%1>word</%1>").arg(tag))) << html.toStdString();
    }
}
