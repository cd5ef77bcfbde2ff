// ctest-label: cwpicture
// Convert PictView Data on the fixture file: the pictures drawn whole become
// SVG streams, every other picture keeps its bytes and is named, streams at
// the root stay, a save that fails leaves the file as it was; olefile reads
// the result, xmllint and rsvg-convert read the SVG, wmf2svg the WMF.

#include "classwarden/core/user_file.h"
#include "framework/xml/xml_helpers.h"
#include "platform/emf/emf_writer.h"
#include "platform/emf/wmf_reader.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"
#include "tests/classwarden/userfiles/gui/page_test_support.h"
#include "tests/classwarden/userfiles/pict_view_fixture.h"
#include "tests/gridwright/svg/svg_test_support.h"
#include "tests/platform/emf/wmf_builder.h"
#include "tests/platform/storage/peer_tools.h"
#include "tests/userdata/user_data_fixture.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtEndian>

#include <cerrno>
#include <functional>

using namespace PictViewFixture;
using namespace UserDataTest;
using StorageTest::TreeDump;

namespace {

// The store error expected on every reported problem; the conversion tests compare each problem's
// storeError with it.
const QString kUnsupported = QString();

// A converted stream: the length in bytes, then UTF-16 text.
QString svgOf(const QByteArray& stream)
{
    // EXPECT rather than ASSERT, because the function returns a value. A stream shorter than 4
    // bytes gives an empty string, so drawing() returns an empty list and the later comparison
    // fails with a readable difference.
    EXPECT_GE(stream.size(), 4);
    if (stream.size() < 4)
        return {};
    // The first 4 bytes must state the byte count of the text after them; for example, a 10-byte
    // stream must start with 6.
    EXPECT_EQ(qFromLittleEndian<uint32_t>(stream.constData()), uint32_t(stream.size() - 4));
    QString text;
    // Pairs of bytes are read as little-endian UTF-16 code units. The at + 1 bound drops a
    // trailing odd byte instead of reading past the end.
    for (qsizetype at = 4; at + 1 < stream.size(); at += 2)
        text.append(QChar(qFromLittleEndian<uint16_t>(stream.constData() + at)));
    return text;
}

// What the SVG draws, as text: each element with the attributes that place it.
QStringList drawing(const QString& svg)
{
    // A parse failure gives a false document and an empty list, which fails the comparison with
    // the expected drawing.
    const XmlDocument doc = SvgTest::Parse(svg);
    QStringList out;
    if (!doc)
        return out;
    // local-name() matches the elements whatever namespace the SVG declares, so the XPath needs no
    // namespace binding. Nodes come back in document order, which fixes the order of the expected
    // list.
    const XmlNodeList nodes = XmlSelectNodes(doc, QStringLiteral("//*[local-name()='rect' or local-name()='polyline' "
                                                                 "or local-name()='text']"));
    for (int32_t i = 0; i < nodes.length(); ++i) {
        const XmlNode n = nodes.item(i);
        const QString name = n.nodeName();
        // Attribute strings are used verbatim. For example, x=10 y=10 width=100 height=50 gives
        // "rect 10,10 100x50", and a value written as "10.0" would not match.
        if (name == QLatin1String("rect"))
            out.append(QStringLiteral("rect %1,%2 %3x%4")
                           .arg(XmlGetAttribute(n, QStringLiteral("x")), XmlGetAttribute(n, QStringLiteral("y")),
                                XmlGetAttribute(n, QStringLiteral("width")), XmlGetAttribute(n, QStringLiteral("height"))));
        else if (name == QLatin1String("polyline"))
            out.append(QStringLiteral("polyline ") + XmlGetAttribute(n, QStringLiteral("points")));
        else
            out.append(QStringLiteral("text %1,%2 %3")
                           .arg(XmlGetAttribute(n, QStringLiteral("x")), XmlGetAttribute(n, QStringLiteral("y")), XmlGetText(n)));
    }
    return out;
}

// Names are kept in the order of problems, and storeErrors, if given, receives each problem's
// store error at the same index, so the two lists line up.
QStringList names(const std::vector<PictViewProblem>& problems, QStringList* storeErrors = nullptr)
{
    QStringList out;
    for (const PictViewProblem& p : problems) {
        out.append(p.name);
        if (storeErrors)
            storeErrors->append(p.storeError);
    }
    return out;
}

class PictViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own temporary directory and a freshly built fixture. The file's bytes
        // are kept so tests can check the file is byte-for-byte as built.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Anna.dat"));
        PictViewFixture::build(path);
        original = fileBytes(path);
    }

    static TreeDump olefile(const QString& file)
    {
        QString why;
        // An empty tree means the external reader failed; why then holds its reason for the
        // failure message.
        const TreeDump tree = StorageTest::olefileTree(file, &why);
        EXPECT_FALSE(tree.isEmpty()) << qPrintable(why);
        return tree;
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
    RecordingHost host;
    // Classwarden's own bundle serves "SVGTEMPLATE.SVG".
    SvgTest::SourceResources resources{SvgTest::SourcePath("resources/classwarden/ENU.xml")};
};

TEST_F(PictViewTest, PicturesDrawnWholeBecomeSvgAndTheOthersKeepTheirBytes)
{
    // Tree taken before conversion so every entry that should not change can be compared digest by
    // digest.
    const TreeDump before = olefile(path);
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    const CUserFile::PictViewResult result = file.ConvertPictView();
    EXPECT_TRUE(result.error.ok()) << qPrintable(result.error.describe());
    QStringList storeErrors;
    // pict2 is reported for its format, and pict3 and pict5 for their bitmap records. pict0 sits
    // at the root and is neither reported nor counted, so converted is 2 and not 3.
    EXPECT_EQ(names(result.problems, &storeErrors),
              (QStringList{QStringLiteral("pict2"), QStringLiteral("pict3"), QStringLiteral("pict5")}));
    EXPECT_EQ(storeErrors, QStringList(3, kUnsupported));
    EXPECT_EQ(result.converted, 2);
    file.Close();

    // olefile reads the file; only pict1 and pict4 changed.
    TreeDump after = olefile(path);
    // The two converted entries are removed from both trees after checking they changed, so the
    // equality below covers every other entry, pict0 included.
    TreeDump expected = before;
    for (const QString& changed : {QStringLiteral("C1/P1/pict1"), QStringLiteral("C1/P1/pict4")}) {
        EXPECT_NE(after.value(changed), before.value(changed)) << qPrintable(changed);
        after.remove(changed);
        expected.remove(changed);
    }
    EXPECT_EQ(after, expected);

    const QString pict1 = svgOf(streamBytes(path, QStringLiteral("C1/P1/pict1")));
    const QString pict4 = svgOf(streamBytes(path, QStringLiteral("C1/P1/pict4")));
    const QStringList drawn{QStringLiteral("rect 10,10 100x50"), QStringLiteral("polyline 10,80 110,80"),
                            QStringLiteral("text 20,120 Hello")};
    // The QPainter-drawn EMF and the hand-written WMF must yield the same element list, showing
    // both readers place shapes alike.
    EXPECT_EQ(drawing(pict1), drawn);
    EXPECT_EQ(drawing(pict4), drawn);

    for (const auto& [name, svg] : {std::pair{QStringLiteral("pict1"), pict1}, std::pair{QStringLiteral("pict4"), pict4}}) {
        SCOPED_TRACE(name.toStdString());
        // Well-formed: the layer group's id "0" is no XML name, so the SVG DTD refuses the template itself.
        SvgTest::ExpectWellFormed(svg, name);
        const QImage image = SvgTest::Render(svg, PageTest::artefact(name + QStringLiteral(".png")));
        ASSERT_FALSE(image.isNull());
        // The rectangle's fill is there: a blue pixel inside it.
        const QColor inside = image.pixelColor(image.width() * 40 / 200, image.height() * 30 / 140);
        // The fill is (0, 128, 255); blue above 200 and red below 60 allow for smoothing but
        // reject the black border and a white background.
        EXPECT_GT(inside.blue(), 200) << qPrintable(inside.name());
        EXPECT_LT(inside.red(), 60) << qPrintable(inside.name());
    }
}

TEST_F(PictViewTest, AnIndependentReaderDrawsTheHandWrittenMetafileAlike)
{
    // wmf2svg scales the drawing's bounds to its own frame, each axis on its
    // own; the proportions between the shapes are those of the drawing:
    // the line is as long as the rectangle is wide, and lies 70 units below
    // its top edge, the rectangle being 50 high.
    QTemporaryDir tmp;
    const QString wmf = tmp.filePath(QStringLiteral("pict4.wmf"));
    StorageTest::writeAll(wmf, handWrittenWmf());
    // The metafile is handed to wmf2svg bare, without the picture header; its SVG comes back on
    // standard output.
    const SvgTest::Run run = SvgTest::RunPeer(QStringLiteral("wmf2svg"), {wmf});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    const QString svg = QString::fromUtf8(run.output);
    const auto rect = QRegularExpression(QStringLiteral("<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" "
                                                        "height=\"([0-9.]+)\""))
                          .match(svg);
    const auto line = QRegularExpression(QStringLiteral("<line x1=\"([0-9.]+)\" y1=\"([0-9.]+)\" x2=\"([0-9.]+)\""))
                          .match(svg);
    ASSERT_TRUE(rect.hasMatch() && line.hasMatch()) << run.output.constData();
    auto at = [](const QRegularExpressionMatch& m, int i) { return m.captured(i).toDouble(); };
    // Both are lengths along x: in drawing units the line runs from 10 to 110 and the rectangle is
    // 100 wide, so the ratio is 1 under any x scale.
    EXPECT_NEAR((at(line, 3) - at(line, 1)) / at(rect, 3), 100.0 / 100.0, 1e-3);
    // Both are lengths along y: the line at 80 minus the rectangle's top at 10 gives 70, over a
    // height of 50, so the ratio is 1.4 under any y scale.
    EXPECT_NEAR((at(line, 2) - at(rect, 2)) / at(rect, 4), 70.0 / 50.0, 1e-3);
    // Line and rectangle both start at x = 10, so their scaled left edges must coincide.
    EXPECT_NEAR(at(line, 1), at(rect, 1), 1e-3);
    EXPECT_TRUE(svg.contains(QStringLiteral(">Hello</text>"))) << run.output.constData();
}

TEST_F(PictViewTest, BrokenPicturesAreUnsupportedAndKeepTheirBytes)
{
    using namespace WmfTest;
    QByteArray emfPastItsData = drawnEmf();
    // An EMF header states its own size at offset 4, so header size plus 4 is the size field of
    // the record after the header. Writing 0x7FFFFFF0 there makes that record claim far more bytes
    // than the metafile holds.
    qToLittleEndian<uint32_t>(0x7FFFFFF0u, emfPastItsData.data() + qFromLittleEndian<uint32_t>(emfPastItsData.constData() + 4) + 4);
    // Wraps whatever records f adds to a fresh builder as a Windows-metafile picture stream, so
    // each case differs only in those records.
    auto wmf = [](const std::function<void(WmfBuilder&)>& f) {
        WmfBuilder b(1);
        f(b);
        return pictureStream(kWindowsMetafile, b.bytes());
    };
    QByteArray deepSaves;
    {
        WmfBuilder b(1);
        // 5000 saves with no restore; the test expects that depth to be reported as unsupported.
        for (int i = 0; i < 5000; ++i)
            b.record(Emf::META_SAVEDC, {});
        deepSaves = pictureStream(kWindowsMetafile, b.bytes());
    }
    // A whole picture followed by zeros, stated as just above 64 MB.
    const qint64 big = CStorageWalkerPictView::kMaxPictureBytes + 4;
    const QByteArray above64 = pictureStream(kEnhancedMetafile, drawnEmf() + QByteArray(big - drawnEmf().size(), '\0'));
    // Each case is a stream name under C2 with its exact bytes. After conversion every one must be
    // reported and read back unchanged. pictKind has 255 as its first value and nothing after the
    // format. pictNoFlag sets the second value to 0. pictLengthBeyondStream states one byte more
    // than it holds.
    const struct
    {
        const char* name;
        QByteArray stream;
    } cases[] = {
        {"pictEmpty", QByteArray()},
        {"pictKind", le32(255) + le32(1) + le32(2)},
        {"pictNoFlag", pictureStream(kEnhancedMetafile, drawnEmf()).replace(4, 4, le32(0))},
        {"pictEmfPastItsData", pictureStream(kEnhancedMetafile, emfPastItsData)},
        {"pictLengthBeyondStream", pictureStream(kEnhancedMetafile, drawnEmf(), uint32_t(drawnEmf().size() + 1))},
        {"pictAbove64MB", above64},
        {"pictWmfSize0", wmf([](WmfBuilder& b) { b.sized(0, Emf::META_LINETO, words({1, 1})); })},
        {"pictWmfPastEnd", wmf([](WmfBuilder& b) { b.sized(4000, Emf::META_LINETO, words({1, 1})); })},
        {"pictWmfPolygonCount", wmf([](WmfBuilder& b) { b.record(Emf::META_POLYGON, {9, 0, 0, 1, 1}); })},
        {"pictWmfHandle", wmf([](WmfBuilder& b) { b.record(Emf::META_SELECTOBJECT, {5}); })},
        {"pictWmfSaves", deepSaves},
    };
    {
        // The cases go into the fixture's existing C2 storage; the "C2/" prefix is what the checks
        // below look them up by.
        auto store = CompoundFile::open(path, StorageAccess::ReadWrite);
        ASSERT_TRUE(store.ok());
        for (const auto& c : cases)
            putStream(store.value()->root(), QStringLiteral("C2/") + QLatin1String(c.name), c.stream);
        ASSERT_TRUE(store.value()->close().ok());
    }
    // The stream alone, without a file: the stated length is checked also
    // when the stream holds that much.
    {
        QByteArray bytes = above64;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        // Refused even though the buffer really holds every stated byte, so the limit applies to
        // the stated length, not to a short read.
        EXPECT_FALSE(CStorageWalkerPictView::ConvertPicture(in));
        QByteArray within = pictureStream(kEnhancedMetafile, drawnEmf() + QByteArray(64, '\0'));
        QBuffer ok(&within);
        ok.open(QIODevice::ReadOnly);
        // The same drawing padded with only 64 zero bytes converts, so the refusal above comes
        // from the size and not from the padding.
        EXPECT_TRUE(CStorageWalkerPictView::ConvertPicture(ok));
    }

    const TreeDump before = olefile(path);
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    const CUserFile::PictViewResult result = file.ConvertPictView();
    // The run as a whole succeeds although every C2 picture is refused; refusals become problems,
    // not an error.
    EXPECT_TRUE(result.error.ok());
    file.Close();
    QStringList storeErrors;
    const QStringList got = names(result.problems, &storeErrors);
    for (const auto& c : cases) {
        // Containment rather than equality, because the fixture's own pict2, pict3 and pict5 are
        // among the problems too.
        EXPECT_TRUE(got.contains(QLatin1String(c.name))) << c.name;
        EXPECT_EQ(streamBytes(path, QStringLiteral("C2/") + QLatin1String(c.name)), c.stream) << c.name;
    }
    // Every store error, however many problems there are, must equal kUnsupported.
    EXPECT_EQ(storeErrors, QStringList(storeErrors.size(), kUnsupported));
    TreeDump after = olefile(path);
    // An equal entry count shows nothing was added or removed. Only C2 entries and pict0 are
    // compared exactly, since pict1 and pict4 are converted in this run too.
    EXPECT_EQ(after.size(), before.size());
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key().startsWith(QLatin1String("C2/")) || it.key() == QLatin1String("pict0"))
            EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());
    }
}

TEST_F(PictViewTest, ASaveThatFailsLeavesTheFileAsItWas)
{
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    const QByteArray pict1 = streamBytes(path, QStringLiteral("C1/P1/pict1"));
    // Makes the safe save's writes fail with ENOSPC, so conversion runs but cannot store its
    // result. The fault is cleared straight after so the reads below go through.
    SafeSave::Testing::InjectWriteFault(ENOSPC, 0);
    const CUserFile::PictViewResult result = file.ConvertPictView();
    SafeSave::Testing::ClearFaults();
    // ENOSPC is expected to surface as MediumFull with an explanatory text.
    EXPECT_EQ(result.error.hr, StorageHr::MediumFull) << qPrintable(result.error.describe());
    EXPECT_FALSE(result.error.text.isEmpty());
    // Byte-equal with the file as SetUp built it: the failed save left no partly converted picture
    // behind.
    EXPECT_EQ(fileBytes(path), original);
    file.Close();

    // The next open finds every picture as it was.
    ASSERT_TRUE(file.Open(path));
    file.Close();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(streamBytes(path, QStringLiteral("C1/P1/pict%1").arg(n)).left(8), le32(256) + le32(1)) << n;
    EXPECT_EQ(streamBytes(path, QStringLiteral("C1/P1/pict1")), pict1);
    EXPECT_EQ(fileBytes(path), original);
}

TEST_F(PictViewTest, WithoutTheTemplateNothingIsTouched)
{
    // With this FakeResources in place the template cannot be found. Conversion must fail before
    // any picture is examined, so there are no problems and the bytes stay as built.
    FakeResources none; // no custom resources at all
    CUserFile file;
    ASSERT_TRUE(file.Open(path));
    const CUserFile::PictViewResult result = file.ConvertPictView();
    EXPECT_FALSE(result.error.ok());
    EXPECT_TRUE(result.problems.empty());
    file.Close();
    EXPECT_EQ(fileBytes(path), original);
}

} // namespace
