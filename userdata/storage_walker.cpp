#include "userdata/storage_walker.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "model/questions/score_statistics.h"

#include <QBuffer>

CStorageWalker::~CStorageWalker() = default;

void CStorageWalker::OnEnterStorage(const QString&) {}
void CStorageWalker::OnLeaveStorage(const QString&) {}
void CStorageWalker::OnDamagedElement(const StorageEntry&) {}

void CStorageWalker::Report(const char* where, const QString& what, HRESULT hr)
{
    GetErrorReporter().Report(QStringLiteral("Error in %1: %2 (hr = %3)\n")
                                  .arg(QString::fromLatin1(where), what,
                                       QStringLiteral("%1").arg(quint32(hr), 8, 16, QLatin1Char('0'))));
}

void CStorageWalker::WalkAll(const Storage& storage)
{
    const Storage outer = m_storage;
    m_storage = storage;
    const auto entries = storage.entries();
    if (!entries.ok()) {
        Report("CStorageWalker::WalkAll", QStringLiteral("failed IStorage::Enum: ") + entries.error().text,
               entries.error().hr);
        m_storage = outer;
        return;
    }
    for (const StorageEntry& entry : entries.value()) {
        if (entry.kind != StorageEntry::Kind::Stream)
            continue;
        if (entry.damaged) {
            Report("CStorageWalker::WalkAll", QStringLiteral("damaged stream \"%1\": %2").arg(entry.name, entry.damage),
                   StorageHr::DocfileCorrupt);
            OnDamagedElement(entry);
            continue;
        }
        OnStream(entry.name);
    }
    for (const StorageEntry& entry : entries.value()) {
        if (entry.kind != StorageEntry::Kind::Storage)
            continue;
        if (entry.damaged) {
            Report("CStorageWalker::WalkAll", QStringLiteral("damaged storage \"%1\": %2").arg(entry.name, entry.damage),
                   StorageHr::DocfileCorrupt);
            OnDamagedElement(entry);
            continue;
        }
        auto sub = storage.openStorage(entry.name, m_openMode);
        if (!sub.ok()) {
            Report("CStorageWalker::WalkAll", QStringLiteral("failed IStorage::OpenStorage: ") + sub.error().text,
                   sub.error().hr);
            break;
        }
        OnEnterStorage(entry.name);
        WalkAll(sub.value());
        m_storage = storage;
        OnLeaveStorage(entry.name);
    }
    m_storage = outer;
}

StorageError CStorageWalker::WalkRoot(const Storage& root)
{
    m_storage = root;
    const auto entries = root.entries();
    if (!entries.ok()) {
        Report("CStorageWalker::WalkRoot", QStringLiteral("failed IStorage::Enum: ") + entries.error().text,
               entries.error().hr);
        return entries.error();
    }
    for (const StorageEntry& entry : entries.value()) {
        if (entry.kind != StorageEntry::Kind::Storage)
            continue;
        if (entry.damaged) {
            Report("CStorageWalker::WalkRoot", QStringLiteral("damaged storage \"%1\": %2").arg(entry.name, entry.damage),
                   StorageHr::DocfileCorrupt);
            continue;
        }
        auto sub = root.openStorage(entry.name, m_openMode);
        if (!sub.ok()) {
            Report("CStorageWalker::WalkRoot", QStringLiteral("failed IStorage::OpenStorage: ") + sub.error().text,
                   sub.error().hr);
            return sub.error();
        }
        m_subStorage = sub.value();
        OnEnterStorage(entry.name);
        WalkAll(m_subStorage);
        m_storage = root;
        // Saves what the walk changed; a storage opened for reading has nothing to save.
        SaveResult saved;
        if (m_openMode == StorageAccess::ReadWrite)
            saved = m_subStorage.commit();
        m_subStorage = Storage();
        OnLeaveStorage(entry.name);
        if (!saved.ok()) {
            Report("CStorageWalker::WalkRoot", QStringLiteral("failed IStorage::Commit: ") + saved.error.text, saved.error.hr);
            return saved.error;
        }
    }
    return StorageError::success();
}

bool AddArchiveToCourseScore(QIODevice& stream, CCourseScore& score, QString* error)
{
    CDatabaseQA database;
    if (!database.LoadResultsFromStream(stream, error))
        return false;
    score.databasePath = database.path;
    for (const auto& [ident, result] : database.results) {
        SaturatingAdd(score.points, result->score);
        SaturatingAdd(score.attempts, result->retries);
        if (result->retries > 1)
            ++score.repeated;
        score.questions[ident] = CQuestionScore{result->score, result->retries};
    }
    return true;
}

void CScoreWalker::OnStream(const QString& name)
{
    if (name.compare(kScoreStreamName, Qt::CaseInsensitive) != 0)
        return;
    auto stream = Current().openStream(name, StorageAccess::ReadOnly);
    if (!stream.ok()) {
        ShowUserMessage(stream.error().describe());
        return;
    }
    auto score = std::make_unique<CCourseScore>();
    QString error;
    // Decoded from memory: the archive is read a few bytes at a time.
    QBuffer buffer;
    buffer.setData(stream.value()->readAll());
    buffer.open(QIODevice::ReadOnly);
    if (!AddArchiveToCourseScore(buffer, *score, &error)) {
        ShowUserMessage(QStringLiteral("%1: %2").arg(name.trimmed(), error));
        return;
    }
    m_scores[m_name] = std::move(score);
}
