/*
 * Reads and writes the exam project archive: a header with the file type and version, then the
 * pool paths, settings, rows and filter, in the same order both ways. On loading, each part reads
 * into a local and is assigned to the live object only at the end. A CArchiveException partway
 * through therefore leaves the previous contents in place. The header also sets the archive's
 * object schema, and for files carrying the older marker it switches off wide face names before
 * anything else is read.
 */
#include "quizmint/core/exam_project_file.h"

#include "framework/core/user_message.h"
#include "quizmint/core/quizmint_text.h"
#include "platform/archive/archive.h"
#include "platform/resources/resource_lookup.h"
#include "platform/winapi/code_page.h"

namespace {

// The byte after the file type: 29 is written here, and 26 on reading makes later strings be read
// with SetWideFaceNames(false).
constexpr uint8_t kHeaderMarker = 29;
constexpr uint8_t kOlderStringsMarker = 26;
// The smallest row: state, version, three empty texts, four numbers, the
// page flag, an empty script and an empty ident count.
constexpr uint64_t kMinRowBytes = 4 + 4 + 3 + 16 + 1 + 1 + 2;

} // namespace

void WriteArchiveHeader(CArchive& ar, const QString& fileType, uint32_t version)
{
    // The file type is written as Western code-page bytes without a length, so the reader compares
    // exactly as many bytes as its own encoding of the expected type.
    ar.WriteBytes(WinApi::wideToMultiByte(WinApi::CodePage::Western, fileType));
    ar.WriteByte(kHeaderMarker);
    ar.WriteDWord(version);
    ar.SetObjectSchema(version);
}

uint32_t ReadArchiveHeader(CArchive& ar, const QString& fileType, uint32_t highestVersion, bool warnOnOlder)
{
    const qint64 start = ar.GetPosition();
    const QByteArray expected = WinApi::wideToMultiByte(WinApi::CodePage::Western, fileType);
    // A mismatch throws with the position where the header started.
    if (ar.ReadBytes(expected.size()) != expected)
        throw CArchiveException(CArchiveException::badIndex, start, QStringLiteral("not a %1").arg(fileType));
    // Any marker other than 26 is accepted as it is; only 26 changes how strings are read later.
    if (ar.ReadByte() == kOlderStringsMarker)
        ar.SetWideFaceNames(false);
    const qint64 at = ar.GetPosition();
    const uint32_t version = ar.ReadDWord();
    // A newer version is refused with the position of the version field; older versions are still
    // read.
    if (version > highestVersion)
        throw CArchiveException(CArchiveException::badIndex, at,
                                QStringLiteral("version %1 is newer than this program reads").arg(version));
    if (version < highestVersion && warnOnOlder)
        ShowUserMessage(QuizmintText(IDS_OLDER_VERSION,
                                     QStringLiteral("This file was saved with an older version of the program.\n"
                                                    "If you save it with this program the older version will not "
                                                    "be able to re-read it.")));
    // Both header functions leave the version as the archive's object schema for the reads that
    // follow.
    ar.SetObjectSchema(version);
    return version;
}

void CExamSettings::Reset()
{
    *this = CExamSettings();
    // The label is the one default not taken from the member initializers; it comes from the
    // current resources.
    label = Resources::ResourceLookup::current().text(IDS_EXAM_LABEL);
}

void CExamSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteByte(shuffle ? 1 : 0);
        ar.WriteByte(showResult ? 1 : 0);
        ar.WriteString(label);
        ar.WriteString(folder);
        return;
    }
    ar.ReadDWord(); // any version
    // All four fields are read into locals before any member changes, so a throw partway leaves
    // the settings as they were.
    const bool readShuffle = ar.ReadByte() != 0;
    const bool readShowResult = ar.ReadByte() != 0;
    QString readLabel = ar.ReadString();
    QString readFolder = ar.ReadString();
    shuffle = readShuffle;
    showResult = readShowResult;
    label = std::move(readLabel);
    folder = std::move(readFolder);
}

void CExamRow::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(state);
        ar.WriteDWord(1);
        ar.WriteString(poolPath);
        ar.WriteString(secondLine);
        ar.WriteString(title);
        ar.WriteInt32(duration);
        ar.WriteInt32(score);
        ar.WriteInt32(severity);
        ar.WriteInt32(image);
        ar.WriteByte(newPage ? 1 : 0);
        ar.WriteString(pageScript);
        ar.WriteStringArray(idents);
        return;
    }
    CExamRow read;
    // Only the bits in kKeptState survive loading; any other state bits stored with the row are
    // dropped.
    read.state = ar.ReadDWord() & kKeptState;
    ar.ReadDWord(); // the row version is not tested
    read.poolPath = ar.ReadString();
    read.secondLine = ar.ReadString();
    read.title = ar.ReadString();
    read.duration = ar.ReadInt32();
    read.score = ar.ReadInt32();
    read.severity = ar.ReadInt32();
    read.image = ar.ReadInt32();
    read.newPage = ar.ReadByte() != 0;
    read.pageScript = ar.ReadString();
    read.idents = ar.ReadStringArray();
    *this = std::move(read);
}

void SerializePools(CArchive& ar, QStringList& pools)
{
    if (ar.IsStoring())
        ar.WriteStringArray(pools);
    else
        pools = ar.ReadStringArray();
}

void SerializeRows(CArchive& ar, std::vector<CExamRow>& rows)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteDWord(uint32_t(rows.size()));
        for (CExamRow& row : rows)
            row.Serialize(ar);
        return;
    }
    ar.ReadDWord(); // the list version is not tested
    const uint32_t count = ar.ReadDWord();
    ar.CheckCount(count, kMinRowBytes);
    // Rows are default-constructed and each reads itself; the caller's list is replaced only after
    // all of them have been read.
    std::vector<CExamRow> read(count);
    for (CExamRow& row : read)
        row.Serialize(ar);
    rows = std::move(read);
}

void CExamProject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order written here (pools, settings, rows, filter) is the order the loading branch
        // reads back; changing one side alone breaks existing files.
        WriteArchiveHeader(ar, kQuizmintFileType, 1);
        SerializePools(ar, pools);
        settings.Serialize(ar);
        SerializeRows(ar, rows);
        filter.Serialize(ar);
        return;
    }
    // What is not stored starts from the defaults, as after File New.
    CExamProject read;
    read.settings.Reset();
    // With 1 as the highest version and the warning switched on, a file of version 0 shows the
    // warning before the rest loads.
    ReadArchiveHeader(ar, kQuizmintFileType, 1, true);
    SerializePools(ar, read.pools);
    read.settings.Serialize(ar);
    SerializeRows(ar, read.rows);
    read.filter.Serialize(ar);
    *this = std::move(read);
}
