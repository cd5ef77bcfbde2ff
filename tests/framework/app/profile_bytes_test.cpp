// ctest-label: duzedorivu
// Fixed-size binary profile values, such as the 92-byte font record.
#include "framework/app/profile_bytes.h"
#include "platform/classlib/win_app.h"

#include <QByteArray>

#include <array>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ProfileBytes, OnlyAValueOfExactlyTheSizeIsRead)
{
    std::array<char, 8> buffer{};
    buffer.fill('k');
    // Without an application there is no profile.
    EXPECT_FALSE(WriteProfileBytes(u"Settings"_s, u"GridFont"_s, "12345678", 8));
    EXPECT_FALSE(ReadProfileBytesFixed(u"Settings"_s, u"GridFont"_s, buffer.data(), buffer.size()));

    CWinApp app(u"Duzedorivu"_s);
    app.SetRegistryKey(u"Orbelin"_s);
    const QByteArray stored("\x00\x01\x02\xff\x10\x20\x30\x40", 8);
    ASSERT_TRUE(WriteProfileBytes(u"Settings"_s, u"GridFont"_s, stored.constData(), 8));
    QByteArray raw;
    ASSERT_TRUE(app.GetProfileBinary(u"Settings"_s, u"GridFont"_s, raw));
    EXPECT_EQ(raw, stored);

    // One byte short, one too many, missing or not binary: the buffer stays.
    for (const std::size_t size : {std::size_t(7), std::size_t(9)})
        EXPECT_FALSE(ReadProfileBytesFixed(u"Settings"_s, u"GridFont"_s, buffer.data(), size)) << size;
    EXPECT_FALSE(ReadProfileBytesFixed(u"Settings"_s, u"Missing"_s, buffer.data(), buffer.size()));
    app.WriteProfileString(u"Settings"_s, u"Text"_s, u"12345678"_s);
    EXPECT_FALSE(ReadProfileBytesFixed(u"Settings"_s, u"Text"_s, buffer.data(), buffer.size()));
    EXPECT_EQ(QByteArray(buffer.data(), 8), QByteArray(8, 'k'));

    ASSERT_TRUE(ReadProfileBytesFixed(u"Settings"_s, u"GridFont"_s, buffer.data(), buffer.size()));
    EXPECT_EQ(QByteArray(buffer.data(), 8), stored);

    // An empty value is a value of size 0.
    ASSERT_TRUE(WriteProfileBytes(u"Settings"_s, u"Empty"_s, nullptr, 0));
    EXPECT_TRUE(ReadProfileBytesFixed(u"Settings"_s, u"Empty"_s, buffer.data(), 0));
    EXPECT_FALSE(ReadProfileBytesFixed(u"Settings"_s, u"Empty"_s, buffer.data(), 8));
}
