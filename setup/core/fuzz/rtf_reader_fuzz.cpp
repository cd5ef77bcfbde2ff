// Reads arbitrary bytes as rich text: the document never holds more
// characters than the input had bytes.
#include "setup/core/rtf_reader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    Rtf::ReadRtf(bytes, &document);
    if (document.toPlainText().size() > bytes.size()) {
        std::fprintf(stderr, "the document holds more characters than the input had bytes\n");
        std::abort();
    }
    return 0;
}
