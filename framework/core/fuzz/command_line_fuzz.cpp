// Arbitrary bytes as a command line and as a response file named on one:
// split, read and parsed with the suite's switches.
#include "framework/core/command_line_parser.h"
#include "tests/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::DropMessages();
    const QByteArray bytes = FuzzInput::Bytes(data, size);
    QStringList tokens;
    CCommandLineParser::TokenizeResponseText(CCommandLineParser::DecodeResponseFile(bytes), tokens);

    CCommandLineParser line;
    line.Parse(QStringLiteral("tessaly.exe ") + QString::fromUtf8(bytes));

    const QString response = FuzzInput::AsFile(data, size, QStringLiteral("args.rsp"));
    CCommandLineParser file;
    file.Parse(QStringList{QStringLiteral("tessaly"), QStringLiteral("/p"), u'@' + response, QStringLiteral("x.txt")});
    return 0;
}
