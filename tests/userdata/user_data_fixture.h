#pragma once

// Helpers of the user-data tests: the stream layouts written out field by
// field (so that golden bytes read like the documented layout), and a host
// that records the store's questions and answers them from a queue.

#include "userdata/user_data_host.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace UserDataTest {

QByteArray le16(int16_t value);
QByteArray le32(int32_t value);
QByteArray le64(uint64_t value);
// A counted string: byte count (text and terminator), UTF-16LE text, zero.
QByteArray str(const QString& text);
QByteArray varBool(bool value);
QByteArray varInt(int32_t value);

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
