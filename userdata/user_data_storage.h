#pragma once

// The user-data back end that keeps a learner's data in one compound file,
// "<login name>.dat":
//   "User"/"Data"        the user record (password obscured, last course)
//   "User"/"History2"    the page-visit records, appended
//   <course>/" ScoreDbg5"        the course's results archive
//   <course>/<page>/"Data"       the page's form values
//   <course>/<page>/<element>    an embedded object's state
//   <course>/<text name>         a text stream (int32 count, UTF-16 units)
//   <page> at the root           older layout, moved into its course
//   "Workspaces<toolset>"/<name> a workspace (framework archive)
//
// Every slot that changes the file ends with one save of the whole file,
// and builds what it writes in memory first, so the file on disk only ever
// holds the state before a slot or the state after it. A slot whose store
// call or save fails drops its unsaved changes (the file keeps the last
// saved state) and asks the fatal-access question: Yes closes the file and
// asks the program to close; No opens the file again as it was opened, so
// later slots go on from the last saved state.

#include "platform/storage/compound_file.h"
#include "userdata/user_data_base.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The user record "User"/"Data": size (264, or 136 for the older form with
// 128 bytes of ANSI text), version (1 or 2), the password (at most 128
// units); the last opened course follows it as a string.
struct CUserRecord
{
    static constexpr int32_t kSize = 264;
    static constexpr int32_t kOldSize = 136;
    static constexpr qsizetype kPasswordUnits = 128;

    int32_t size = kSize;
    int32_t version = 2;
    QString password;
};

class CUserDataStorage : public CUserDataBase
{
public:
    CUserDataStorage();
    ~CUserDataStorage() override;

    // ---- Slots
    bool LoadScore(const QString& courseId, CDatabaseQA& database) override;
    bool SaveScore(const QString& courseId, CDatabaseQA& database) override;
    void RestorePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document) override;
    bool RestoreCourseFormData(const QString& courseId, const HtmlDocument& document) override;
    QString GetHistoryXml(const QString& courseId) override;
    bool HasScore(const QString& courseId) override;
    void LoadHistorySummary(CUserResults& results) override;
    void CollectCourseScores(CCourseScoreMap& scores) override;
    bool LoadCourseScore(const QString& courseId, CCourseScore& score) override;
    bool LogIn(const CTessalyConfig& config) override;
    void SetLastBook(const QString& course) override;
    void SavePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document) override;
    void AppendHistory(const QString& courseId, const QString& pageId) override;
    bool SaveWorkspace(const QString& name, CObject& document) override;
    bool LoadWorkspace(const QString& name, CObject& document) override;
    void FillWorkspaceComboBox(IListTarget& comboBox) override;
    void FillWorkspaceListBox(IListTarget& listBox) override;
    bool DeleteWorkspace(const QString& name) override;
    bool RenameWorkspace(const QString& oldName, const QString& newName) override;
    bool MergeUserFile(const QString& path) override;
    bool ImportUserFile(const QString& path) override;
    bool SetPassword(const QString& password) override;
    bool WriteTextStream(const QString& courseId, const QString& streamName, const QString& text) override;
    bool ReadTextStream(const QString& courseId, const QString& streamName, QString& text) override;
    bool SaveElementObject(const QString& name, const HtmlElement& element, QIODevice& stream) override;
    bool RestoreElementObject(const CElementCollection& elements, QIODevice& stream) override;
    // Releases the page storage and the file; the object can open a file again.
    virtual void Close();

    // ---- Opening
    // Opens an existing user file for reading; message 9119 on failure when asked.
    bool OpenFile(const QString& path, bool showMessage);
    // Opens or creates the logged-in user's file and checks the password.
    bool OpenWithPassword(const QString& path, const QString& password);
    bool IsOpen() const;
    bool IsReadOnly() const { return m_bReadOnly; }
    QString GetPath() const { return m_path; }

    // ---- The user record
    bool ReadUserRecord(CUserRecord& record);
    // Writes the record and the last opened course, and saves; false (after
    // the fatal-access question) when that fails, or when no file is open
    // for writing.
    bool WriteUserRecord(const CUserRecord& record);

    // ---- Elements
    // The elements of the storage, or of the root.
    StorageResult<std::vector<StorageEntry>> EnumElements(const Storage* storage = nullptr) const;
    // Names of the sub-storages of the storage (the root's when none).
    void ListStorages(QStringList& names, const Storage* storage = nullptr) const;
    // Empties the given lists and adds the name of every stream of the storage.
    void FillStreamLists(IListTarget* listBox, IListTarget* comboBox, const Storage* storage = nullptr) const;
    // The storage "Workspaces<toolset id>"; none when it does not exist.
    StorageResult<Storage> OpenWorkspaces(bool readOnly) const;
    Storage Root() const;

    // Keeps the status; true when it is a failure.
    bool SetLastResult(HRESULT hr);
    HRESULT GetLastResult() const { return m_hrLast; }
    // The last failure with the store's text for it (the status alone where
    // only a status was kept).
    const StorageError& GetLastError() const { return m_lastError; }
    // The fatal-access question (message 9138) with the error's text. Yes
    // drops the unsaved changes, closes the file and asks the program to
    // close; No opens the file again when it had been dropped.
    void ReportFatalError(const StorageError& error);
    void ReportFatalError(HRESULT hr);

    // ---- Classwarden's operations
    // Opens the file for writing, or creates it when it is no compound file
    // and creating is asked; message 9119 (Classwarden's text) on failure
    // when asked, and GetLastError() tells why.
    bool OpenForWriting(const QString& path, bool create, bool showMessage = true);
    // Copies the other file's whole root, "User" included, into this file
    // and saves. Asks nothing: on failure the file keeps its last saved
    // state and GetLastError() tells why.
    bool CopyAllFrom(const QString& path);
    // Whether the root-level storage holds form data (a missing or
    // unreadable "Data" counts as data).
    bool HasPageData(const QString& storageName);
    // Destroys the root-level page storages without form data.
    void RemoveEmptyPageStorages();

protected:
    // How the store opens a file; tests put failures in here.
    virtual StorageResult<std::unique_ptr<CompoundFile>> OpenStore(const QString& path, StorageAccess access);
    // How OpenForWriting creates a new file.
    virtual StorageResult<std::unique_ptr<CompoundFile>> CreateStore(const QString& path);

private:
    bool Writable() const;
    // The store failed (or a save did): drop the unsaved changes, ask the
    // fatal-access question. Always false.
    bool Fail(const StorageError& error);
    // Saves the whole file; on failure as Fail.
    bool Commit();
    void Reopen();
    StorageResult<Storage> OpenOrCreate(const Storage& parent, const QString& name);
    // Writes bytes into a new stream (replacing one of that name).
    StorageError WriteStream(const Storage& parent, const QString& name, const QByteArray& bytes);
    // Writes the stream into the root-level storage (made when missing) and
    // saves; on failure as Fail.
    bool StoreStream(const QString& storageName, const QString& streamName, const QByteArray& bytes);
    bool ReadScoreArchive(const QString& courseId, const std::function<bool(QIODevice&, QString*)>& read);
    StorageResult<QByteArray> ReadStream(const Storage& parent, const QString& name) const;
    // A stream of a root-level storage, opened for reading.
    StorageResult<std::unique_ptr<StorageStream>> OpenStreamIn(const QString& storageName, const QString& streamName) const;
    StorageResult<Storage> OpenCourse(const QString& courseId, StorageAccess access) const;
    bool RestoreFromPageStorage(const Storage& page, const HtmlDocument& document);
    template <typename Visitor>
    bool ReadHistory(Visitor&& visit);
    bool CopyFrom(const QString& path, const QStringList& excluded);
    // Copies and saves; the error, with the file back at its last saved state.
    StorageError CopyFromQuietly(const QString& path, const QStringList& excluded);
    bool SetLastError(const StorageError& error);
    // Runs a change of the workspace storage and saves; false when there is
    // no such storage or the change fails.
    bool ChangeWorkspaces(const std::function<StorageError(const Storage&)>& change);
    void ReportOpenFailure(const QString& path, const StorageError& error, uint32_t messageId);

    std::unique_ptr<CompoundFile> m_file;
    Storage m_pageStorage;
    QString m_path;
    bool m_bReadOnly = false;
    StorageAccess m_openedAs = StorageAccess::ReadOnly;
    HRESULT m_hrLast = StorageHr::Ok;
    StorageError m_lastError;
    uint64_t m_visitEnd = 0; // FILETIME, UTC
};
