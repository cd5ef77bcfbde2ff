// Records Guidescope's executable machine-wide (HKLM "Software\Orbelin\Common\Guidescope",
// value "Program"), where every program's help requests look for it.
// Usage: TessalyRegisterGuidescope <path of the Guidescope executable>

#include "framework/core/help_client.h"
#include "framework/core/settings_store.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: TessalyRegisterGuidescope <Guidescope executable>\n");
        return 2;
    }
    const QFileInfo program(args[0]);
    if (!program.isFile() || !program.isExecutable()) {
        std::fprintf(stderr, "%s is no executable\n", qPrintable(args[0]));
        return 1;
    }
    CSettingsStore store(1, false);
    if (!store.CreateKey(CHelpClient::RegistryKey())
        || !store.Write(QStringLiteral("Program"), program.absoluteFilePath())) {
        std::fprintf(stderr, "the registry could not be written\n");
        return 1;
    }
    return 0;
}
