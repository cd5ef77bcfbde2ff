// Reads arbitrary bytes as a ".reg" hive file; what reads is written, read
// and written again, which must give the same bytes.
#include "platform/registry/reg_file.h"
#include "tests/support/fuzz_input.h"

using namespace Registry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::Bytes(data, size);
    const Hive hive = size % 2 ? Hive::CurrentUser : Hive::LocalMachine;
    const RegFileReadResult first = readRegFile(bytes, hive);
    if (!first.ok)
        return 0;
    const QByteArray written = writeRegFile(first.root, hive);
    const RegFileReadResult second = readRegFile(written, hive);
    if (!second.ok) {
        std::fprintf(stderr, "written hive does not read: %s\n", qPrintable(second.message));
        std::abort();
    }
    FuzzInput::RequireSame(written, writeRegFile(second.root, hive), "hive");
    return 0;
}
