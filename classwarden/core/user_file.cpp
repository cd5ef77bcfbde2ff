/*
 * CUserFile keeps one CUserDataStorage opened for writing, together with the path it was opened
 * from. Every tool first checks IsOpen, changes entries through Root(), and commits at once
 * through Save. m_path is what Clean and ExportXml work from, and it is cleared whenever the file
 * ends up closed. Clean closes the store, renames the file aside as a backup, creates it anew and
 * copies the backup in; when that fails it renames the backup back. CStorageWalkerScore rewrites
 * the answer identifiers inside every results archive it meets during a walk.
 */
#include "classwarden/core/user_file.h"

#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_transform.h"
#include "model/questions/database_qa.h"
#include "model/questions/result_qa.h"
#include "platform/save/safe_save.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString kStylesheetResource = QStringLiteral("DATXML.XSL");
const QString kStylesheetType = QStringLiteral("23");

StorageError notOpen()
{
    return StorageError::make(StorageHr::Reverted, QStringLiteral("No user file is open"));
}

// Puts the kept copy back in place of whatever the path holds now.
StorageError restoreBackup(const QString& backup, const QString& path)
{
    // Any failure of the rename is reported as access denied, with both paths in the text.
    if (std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()) != 0)
        return StorageError::make(StorageHr::AccessDenied,
                                  QStringLiteral("\"%1\" could not be renamed back to \"%2\"").arg(backup, path));
    return StorageError::success();
}

} // namespace

// Without a given back end a default CUserDataStorage is made, so m_storage is never null and
// every method may dereference it.
CUserFile::CUserFile(std::unique_ptr<CUserDataStorage> storage)
    : m_storage(storage ? std::move(storage) : std::make_unique<CUserDataStorage>())
{
}

CUserFile::~CUserFile() = default;

bool CUserFile::Open(const QString& path, bool create)
{
    // Closing first means a failed open leaves no file open and m_path empty.
    Close();
    if (!m_storage->OpenForWriting(path, create))
        return false;
    m_path = path;
    return true;
}

void CUserFile::Close()
{
    m_storage->Close();
    m_path.clear();
}

bool CUserFile::IsOpen() const
{
    return m_storage->IsOpen();
}

Storage CUserFile::Root() const
{
    return m_storage->Root();
}

StorageError CUserFile::Save()
{
    if (!IsOpen())
        return notOpen();
    // Committing the root writes every change made through its storages to the file.
    return Root().commit().error;
}

// ---- Entries by path

StorageResult<Storage> CUserFile::OpenParent(const QString& itemPath, QString* lastName) const
{
    if (!IsOpen())
        return notOpen();
    // One leading backslash is dropped. Each part before a further backslash is opened as a
    // storage, and the rest is the entry's name. "\Course1\Page3\Data" opens Course1, then Page3,
    // and gives "Data". A path without a backslash gives the root and the whole path. A trailing
    // backslash gives an empty name.
    QString rest = itemPath.startsWith(QLatin1Char('\\')) ? itemPath.mid(1) : itemPath;
    Storage storage = Root();
    for (qsizetype slash = rest.indexOf(QLatin1Char('\\')); slash >= 0; slash = rest.indexOf(QLatin1Char('\\'))) {
        auto sub = storage.openStorage(rest.left(slash), StorageAccess::ReadWrite);
        if (!sub.ok())
            return sub.error();
        storage = sub.value();
        rest = rest.mid(slash + 1);
    }
    *lastName = rest;
    return storage;
}

StorageError CUserFile::DeleteEntry(const QString& itemPath)
{
    QString name;
    auto parent = OpenParent(itemPath, &name);
    if (!parent.ok())
        return parent.error();
    // A failed destroy returns without saving; a successful one is committed at once.
    if (StorageError e = parent.value().destroy(name); !e.ok())
        return e;
    return Save();
}

StorageError CUserFile::RenameEntry(const QString& itemPath, const QString& newName)
{
    QString name;
    auto parent = OpenParent(itemPath, &name);
    if (!parent.ok())
        return parent.error();
    if (StorageError e = parent.value().rename(name, newName); !e.ok())
        return e;
    return Save();
}

// ---- Merge and clean

StorageError CUserFile::Merge(const QString& otherPath)
{
    if (!IsOpen())
        return notOpen();
    // On failure the store's last error is what is returned.
    return m_storage->CopyAllFrom(otherPath) ? StorageError::success() : m_storage->GetLastError();
}

CUserFile::CleanResult CUserFile::Clean()
{
    CleanResult result;
    if (!IsOpen()) {
        result.error = notOpen();
        return result;
    }
    // The path is copied because the steps below close the file, and Open and Close clear m_path.
    const QString path = m_path;
    m_storage->RemoveEmptyPageStorages();
    if (!IsOpen()) {
        // The save of step one failed and the file was closed on request.
        m_path.clear();
        result.error = m_storage->GetLastError();
        return result;
    }
    // The store is closed so that its file can be renamed to the backup.
    m_storage->Close();

    // The file is renamed aside as the backup; if that fails, the original is still in place and
    // is reopened.
    auto backup = makeBackup(path, BackupMode::Rename);
    if (!backup.ok()) {
        result.error = backup.error();
        Open(path);
        return result;
    }
    // A new file is created at the path and filled with everything in the backup. On success it
    // stays open and the backup's path is reported.
    if (m_storage->OpenForWriting(path, true, false) && m_storage->CopyAllFrom(backup.value())) {
        result.backupPath = backup.value();
        return result;
    }
    // The new file is dropped and the original comes back as it was.
    result.error = m_storage->GetLastError();
    m_storage->Close();
    // If the backup cannot be renamed back, the original stays under the backup's name. That path
    // is returned and no file is left open.
    if (StorageError e = restoreBackup(backup.value(), path); !e.ok()) {
        result.error = e;
        result.backupPath = backup.value();
        m_path.clear();
        return result;
    }
    // After a successful rename back, the original is reopened, and the result still carries the
    // error of the failed step.
    Open(path);
    return result;
}

// ---- Move root entries

StorageError CUserFile::MoveRootEntries(const QString& name)
{
    if (!IsOpen())
        return notOpen();
    const Storage root = Root();
    // FailIfExists makes an existing entry of that name an error before anything is moved.
    auto target = root.createStorage(name, CreateMode::FailIfExists);
    if (!target.ok())
        return target.error();
    StorageError error;
    const auto entries = root.entries();
    if (!entries.ok()) {
        error = entries.error();
    } else {
        for (const StorageEntry& entry : entries.value()) {
            // Streams at the root and the new storage itself stay where they are.
            if (entry.kind != StorageEntry::Kind::Storage || entry.name == name)
                continue;
            error = root.moveElement(entry.name, target.value(), entry.name, TransferMode::Move);
            if (!error.ok())
                break;
        }
    }
    // What was moved stays moved.
    const StorageError saved = Save();
    // The save runs either way; a move error wins over the save's error.
    return error.ok() ? saved : error;
}

// ---- XML

QString CUserFile::XmlPathFor(const QString& userFilePath)
{
    const QFileInfo info(userFilePath);
    const QString name = info.fileName();
    // Only the part after the last dot of the file name is replaced: "/home/u/kurs.v1.dat" gives
    // "/home/u/kurs.v1.xml", and "notes" gives "notes.xml".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= 0 ? name.left(dot) : name;
    const QString folder = userFilePath.left(userFilePath.size() - name.size());
    return folder + stem + QStringLiteral(".xml");
}

XmlDocument CUserFile::ExportXmlDocument(QStringList* exportErrors) const
{
    XmlDocument document;
    XmlCreateDocument(document);
    XmlSetAsync(document, false);
    XmlSetPreserveWhiteSpace(document, true);
    // With no file open, the created document is returned without content and without errors.
    const QStringList errors = IsOpen() ? ExportUserFileXml(Root(), document) : QStringList();
    if (exportErrors)
        *exportErrors = errors;
    return document;
}

CUserFile::ExportResult CUserFile::ExportXml()
{
    ExportResult result;
    if (!IsOpen()) {
        result.saveError = notOpen().text;
        return result;
    }
    result.xmlPath = XmlPathFor(m_path);
    const XmlDocument document = ExportXmlDocument(&result.exportErrors);
    SafeSave::Error why;
    if (document.save(result.xmlPath, &why) != XmlHr::Ok)
        result.saveError = why.failed() ? why.text() : QStringLiteral("The document could not be written.");
    return result;
}

UserFileImport CUserFile::ImportXml(const QString& xmlPath)
{
    // A closed file is reported as loaded with the not-open error, so the error is what the result
    // shows.
    if (!IsOpen())
        return {true, notOpen()};
    UserFileImport result = ImportUserFileXml(Root(), xmlPath);
    // What was made before a failure stays, as the import says.
    const StorageError saved = Save();
    // An import error wins; the save's error shows only when the import itself went well.
    if (result.error.ok())
        result.error = saved;
    return result;
}

bool CUserFile::RenderAsHtml(const QString& stylesheetPath, QString* html, XmlParseError* error) const
{
    const XmlDocument xml = ExportXmlDocument();
    XmlDocument sheet;
    // With no path the stylesheet comes from the program's resource; otherwise the named file is
    // read.
    const bool loaded = stylesheetPath.isEmpty() ? XmlLoadTextPreserveSpace(sheet, kStylesheetResource, kStylesheetType)
                                                 : XmlLoadFile(sheet, stylesheetPath, false);
    if (!loaded) {
        // The sheet's parse error is used when there is one. A sheet that gives no reason gets
        // code -1 and a generic reason, and its url is set to what was asked for.
        XmlParseError why = sheet.isNull() ? XmlParseError() : XmlGetParseError(sheet);
        if (why.reason.isEmpty()) {
            why.errorCode = -1;
            why.reason = QStringLiteral("The stylesheet cannot be found.");
        }
        if (why.url.isEmpty())
            why.url = stylesheetPath.isEmpty() ? kStylesheetResource : stylesheetPath;
        if (error)
            *error = why;
        return false;
    }
    return XmlTransformNode(xml, sheet, html, error);
}

// ---- Modify score

StorageError CUserFile::ModifyScore()
{
    if (!IsOpen())
        return notOpen();
    CStorageWalkerScore walker;
    // The walker rewrites archives in place; Save commits whatever it changed.
    walker.WalkAll(Root());
    return Save();
}

// ---- Convert PictView data

CUserFile::PictViewResult CUserFile::ConvertPictView()
{
    PictViewResult result;
    if (!IsOpen()) {
        result.error = notOpen();
        return result;
    }
    // Without the writer's template nothing is converted; the file stays as it is.
    if (const QString why = CStorageWalkerPictView::TemplateError(); !why.isEmpty()) {
        result.error = StorageError::make(StorageHr::InvalidParameter, why);
        return result;
    }
    CStorageWalkerPictView walker;
    const StorageError walked = walker.WalkRoot(Root());
    result.problems = walker.Problems();
    result.converted = walker.Converted();
    const StorageError saved = Save();
    // The walk's error takes precedence, but the save still commits the streams already converted.
    result.error = walked.ok() ? saved : walked;
    return result;
}

void CStorageWalkerScore::OnStream(const QString& name)
{
    // Only the results archive stream is handled, whatever the case of its name.
    if (name.compare(kScoreStreamName, Qt::CaseInsensitive) != 0)
        return;
    auto stream = Current().openStream(name, StorageAccess::ReadWrite);
    if (!stream.ok())
        return;
    QBuffer in;
    in.setData(stream.value()->readAll());
    in.open(QIODevice::ReadOnly);
    CDatabaseQA database;
    if (!database.LoadResultsFromStream(in))
        return;
    bool changed = false;
    // Position counts every record, empty ones too. For question "Q7", records "a1", "2b" and "x"
    // become "aQ7_1", "TQ7_2" and "xQ7_3". An empty second record makes the third one "xQ7_3" all
    // the same. A record longer than 6 characters stops that question.
    for (const auto& [question, result] : database.results) {
        int position = 0;
        for (const std::shared_ptr<CResultRec>& record : result->records) {
            ++position;
            if (record->ident.size() > 6)
                break;
            if (record->ident.isEmpty())
                continue;
            const QChar first = record->ident.at(0);
            const QChar lead = (first >= QLatin1Char('0') && first <= QLatin1Char('9')) ? QLatin1Char('T') : first;
            const QString renamed = lead + question + QLatin1Char('_') + QString::number(position);
            // An archive whose identifiers already match is not rewritten.
            changed = changed || renamed != record->ident;
            record->ident = renamed;
        }
    }
    if (!changed)
        return;
    // The whole archive first, then the stream cut to its length: a shorter
    // archive leaves none of the old bytes behind.
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!database.StoreResultsToStream(out))
        return;
    StorageStream& target = *stream.value();
    // Seek, write and resize must all succeed. Otherwise the store's error is reported and the
    // archive is not counted.
    if (!target.seek(0) || target.write(bytes) != bytes.size() || !target.resize(bytes.size())) {
        Report("CStorageWalkerScore::OnStream", target.lastError().text, target.lastError().hr);
        return;
    }
    ++m_changed;
}
