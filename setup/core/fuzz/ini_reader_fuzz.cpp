// Reads arbitrary bytes as a package description: every value stays within
// the text limit and the numbered lists end.
#include "framework/core/text_file.h"
#include "setup/core/ini_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CIniReader ini;
    ini.Parse(DecodeTextFileBytes(bytes, 1252));
    for (const char* section : {"Data", "0", "1", "Launcher", "Upgrade", "Driver"}) {
        const QString name = QString::fromLatin1(section);
        const QStringList values = ini.GetNumbered(name);
        for (const QString& value : values)
            if (value.size() > CIniReader::kMaxText || value.isEmpty()) {
                std::fprintf(stderr, "a numbered value is empty or longer than the limit\n");
                std::abort();
            }
        if (ini.GetString(name, QStringLiteral("AppName")).size() > CIniReader::kMaxText
            || ini.GetInt(name, QStringLiteral("Lang"), 7) < 0) {
            std::fprintf(stderr, "a value is out of its range\n");
            std::abort();
        }
    }
    return 0;
}
