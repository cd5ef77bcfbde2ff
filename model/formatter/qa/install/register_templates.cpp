// Records the templates folder that ships with the suite as the machine-wide
// templates folder, so the programs find "CourseQA.fmt" and "Templates.xml"
// on a fresh machine. Usage: TessalyRegisterTemplates <folder> [--replace]
// Without --replace a recorded folder that still holds "Templates.xml" is kept.

#include "model/course/templates.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool replace = args.removeAll(QStringLiteral("--replace")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: TessalyRegisterTemplates <templates folder> [--replace]\n");
        return 2;
    }
    if (!QFileInfo(args[0] + QStringLiteral("/Templates.xml")).isFile()) {
        std::fprintf(stderr, "%s holds no Templates.xml\n", qPrintable(args[0]));
        return 1;
    }
    if (!CTemplates::RegisterMachineFolder(args[0], replace)) {
        std::fprintf(stderr, "the registry could not be written\n");
        return 1;
    }
    return 0;
}
