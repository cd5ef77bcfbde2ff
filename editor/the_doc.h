#pragma once

// The Editor's document: one course project, that is one "imsmanifest.xml"
// with the project settings kept inside it, the folder of the pages and the
// page open in the page views. It opens and saves the manifest, decides what
// is saved before the project is closed or replaced, and gives the project's
// folders to the rest of the program. Folders end in "/".

#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "platform/classlib/document.h"

#include <QString>
#include <QStringList>

class ICoursePageHost;
class ICourseStructureHost;

class CTheDoc : public CDocument
{
public:
    CTheDoc();
    ~CTheDoc() override;

    CManifest& GetManifest() { return m_manifest; }
    const CManifest& GetManifest() const { return m_manifest; }
    CProjectInfo& GetProjectInfo() { return m_projectInfo; }
    const QString& GetManifestPath() const { return m_manifestPath; }
    const QString& GetCurrentPage() const { return m_currentPage; }
    void SetCurrentPage(const QString& path) { m_currentPage = path; }

    // The views the document works with; neither is owned, either may be null.
    void SetPageHost(ICoursePageHost* page) { m_page = page; }
    void SetStructureHost(ICourseStructureHost* structure) { m_structure = structure; }
    ICoursePageHost* GetPageHost() const { return m_page; }
    ICourseStructureHost* GetStructureHost() const { return m_structure; }
    // The main frame is closing: the save question also unloads the page.
    void SetFrameClosing(bool closing) { m_frameClosing = closing; }

    // Empty when no project is open.
    QString GetProjectFolder() const;
    QString GetPageFolder() const;
    // The current page's folder, else the page folder.
    QString GetCurrentPageFolder() const;
    // The question database; a relative one is taken from the project
    // folder. Empty when none is set.
    QString GetDatabasePath() const;

    // The document's flag together with the manifest's and the structure
    // view's.
    bool IsProjectModified() const;
    // Sets the document's and the manifest's flags alike.
    void SetModifiedFlag(bool modified = true);

    // The save option that applies to saving the file (after the backup the
    // option asks for).
    int32_t BackupPage(const QString& filePath) const;

    bool OnNewDocument() override;
    // Loads into a separate manifest: a file that is refused (not XML, or
    // not a manifest) leaves the open project as it was.
    bool OnOpenDocument(const QString& path) override;
    bool KeepsContentsWhenOpenFails() const override { return true; }
    // Writes the settings into the manifest, the manifest and the page.
    // False when the manifest or the page was not written; the flags of what
    // was not written stay set.
    bool OnSaveDocument(const QString& path) override;
    void DeleteContents() override;
    // Asks (or not, as the save option says) whether the changed manifest
    // and page are saved. A save that nobody asked for and that fails is
    // followed by the question with what is still unsaved.
    bool SaveModified() override;

    // Close (32508): after the save question, an empty project and the
    // frame without a project.
    void OnCloseProject();

    // Restore Files (30009), enabled when the project's backup archive
    // exists: the chosen entries written back; the open page, when it is
    // among them, is saved or dropped first through the page views' save
    // question and shown again from its file after.
    void OnRestoreFiles();
    bool CanRestoreFiles() const;
    // SCORM Compatibility (30008): the chosen conversion steps run on the
    // manifest under the busy dialog; the manifest is then modified.
    void OnScormCompatibility();

    // The user tools (12002-12050) run on the page being edited: their
    // document macros name the current page, not the manifest.
    bool OnUserTool(CommandId id);

    // Properties (32501): the project settings in dialog 3500 (a course) or
    // 3501 (an exam); OK marks the project modified, and the settings reach
    // the file with the next save.
    void OnProperties();

    // Copy Templates (403): after the question (410), the templates' "css",
    // "script" and "images" folders and "PrintTemplate.xml" into the page
    // folder, under the busy dialog. False when the person said No, the
    // templates folder is unknown (511) or a file could not be copied; what
    // the templates folder lacks is not copied.
    bool CopyTemplates();

    // What has changed, as the save question lists it.
    QStringList ChangedParts() const;

private:
    bool savePageOnly();
    // Before the open page's file is overwritten: its changes saved or
    // dropped through the page views' save question; false when the person
    // kept the page.
    bool settlePageBeforeOverwrite();

    CManifest m_manifest;
    CProjectInfo m_projectInfo;
    QString m_manifestPath;
    QString m_currentPage;
    ICoursePageHost* m_page = nullptr;
    ICourseStructureHost* m_structure = nullptr;
    bool m_frameClosing = false;
};
