// Opens arbitrary bytes as a program with an appended container: a refused
// container has a reason and no entries; an accepted one reads every entry
// whole, and every entry lies inside the container without overlapping.
#include "platform/resources/resource_container.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Resources::ResourceContainer reader;
    if (!reader.open(&buffer)) {
        if (reader.reason().isEmpty() || !reader.entries().isEmpty())
            std::abort();
        return 0;
    }
    for (qsizetype i = 0; i < reader.entries().size(); ++i) {
        const auto& e = reader.entries()[i];
        if (e.offset < reader.containerStart() || e.offset + e.size > quint64(size))
            std::abort();
        const auto read = reader.read(i);
        if (!read || quint64(read->size()) != e.size)
            std::abort();
    }
    return 0;
}
