// Writes the tests' installation (configuration, courses, exams and the
// learners' files) into the folder named on the command line and registers
// its configuration in the registry that TESSALY_REGISTRY_DIR names: what a
// person needs to try Ziveraro on the figures the tests check.
#include "tests/reporter/reporter_fixture.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: reporter_write_installation <folder>\n");
        return 2;
    }
    ReporterInstallation installation(arguments.at(1));
    if (!installation.ok()) {
        std::fprintf(stderr, "the installation could not be written\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(installation.configPath()));
    return 0;
}
