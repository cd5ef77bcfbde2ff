// GLib before Qt: GLib's headers use names that Qt defines as macros.
#include <libgcab.h>

#include "framework/cabinet/cabinet_writer.h"

#include "framework/cabinet/zip_file_notifier.h"
#include "platform/save/safe_save.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <map>

#include <vector>

namespace {

// All files go into one cabinet and one folder; the format's own limit.
constexpr qint64 kMaxCabinetBytes = 0x7FFFFFFF;

// Offset of the set identifier in the cabinet header (after the signature,
// reserved fields, size, file offset, version, folder, file and flag counts).
constexpr qint64 kSetIdOffset = 32;

// The attributes the cabinet keeps of a file.
constexpr uint32_t kAttributeMask = GCAB_FILE_ATTRIBUTE_RDONLY | GCAB_FILE_ATTRIBUTE_HIDDEN
    | GCAB_FILE_ATTRIBUTE_SYSTEM | GCAB_FILE_ATTRIBUTE_ARCH;

template <typename T>
struct GObjectDeleter
{
    void operator()(T* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct GErrorHolder
{
    GError* error = nullptr;
    ~GErrorHolder()
    {
        if (error)
            g_error_free(error);
    }
    QString message() const { return error ? QString::fromUtf8(error->message) : QString(); }
    int32_t code() const { return error ? error->code : -1; }
};

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The search pattern as a matcher; "*.*" matches every name, as the file
// search of the cabinet's home platform does.
QRegularExpression patternMatcher(const QString& pattern)
{
    const QString effective = pattern.isEmpty() || pattern == u"*.*" ? QStringLiteral("*") : pattern;
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(effective),
                              QRegularExpression::CaseInsensitiveOption);
}

// Local calendar time of the time stamp; the file's own modification time
// when the stamp gives none; never before the first date a cabinet holds.
GDateTime* fileDateTime(int64_t timeStamp, const QFileInfo& file)
{
    GDateTime* time = g_date_time_new_from_unix_local(timeStamp);
    if (!time || g_date_time_get_year(time) == 0) {
        if (time)
            g_date_time_unref(time);
        time = g_date_time_new_from_unix_local(file.lastModified().toSecsSinceEpoch());
    }
    if (!time || g_date_time_get_year(time) < 1980) {
        if (time)
            g_date_time_unref(time);
        time = g_date_time_new_local(1980, 1, 1, 0, 0, 0);
    }
    return time;
}

// Sets the set identifier and, in each file entry (size, folder offset,
// folder index, date, time, attributes, zero-terminated name), the
// attributes recorded for its name.
bool PatchHeader(QFile& cabinet, uint16_t setId, const std::map<QByteArray, uint16_t>& attributes)
{
    const QByteArray header = cabinet.read(36);
    if (header.size() != 36 || !header.startsWith("MSCF"))
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const qint64 filesOffset = bytes[16] | (bytes[17] << 8) | (bytes[18] << 16) | (qint64(bytes[19]) << 24);
    const int fileCount = bytes[28] | (bytes[29] << 8);
    const char setIdBytes[2] = {static_cast<char>(setId & 0xFF), static_cast<char>(setId >> 8)};
    if (!cabinet.seek(kSetIdOffset) || cabinet.write(setIdBytes, 2) != 2)
        return false;
    qint64 offset = filesOffset;
    for (int i = 0; i < fileCount; ++i) {
        if (!cabinet.seek(offset))
            return false;
        const QByteArray entry = cabinet.read(16 + 257);
        const qsizetype end = entry.indexOf('\0', 16);
        if (entry.size() < 17 || end < 0)
            return false;
        const auto found = attributes.find(entry.mid(16, end - 16));
        if (found != attributes.end()) {
            const char value[2] = {static_cast<char>(found->second & 0xFF), static_cast<char>(found->second >> 8)};
            if (!cabinet.seek(offset + 14) || cabinet.write(value, 2) != 2)
                return false;
        }
        offset += end + 1;
    }
    return cabinet.flush();
}

} // namespace

struct CCabinetWriter::Private
{
    GObjectPtr<GCabCabinet> cabinet;
    GCabFolder* folder = nullptr; // owned by the cabinet
    qint64 totalBytes = 0;
    bool addFailed = false;
    // The attributes of each file by its name in the cabinet: libgcab writes
    // its own, so they are set in the written file entries.
    std::map<QByteArray, uint16_t> attributes;
};

CCabinet::~CCabinet() = default;

void CCabinet::OnError(const QString& function)
{
    Q_UNUSED(function);
}

CCabinetWriter::CCabinetWriter() = default;

CCabinetWriter::~CCabinetWriter() = default;

bool CCabinetWriter::IsOpen() const
{
    return d != nullptr;
}

void CCabinetWriter::InitCabinetInfo()
{
    m_cabinetNumber = 1;
    m_diskNumber = 0;
    m_setId = kSetId;
}

int CCabinetWriter::OnFilePlaced(const QString& name, int64_t size)
{
    Q_UNUSED(name);
    Q_UNUSED(size);
    return 0;
}

void CCabinetWriter::Fail(const QString& function, int32_t code, const QString& message)
{
    m_error.erfOper = code ? code : -1;
    m_error.fError = true;
    m_error.message = message;
    OnError(function);
}

bool CCabinetWriter::Create(const QString& cabinetPath)
{
    if (IsOpen()) {
        Fail(QStringLiteral("FCICreate"), -1, QStringLiteral("A cabinet is open already"));
        return false;
    }
    m_error = ErrorRecord();
    const QFileInfo info(cabinetPath);
    if (info.fileName().isEmpty() || !QFileInfo(info.absolutePath()).isDir()) {
        Fail(QStringLiteral("FCICreate"), -1, QStringLiteral("The cabinet's folder does not exist: ") + cabinetPath);
        return false;
    }
    m_path = info.absoluteFilePath();
    InitCabinetInfo();
    auto p = std::make_unique<Private>();
    p->cabinet.reset(gcab_cabinet_new());
    p->folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    GErrorHolder error;
    if (!gcab_cabinet_add_folder(p->cabinet.get(), p->folder, &error.error)) {
        g_object_unref(p->folder);
        Fail(QStringLiteral("FCICreate"), error.code(), error.message());
        return false;
    }
    g_object_unref(p->folder); // the cabinet holds it now
    d = std::move(p);
    return true;
}

bool CCabinetWriter::AddFile(const QString& path, const QString& name)
{
    const QFileInfo info(path);
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("FCIAddFile"), -1, probe.errorString() + QStringLiteral(": ") + path);
        return false;
    }
    probe.close();
    d->totalBytes += info.size();
    if (d->totalBytes > kMaxCabinetBytes) {
        Fail(QStringLiteral("FCIAddFile"), -1, QStringLiteral("The files do not fit into one cabinet"));
        return false;
    }
    const QByteArray nativePath = QFile::encodeName(path);
    GObjectPtr<GFile> source(g_file_new_for_path(nativePath.constData()));
    GObjectPtr<GCabFile> file(gcab_file_new_with_file(name.toUtf8().constData(), source.get()));

    GDateTime* time = fileDateTime(m_timeStamp, info);
    gcab_file_set_date_time(file.get(), time);
    g_date_time_unref(time);

    uint32_t attributes = GCAB_FILE_ATTRIBUTE_ARCH;
    if (!info.permissions().testFlag(QFileDevice::WriteOwner))
        attributes |= GCAB_FILE_ATTRIBUTE_RDONLY;
    if (info.fileName().startsWith(u'.'))
        attributes |= GCAB_FILE_ATTRIBUTE_HIDDEN;
    attributes &= kAttributeMask;
    if (!isAscii(name))
        attributes |= GCAB_FILE_ATTRIBUTE_NAME_IS_UTF;
    gcab_file_set_attributes(file.get(), attributes);
    d->attributes[name.toUtf8()] = static_cast<uint16_t>(attributes);

    GErrorHolder error;
    if (!gcab_folder_add_file(d->folder, file.get(), FALSE, nullptr, &error.error)) {
        Fail(QStringLiteral("FCIAddFile"), error.code(), error.message());
        return false;
    }
    return true;
}

bool CCabinetWriter::AddFolder(const QString& root, const QString& folder, const QString& pattern, bool recurse)
{
    if (!IsOpen())
        return false;
    QString base = QDir::cleanPath(QDir::fromNativeSeparators(root));
    if (!base.endsWith(u'/'))
        base += u'/';
    const QRegularExpression matcher = patternMatcher(pattern);
    const QDir dir(QDir::fromNativeSeparators(folder));
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden
                                                        | QDir::System,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!matcher.match(entry.fileName()).hasMatch())
            continue;
        const QString path = QDir::cleanPath(entry.absoluteFilePath());
        if (entry.isDir()) {
            // Linked folders are not followed: they could loop or leave the tree.
            if (!recurse || entry.isSymLink())
                continue;
            const QString folderPath = path + u'/';
            if (m_notifier && !m_notifier->AcceptFolder(folderPath, entry.fileName()))
                continue;
            // A file that cannot be added fails the whole cabinet, wherever
            // in the tree it lies.
            if (!AddFolder(root, path, pattern, recurse))
                return false;
            if (m_notifier)
                m_notifier->OnFolderDone(folderPath);
            continue;
        }
        // Pipes, sockets and devices are no files to pack; a link whose target
        // is gone is, and fails below.
        if (entry.exists() && !entry.isFile())
            continue;
        if (!path.startsWith(base)) {
            Fail(QStringLiteral("FCIAddFile"), -1, QStringLiteral("The file is not below the root folder: ") + path);
            d->addFailed = true;
            return false;
        }
        QString name = path.mid(base.size());
        name.replace(u'/', u'\\');
        if (!AddFile(path, name)) {
            d->addFailed = true;
            return false;
        }
    }
    return true;
}

bool CCabinetWriter::Close()
{
    if (!IsOpen())
        return false;
    std::unique_ptr<Private> p = std::move(d);
    if (p->addFailed) {
        Fail(QStringLiteral("FCIFlushCabinet"), m_error.erfOper, m_error.message);
        return false;
    }
    // The cabinet is built in a temporary file and completed there; the
    // suite's save helper then puts it in the target's place, so a failure
    // leaves no partial file and the target keeps its owner, group and mode.
    QTemporaryFile temporary;
    if (!temporary.open()) {
        Fail(QStringLiteral("FCIFlushCabinet"), -1, temporary.errorString());
        return false;
    }
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());
    GObjectPtr<GFile> file(g_file_new_for_path(temporaryName.constData()));
    GErrorHolder error;
    GObjectPtr<GFileOutputStream> stream(
        g_file_replace(file.get(), nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &error.error));
    if (!stream) {
        Fail(QStringLiteral("FCIFlushCabinet"), error.code(), error.message());
        return false;
    }
    struct Placed
    {
        CCabinetWriter* writer;
    } placed{this};
    const GCabFileCallback onFile = [](GCabFile* cabFile, gpointer data) -> gboolean {
        auto* context = static_cast<Placed*>(data);
        context->writer->OnFilePlaced(QString::fromUtf8(gcab_file_get_name(cabFile)), gcab_file_get_size(cabFile));
        return TRUE;
    };
    // Writing closes the stream.
    const bool written = gcab_cabinet_write(p->cabinet.get(), G_OUTPUT_STREAM(stream.get()), onFile, nullptr,
                                            &placed, nullptr, &error.error);
    if (!written || !g_output_stream_is_closed(G_OUTPUT_STREAM(stream.get()))) {
        if (!g_output_stream_is_closed(G_OUTPUT_STREAM(stream.get())))
            g_output_stream_close(G_OUTPUT_STREAM(stream.get()), nullptr, nullptr);
        Fail(QStringLiteral("FCIFlushCabinet"), error.code(), error.message());
        return false;
    }
    // libgcab leaves the set identifier 0 and writes attributes of its own;
    // both live in the header and the file entries, which no checksum covers.
    QFile cabinet(temporary.fileName());
    if (!cabinet.open(QIODevice::ReadWrite) || !PatchHeader(cabinet, m_setId, p->attributes)) {
        Fail(QStringLiteral("FCIFlushCabinet"), -1,
             cabinet.error() != QFileDevice::NoError ? cabinet.errorString() : QStringLiteral("Unexpected cabinet layout"));
        return false;
    }
    if (!cabinet.seek(0)) {
        Fail(QStringLiteral("FCIFlushCabinet"), -1, cabinet.errorString());
        return false;
    }
    SafeSave::SaveFile target(m_path);
    bool copied = target.open(QIODevice::WriteOnly);
    while (copied && !cabinet.atEnd()) {
        const QByteArray block = cabinet.read(1 << 16);
        copied = !block.isEmpty() && target.write(block) == block.size();
    }
    if (!copied || !target.commit()) {
        const bool readFailed = cabinet.error() != QFileDevice::NoError;
        target.cancelWriting();
        target.commit();
        Fail(QStringLiteral("FCIFlushCabinet"), target.saveError().errorNumber,
             readFailed ? cabinet.errorString() : target.saveError().text());
        return false;
    }
    return true;
}
