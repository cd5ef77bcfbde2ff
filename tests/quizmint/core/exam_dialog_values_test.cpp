// ctest-label: qmdialogs
// What the exam dialogs read and propose without a window: the duration
// field's text both ways and the unique identifier of a new exam.

#include "quizmint/core/exam_duration.h"
#include "quizmint/core/exam_identifier.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(ExamDuration, TextGivesSecondsOrFails)
{
    const struct
    {
        const char* text;
        std::optional<int32_t> seconds;
    } cases[] = {
        {"45", 45},         {"0:45", 45},        {"00:00:45", 45},  {"1:2:3", 3723},     {"90", 90},
        {"1:30", 90},       {" : ", 0},          {" 1 : 2 ", 62},   {"2147483647", 2147483647},
        {"596523:14:07", 2147483647},            {"1:2:3:4", std::nullopt},             {"", std::nullopt},
        {"abc", std::nullopt}, {"-5", std::nullopt}, {"1:-5", std::nullopt}, {"1.5", std::nullopt},
        {"99999999999", std::nullopt},           {"2147483648", std::nullopt},          {"596523:14:08", std::nullopt},
        {"1:2x", std::nullopt}, {"\xd9\xa5", std::nullopt}, // an Arabic-Indic five is no decimal digit here
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationFromText(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

TEST(ExamDuration, SecondsShowAsMinutesOrHours)
{
    EXPECT_EQ(DurationToText(1800), QStringLiteral("30:00"));
    EXPECT_EQ(DurationToText(3725), QStringLiteral("1:02:05"));
    EXPECT_EQ(DurationToText(0), QStringLiteral("00:00"));
    EXPECT_EQ(DurationToText(90000), QStringLiteral("25:00:00"));
    for (const int32_t seconds : {0, 59, 3599, 3600, 86399, 90061})
        EXPECT_EQ(DurationFromText(DurationToText(seconds)), seconds) << seconds;
}

TEST(ExamIdentifier, TakenNamesWaitForTheNextTick)
{
    // The clock repeats a tick, as a fast one does; the taken name is tried once.
    const QList<uint64_t> ticks{0x10000002Aull, 0x10000002Aull, 0x10000002Aull, 0x2B};
    qsizetype next = 0;
    QStringList tried;
    const QString name = ProposeExamIdentifier(
        QStringLiteral("ENU"),
        [&](const QString& candidate) {
            tried.append(candidate);
            return candidate.compare(QLatin1String("enu_0000002a"), Qt::CaseInsensitive) != 0;
        },
        [&] { return ticks[std::min(next++, ticks.size() - 1)]; });
    EXPECT_EQ(tried, (QStringList{QStringLiteral("ENU_0000002A"), QStringLiteral("ENU_0000002B")}));
    EXPECT_EQ(name, QStringLiteral("ENU_0000002B"));

    // The real clock: eight upper-case hexadecimal digits after the abbreviation.
    const QString real = ProposeExamIdentifier(QStringLiteral("DEU"), [](const QString&) { return true; });
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^DEU_[0-9A-F]{8}$")).match(real).hasMatch()) << real.toStdString();
}

} // namespace
