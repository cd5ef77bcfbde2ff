// Writes the tests' installation (configuration, courses, exams and the
// learners' files) into the folder named on the command line and registers
// its configuration in the registry that TESSALY_REGISTRY_DIR names: what a
// person needs to try Ziveraro on the figures the tests check. With a number
// after the folder, the installation keeps its learners in an SQLite file
// there ("results.db") and gets that many further learners in G1.
#include "tests/reporter/reporter_fixture.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool numbered = arguments.size() == 3;
    const int learners = numbered ? arguments.at(2).toInt(&numbered) : 0;
    if (arguments.size() < 2 || arguments.size() > 3 || (arguments.size() == 3 && (!numbered || learners < 0))) {
        std::fprintf(stderr, "usage: reporter_write_installation <folder> [learners]\n");
        return 2;
    }
    ReporterInstallation installation(arguments.at(1));
    if (installation.ok() && numbered
        && !installation.UseSqlStore(QStringLiteral("Provider=SQLite;Data Source=%1/results.db").arg(installation.folder()),
                                     learners)) {
        std::fprintf(stderr, "the learners could not be written\n");
        return 1;
    }
    if (!installation.ok()) {
        std::fprintf(stderr, "the installation could not be written\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(installation.configPath()));
    return 0;
}
