#pragma once

// A small read-only reader of single-disk ZIP archives: finds one entry by
// name and reads it, stored or deflated, checking its CRC-32. Data in front of
// the archive (a program stub) is tolerated; ZIP64 archives (sizes, offsets
// and entry counts beyond 32 bits) are read. The central directory is read
// once by Open and its names indexed, so finding every entry of a large
// archive by name takes linear time. Encrypted entries are refused. Writing
// archives is done elsewhere.
//
// Entry names are UTF-8 when the entry's UTF-8 flag (bit 11) is set or a
// Unicode path extra field (0x7075) holds a UTF-8 name whose CRC-32 matches
// the header's name; otherwise they are code page 437, as the ZIP format
// says and the archivers of Windows write them. An archive without entries
// (an end record alone) opens with none.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CZipFileReader
{
public:
    // Result codes of the last operation.
    enum Error : int32_t {
        ZipOk = 0,
        ZipIoError = -1,          // a seek or read of the file failed
        ZipEndOfList = -100,      // no entry with the name; or a read without a read buffer
        ZipParamError = -102,     // no current entry, or no open entry
        ZipBadZipFile = -103,     // no valid archive, or a method other than stored/deflate
        ZipInternalError = -104,  // the read state could not be allocated, or an entry too large to read whole
        ZipCrcError = -105,       // the data read do not match the recorded CRC-32
        ZipEncrypted = -106,      // the entry is encrypted, which this reader does not read
        ZipSymbolicLink = -107,   // the entry is a symbolic link, which is never read as a file
    };

    // Every field of a central directory record, plus the decoded name. Sizes,
    // offset and disk hold the ZIP64 extra field's values where the record
    // defers to it.
    struct EntryInfo
    {
        uint16_t versionMadeBy = 0;
        uint16_t versionNeeded = 0;
        uint16_t flags = 0;
        uint16_t compressionMethod = 0;
        uint32_t dosDateTime = 0;
        uint32_t crc32 = 0;
        uint64_t compressedSize = 0;
        uint64_t uncompressedSize = 0;
        uint16_t nameLength = 0;
        uint16_t extraLength = 0;
        uint16_t commentLength = 0;
        uint32_t diskNumberStart = 0;
        uint16_t internalAttributes = 0;
        uint32_t externalAttributes = 0;
        uint64_t localHeaderOffset = 0;
        QString name;
    };

    // Whole-entry reads refuse entries larger than this; read them piecewise.
    static constexpr uint64_t kMaxWholeEntrySize = 64u * 1024u * 1024u;

    CZipFileReader();
    ~CZipFileReader();
    CZipFileReader(const CZipFileReader&) = delete;
    CZipFileReader& operator=(const CZipFileReader&) = delete;

    bool Open(const QString& path);
    bool LocateFile(const QString& name, bool ignoreCase);
    // Makes the index-th entry of the central directory current, so that
    // indexes 0 .. GetEntryCount() - 1 walk every entry in archive order,
    // entries of one name included. Fails with ZipParamError beyond the
    // stated count, and with the code the directory ended with when it ended
    // before the index (a cut or damaged directory). An entry that a Unix
    // archiver marked as a symbolic link fails with ZipSymbolicLink: its
    // information (and name) stays readable through GetCurrentEntry, but it
    // is not current and cannot be opened. The data of an entry reached this
    // way are checked as those of a located one (OpenCurrentFile).
    bool GoToEntry(uint64_t index);
    bool OpenCurrentFile();
    // Bytes delivered, or a negative code (ours or zlib's).
    int64_t ReadCurrentData(char* buffer, uint32_t length);
    bool CloseCurrentFile();
    // The whole uncompressed current entry; none when it cannot be opened,
    // read completely, or fails its CRC check (the error field tells why).
    std::optional<QByteArray> ReadCurrentFile();
    void Close();

    int32_t GetError() const { return m_error; }
    bool HasCurrentEntry() const { return m_currentValid; }
    const EntryInfo& GetCurrentEntry() const { return m_current; }
    // The current entry's uncompressed size; 0 without a current entry.
    uint64_t GetCurrentUncompressedSize() const { return m_currentValid ? m_current.uncompressedSize : 0; }
    uint64_t GetEntryCount() const { return m_entryCount; }
    uint16_t GetCommentLength() const { return m_commentLength; }
    int64_t GetArchiveOffset() const { return m_archiveOffset; }

private:
    struct OpenEntry;

    bool fail(int32_t code);
    bool seek(int64_t position);
    // Reads length bytes at the position (from the start of the file)
    // through a read-ahead window, so the header and data of consecutive
    // small entries cost one read of the file; false when the file ends
    // first or a read fails.
    bool readAt(int64_t position, char* out, qsizetype length);
    // Ends reading the open entry; its read state is kept for the next.
    void releaseOpenEntry();
    // Little-endian numbers at the current file position; false when the file
    // ended or reported an error.
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool findEndRecord(int64_t& position);
    bool readZip64End(int64_t endPosition, int64_t& directoryEnd);
    void readDirectory();
    bool checkLocalHeader(uint32_t& localExtraLength);
    void requireOpenFile() const;

    // An entry of the central directory as Open read it: the position of
    // its record (from the start of the archive), its fields, and where its
    // name's bytes lie in m_directory, which the local header's name must
    // repeat.
    struct DirectoryEntry
    {
        int64_t position = 0;
        EntryInfo info;
        qsizetype nameOffset = 0;
    };

    QFile m_file;
    int64_t m_fileSize = 0;
    QByteArray m_window;
    int64_t m_windowStart = 0;
    qsizetype m_windowLength = 0;
    int32_t m_error = ZipOk;
    uint64_t m_entryCount = 0;
    uint16_t m_commentLength = 0;
    int64_t m_archiveOffset = 0;
    uint64_t m_centralSize = 0;
    uint64_t m_centralOffset = 0;
    int64_t m_currentPosition = 0;
    uint64_t m_currentNumber = 0;
    bool m_currentValid = false;
    EntryInfo m_current;
    // The central directory as Open read it: its bytes, its entries in its
    // order; the first entry of each name (exact and case-folded); and the
    // code a lookup of another name ends with (the directory ended, or a
    // record could not be read).
    QByteArray m_directory;
    std::vector<DirectoryEntry> m_entries;
    QHash<QString, qsizetype> m_byName;
    QHash<QString, qsizetype> m_byFoldedName;
    int32_t m_directoryEnd = ZipEndOfList;
    std::unique_ptr<OpenEntry> m_open;
    // The read state of the last entry read: its buffer and inflate stream
    // are set up once and reset for each entry.
    std::unique_ptr<OpenEntry> m_spare;
};
