// Opens arbitrary bytes as a ZIP archive, looks up entries (walking the whole
// central directory for a name that is not there), walks entries by index
// and reads what it finds, whole and piecewise.
#include "model/course/zip_file_reader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void readFound(CZipFileReader& reader)
{
    if (const auto data = reader.ReadCurrentFile())
        (void)data->size();
    if (!reader.OpenCurrentFile())
        return;
    char buffer[4096];
    // Bounded, so an entry of stated gigabytes cannot keep one input running.
    for (int chunk = 0; chunk < 256; ++chunk) {
        if (reader.ReadCurrentData(buffer, sizeof buffer) <= 0)
            break;
    }
    reader.CloseCurrentFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.zip"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    CZipFileReader reader;
    if (!reader.Open(path))
        return 0;
    for (const QString& name : {QStringLiteral("imsmanifest.xml"), QStringLiteral("a"), QStringLiteral("\u00e4.txt")}) {
        if (reader.LocateFile(name, true))
            readFound(reader);
    }
    reader.LocateFile(QStringLiteral("no such entry"), false);
    // The walk by index, bounded like the reads: a stated count of billions
    // in a few bytes ends at the first index the directory does not hold.
    for (uint64_t i = 0; i < reader.GetEntryCount() && i < 64; ++i) {
        if (reader.GoToEntry(i))
            readFound(reader);
        else if (reader.GetError() != CZipFileReader::ZipSymbolicLink)
            break;
    }
    reader.Close();
    return 0;
}
