/*
 * Starts one throwaway PostgreSQL server per test program, on first demand, and hands tests its
 * address and login. The first call to Shared builds an Instance, which finds the newest server
 * binaries, writes a password file, runs initdb into a temporary folder, then appends listen
 * settings and runs pg_ctl on a free loopback port, trying up to three ports. A failed start is
 * remembered, so later calls only repeat the stored error. The Instance lives in a function-local
 * unique_ptr that a global gtest environment or StopShared resets; CrashShared and
 * StartSharedAgain stop and restart the same data folder. Under root every tool runs as user
 * postgres through runuser.
 */
#include "tests/framework/sql/postgres_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace TestPostgres {
namespace {

// Sorts the folder names numerically, highest first, so 16 comes before 9 where a text sort would
// not; names that are not numbers read as 0 and go last. Returns the first bin folder holding
// pg_ctl, or an empty string.
QString findBinFolder()
{
    // The newest installed major version.
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

// Binding to port 0 lets the kernel choose a free loopback port, which is read back before the
// socket closes; the port may be taken again before the server binds, so start tries up to three.
// Any failure returns 0.
int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

class Instance
{
public:
    ~Instance() { stop(); }

    // Every failing path returns false with m_error set, which Shared keeps for later callers.
    bool start()
    {
        m_bin = findBinFolder();
        if (m_bin.isEmpty())
            return failWith(QStringLiteral("no PostgreSQL server under /usr/lib/postgresql (package postgresql)"));
        if (!m_dir.isValid())
            return failWith(QStringLiteral("no temporary folder"));
        // PostgreSQL's tools refuse to run as root, so as root each one is run as user postgres.
        m_asPostgres = ::geteuid() == 0;
        const QString pwFile = m_dir.filePath(QStringLiteral("pw"));
        m_server = {QStringLiteral("127.0.0.1"), 0, QStringLiteral("tessaly"), QStringLiteral("s3cr;et'pw")};
        {
            QFile file(pwFile);
            // initdb reads the superuser password from this file; with scram-sha-256
            // authentication below, every login needs it.
            if (!file.open(QIODevice::WriteOnly) || file.write(m_server.password.toUtf8() + '\n') <= 0)
                return failWith(QStringLiteral("cannot write the password file"));
        }
        if (m_asPostgres) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw)
                return failWith(QStringLiteral("running as root but there is no user postgres"));
            // The postgres user must be able to create the data folder inside the temporary folder
            // and read the password file.
            for (const QString& path : {m_dir.path(), pwFile}) {
                if (::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
                    return failWith(QStringLiteral("cannot give %1 to postgres").arg(path));
            }
        }
        m_data = m_dir.filePath(QStringLiteral("data"));
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), m_data, QStringLiteral("-U"), m_server.user, QStringLiteral("--pwfile=") + pwFile,
                  QStringLiteral("-A"), QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
            return false;
        // Each attempt takes a new port and appends the settings again; since the last setting in
        // the file counts, earlier appended ports do not matter. pg_ctl waits up to 60 seconds for
        // the server.
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_server.port = freeLoopbackPort();
            if (configure() && run(QStringLiteral("pg_ctl"),
                                   {QStringLiteral("-D"), m_data, QStringLiteral("-l"),
                                    m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                    QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")})) {
                m_running = true;
                return true;
            }
            // pg_ctl gives up after its timeout while a slow server may still
            // come up; left running it would hold the data folder, so that
            // every further attempt failed on its lock.
            stopQuietly();
        }
        return false;
    }

    // m_running is cleared first, so the destructor after an explicit stop does nothing.
    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        stopQuietly();
    }

    // Stops a server that may or may not be running, keeping the error of the failed start.
    void stopQuietly()
    {
        // run reports its own failure through failWith, which would overwrite the start error, so
        // that error is saved and put back.
        const QString error = m_error;
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
                                       QStringLiteral("-w"), QStringLiteral("stop")});
        m_error = error;
    }

    // An immediate stop that leaves m_running set, so a later stop or destruction still runs
    // pg_ctl stop.
    bool crash()
    {
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
                                              QStringLiteral("-w"), QStringLiteral("stop")});
    }

    // Reuses the data folder and the port already written by configure, so the address tests hold
    // stays valid.
    bool startAgain()
    {
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-l"),
                                              m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                              QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")});
    }

    const Server& server() const { return m_server; }
    const QString& error() const { return m_error; }

private:
    // Stores the reason and returns false, so callers can return its result directly.
    bool failWith(const QString& why)
    {
        m_error = why;
        return false;
    }

    // The settings a run needs, after those initdb wrote (the last one counts).
    bool configure()
    {
        QFile conf(m_data + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append))
            return failWith(QStringLiteral("cannot append to postgresql.conf"));
        const QString lines = QStringLiteral("\nlisten_addresses = '127.0.0.1'\nport = %1\n"
                                             "unix_socket_directories = '%2'\nfsync = off\n")
                                  .arg(m_server.port)
                                  .arg(m_dir.path());
        return conf.write(lines.toUtf8()) > 0;
    }

    bool run(const QString& tool, const QStringList& arguments)
    {
        // Runs one tool from the bin folder, as root wrapped as "runuser -u postgres -- tool
        // args". Waiting up to 120 seconds; a timeout, crash or nonzero exit fails with the tool's
        // name, the process error, its merged output and the last 2000 bytes of server.log.
        QProcess process;
        QString program = m_bin + u'/' + tool;
        QStringList args = arguments;
        if (m_asPostgres) {
            args.prepend(program);
            args.prepend(QStringLiteral("--"));
            args.prepend(QStringLiteral("postgres"));
            args.prepend(QStringLiteral("-u"));
            program = QStringLiteral("runuser");
        }
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_dir.path());
        process.start(program, args);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            QString log;
            QFile logFile(m_dir.filePath(QStringLiteral("server.log")));
            if (logFile.open(QIODevice::ReadOnly))
                log = QString::fromUtf8(logFile.readAll().right(2000));
            return failWith(QStringLiteral("%1 failed: %2\n%3\n%4")
                                .arg(tool, process.errorString(), QString::fromUtf8(process.readAll()), log));
        }
        return true;
    }

    // The XXXXXX part is replaced by a unique name; declared first, this member is destroyed last,
    // after the destructor has stopped the server.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/tessaly-pg-XXXXXX")};
    QString m_bin;
    QString m_data;
    bool m_asPostgres = false;
    bool m_running = false;
    Server m_server;
    QString m_error;
};

std::unique_ptr<Instance>& instance()
{
    // Holds the one server of the process; empty before the first start, after a failed start and
    // after StopShared.
    static std::unique_ptr<Instance> it;
    return it;
}

bool& startFailed()
{
    // Set once a start has failed, so Shared never tries again during this run.
    static bool failed = false;
    return failed;
}

QString& startError()
{
    static QString error;
    return error;
}

// Stops the server while the test program's application object still exists.
class StopAtEnd : public ::testing::Environment
{
public:
    // Resetting runs the Instance destructor, which stops the server and removes its folder.
    void TearDown() override { instance().reset(); }
};

// Registered during static initialisation; gtest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const g_stopAtEnd = ::testing::AddGlobalTestEnvironment(new StopAtEnd);

} // namespace

// Starts the server on the first call only; each later call after a failed start adds a test
// failure with the stored error and returns nullptr.
const Server* Shared()
{
    if (!instance() && !startFailed()) {
        auto started = std::make_unique<Instance>();
        if (started->start()) {
            instance() = std::move(started);
        } else {
            startFailed() = true;
            startError() = started->error();
        }
    }
    if (!instance()) {
        ADD_FAILURE() << "PostgreSQL test server: " << startError().toStdString();
        return nullptr;
    }
    return &instance()->server();
}

void StopShared()
{
    // After this the next Shared call starts a new server, since no failure was recorded.
    instance().reset();
}

bool CrashShared()
{
    // Shared first, so a server exists to stop; its failure is already recorded.
    if (!Shared())
        return false;
    if (!instance()->crash()) {
        ADD_FAILURE() << "PostgreSQL test server did not stop: " << instance()->error().toStdString();
        return false;
    }
    return true;
}

bool StartSharedAgain()
{
    // No Shared call here: without an instance there is nothing to start again.
    if (!instance())
        return false;
    if (!instance()->startAgain()) {
        ADD_FAILURE() << "PostgreSQL test server did not start again: " << instance()->error().toStdString();
        return false;
    }
    return true;
}

QString ToolPath(const QString& tool)
{
    // Full path of a tool in the newest bin folder, or an empty string when the folder or the tool
    // is missing.
    const QString bin = findBinFolder();
    if (bin.isEmpty() || !QFileInfo::exists(bin + u'/' + tool))
        return {};
    return bin + u'/' + tool;
}

QString CreateDatabase()
{
    // Names run t1, t2 and so on within one process, and each test run starts with an empty
    // server, so names do not clash.
    static int counter = 0;
    const Server* server = Shared();
    if (!server)
        return {};
    const QString name = QStringLiteral("t%1").arg(++counter);
    const QString connection = QStringLiteral("tessaly-test-admin");
    bool ok = false;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(server->host);
        db.setPort(server->port);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(server->user);
        db.setPassword(server->password);
        if (db.open()) {
            QSqlQuery query(db);
            // Copying the template's files is much quicker than logging them (15's default).
            QSqlQuery version(QStringLiteral("SHOW server_version_num"), db);
            // 150000 is version 15.0 in server_version_num form; older servers lack STRATEGY
            // FILE_COPY, so the option is added only from 15 on.
            const bool fileCopy = version.next() && version.value(0).toInt() >= 150000;
            ok = query.exec(QStringLiteral("CREATE DATABASE ") + name
                            + (fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
            if (!ok)
                error = query.lastError().text();
            db.close();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!ok) {
        ADD_FAILURE() << "cannot create a test database: " << error.toStdString();
        return {};
    }
    return name;
}

QString InitializationString(const QString& database)
{
    const Server* server = Shared();
    if (!server)
        return {};
    // The password holds ";" and "'", so it is quoted as initialisation strings allow.
    QString password = server->password;
    // Inner double quotes are doubled, the same rule the parser reads back from a double-quoted
    // value.
    password.replace(u'"', QStringLiteral("\"\""));
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Initial Catalog=%3;User ID=%4;Password=\"%5\"")
        .arg(server->host)
        .arg(server->port)
        .arg(database, server->user, password);
}

} // namespace TestPostgres
