#pragma once

// Making a course's manifest a SCORM 2004 package in place: the steps a
// person chooses, run in their fixed order on a loaded manifest.

#include <QString>
#include <QStringList>

class CManifest;
class CTemplates;

struct ScormExportSteps
{
    bool addNamespaces = true;       // namespaces, schema files, family attributes, package metadata
    bool scanDependencies = true;    // files and style sheets of every page
    bool removeFamilyEntries = false; // "icon" and "toolset" elements dropped
    bool setDefaultOrganization = true; // package, organization and default identifiers
    bool assignResourceTypes = true; // "adlcp:scormType" and "type"
};

// The schema files' folder: "XSD" beside the loaded "Templates.xml"; empty
// when no templates file is loaded.
QString ScormSchemaFolder(const CTemplates& templates);

// The backup the export writes once beside the manifest.
QString ScormBackupPath(const CManifest& manifest);

// What an export did: whether it ran, and the files that resources declared
// but the course folder does not hold, which the package leaves out (each
// as the manifest named it, after the resource's "xml:base"; each once).
struct ScormExportResult
{
    bool ok = false;
    QStringList droppedFiles;
    explicit operator bool() const { return ok; }
};

// Saves the manifest as it is to its backup (unless a backup exists), then
// runs the chosen steps and marks the manifest modified; the person saves it
// with the course. schemaFolder is the templates folder's "XSD" folder; empty
// copies no schema files. Not ok when the backup could not be written (the
// steps are not run then).
ScormExportResult ExportScorm(CManifest& manifest, const ScormExportSteps& steps, const QString& schemaFolder);

// Moves every "icon" and "toolset" element's number to the family attribute
// of its item and drops the element, and a parent it leaves empty.
void MoveItemDataToFamilyAttributes(CManifest& manifest);
