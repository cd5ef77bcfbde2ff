#pragma once

// What the installation package wizard writes once its pages are done: an
// archive of the course folder (ZIP or cabinet), or a setup program, which
// is the templates folder's "Setup" program carrying the course as the
// cabinet "COURSE.CAB" (type 301) and its registration texts as string
// block 1001, both in the container appended to the program.

#include <QByteArray>
#include <QString>

#include <cstdint>

class CManifest;
class CProjectInfo;
class CTemplates;

namespace CoursePackage {

enum ArchiveFormat : int32_t { Zip = 0, Cabinet = 1 };

inline constexpr uint32_t kCabinetType = 301;
inline constexpr uint32_t kStringType = 6;
inline constexpr uint32_t kRegistrationBlock = 1001;

// The archive's path: the folder (ending in a separator), the name, and
// "zip" or "cab" unless the name already ends so.
QString ArchivePath(const QString& folder, const QString& name, int32_t format);
// Packs the course folder; the packers report their own failures.
bool WriteArchive(const CManifest& manifest, const QString& path, int32_t format);

struct SetupRequest
{
    QString folder;       // the setup folder, ending in a separator
    QString programName;  // the program's file name, without extension
    QString targetFolder; // where the program installs the course
    QString courseId;
    QString category;
    QString userGroup;
};

// String block 1001: title, target folder (with a trailing separator),
// course ID, category, toolset and user group in slots 0 to 5.
QByteArray RegistrationBlock(const CProjectInfo& info, const SetupRequest& request);

struct SetupResult
{
    uint32_t messageId = 0;       // 0, or the failure 947 to 951
    QString programPath;          // the program written (or meant to be)
    bool manifestChanged = false; // the project info changed the manifest
};

// Writes the setup program. Whatever happens, the project info goes back
// into the manifest (the caller marks the document modified when
// manifestChanged) and the temporary cabinet is deleted.
SetupResult WriteSetupProgram(CManifest& manifest, CProjectInfo& info, const SetupRequest& request,
                              CTemplates& templates);

} // namespace CoursePackage
