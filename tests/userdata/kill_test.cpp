// ctest-label: userfile
// A writer killed at random points never leaves a user file that is cut or
// half-changed: after each kill the file opens strictly and holds the state
// of the last step the writer acknowledged, or of the step after it.
// TESSALY_KILL_SEED replays a run; the seed in use is printed.

#include "tests/userdata/user_data_fixture.h"
#include "userdata/user_data_storage.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using namespace UserDataTest;

namespace {

QString digest(const QByteArray& bytes)
{
    return QStringLiteral("%1:%2").arg(bytes.size()).arg(
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
}

// The parts of the file the probe's steps change, as the check prints them.
struct State
{
    QString page = QStringLiteral("none");
    QString text = QStringLiteral("none");
    QString score = QStringLiteral("none");
    QStringList history;

    QString describe() const
    {
        return QStringLiteral("page=%1 text=%2 score=%3 history=%4").arg(page, text, score, history.join(u','));
    }
};

// What the file holds after step n of the probe's loop.
State stateAfter(qint64 n)
{
    State state;
    for (qint64 k = 1; k <= n; ++k) {
        switch (k % 4) {
        case 1:
            state.score = QString::number(k);
            break;
        case 2:
            state.page = digest(le32(2) + le32(1) + str(QStringLiteral("txtvalue")) + str(QStringLiteral("v%1").arg(k))
                                + le32(0));
            break;
        case 3:
            state.history.append(QStringLiteral("p%1").arg(k));
            break;
        default: {
            const QString text = QString::number(k);
            QByteArray bytes = le32(int32_t(text.size()));
            for (QChar c : text)
                bytes += le16(int16_t(c.unicode()));
            state.text = digest(bytes);
        }
        }
    }
    return state;
}

State observedState(const QString& check)
{
    State state;
    static const QRegularExpression ident(QStringLiteral("ident=\"([^\"]*)\""));
    for (const QString& line : check.split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() >= 3 && fields[0] == QStringLiteral("tree") && fields[1] == QStringLiteral("C1/p1/Data"))
            state.page = fields[2];
        else if (fields.size() >= 3 && fields[0] == QStringLiteral("tree") && fields[1] == QStringLiteral("C1/Step"))
            state.text = fields[2];
        else if (fields.size() >= 3 && fields[0] == QStringLiteral("score") && fields[1] == QStringLiteral("C1"))
            state.score = fields[2].mid(QStringLiteral("points=").size());
        else if (line.contains(QStringLiteral("<item ")))
            state.history.append(ident.match(line).captured(1));
    }
    return state;
}

QString runCheck(const QString& file, int* exitCode)
{
    QProcess check;
    check.start(QStringLiteral(USERFILE_PROBE), {QStringLiteral("check"), file});
    check.waitForFinished(60000);
    *exitCode = check.exitStatus() == QProcess::NormalExit ? check.exitCode() : -1;
    return QString::fromUtf8(check.readAllStandardOutput());
}

TEST(KillTest, EveryKillLeavesAnAcknowledgedState)
{
    const QByteArray seedText = qgetenv("TESSALY_KILL_SEED");
    const unsigned seed = seedText.isEmpty() ? std::random_device()() : seedText.toUInt();
    std::printf("TESSALY_KILL_SEED=%u\n", seed);
    std::mt19937 random(seed);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("learner.dat"));
    {
        RecordingHost host;
        CUserDataStorage store;
        ASSERT_TRUE(store.OpenWithPassword(file, QStringLiteral("pw")));
    }
    qint64 next = 1;
    int stepsSeen = 0;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill << ", seed " << seed);
        QProcess loop;
        loop.start(QStringLiteral(USERFILE_PROBE), {QStringLiteral("write-loop"), file, QString::number(next)});
        ASSERT_TRUE(loop.waitForStarted(30000));
        // Once the writer has begun writing, a kill point within its next steps
        // (each step is one whole-file save).
        QByteArray bytes;
        QElapsedTimer waited;
        waited.start();
        while (!bytes.contains("ack ") && !bytes.contains("error") && waited.elapsed() < 60000) {
            loop.waitForReadyRead(1000);
            bytes += loop.readAllStandardOutput();
        }
        const int delayMs = int(random() % 150);
        QThread::msleep(delayMs);
        loop.kill();
        loop.waitForFinished(30000);
        bytes += loop.readAllStandardOutput();
        const QString output = QString::fromUtf8(bytes);
        ASSERT_FALSE(output.contains(QStringLiteral("error"))) << output.toStdString();
        qint64 acknowledged = next - 1;
        for (const QString& line : output.split(u'\n')) {
            if (line.startsWith(QStringLiteral("ack ")))
                acknowledged = line.mid(4).toLongLong();
        }
        stepsSeen += int(acknowledged - (next - 1));

        int exitCode = -1;
        const QString check = runCheck(file, &exitCode);
        ASSERT_EQ(exitCode, 0) << check.toStdString();
        const QString observed = observedState(check).describe();
        if (observed == stateAfter(acknowledged).describe()) {
            next = acknowledged + 1;
        } else {
            ASSERT_EQ(observed, stateAfter(acknowledged + 1).describe())
                << "after a kill at " << delayMs << " ms; the last step acknowledged was " << acknowledged;
            next = acknowledged + 2;
        }
    }
    // Every kill fell while the writer was writing.
    EXPECT_GE(stepsSeen, 20);
}

} // namespace
