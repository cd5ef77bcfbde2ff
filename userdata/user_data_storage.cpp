/*
 * Keeps one user's data in a compound file. This covers opening or creating the file at login, a
 * user record holding an obscured password and the last course, score archives per course, saved
 * form values per page, an appended visit history, named workspaces, and copying from other user
 * files. Each write opens or creates a storage under the root, replaces a stream in it, and then
 * calls Commit, which saves the whole file. Any failure goes through Fail, which discards pending
 * changes and asks the user whether to close. m_file and m_pageStorage are shared by all methods.
 * Close, Reopen and a fatal answer of Yes reset both, while m_path and m_openedAs let Reopen open
 * the same file the same way again.
 */
#include "userdata/user_data_storage.h"

#include "framework/core/file_path.h"
#include "framework/core/path_containment.h"
#include "framework/core/user_message.h"
#include "model/config/tessaly_config.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "platform/archive/archive.h"
#include "platform/save/safe_save.h"
#include "platform/winapi/code_page.h"
#include "userdata/page_history.h"
#include "userdata/password_obscuring.h"
#include "userdata/storage_walker.h"
#include "userdata/user_data_codec.h"
#include "userdata/user_data_messages.h"
#include "userdata/user_file_path.h"
#include "userdata/user_results.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcUserDataHost)

using namespace UserDataCodec;

namespace {

// In the file, User/Data holds the user record and User/History2 the visit history. Each page
// storage keeps its form values in a stream named Data.
const QString kUser = QStringLiteral("User");
const QString kData = QStringLiteral("Data");
const QString kHistory = QStringLiteral("History2");
// Compared with config.m_nLogin. When the two are equal, LogIn passes false as the dialog's third
// argument, keeps the user within the same group, and does not call WriteLastUser.
constexpr int32_t kLoginAsked = 100;

// What a framework exception says, cut to 128 characters for message 9138.
QString exceptionText(const std::exception& e)
{
    // Archive exceptions carry their text in message(). Other exceptions give what(), which is
    // decoded from the local 8-bit encoding.
    if (const auto* archive = dynamic_cast<const CArchiveException*>(&e))
        return archive->message().left(128);
    return QString::fromLocal8Bit(e.what()).left(128);
}

// Five storage codes get a sentence of their own. Any other code, Ok included, maps to "Storage
// error."
QString hrText(HRESULT hr)
{
    switch (hr) {
    case StorageHr::AccessDenied:
        return QStringLiteral("Access denied.");
    case StorageHr::FileNotFound:
        return QStringLiteral("The file or element could not be found.");
    case StorageHr::ShareViolation:
        return QStringLiteral("The file is in use by another program.");
    case StorageHr::MediumFull:
        return QStringLiteral("There is not enough space on the disk.");
    case StorageHr::DocfileCorrupt:
        return QStringLiteral("The file is damaged.");
    default:
        return QStringLiteral("Storage error.");
    }
}

// Layout: int32 kSize, int32 version, then exactly kPasswordUnits UTF-16LE units, zero-filled past
// the password, then lastBook through WriteString. The kSize constant is written, not record.size,
// so a record read in the old layout is always written back in the new one.
QByteArray encodeUserRecord(const CUserRecord& record, const QString& lastBook)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteInt32(buffer, CUserRecord::kSize);
    WriteInt32(buffer, record.version);
    // The password is cut to kPasswordUnits before obscuring. The loop then writes one
    // little-endian unit per character of the obscured text into the zero-filled field, and
    // ReadUserRecord stops at the first zero unit.
    const QString obscured = ObscurePassword(record.password.left(CUserRecord::kPasswordUnits));
    QByteArray text(2 * CUserRecord::kPasswordUnits, '\0');
    for (qsizetype i = 0; i < obscured.size(); ++i)
        qToLittleEndian<char16_t>(obscured.at(i).unicode(), reinterpret_cast<uchar*>(text.data()) + 2 * i);
    buffer.write(text);
    WriteString(buffer, lastBook);
    return bytes;
}

} // namespace

CUserDataStorage::CUserDataStorage() = default;

CUserDataStorage::~CUserDataStorage()
{
    // Discarding here loses nothing that Commit already saved.
    Close();
}

// ---- Opening and closing ---------------------------------------------------

StorageResult<std::unique_ptr<CompoundFile>> CUserDataStorage::OpenStore(const QString& path, StorageAccess access)
{
    return CompoundFile::open(path, access);
}

StorageResult<std::unique_ptr<CompoundFile>> CUserDataStorage::CreateStore(const QString& path)
{
    // Creates a new compound file at the path, with no lock handed over; OpenWithPassword uses the
    // overload that takes one.
    return CompoundFile::create(path, 3);
}

bool CUserDataStorage::IsOpen() const
{
    // Both checks are needed: a failed Reopen leaves m_file null, and a discarded file may still
    // exist without being open.
    return m_file && m_file->isOpen();
}

Storage CUserDataStorage::Root() const
{
    return IsOpen() ? m_file->root() : Storage();
}

bool CUserDataStorage::Writable() const
{
    // m_bReadOnly is set only by the read-only fallback in OpenWithPassword; a file opened
    // read-only by OpenFile fails the access check instead.
    return IsOpen() && !m_bReadOnly && m_file->access() == StorageAccess::ReadWrite;
}

void CUserDataStorage::Close()
{
    // The page storage handle is dropped before the file, so that no storage into the file
    // outlives it.
    m_pageStorage = Storage();
    if (m_file) {
        // Every change was saved by its slot; nothing is left to write.
        m_file->discard();
        m_file.reset();
    }
}

// Records the error, logs it, and shows the given message with the path as its only argument.
void CUserDataStorage::ReportOpenFailure(const QString& path, const StorageError& error, uint32_t messageId)
{
    SetLastError(error);
    qCInfo(lcUserDataHost).noquote() << "Cannot open" << path << ":" << error.describe();
    AskUserDataMessage(messageId, UserDataQuestion::Ok, {path});
}

// Opens read-only, with no lock, no password check and no user record. On failure the error is
// recorded even when showMessage is false.
bool CUserDataStorage::OpenFile(const QString& path, bool showMessage)
{
    Close();
    // Stands for a path that is not a compound file at all; it is replaced by the open's own error
    // when the check passes but the open fails.
    StorageError error = StorageError::make(StorageHr::InvalidHeader, QStringLiteral("\"%1\" is not a user file").arg(path));
    if (CompoundFile::isCompoundFile(path)) {
        auto opened = OpenStore(path, StorageAccess::ReadOnly);
        if (opened.ok()) {
            m_file = opened.take();
            m_path = path;
            m_openedAs = StorageAccess::ReadOnly;
            return true;
        }
        error = opened.error();
    }
    SetLastError(error);
    if (showMessage)
        ReportOpenFailure(path, error, UserDataMsg::CannotOpen);
    return false;
}

// Checks the path under its lock first: in use elsewhere, an interrupted save that cannot be
// restored, a folder, or an unreadable file each end with a failure. A file that is not a compound
// file is backed up if it has content and is replaced by a new file holding the given password. A
// compound file is opened read-write, or read-only as a fallback. The password is checked only
// after the file is open.
bool CUserDataStorage::OpenWithPassword(const QString& path, const QString& password)
{
    Close();
    // Reset here because only the read-only fallback below sets it; otherwise it would carry over
    // from an earlier open.
    m_bReadOnly = false;
    m_path = path;
    StorageError failure;
    {
        // What the path holds is decided under the file's lock, so that a
        // file another opener is writing is never taken for a foreign one.
        auto lock = std::make_unique<StorageLock>(path, StorageLock::Missing::MakeEmpty);
        const QFileInfo info(path);
        if (lock->status() == StorageLock::Status::HeldElsewhere) {
            failure = StorageError::make(StorageHr::ShareViolation, QStringLiteral("\"%1\" is in use by another program").arg(path));
        } else if (lock->locked() && SafeSave::RestoreInterruptedSave(path) == SafeSave::Recovery::Failed) {
            failure = StorageError::make(StorageHr::ReadFault, QStringLiteral("An interrupted save of \"%1\" cannot be completed").arg(path));
        } else if (info.isDir()) {
            failure = StorageError::make(StorageHr::AccessDenied, QStringLiteral("\"%1\" is a folder").arg(path));
        } else if (info.exists() && !QFile(path).open(QIODevice::ReadOnly)) {
            failure = StorageError::make(StorageHr::AccessDenied, QStringLiteral("\"%1\" cannot be read").arg(path));
        } else if (!CompoundFile::isCompoundFile(path)) {
            // A new file can be made only with the lock, because the lock object passes into
            // CompoundFile::create.
            if (!lock->locked()) {
                failure = StorageError::make(StorageHr::LockViolation, QStringLiteral("\"%1\" cannot be locked").arg(path));
            } else {
                // A missing or empty file has nothing to keep, so no backup is made.
                if (info.exists() && info.size() > 0) {
                    // Whatever the file holds is kept beside it, never overwritten;
                    // copied, since the lock is on the file at the path.
                    auto backup = makeBackup(path, BackupMode::Copy);
                    if (!backup.ok())
                        failure = backup.error();
                    else
                        qCWarning(lcUserDataHost).noquote() << path << "is no user file; it was kept as" << backup.value();
                }
                // A default StorageError counts as ok, so failure is still ok here unless the
                // backup failed.
                if (failure.ok()) {
                    // The lock moves into the new file, so the path stays locked while the file is
                    // open.
                    auto created = CompoundFile::create(path, 3, std::move(lock));
                    if (created.ok()) {
                        m_file = created.take();
                        m_openedAs = StorageAccess::ReadWrite;
                        CUserRecord record;
                        // Version 1 means ReadUserRecord will not read a last book back from this
                        // record, even though WriteUserRecord writes m_user.m_strLastBook.
                        record.version = 1;
                        record.password = password;
                        // The file was just opened read-write, so Writable holds. A false result
                        // means StoreStream already went through Fail and reported the error.
                        if (!WriteUserRecord(record))
                            return false;
                    } else {
                        failure = created.error();
                    }
                }
            }
        } else {
            // The lock is released before the store opens the path on this branch; on the branch
            // above it is handed to the new file instead.
            lock.reset();
            auto opened = OpenStore(path, StorageAccess::ReadWrite);
            if (opened.ok()) {
                m_openedAs = StorageAccess::ReadWrite;
            } else {
                // m_bReadOnly becomes true only when this fallback succeeds. Writable then returns
                // false, and the user is told about read-only access after the password check.
                opened = OpenStore(path, StorageAccess::ReadOnly);
                m_bReadOnly = opened.ok();
                m_openedAs = StorageAccess::ReadOnly;
            }
            if (opened.ok())
                m_file = opened.take();
            else
                failure = opened.error();
        }
    }
    // Every failure above closes the file and reports through the same message. m_path stays set.
    if (!failure.ok()) {
        Close();
        ReportOpenFailure(path, failure, UserDataMsg::CannotOpen);
        return false;
    }
    CUserRecord record;
    if (ReadUserRecord(record)) {
        // The stored field holds at most kPasswordUnits units, so the given password is cut to the
        // same length before the comparison.
        if (record.password != password.left(CUserRecord::kPasswordUnits)) {
            AskUserDataMessage(UserDataMsg::WrongPassword, UserDataQuestion::Ok);
            return false;
        }
        if (m_bReadOnly)
            AskUserDataMessage(UserDataMsg::ReadOnly, UserDataQuestion::Ok);
    } else {
        AskUserDataMessage(UserDataMsg::NoUserRecord, UserDataQuestion::Ok);
        // This only writes when the file is writable. A failed write goes through Fail like any
        // other.
        WriteUserRecord(CUserRecord());
    }
    // Returning IsOpen lets the no-record case succeed. If a failed write led the user to answer
    // Yes to the fatal message, m_file was reset and this returns false.
    return IsOpen();
}

// Opens an existing compound file read-write, or creates one only when create is true. No lock is
// taken, no password is checked and no user record is written.
bool CUserDataStorage::OpenForWriting(const QString& path, bool create, bool showMessage)
{
    Close();
    m_bReadOnly = false;
    m_path = path;
    StorageResult<std::unique_ptr<CompoundFile>> opened =
        StorageError::make(StorageHr::InvalidHeader, QStringLiteral("\"%1\" is not a user file").arg(path));
    if (CompoundFile::isCompoundFile(path))
        opened = OpenStore(path, StorageAccess::ReadWrite);
    else if (create)
        opened = CreateStore(path);
    if (!opened.ok()) {
        if (showMessage)
            ReportOpenFailure(path, opened.error(), UserDataMsg::CannotOpen);
        else
            SetLastError(opened.error());
        return false;
    }
    m_file = opened.take();
    m_openedAs = StorageAccess::ReadWrite;
    return true;
}

// Reopens m_path with the access it was last opened with. If that fails, m_file stays null, so
// IsOpen and Writable return false from then on.
void CUserDataStorage::Reopen()
{
    m_pageStorage = Storage();
    // Callers reach this point after the file was discarded or has stopped being open, so there is
    // nothing to save.
    m_file.reset();
    if (m_path.isEmpty())
        return;
    auto opened = OpenStore(m_path, m_openedAs);
    if (opened.ok())
        m_file = opened.take();
    else
        qCWarning(lcUserDataHost).noquote() << "Cannot open" << m_path << "again:" << opened.error().describe();
}

// ---- Failures ---------------------------------------------------------------

bool CUserDataStorage::SetLastResult(HRESULT hr)
{
    // Returns true for a failure, as SetLastError does; Ok maps to a success error with no text.
    return SetLastError(hr == StorageHr::Ok ? StorageError::success() : StorageError::make(hr, hrText(hr)));
}

// The return value is inverted, being true when error is a failure; CopyAllFrom relies on this.
bool CUserDataStorage::SetLastError(const StorageError& error)
{
    m_hrLast = error.hr;
    m_lastError = error;
    return !error.ok();
}

void CUserDataStorage::ReportFatalError(HRESULT hr)
{
    ReportFatalError(StorageError::make(hr, hrText(hr)));
}

// An answer of Yes throws away the file and asks the host to close. Any other answer keeps m_file
// and reopens it only if it no longer reports itself open.
void CUserDataStorage::ReportFatalError(const StorageError& error)
{
    SetLastError(error);
    const UserDataAnswer answer =
        AskUserDataMessage(UserDataMsg::FatalError, UserDataQuestion::YesNoStop, {error.describe().left(256)});
    if (answer == UserDataAnswer::Yes) {
        m_pageStorage = Storage();
        if (m_file)
            m_file->discard();
        m_file.reset();
        // After this, m_file is null, so every later call sees no open file.
        IUserDataHost::current().RequestClose();
    } else if (m_file && !m_file->isOpen()) {
        Reopen();
    }
}

// The page storage handle is dropped and pending changes are discarded before the user is asked,
// so every caller can simply return the false result.
bool CUserDataStorage::Fail(const StorageError& error)
{
    m_pageStorage = Storage();
    if (m_file)
        m_file->discard();
    ReportFatalError(error);
    return false;
}

// m_file must be non-null here. A save that dropped damaged elements still counts as success, but
// the backup path is logged.
bool CUserDataStorage::Commit()
{
    const SaveResult saved = m_file->save();
    if (!saved.ok())
        return Fail(saved.error);
    if (!saved.backupPath.isEmpty())
        qCWarning(lcUserDataHost).noquote() << m_path << "had damaged elements" << saved.dropped
                                            << "; the old file was kept as" << saved.backupPath;
    return true;
}

// ---- Element helpers ----------------------------------------------------------

StorageResult<Storage> CUserDataStorage::OpenOrCreate(const Storage& parent, const QString& name)
{
    // Only FileNotFound leads to creating the storage. Any other error, such as damage, is
    // returned unchanged, so an existing storage is never replaced by an empty one.
    auto opened = parent.openStorage(name, StorageAccess::ReadWrite);
    if (opened.ok() || opened.error().hr != StorageHr::FileNotFound)
        return opened;
    return parent.createStorage(name, CreateMode::FailIfExists);
}

// Replace mode drops any earlier contents of the stream. A short write returns the stream's own
// last error. Nothing is saved until Commit.
StorageError CUserDataStorage::WriteStream(const Storage& parent, const QString& name, const QByteArray& bytes)
{
    auto stream = parent.createStream(name, CreateMode::Replace);
    if (!stream.ok())
        return stream.error();
    if (stream.value()->write(bytes) != bytes.size())
        return stream.value()->lastError();
    return StorageError::success();
}

// Callers check Writable first, so Root is valid here. Each failure goes through Fail, and success
// ends in Commit, which saves the whole file.
bool CUserDataStorage::StoreStream(const QString& storageName, const QString& streamName, const QByteArray& bytes)
{
    auto storage = OpenOrCreate(Root(), storageName);
    if (!storage.ok())
        return Fail(storage.error());
    if (const StorageError e = WriteStream(storage.value(), streamName, bytes); !e.ok())
        return Fail(e);
    return Commit();
}

// A read shorter than the stream's size returns the stream's last error. An empty stream gives an
// empty array and counts as success.
StorageResult<QByteArray> CUserDataStorage::ReadStream(const Storage& parent, const QString& name) const
{
    auto stream = parent.openStream(name, StorageAccess::ReadOnly);
    if (!stream.ok())
        return stream.error();
    const QByteArray bytes = stream.value()->readAll();
    if (bytes.size() != stream.value()->size())
        return stream.value()->lastError();
    return bytes;
}

StorageResult<Storage> CUserDataStorage::OpenCourse(const QString& courseId, StorageAccess access) const
{
    // Reverted stands for "no file open". ReadScoreArchive treats it, like FileNotFound, as no
    // score at all.
    if (!IsOpen())
        return StorageError::make(StorageHr::Reverted, QStringLiteral("No user file is open"));
    return Root().openStorage(courseId, access);
}

StorageResult<std::unique_ptr<StorageStream>> CUserDataStorage::OpenStreamIn(const QString& storageName,
                                                                           const QString& streamName) const
{
    auto storage = OpenCourse(storageName, StorageAccess::ReadOnly);
    if (!storage.ok())
        return storage.error();
    return storage.value().openStream(streamName, StorageAccess::ReadOnly);
}

StorageResult<std::vector<StorageEntry>> CUserDataStorage::EnumElements(const Storage* storage) const
{
    // A null storage means the root.
    return storage ? storage->entries() : Root().entries();
}

// Appends to names without clearing them first. On a listing error the user is shown the error and
// names is left unchanged.
void CUserDataStorage::ListStorages(QStringList& names, const Storage* storage) const
{
    const auto entries = EnumElements(storage);
    if (!entries.ok()) {
        ShowUserMessage(entries.error().describe());
        return;
    }
    for (const StorageEntry& entry : entries.value()) {
        if (entry.kind == StorageEntry::Kind::Storage)
            names.append(entry.name);
    }
}

// Both targets are cleared first, so they stay empty when the listing fails. Either target may be
// null.
void CUserDataStorage::FillStreamLists(IListTarget* listBox, IListTarget* comboBox, const Storage* storage) const
{
    if (listBox)
        listBox->Clear();
    if (comboBox)
        comboBox->Clear();
    const auto entries = EnumElements(storage);
    if (!entries.ok()) {
        ShowUserMessage(entries.error().describe());
        return;
    }
    for (const StorageEntry& entry : entries.value()) {
        if (entry.kind != StorageEntry::Kind::Stream)
            continue;
        if (listBox)
            listBox->Add(entry.name);
        if (comboBox)
            comboBox->Add(entry.name);
    }
}

StorageResult<Storage> CUserDataStorage::OpenWorkspaces(bool readOnly) const
{
    if (!IsOpen())
        return StorageError::make(StorageHr::Reverted, QStringLiteral("No user file is open"));
    // The storage is named after the toolset; for example, m_nToolsetId 2 gives "Workspaces2".
    // RemoveEmptyPageStorages skips every root storage whose name starts with "Workspaces".
    return Root().openStorage(QStringLiteral("Workspaces%1").arg(m_nToolsetId),
                              readOnly ? StorageAccess::ReadOnly : StorageAccess::ReadWrite);
}

// ---- The user record ------------------------------------------------------------

bool CUserDataStorage::ReadUserRecord(CUserRecord& record)
{
    // A missing User storage or Data stream makes this return false quietly; the callers decide
    // what to do about it.
    auto stream = OpenStreamIn(kUser, kData);
    if (!stream.ok())
        return false;
    QIODevice& device = *stream.value();
    // The record is reset first, so fields that are not read keep their defaults.
    record = CUserRecord();
    if (!ReadInt32(device, record.size) || !ReadInt32(device, record.version))
        return false;
    QString text;
    // The size field tells the two layouts apart. kSize means UTF-16LE units followed by an
    // optional last book, and kOldSize means 128 bytes of ANSI text. Any other size is rejected.
    if (record.size == CUserRecord::kSize) {
        const QByteArray bytes = device.read(2 * CUserRecord::kPasswordUnits);
        if (bytes.size() != 2 * CUserRecord::kPasswordUnits)
            return false;
        for (qsizetype i = 0; i < CUserRecord::kPasswordUnits; ++i) {
            const char16_t unit = qFromLittleEndian<char16_t>(reinterpret_cast<const uchar*>(bytes.constData()) + 2 * i);
            if (unit == 0)
                break;
            text += QChar(unit);
        }
        QString lastBook;
        // A version 1 record, or a last book that cannot be read, leaves m_user.m_strLastBook
        // unchanged.
        if (record.version >= 2 && ReadString(device, lastBook))
            m_user.m_strLastBook = lastBook;
    } else if (record.size == CUserRecord::kOldSize) {
        QByteArray bytes = device.read(128);
        if (bytes.size() != 128)
            return false;
        // With no zero byte, all 128 bytes are decoded.
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        text = WinApi::multiByteToWide(WinApi::CodePage::Ansi, bytes);
    } else {
        return false;
    }
    // Text from both layouts passes through ObscurePassword, as encodeUserRecord does before
    // writing.
    record.password = ObscurePassword(text);
    return true;
}

// Always writes the new layout. The last book comes from m_user, not from the record. On a
// read-only file this returns false without a message.
bool CUserDataStorage::WriteUserRecord(const CUserRecord& record)
{
    if (!Writable())
        return false;
    const QByteArray bytes = encodeUserRecord(record, m_user.m_strLastBook);
    return StoreStream(kUser, kData, bytes);
}

// Keeps the version that was read. If no record can be read, a default record is written and the
// result is false, whether or not that write worked.
bool CUserDataStorage::SetPassword(const QString& password)
{
    CUserRecord record;
    if (ReadUserRecord(record)) {
        record.size = CUserRecord::kSize;
        record.password = password;
        return WriteUserRecord(record);
    }
    WriteUserRecord(CUserRecord());
    return false;
}

// Raising the version to 2 makes ReadUserRecord read the last book back. The file is closed in
// every case, even when it was not open or had no readable record.
void CUserDataStorage::SetLastBook(const QString& course)
{
    CUserRecord record;
    if (IsOpen() && ReadUserRecord(record)) {
        m_user.m_strLastBook = course;
        record.size = CUserRecord::kSize;
        record.version = 2;
        WriteUserRecord(record);
    }
    Close();
}

// ---- Login -----------------------------------------------------------------------

bool CUserDataStorage::LogIn(const CTessalyConfig& config)
{
    // Each pass of the loop tries one user. The first pass may use the configured auto-login name,
    // and later passes show the dialog. A cancelled dialog or any refusal below ends the login
    // with false.
    try {
        QString preset = config.GetAutoLogin();
        for (;;) {
            QString loginName;
            QString password;
            // The preset is used once, with an empty password. It is cleared so that a failed
            // auto-login falls back to the dialog instead of retrying the same name.
            if (!preset.isEmpty()) {
                loginName = preset;
                preset.clear();
            } else if (!ShowLogInDialog(loginName, password, config.m_nLogin != kLoginAsked)) {
                return false;
            }
            CUser user;
            user.m_strLoginName = loginName;
            const bool registered = config.PrepareUser(user);
            // An unregistered user ends the whole login here rather than returning to the dialog.
            if (!registered && config.m_bNoUnregUser) {
                AskUserDataMessage(UserDataMsg::NotRegistered, UserDataQuestion::Ok, {loginName});
                return false;
            }
            // A change of user must stay in the group; a first login has no group to keep.
            if (config.m_nLogin == kLoginAsked && !m_user.m_strLoginName.isEmpty()
                && m_user.m_strMemberOf.compare(user.m_strMemberOf, Qt::CaseInsensitive) != 0) {
                AskUserDataMessage(UserDataMsg::GroupChanged, UserDataQuestion::Ok, {m_user.m_strMemberOf});
                return false;
            }
            // m_user is replaced before the file opens. On a later pass, the group check compares
            // against this user even if its file did not open.
            m_user = user;
            if (m_user.m_strUserPath.isEmpty()) {
                AskUserDataMessage(UserDataMsg::NoUserFolder, UserDataQuestion::Ok);
                IUserDataHost::current().RequestClose();
                return false;
            }
            // Gives both the user's folder and the file inside it.
            const UserFileLocation location = ResolveUserFile(m_user.m_strUserPath, loginName);
            if (!QFileInfo(location.folder).isDir()) {
                if (AskUserDataMessage(UserDataMsg::CreateFolder, UserDataQuestion::YesNo, {loginName})
                    != UserDataAnswer::Yes)
                    return false;
                if (!CFilePath(location.folder).CreateDirectories(true)) {
                    ReportOpenFailure(location.folder, StorageError::make(StorageHr::PathNotFound,
                                                                          QStringLiteral("The folder cannot be made")),
                                      UserDataMsg::CannotOpen);
                    return false;
                }
                // The template is "_Template/User.dat" under the configured user path, matched
                // ignoring case. It is copied only if it exists and the user file does not. A
                // failed copy is only logged; OpenWithPassword then creates a new file.
                QString templatePath = config.GetUserPath();
                AppendBackslash(templatePath);
                templatePath = CFilePath(templatePath + QStringLiteral("_Template/User.dat")).path();
                templatePath = ResolvePathIgnoringCase(templatePath);
                if (QFileInfo(templatePath).isFile() && !QFileInfo::exists(location.file)
                    && !QFile::copy(templatePath, location.file))
                    qCWarning(lcUserDataHost).noquote() << "The template" << templatePath << "was not copied to"
                                                        << location.file;
            }
            // OpenWithPassword reports its own failures. The file is closed before the next pass
            // shows the dialog again.
            if (OpenWithPassword(location.file, password)) {
                if (config.m_nLogin != kLoginAsked)
                    WriteLastUser(loginName);
                return true;
            }
            Close();
        }
    } catch (const std::exception& e) {
        // Any std::exception thrown during the login closes the file and is shown as a
        // configuration load message naming config.m_strPath.
        Close();
        IUserDataHost::current().Ask(UserDataMsg::ConfigLoad,
                                     UserDataConfigLoadText(config.m_strPath, 0, exceptionText(e)),
                                     UserDataQuestion::Ok);
        return false;
    }
}

// ---- Results archives -------------------------------------------------------------

bool CUserDataStorage::ReadScoreArchive(const QString& courseId,
                                        const std::function<bool(QIODevice&, QString*)>& read)
{
    // The whole stream is read into memory, and the callback decodes it from a buffer. A failed
    // decode is reported as a fatal AccessDenied error carrying the callback's text.
    auto stream = OpenStreamIn(courseId, kScoreStreamName);
    if (!stream.ok()) {
        // Missing is no failure; a damaged archive is.
        if (stream.error().hr != StorageHr::FileNotFound && stream.error().hr != StorageHr::Reverted)
            ReportFatalError(stream.error());
        return false;
    }
    QBuffer buffer;
    buffer.setData(stream.value()->readAll());
    buffer.open(QIODevice::ReadOnly);
    QString error;
    if (!read(buffer, &error)) {
        ReportFatalError(StorageError::make(StorageHr::AccessDenied, error));
        return false;
    }
    return true;
}

bool CUserDataStorage::LoadScore(const QString& courseId, CDatabaseQA& database)
{
    return ReadScoreArchive(courseId, [&](QIODevice& stream, QString* error) {
        return database.LoadResultsFromStream(stream, error);
    });
}

// Any error counts as no score, a damaged stream included, whereas ReadScoreArchive would report
// damage.
bool CUserDataStorage::HasScore(const QString& courseId)
{
    return OpenStreamIn(courseId, kScoreStreamName).ok();
}

// Results are serialized into memory first, so a failing serialization leaves the file untouched.
// StoreStream then replaces the score stream and saves.
bool CUserDataStorage::SaveScore(const QString& courseId, CDatabaseQA& database)
{
    if (!Writable())
        return false;
    QByteArray archive;
    try {
        CArchive ar(&archive);
        database.SerializeResults(ar);
    } catch (const std::exception& e) {
        ReportFatalError(StorageError::make(StorageHr::AccessDenied, exceptionText(e)));
        return false;
    }
    return StoreStream(courseId, kScoreStreamName, archive);
}

// The archive is added into score, so calling this for several courses accumulates their results.
bool CUserDataStorage::LoadCourseScore(const QString& courseId, CCourseScore& score)
{
    return ReadScoreArchive(courseId, [&](QIODevice& stream, QString* error) {
        return AddArchiveToCourseScore(stream, score, error);
    });
}

void CUserDataStorage::CollectCourseScores(CCourseScoreMap& scores)
{
    if (!IsOpen())
        return;
    // Does nothing while no file is open; otherwise the walker starts from the root and fills
    // scores.
    CScoreWalker walker(scores);
    walker.WalkRoot(Root());
}

// ---- Page form values ---------------------------------------------------------------

bool CUserDataStorage::RestoreFromPageStorage(const Storage& page, const HtmlDocument& document)
{
    // Returns false when the page storage has no Data stream. m_pageStorage points at the page
    // only while RestoreFormValues runs.
    auto stream = page.openStream(kData, StorageAccess::ReadOnly);
    if (!stream.ok())
        return false;
    m_pageStorage = page;
    const bool restored = RestoreFormValues(*stream.value(), document);
    m_pageStorage = Storage();
    return restored;
}

void CUserDataStorage::RestorePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document)
{
    // StartVisit runs before every early return, so a visit starts even when nothing is restored.
    StartVisit();
    if (!IsOpen() || courseId.isEmpty() || !HasFormElements(document))
        return;
    // The course's own page comes first. If the course cannot be opened, or has no such page, the
    // code looks for a page at the root.
    if (auto course = OpenCourse(courseId, StorageAccess::ReadOnly); course.ok()) {
        auto page = course.value().openStorage(pageId, StorageAccess::ReadOnly);
        if (page.ok())
            RestoreFromPageStorage(page.value(), document);
        // A damaged page of the course is not replaced by an older one.
        if (page.ok() || page.error().hr != StorageHr::FileNotFound)
            return;
    }
    // A root page is read in place when the file is read-only. Otherwise it is moved into the
    // course, saved, and read from its new place.
    auto rootPage = Root().openStorage(pageId, StorageAccess::ReadOnly);
    if (!rootPage.ok())
        return;
    if (!Writable()) {
        RestoreFromPageStorage(rootPage.value(), document);
        return;
    }
    // The older layout kept pages at the root: the storage moves into its
    // course whole, with every object stream it holds.
    auto course = OpenOrCreate(Root(), courseId);
    if (!course.ok()) {
        Fail(course.error());
        return;
    }
    // The move stays within one file. Commit comes before reading, and a failed Commit has already
    // gone through Fail, so nothing is read after it.
    if (const StorageError e = Root().moveElement(pageId, course.value(), pageId, TransferMode::Move); !e.ok()) {
        Fail(e);
        return;
    }
    if (!Commit())
        return;
    if (auto page = course.value().openStorage(pageId, StorageAccess::ReadOnly); page.ok())
        RestoreFromPageStorage(page.value(), document);
}

// Restores every undamaged page storage of the course into the one document. This returns false
// only when the course cannot be opened; a listing error is shown and still returns true.
bool CUserDataStorage::RestoreCourseFormData(const QString& courseId, const HtmlDocument& document)
{
    auto course = OpenCourse(courseId, StorageAccess::ReadOnly);
    if (!course.ok())
        return false;
    const auto entries = course.value().entries();
    if (!entries.ok()) {
        ShowUserMessage(entries.error().describe());
        return true;
    }
    for (const StorageEntry& entry : entries.value()) {
        if (entry.kind != StorageEntry::Kind::Storage || entry.damaged)
            continue;
        if (auto page = course.value().openStorage(entry.name, StorageAccess::ReadOnly); page.ok())
            RestoreFromPageStorage(page.value(), document);
    }
    return true;
}

void CUserDataStorage::SavePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document)
{
    if (!Writable() || courseId.isEmpty() || !HasFormElements(document))
        return;
    // Form values are encoded before anything in the file changes. An encoding exception is shown
    // and then rethrown, leaving the file untouched.
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        try {
            SaveFormValues(buffer, document);
        } catch (const std::exception& e) {
            AskUserDataMessage(UserDataMsg::FatalError, UserDataQuestion::Ok, {exceptionText(e)});
            throw;
        }
    }
    auto course = OpenOrCreate(Root(), courseId);
    if (!course.ok()) {
        Fail(course.error());
        return;
    }
    // Replace mode creates the page storage afresh, so the new Data stream replaces whatever the
    // earlier storage held.
    auto page = course.value().createStorage(pageId, CreateMode::Replace);
    if (!page.ok()) {
        Fail(page.error());
        return;
    }
    if (const StorageError e = WriteStream(page.value(), kData, data); !e.ok()) {
        Fail(e);
        return;
    }
    // The result is not needed here, because a failed Commit has already gone through Fail.
    Commit();
}

bool CUserDataStorage::SaveElementObject(const QString&, const HtmlElement&, QIODevice&)
{
    // No page element here saves its state to a stream.
    return false;
}

bool CUserDataStorage::RestoreElementObject(const CElementCollection& elements, QIODevice& stream)
{
    return RestoreObjectWithoutPersistence(elements, stream);
}

// ---- History -------------------------------------------------------------------------

void CUserDataStorage::AppendHistory(const QString& courseId, const QString& pageId)
{
    // The end time is set to now. The start time is m_visitStart as it stands.
    if (!Writable() || courseId.isEmpty() || pageId.isEmpty())
        return;
    m_visitEnd = FileTimeNow();
    auto user = Root().openStorage(kUser, StorageAccess::ReadWrite);
    // If the User storage cannot be opened, the visit is dropped without any message.
    if (!user.ok())
        return;
    QByteArray record;
    {
        QBuffer buffer(&record);
        buffer.open(QIODevice::WriteOnly);
        WriteHistoryRecord(buffer, {courseId, pageId, m_visitStart, m_visitEnd});
    }
    auto stream = user.value().openStream(kHistory, StorageAccess::ReadWrite);
    // The stream is created only when it is missing; any other error goes to Fail.
    if (!stream.ok() && stream.error().hr == StorageHr::FileNotFound)
        stream = user.value().createStream(kHistory, CreateMode::FailIfExists);
    if (!stream.ok()) {
        Fail(stream.error());
        return;
    }
    StorageStream& device = *stream.value();
    // Each record is appended at the end, so earlier visits are kept in order.
    if (!device.seek(device.size()) || device.write(record) != record.size()) {
        Fail(device.lastError());
        return;
    }
    Commit();
}

template <typename Visitor>
bool CUserDataStorage::ReadHistory(Visitor&& visit)
{
    // Returns false when there is no history stream. Otherwise the visitor is called once per
    // record, with course, page, start and end.
    auto stream = OpenStreamIn(kUser, kHistory);
    if (!stream.ok())
        return false;
    // Decoded from memory: the records are read a few bytes at a time.
    QBuffer buffer;
    buffer.setData(stream.value()->readAll());
    buffer.open(QIODevice::ReadOnly);
    ReadHistoryRecords(buffer, visit);
    return true;
}

QString CUserDataStorage::GetHistoryXml(const QString& courseId)
{
    CPageHistoryMap pages;
    const bool read = ReadHistory([&](const QString& course, const QString& page, int64_t start, int64_t end) {
        // An empty courseId takes every course. Course names are matched ignoring case, and pages
        // are keyed by page id alone.
        if (!courseId.isEmpty() && courseId.compare(course, Qt::CaseInsensitive) != 0)
            return;
        pages.FindOrAdd(page).AddVisit(start, end);
    });
    // A missing history stream gives an empty string, not the XML of an empty map.
    return read ? HistoryXml(pages) : QString();
}

void CUserDataStorage::LoadHistorySummary(CUserResults& results)
{
    auto stream = OpenStreamIn(kUser, kHistory);
    if (!stream.ok()) {
        // A missing history stream resets the history in results instead of leaving older values
        // there.
        results.ResetHistory();
        return;
    }
    SummarizeHistory(stream.value()->readAll(), results);
}

// ---- Workspaces ------------------------------------------------------------------------

bool CUserDataStorage::SaveWorkspace(const QString& name, CObject& document)
{
    if (!Writable())
        return false;
    QByteArray bytes;
    // A serialization exception returns false without a message, and the file is left untouched.
    try {
        CArchive ar(&bytes);
        document.Serialize(ar);
    } catch (const std::exception&) {
        return false;
    }
    return StoreStream(QStringLiteral("Workspaces%1").arg(m_nToolsetId), name, bytes);
}

bool CUserDataStorage::LoadWorkspace(const QString& name, CObject& document)
{
    auto workspaces = OpenWorkspaces(true);
    if (!workspaces.ok())
        return false;
    auto bytes = ReadStream(workspaces.value(), name);
    if (!bytes.ok())
        return false;
    // An empty stream counts as loaded and leaves the document unchanged.
    if (bytes.value().isEmpty())
        return true;
    try {
        CArchive ar(bytes.value());
        document.Serialize(ar);
        return true;
    } catch (const CArchiveException& e) {
        // An archive exception whose cause is none is not shown to the user.
        if (e.m_cause != CArchiveException::none)
            ShowUserMessage(e.message());
        return false;
    } catch (const std::exception& e) {
        ShowUserMessage(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

void CUserDataStorage::FillWorkspaceComboBox(IListTarget& comboBox)
{
    auto workspaces = OpenWorkspaces(true);
    if (workspaces.ok())
        FillStreamLists(nullptr, &comboBox, &workspaces.value());
}

void CUserDataStorage::FillWorkspaceListBox(IListTarget& listBox)
{
    auto workspaces = OpenWorkspaces(true);
    if (workspaces.ok())
        FillStreamLists(&listBox, nullptr, &workspaces.value());
}

// Errors from change are recorded but do not go through Fail, so the user is not asked and nothing
// is discarded. A missing workspaces storage returns false without recording an error.
bool CUserDataStorage::ChangeWorkspaces(const std::function<StorageError(const Storage&)>& change)
{
    if (!Writable())
        return false;
    auto workspaces = OpenWorkspaces(false);
    if (!workspaces.ok())
        return false;
    if (const StorageError e = change(workspaces.value()); !e.ok()) {
        SetLastError(e);
        return false;
    }
    return Commit();
}

bool CUserDataStorage::DeleteWorkspace(const QString& name)
{
    return ChangeWorkspaces([&](const Storage& workspaces) { return workspaces.destroy(name); });
}

bool CUserDataStorage::RenameWorkspace(const QString& oldName, const QString& newName)
{
    return ChangeWorkspaces([&](const Storage& workspaces) { return workspaces.rename(oldName, newName); });
}

// ---- Merging and importing ----------------------------------------------------------------

bool CUserDataStorage::CopyFrom(const QString& path, const QStringList& excluded)
{
    if (!Writable())
        return false;
    // The other file is opened read-only. If it cannot be opened, the error is recorded quietly,
    // while a failed copy is fatal.
    auto other = OpenStore(path, StorageAccess::ReadOnly);
    if (!other.ok()) {
        SetLastError(other.error());
        return false;
    }
    // Every element of the other root is copied into this root, except the names in excluded.
    if (const StorageError e = other.value()->root().copyTo(Root(), excluded); !e.ok())
        return Fail(e);
    return Commit();
}

// Never shows a message. On a failed copy or save, pending changes are discarded and the file is
// reopened as it was last saved. The save error is taken directly rather than through Commit, so
// damaged elements are not logged.
StorageError CUserDataStorage::CopyFromQuietly(const QString& path, const QStringList& excluded)
{
    if (!Writable())
        return StorageError::make(StorageHr::AccessDenied, QStringLiteral("No user file is open for writing"));
    auto other = OpenStore(path, StorageAccess::ReadOnly);
    if (!other.ok())
        return other.error();
    StorageError error = other.value()->root().copyTo(Root(), excluded);
    if (error.ok())
        error = m_file->save().error;
    if (!error.ok()) {
        // Back to the last saved state, open as before.
        m_pageStorage = Storage();
        m_file->discard();
        Reopen();
    }
    return error;
}

bool CUserDataStorage::MergeUserFile(const QString& path)
{
    // Excluding User keeps this user's own record and history.
    return CopyFrom(path, {kUser});
}

bool CUserDataStorage::ImportUserFile(const QString& path)
{
    if (!Writable())
        return false;
    {
        // The other file is opened only to look for this toolset's workspaces. The scope closes it
        // again before CopyFrom opens it.
        auto other = CompoundFile::open(path, StorageAccess::ReadOnly);
        if (!other.ok()) {
            SetLastError(other.error());
            return false;
        }
        const bool hasWorkspaces =
            other.value()->root().openStorage(QStringLiteral("Workspaces%1").arg(m_nToolsetId), StorageAccess::ReadOnly).ok();
        other.value()->discard();
        // When the other file has no workspaces for this toolset, the user must agree before
        // anything is copied.
        if (!hasWorkspaces
            && AskUserDataMessage(UserDataMsg::ImportWithout, UserDataQuestion::YesNo, {CFilePath(path).GetFileTitle()})
                   != UserDataAnswer::Yes)
            return false;
    }
    // Nothing is excluded, so the User storage is copied as well.
    return CopyFrom(path, {});
}

bool CUserDataStorage::CopyAllFrom(const QString& path)
{
    // SetLastError returns true for a failure, so the negation gives true on success.
    return !SetLastError(CopyFromQuietly(path, {}));
}

// ---- Text streams ----------------------------------------------------------------------------

bool CUserDataStorage::WriteTextStream(const QString& courseId, const QString& streamName, const QString& text)
{
    if (!Writable() || courseId.isEmpty())
        return false;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Layout: int32 count of UTF-16 units, then each unit little-endian. For example, "Hi"
        // gives a count of 2 and two units, 8 bytes in all.
        WriteInt32(buffer, int32_t(text.size()));
        for (const QChar c : text) {
            uchar unit[2];
            qToLittleEndian<char16_t>(c.unicode(), unit);
            buffer.write(reinterpret_cast<const char*>(unit), 2);
        }
    }
    return StoreStream(courseId, streamName, bytes);
}

bool CUserDataStorage::ReadTextStream(const QString& courseId, const QString& streamName, QString& text)
{
    auto course = OpenCourse(courseId, StorageAccess::ReadOnly);
    if (!course.ok())
        return false;
    auto bytes = ReadStream(course.value(), streamName);
    if (!bytes.ok())
        return false;
    text.clear();
    const QByteArray& data = bytes.value();
    // A stream shorter than the count field gives empty text and counts as success.
    if (data.size() < 4)
        return true;
    const int32_t count = qFromLittleEndian<int32_t>(reinterpret_cast<const uchar*>(data.constData()));
    // A count beyond the stream reads what is there.
    const qsizetype units = std::clamp<qsizetype>(count, 0, (data.size() - 4) / 2);
    text.resize(units);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(qFromLittleEndian<char16_t>(reinterpret_cast<const uchar*>(data.constData()) + 4 + 2 * i));
    return true;
}

// ---- Classwarden's tools ------------------------------------------------------------------------

bool CUserDataStorage::HasPageData(const QString& storageName)
{
    // Returns true, meaning "keep", whenever it cannot tell: a missing storage or stream, a short
    // read, or a version outside 0 to 2.
    auto page = Root().openStorage(storageName, StorageAccess::ReadOnly);
    if (!page.ok())
        return true;
    auto stream = page.value().openStream(kData, StorageAccess::ReadOnly);
    if (!stream.ok())
        return true;
    QIODevice& device = *stream.value();
    int32_t version = 0;
    if (!ReadInt32(device, version) || version > 2 || version < 0)
        return true;
    // Version 1 has 16 bytes before the type field, while versions 0 and 2 have the type right
    // after the version.
    if (version == 1 && !Skip(device, 16))
        return true;
    int32_t type = 0;
    if (!ReadInt32(device, type))
        return true;
    // Only a readable record with type 0 counts as empty. For example, version 2 followed by type
    // 0 gives false, and the storage is removed.
    return type != 0;
}

void CUserDataStorage::RemoveEmptyPageStorages()
{
    if (!Writable())
        return;
    const auto entries = Root().entries();
    if (!entries.ok()) {
        ShowUserMessage(entries.error().describe());
        return;
    }
    QStringList empty;
    for (const StorageEntry& entry : entries.value()) {
        // User is skipped ignoring case, while the "Workspaces" prefix is matched with case.
        if (entry.kind != StorageEntry::Kind::Storage || entry.name.compare(kUser, Qt::CaseInsensitive) == 0
            || entry.name.startsWith(QStringLiteral("Workspaces")))
            continue;
        if (!HasPageData(entry.name))
            empty.append(entry.name);
    }
    // Names are collected before any storage is destroyed, so the listing is not changed while it
    // is walked.
    if (empty.isEmpty())
        return;
    for (const QString& name : empty)
        SetLastError(Root().destroy(name));
    Commit();
}
