#pragma once

// The finishing work of the new-course wizard that needs no window: the
// course folder made (empty, from a project template, copied from a course
// or unpacked from a ZIP-packed one), the course registered, and the
// wizard's metadata written into a manifest that has none. The document
// then opens the manifest.

#include "editor/wizards/wizard_message.h"

#include <QString>

#include <cstdint>

class CNewCourseRecord;
class CProjectInfo;
class CTemplates;

struct CourseFinish
{
    bool ok = false;
    QString manifestPath;  // the manifest the document loads
    WizardMessage failure; // id 0: the work ended without a message
};

// Steps 1, 3 and 4 of the finishing work: the course file normalised, the
// destination prepared by the creation mode (a new course) and the course
// registered, or the chosen manifest taken (an existing course). The
// record's project info then holds what the document takes.
CourseFinish FinishNewCourse(CNewCourseRecord& record, CTemplates& templates);

// Fills a new project folder from the project template at the index of
// "Templates.xml": its manifest copied over "imsmanifest.xml" of the folder
// of manifestPath, its resource paths put below the page subfolder with the
// file prefix, its question database and its resources put into the page
// folder. False when there is no such template or its manifest cannot be
// copied or loaded.
bool CreateCourseFromTemplate(int32_t index, const QString& manifestPath, CProjectInfo& info, CTemplates& templates);

// Unpacks every entry of the archive into the folder, in archive order.
// Entries whose name is absolute, carries a drive letter or leads out of the
// folder ("\" counts as a separator; links on the way are followed), and
// symbolic links, are refused. The first refused or failed entry ends the
// work: false, with its name in *failedEntry (empty when the archive itself
// cannot be read). What was unpacked before stays.
bool ExtractZipArchive(const QString& archive, const QString& folder, QString* failedEntry);

// Writes the wizard's project info into the manifest when the metadata was
// not read from a manifest, and saves it. True when nothing needed writing
// or the save succeeded.
bool WriteWizardMetadata(const QString& manifestPath, CNewCourseRecord& record);
