/*
 * Turns each "pict" stream of a walked storage into SVG text. OnStream reads the stream whole.
 * ConvertPicture parses its head and passes the metafile to the SVG player; a Windows metafile is
 * first converted to an enhanced one. SvgStreamBytes packs the result as the stream's new content.
 * ConvertPictView in user_file.cpp calls TemplateError before a walk, so a missing template is
 * reported once there. Inside a walk the same failure arrives as an exception. Streams that are
 * not converted collect in m_problems, and each replaced stream adds one to m_converted.
 */
#include "classwarden/core/storage_walker_pict_view.h"

#include "gridwright/svg/svg_metafile_player.h"
#include "platform/emf/wmf_converter.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QtEndian>

#include <exception>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcPictView, "tessaly.classwarden.pictview")

namespace {

constexpr uint32_t kPictureKind = 256;
constexpr uint32_t kFormatWmf = 1;
constexpr uint32_t kFormatEmf = 2;
const QString kPictTemplate = QStringLiteral("SvgTemplate.svg");

// Reads four bytes as a little-endian 32-bit value; on a short read it returns false and leaves
// *value untouched.
bool readPictU32(QIODevice& in, uint32_t* value)
{
    char bytes[4];
    if (in.read(bytes, 4) != 4)
        return false;
    *value = qFromLittleEndian<uint32_t>(bytes);
    return true;
}

} // namespace

QString CStorageWalkerPictView::TemplateError()
{
    try {
        CSvgCreator svg;
        svg.LoadTemplate(kPictTemplate);
    } catch (const std::invalid_argument& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return QString();
}

std::optional<QString> CStorageWalkerPictView::ConvertPicture(QIODevice& in)
{
    uint32_t kind = 0, flag = 0, format = 0;
    // The kind must be 256 and the flag non-zero before the format is read at all; any other head
    // yields nothing.
    if (!readPictU32(in, &kind) || !readPictU32(in, &flag) || kind != kPictureKind || flag == 0
        || !readPictU32(in, &format))
        return std::nullopt;
    if (format == kFormatWmf) {
        // A Windows metafile's head has two more values before the length; they are read only to
        // step past them.
        uint32_t mapping = 0, extent = 0;
        if (!readPictU32(in, &mapping) || !readPictU32(in, &extent))
            return std::nullopt;
    } else if (format != kFormatEmf) {
        return std::nullopt;
    }
    uint32_t length = 0;
    // The stated length is checked against the cap and against the bytes still in the device
    // before anything is read. A length of 4 GB on a 100-byte stream is refused without allocating
    // it.
    if (!readPictU32(in, &length) || qint64(length) > kMaxPictureBytes || qint64(length) > in.bytesAvailable())
        return std::nullopt;
    QByteArray metafile = in.read(length);
    if (metafile.size() != qsizetype(length))
        return std::nullopt;
    if (format == kFormatWmf) {
        const Emf::WmfConversion converted = Emf::ConvertWmfToEmf(metafile);
        if (!converted.ok()) {
            qCInfo(lcPictView).noquote() << "Windows metafile:" << converted.describe();
            return std::nullopt;
        }
        metafile = converted.emf;
    }
    const SvgConversion svg = ConvertEnhMetaFileToSvg(metafile, kPictTemplate);
    // A picture with damaged or left-out records is not written, so its stream keeps its original
    // bytes.
    if (!svg.result.whole()) {
        qCInfo(lcPictView) << "not drawn whole: played" << svg.result.played << "damaged" << svg.result.damaged
                           << "records left out" << svg.result.leftOut;
        return std::nullopt;
    }
    return svg.svg;
}

QByteArray CStorageWalkerPictView::SvgStreamBytes(const QString& svg)
{
    QByteArray out(4, '\0');
    // The prefix counts bytes, two per UTF-16 unit: "ab" gives 04 00 00 00 61 00 62 00.
    qToLittleEndian(uint32_t(svg.size() * 2), out.data());
    out.reserve(4 + svg.size() * 2);
    for (QChar c : svg) {
        char unit[2];
        qToLittleEndian(c.unicode(), unit);
        out.append(unit, 2);
    }
    return out;
}

void CStorageWalkerPictView::OnStream(const QString& name)
{
    if (!name.startsWith(QLatin1String("pict"), Qt::CaseInsensitive))
        return;
    // The picture's head is at most 24 bytes: kind, flag, format, two values, length.
    constexpr qint64 kMaxStreamBytes = kMaxPictureBytes + 24;
    QByteArray old;
    {
        // The read stream lives only inside this block, so its lifetime has ended before the same
        // name is created anew below.
        auto stream = Current().openStream(name, StorageAccess::ReadOnly);
        if (!stream.ok()) {
            m_problems.push_back({name, stream.error().describe()});
            return;
        }
        // A stream longer than any picture it may hold is not read.
        if (stream.value()->size() > kMaxStreamBytes) {
            // An empty store error marks the stream as one whose picture cannot be converted, not
            // as unreadable.
            m_problems.push_back({name, QString()});
            return;
        }
        old = stream.value()->readAll();
    }
    std::optional<QString> svg;
    try {
        QBuffer in(&old);
        in.open(QIODevice::ReadOnly);
        svg = ConvertPicture(in);
    } catch (const std::exception& e) {
        // The writer's template is missing: nothing can be converted.
        m_problems.push_back({name, QString::fromLocal8Bit(e.what())});
        return;
    }
    if (!svg) {
        m_problems.push_back({name, QString()});
        return;
    }
    // The SVG is made before the stream is touched; a stream that cannot be
    // replaced keeps its old content.
    auto created = Current().createStream(name, CreateMode::Replace);
    if (!created.ok()) {
        m_problems.push_back({name, created.error().describe()});
        return;
    }
    const QByteArray bytes = SvgStreamBytes(*svg);
    StorageStream& target = *created.value();
    if (target.write(bytes) != bytes.size()) {
        m_problems.push_back({name, target.lastError().describe()});
        // The old bytes go back, as far as the store takes them.
        if (target.seek(0) && target.resize(0))
            target.write(old);
        return;
    }
    ++m_converted;
}
