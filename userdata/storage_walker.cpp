/*
 * Walks a compound storage and gathers course scores from it. WalkRoot opens each substorage of
 * the root, walks it with WalkAll and commits it when it was opened for writing. WalkAll first
 * hands each stream to OnStream, then opens and descends into each substorage with the enter and
 * leave hooks around it, and m_storage is put back after each nested walk. Problems go to Report:
 * damaged entries are skipped, a storage that cannot be listed or opened cuts the walk of its
 * level short, and WalkRoot returns the first error, a failed commit included. CScoreWalker picks
 * out the score stream and decodes it with AddArchiveToCourseScore.
 */
#include "userdata/storage_walker.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "model/questions/score_statistics.h"
#include "platform/archive/archive.h"

#include <QBuffer>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

CStorageWalker::~CStorageWalker() = default;

// These hooks do nothing unless a subclass overrides them. Only WalkAll calls OnDamagedElement.
void CStorageWalker::OnEnterStorage(const QString&) {}
void CStorageWalker::OnLeaveStorage(const QString&) {}
void CStorageWalker::OnDamagedElement(const StorageEntry&) {}

void CStorageWalker::Report(const char* where, const QString& what, HRESULT hr)
{
    // The hr is printed as eight zero-padded hex digits, so an hr of 5 shows as 00000005.
    GetErrorReporter().Report(QStringLiteral("Error in %1: %2 (hr = %3)\n")
                                  .arg(QString::fromLatin1(where), what,
                                       QStringLiteral("%1").arg(quint32(hr), 8, 16, QLatin1Char('0'))));
}

void CStorageWalker::WalkAll(const Storage& storage)
{
    // The caller's storage is saved so that m_storage is the same on every return, the early one
    // included.
    const Storage outer = m_storage;
    m_storage = storage;
    const auto entries = storage.entries();
    if (!entries.ok()) {
        Report("CStorageWalker::WalkAll", QStringLiteral("failed IStorage::Enum: ") + entries.error().text,
               entries.error().hr);
        m_storage = outer;
        return;
    }
    // All streams of this storage are handled before any substorage is entered.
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
            // The remaining substorages of this level are left unwalked, but m_storage is still
            // restored below.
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
    // Only storages at the root are walked. Root streams reach no OnStream, and a damaged root
    // storage gets no OnDamagedElement.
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
        // The substorage is released before the leave hook and before any error return. A commit
        // error ends the walk, and the storages committed before it stay committed.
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
    // Only the points and attempts of each entry are kept, in the archive's
    // order; the entries then count in ident order, the last entry of an
    // ident deciding, as a loaded database would hold them.
    QString path;
    // A null result is kept as an empty entry, so it can still be the last entry of its ident and
    // hide the earlier ones.
    std::vector<std::pair<QString, std::optional<CQuestionScore>>> entries;
    try {
        CArchive ar(&stream, CArchive::load);
        CDatabaseQA::ReadResultEntries(ar, path, [&](const QString& ident, const std::shared_ptr<CResultQA>& result) {
            entries.emplace_back(ident, result ? std::optional(CQuestionScore{result->score, result->retries})
                                               : std::nullopt);
        });
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.message();
        return false;
    }
    const auto byIdent = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Archives are written in ident order; any other is sorted first.
    const bool inOrder = std::adjacent_find(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                             return !(a.first < b.first);
                         }) == entries.end();
    if (!inOrder)
        std::stable_sort(entries.begin(), entries.end(), byIdent);
    // The score changes only after the whole archive has been read, so a failed read leaves it as
    // it was.
    score.databasePath = path;
    score.questions.reserve(score.questions.size() + qsizetype(entries.size()));
    // Example: a (3 points), b (null), a (5 points) sort to a(3), a(5), b. a(3) is skipped because
    // another a follows, a(5) counts, and b adds nothing, so 5 points are added.
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [ident, question] = entries[i];
        if (!question || (i + 1 < entries.size() && entries[i + 1].first == ident))
            continue;
        SaturatingAdd(score.points, question->points);
        SaturatingAdd(score.attempts, question->attempts);
        // Counts the entries that took more than one attempt.
        if (question->attempts > 1)
            ++score.repeated;
        score.questions.insert(ident, *question);
    }
    return true;
}

bool AddArchiveToCourseScore(const QByteArray& archive, CCourseScore& score, QString* error)
{
    // The bytes are read through a QBuffer over a copy of the array.
    QBuffer buffer;
    buffer.setData(archive);
    buffer.open(QIODevice::ReadOnly);
    return AddArchiveToCourseScore(buffer, score, error);
}

void CScoreWalker::OnStream(const QString& name)
{
    // Only the score stream is read, its name matched without regard to case.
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
    if (!AddArchiveToCourseScore(stream.value()->readAll(), *score, &error)) {
        ShowUserMessage(QStringLiteral("%1: %2").arg(name.trimmed(), error));
        return;
    }
    // A later score stream under the same m_name replaces the earlier score.
    m_scores[m_name] = std::move(score);
}
