#pragma once

// The learner's file that the user files page works on, and every tool of
// that page that acts on the file: delete, rename, merge, clean, move the
// root entries, export and import as XML, render as text, renumber short
// answer identifiers, convert stored pictures to SVG. The file is opened for writing and kept locked; each
// tool saves its changes at once (nothing to undo). Nothing here has a
// window: failures come back as the store's error for the page to show.

#include "classwarden/core/storage_walker_pict_view.h"
#include "classwarden/core/user_file_xml.h"
#include "userdata/storage_walker.h"
#include "userdata/user_data_storage.h"

#include <QString>
#include <QStringList>

#include <memory>

struct XmlParseError;

class CUserFile
{
public:
    // The back end may be given (tests give one with failures in its seams).
    explicit CUserFile(std::unique_ptr<CUserDataStorage> storage = {});
    ~CUserFile();
    CUserFile(const CUserFile&) = delete;
    CUserFile& operator=(const CUserFile&) = delete;

    // Opens the file for writing (with create, a path that is no compound
    // file gets a new, empty one); a failure shows message 9119 and leaves
    // no file open. Closes any open file first.
    bool Open(const QString& path, bool create = false);
    void Close();
    bool IsOpen() const;
    // Empty when no file is open.
    QString GetPath() const { return IsOpen() ? m_path : QString(); }
    Storage Root() const;
    CUserDataStorage& Store() { return *m_storage; }

    // Entries are named by tree paths: "\Course1\Page3\Data".
    // Destroys the entry (a storage with all it holds).
    StorageError DeleteEntry(const QString& itemPath);
    // Renames the entry within its storage.
    StorageError RenameEntry(const QString& itemPath, const QString& newName);

    // Copies another user file's whole content into this one: its streams
    // replace streams of the same name, its storages merge.
    StorageError Merge(const QString& otherPath);

    struct CleanResult
    {
        StorageError error;
        // Where the file before the compaction was kept.
        QString backupPath;
        bool ok() const { return error.ok(); }
    };
    // Removes the root storages without form data, then writes the file anew
    // from a backup of it ("<file>.bak", or the first free "<file>.N.bak").
    // When that fails, the original is put back and opened again.
    CleanResult Clean();

    // Creates the storage at the root and moves every other root storage into
    // it; the first failure ends the moves (those done stay).
    StorageError MoveRootEntries(const QString& name);

    struct ExportResult
    {
        QString xmlPath;
        // The lines of elements that could not be exported.
        QStringList exportErrors;
        // Why the XML file could not be written; empty when it was.
        QString saveError;
    };
    // Writes the file as XML beside it, named after it with ".xml" in place
    // of its extension; an existing file of that name is replaced.
    ExportResult ExportXml();
    // The XML of the open file (white space kept, as written to the file).
    XmlDocument ExportXmlDocument(QStringList* exportErrors = nullptr) const;
    static QString XmlPathFor(const QString& userFilePath);

    // Adds the XML file's storages to the file and saves what was made.
    UserFileImport ImportXml(const QString& xmlPath);

    // Renders the file's XML with the stylesheet file, or with the program's
    // own "DATXML.XSL" when none is named. False when the stylesheet cannot
    // be loaded or used; *error then tells why.
    bool RenderAsHtml(const QString& stylesheetPath, QString* html, XmlParseError* error) const;

    // Renumbers the short answer identifiers of every results archive.
    StorageError ModifyScore();

    struct PictViewResult
    {
        // The streams not converted, in the walk's order.
        std::vector<PictViewProblem> problems;
        int converted = 0;
        // Why the file could not be walked or saved.
        StorageError error;
    };
    // Converts the pictures kept in the root's storages (not those at the
    // root) into SVG with the program's "SvgTemplate.svg", and saves.
    PictViewResult ConvertPictView();

private:
    // Opens the storages along the path for writing; the last part's name
    // and the storage that holds it.
    StorageResult<Storage> OpenParent(const QString& itemPath, QString* lastName) const;
    StorageError Save();

    std::unique_ptr<CUserDataStorage> m_storage;
    QString m_path;
};

// Walks a user file and renumbers, in every results archive (" ScoreDbg5",
// wherever it lies), the answer identifiers of up to 6 characters: the n-th
// answer of question Q becomes "<first character>Q_n", "T" standing for a
// leading digit. A question's renumbering ends at its first longer one.
class CStorageWalkerScore : public CStorageWalker
{
public:
    CStorageWalkerScore() : CStorageWalker(StorageAccess::ReadWrite) {}
    void OnStream(const QString& name) override;
    int changedArchives() const { return m_changed; }

private:
    int m_changed = 0;
};
