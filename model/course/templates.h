#pragma once

// The installation's templates folder: where it is (a registry value, per
// user-interface language), its "Templates.xml" with page templates, course
// project templates and resources, and the copying of a template's or a
// resource's files into a course folder.

#include "framework/xml/xml_dom.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CTemplates
{
public:
    // Where the folder is recorded, under HKCU first and HKLM when the key is
    // missing there. The value may hold one "%s" for the language abbreviation.
    static const QString RegistryKey;   // "Software\Orbelin\Tessaly Depot"
    static const QString RegistryValue; // "Templates"

    CTemplates() = default;

    // The install step: records the folder machine-wide (HKLM) as the
    // templates folder. Unless replace is set, a recorded folder that holds
    // "Templates.xml" is kept. False when the registry cannot be written.
    static bool RegisterMachineFolder(const QString& folder, bool replace);

    // Reads the registry value into the templates folder; false (and an empty
    // folder) when the key or value is missing or empty.
    bool ReadTemplatesFolder();
    // The templates folder, read from the registry first while it is empty.
    QString GetFolder();
    // The full path of the file in the templates folder (a name that differs
    // only in letter case is found too); empty when it is not there or there
    // is no templates folder. Only plain file names are looked up.
    QString FindFile(const QString& fileName);
    // Loads the file (default "Templates.xml") from the templates folder.
    // On failure no document is kept.
    bool Load(const QString& fileName = QString());
    bool IsLoaded() const { return !m_document.isNull(); }
    // The folder of the loaded file, ending in "/": the source of all copies.
    QString GetBaseFolder() const { return m_baseFolder; }
    const XmlDocument& Document() const { return m_document; }

    // Name and identifier of every template, in document order.
    void GetTemplateList(QList<QPair<QString, QString>>& list) const;
    // The names of the projects that have one. Without a loaded document
    // std::invalid_argument is thrown.
    void GetProjectNames(QStringList& names) const;

    // Copies the template's main page to targetFolder/fileName (an existing
    // page is kept) and then its resource's further files and dependencies.
    // False when the template or its resource is missing or the main page
    // could not be copied; other failed copies are reported together through
    // the current error reporter and listed by FailedCopies().
    bool InsertTemplate(const QString& identifier, const QString& targetFolder, const QString& fileName);
    // Copies a resource's files (its main file unless withoutMainFile) below
    // targetFolder + its "xml:base", then its dependencies, each once per run
    // (copied lists the dependencies done so far). Files whose target would
    // leave the target folder of the outermost call are refused, listed and
    // reported together through the current error reporter; other failed
    // copies are only listed.
    void CopyResource(const QString& identifier, const QString& targetFolder, QStringList& copied, bool overwrite,
                      bool withoutMainFile);

    // Copies the resources the project depends on ("//projects/project" with
    // the identifier, its "dependency" elements in order) into targetFolder,
    // each resource once, as CopyResource does; existing files are replaced
    // only with overwrite. False without a loaded document; a missing
    // project throws std::invalid_argument and copies nothing.
    bool CopyProjectResources(const QString& identifier, const QString& targetFolder, bool overwrite);

    // The copies that failed or were refused in the last InsertTemplate,
    // CopyProjectResources or outermost CopyResource (target paths, or the value that was refused).
    const QStringList& FailedCopies() const { return m_failed; }

private:
    XmlNode findResource(const QString& identifier) const;
    void copyResource(const QString& identifier, const QString& targetFolder, QStringList& copied, bool overwrite,
                      bool withoutMainFile);
    bool copyOneFile(const QString& source, const QString& target, bool overwrite);
    bool insideRoot(const QString& path) const;
    void refuse(const QString& what);
    // One copy run: the outermost sets the target root and clears the
    // failures, and reports refused files when it ends.
    class CopyRun;

    XmlDocument m_document;
    QString m_baseFolder;
    QString m_folder;
    QString m_root; // target folder of the outermost copy, cleaned
    int m_depth = 0;
    QStringList m_failed;
    int m_refused = 0; // how many of m_failed were refused for leaving the target folder
};
