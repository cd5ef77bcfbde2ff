#pragma once

// Visits the storages and streams of a compound file: in each storage first
// its streams, then, depth first in the file's order, its sub-storages.
// Classwarden's tools derive from it as the score walker does.

#include "platform/storage/compound_file.h"
#include "userdata/user_data_base.h"

#include <QString>

class CStorageWalker
{
public:
    explicit CStorageWalker(StorageAccess openMode = StorageAccess::ReadOnly) : m_openMode(openMode) {}
    virtual ~CStorageWalker();

    // Calls OnStream for every stream of the storage, then enters every
    // sub-storage and walks it. A failing enumeration or a sub-storage that
    // cannot be opened ends the walk of this storage with a report; a
    // damaged element is reported and passed over.
    virtual void WalkAll(const Storage& storage);
    virtual void OnEnterStorage(const QString& name);
    virtual void OnStream(const QString& name) = 0;
    virtual void OnLeaveStorage(const QString& name);
    // A damaged element of the storage being walked, after its report; it
    // is not entered or read.
    virtual void OnDamagedElement(const StorageEntry& entry);

    // Walks every storage of the root (the root's own streams are not
    // visited), committing each one after its walk. A failure (an
    // enumeration, a storage that cannot be opened, a commit that cannot
    // save the file) is reported and ends the walk; it is also the result.
    StorageError WalkRoot(const Storage& root);

protected:
    // The storage being walked.
    const Storage& Current() const { return m_storage; }
    // "Error in <where>: <what> (hr = %08x)" to the error reporter.
    static void Report(const char* where, const QString& what, HRESULT hr);

    StorageAccess m_openMode;
    Storage m_storage;
    Storage m_subStorage;
};

// Reads every results archive (" ScoreDbg5") of a user file into a map of
// course id to scores. An archive lies in the storage of its course; the
// course's streams come before its page storages, so each archive is filed
// under the name of the storage that holds it.
class CScoreWalker : public CStorageWalker
{
public:
    explicit CScoreWalker(CCourseScoreMap& scores) : m_scores(scores) {}

    void OnEnterStorage(const QString& name) override { m_name = name; }
    void OnLeaveStorage(const QString& name) override { m_name = name; }
    void OnStream(const QString& name) override;

private:
    QString m_name;
    CCourseScoreMap& m_scores;
};

// The name of a course's results archive.
inline const QString kScoreStreamName = QStringLiteral(" ScoreDbg5");

// Reads a results archive and adds its results into the score record
// (points, attempts, questions tried more than once, per-question values);
// the archive's database path becomes the record's. False, with the reason,
// when the archive cannot be read.
bool AddArchiveToCourseScore(QIODevice& stream, CCourseScore& score, QString* error = nullptr);
// The same from the archive's bytes (read from memory, the quickest form).
bool AddArchiveToCourseScore(const QByteArray& archive, CCourseScore& score, QString* error = nullptr);
