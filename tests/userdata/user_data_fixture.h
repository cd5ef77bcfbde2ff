#pragma once

// Helpers of the user-data tests: the stream layouts written out field by
// field (so that golden bytes read like the documented layout), and a host
// that records the store's questions and answers them from a queue.

#include "platform/storage/compound_file.h"
#include "tests/platform/storage/peer_tools.h" // PrintTo(QString), trees, peers
#include "platform/archive/archive.h"
#include "userdata/user_data_base.h"
#include "userdata/user_data_host.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <ostream>


namespace UserDataTest {

QByteArray le16(int16_t value);
QByteArray le32(int32_t value);
QByteArray le64(uint64_t value);
// A counted string: byte count (text and terminator), UTF-16LE text, zero.
QByteArray str(const QString& text);
QByteArray varBool(bool value);
QByteArray varInt(int32_t value);

// FILETIME of a UTC time given as "yyyy-MM-ddTHH:mm:ss".
uint64_t fileTime(const char* utc);
// A history record as "History2" stores it.
QByteArray historyRecord(const QString& course, const QString& page, uint64_t start, uint64_t end);
// The user record: size 264, the version, the password obscured, the last course.
QByteArray userRecord(const QString& password, int32_t version, const QString& lastBook);
// A results archive of (ident, score, retries) triples.
struct Result
{
    QString ident;
    int32_t score;
    int32_t retries;
};
QByteArray scoreArchive(const QString& databasePath, const QList<Result>& results);

// Writes a stream at "storage/storage/stream", making the storages.
void putStream(const Storage& root, const QString& path, const QByteArray& bytes);
// A stream's bytes; a null array when it cannot be read.
QByteArray streamBytes(const QString& file, const QString& path);
QByteArray fileBytes(const QString& path);
// Damages the stream of that name and size in the file's bytes: the FAT
// entry of its first sector points at itself, so the chain loops and the
// reader marks the stream damaged.
void loopStreamChain(QByteArray& file, const QString& name, quint32 size);
// The tree of a file as it is on disk, read strictly (also while a store holds it).
StorageTest::TreeDump treeOf(const QString& file);

// A list box or combo box of the program: what the workspace lists fill.
class StringList : public IListTarget
{
public:
    void Clear() override { items.clear(); }
    void Add(const QString& text) override { items.append(text); }
    QStringList items{QStringLiteral("before")};
};

// A workspace document: one text.
class Workspace : public CObject
{
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteString(text);
        else
            text = ar.ReadString();
    }
    QString text;
};

struct Asked
{
    uint32_t id = 0;
    QString text;
    UserDataQuestion kind = UserDataQuestion::Ok;
};

class RecordingHost : public IUserDataHost
{
public:
    RecordingHost();
    ~RecordingHost() override;

    UserDataAnswer Ask(uint32_t messageId, const QString& text, UserDataQuestion kind) override;
    bool RunLogInDialog(QString& loginName, QString& password) override;
    QString SettingsKey() const override { return QStringLiteral("Software\\Orbelin\\UserDataTest\\Settings"); }
    void RequestClose() override { ++closeRequests; }

    // Answers of the next questions (Yes/No); an empty queue answers No.
    std::deque<UserDataAnswer> answers;
    struct Login
    {
        bool ok = true;
        QString name;
        QString password;
    };
    std::deque<Login> logins;
    QList<QString> presets; // the login names the dialog was preset with
    QList<Asked> asked;
    int closeRequests = 0;

    QList<uint32_t> ids() const;

private:
    IUserDataHost* m_previous = nullptr;
};

} // namespace UserDataTest
