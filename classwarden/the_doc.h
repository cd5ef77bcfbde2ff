#pragma once

// Classwarden's document: the configuration file and its lists
// (CConfigDocument) tied to the class layer's document, its views and the
// File commands. Messages go to message boxes; every change of the lists
// sets the modified flag; hint 100 reaches every page.

#include "classwarden/core/config_document.h"
#include "platform/classlib/document.h"

class CTheDoc : public CDocument, public CConfigDocument
{
public:
    CTheDoc();
    ~CTheDoc() override;

    // Opens the configuration: the profile value "ConfigFile" on success,
    // the lists emptied on failure; hint 100 either way.
    // File New: after the usual new document (the framework's "no
    // configuration", as at the start), a new, empty configuration whose
    // pages work (NewConfig).
    void OnFileNew();
    bool OnOpenDocument(const QString& path) override;
    // Makes the shown page store its controls and saves. A configuration
    // that is not writable is reported (61861) and not saved; false then,
    // and whenever the save fails, so the document stays modified.
    bool OnSaveDocument(const QString& path) override;
    // Save keeps the configuration's own path, even for a file that cannot
    // be written (the class layer would ask for another name).
    bool DoSave(const QString& path, bool replace = true) override;
    void DeleteContents() override;

    // At start: the registered configuration, else the profile's.
    void LoadDefaultConfig();
    // Register File (3016): the path becomes the installation's
    // configuration (219), or 220 when that cannot be written.
    void RegisterConfigFile();

    Answer Message(uint32_t stringId, const QStringList& insertions, Buttons buttons = Buttons::Ok) override;
    void MessageText(const QString& text) override;
    void SetListsModified() override { SetModifiedFlag(true); }
    // Every page reloads; the status bar tells when the lists are read-only.
    void UpdatePages(long hint) override;
    bool StoreCurrentPage() override;
    void EnableNavigation(bool enable) override;
    void ReportFileError(const CFileException& error) override;
};
