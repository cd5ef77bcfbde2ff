#include "tests/userdata/user_data_fixture.h"

#include <QtEndian>

namespace UserDataTest {

QByteArray le16(int16_t value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<int16_t>(value, bytes.data());
    return bytes;
}

QByteArray le32(int32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<int32_t>(value, bytes.data());
    return bytes;
}

QByteArray le64(uint64_t value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<uint64_t>(value, bytes.data());
    return bytes;
}

QByteArray str(const QString& text)
{
    if (text.isEmpty())
        return le32(0);
    QByteArray units;
    for (QChar c : text)
        units += le16(int16_t(c.unicode()));
    units += le16(0);
    return le32(int32_t(units.size())) + units;
}

QByteArray varBool(bool value)
{
    return le16(11) + le16(value ? -1 : 0);
}

QByteArray varInt(int32_t value)
{
    return le16(3) + le32(value);
}

RecordingHost::RecordingHost() : m_previous(IUserDataHost::setCurrent(this)) {}

RecordingHost::~RecordingHost()
{
    IUserDataHost::setCurrent(m_previous);
}

UserDataAnswer RecordingHost::Ask(uint32_t messageId, const QString& text, UserDataQuestion kind)
{
    asked.append({messageId, text, kind});
    if (kind == UserDataQuestion::Ok)
        return UserDataAnswer::Ok;
    if (answers.empty())
        return UserDataAnswer::No;
    const UserDataAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

bool RecordingHost::RunLogInDialog(QString& loginName, QString& password)
{
    presets.append(loginName);
    if (logins.empty())
        return false;
    const Login login = logins.front();
    logins.pop_front();
    if (!login.ok)
        return false;
    loginName = login.name;
    password = login.password;
    return true;
}

QList<uint32_t> RecordingHost::ids() const
{
    QList<uint32_t> list;
    for (const Asked& a : asked)
        list.append(a.id);
    return list;
}

} // namespace UserDataTest
