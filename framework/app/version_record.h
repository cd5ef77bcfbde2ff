#pragma once

// The version record of the running program: the texts a version resource
// gives (product name and version, file description, copyright, maker) and
// the maker's web address. The build generates one per program from a single
// place (tessaly_add_version_record in framework/app/CMakeLists.txt) and links
// it into the program's executable, where it registers itself before main
// runs. Processes without one (most tests) have none.

#include <QString>

#include <optional>

struct CVersionRecord
{
    QString productName;
    QString productVersion;
    QString fileDescription;
    QString legalCopyright;
    QString companyName;
    QString webAddress;

    // The running program's record, if it has one.
    static std::optional<CVersionRecord> Program();
    // Makes the record the program's; returns true so that generated code can
    // run it in a static initialiser.
    static bool RegisterProgram(const CVersionRecord& record);
    // Forgets the record; for tests.
    static void ResetProgram();
};
