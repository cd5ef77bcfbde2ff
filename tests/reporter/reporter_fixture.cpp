/*
 * Builds an on-disk installation for the reporter tests. The test data tree is copied in, then
 * compound user files for anna, ben and dora are written with C1 visit histories, score archives
 * and notes, and finally the configuration is registered. The default constructor works in a
 * temporary folder; the other one uses a named folder and drops the temporary one. m_ok is only
 * set when the copy, all three user files and the registration succeed, and the && chain stops at
 * the first failure. UseSqlStore then rewrites that configuration for a database and fills its
 * tables with numbered learners.
 */
#include "tests/reporter/reporter_fixture.h"

#include "framework/sql/database_sql.h"
#include "model/config/config_path.h"
#include "userdata/user_data_sql.h"
#include "tests/support/test_environment.h"
#include "tests/userdata/user_data_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace UserDataTest;

namespace {

// Copies every file below from, subfolders included, to the same relative path below to, creating
// parent folders as needed. The target is removed first because QFile::copy does not overwrite an
// existing file. The copy stops at the first failure.
bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QFile::remove(target);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// Builds a C1 history stream of one record per page. Times are counted in units of 100 ns, so
// kSecond is 10000000. Each visit lasts its seconds, and the next one starts 5 seconds after it
// ends. For example, p1 for 20 s covers 0 to 20 s and p2 starts at 25 s.
QByteArray visits(const QString& course, const QList<QPair<QString, int>>& pages)
{
    QByteArray bytes;
    uint64_t start = fileTime("2026-03-02T09:00:00");
    constexpr uint64_t kSecond = 10000000;
    for (const auto& [page, seconds] : pages) {
        bytes += historyRecord(course, page, start, start + uint64_t(seconds) * kSecond);
        start += uint64_t(seconds) * kSecond + 5 * kSecond;
    }
    return bytes;
}

// The text as a 32-bit length from le32, counted in UTF-16 units, followed by one le16 per unit.
QByteArray textStream(const QString& text)
{
    QByteArray bytes = le32(int32_t(text.size()));
    for (QChar c : text)
        bytes += le16(int16_t(c.unicode()));
    return bytes;
}

// Creates the folder and the compound file, writes the same User/Data record into every user file,
// then lets fill add its streams. The result is that of close.
template<class Fill>
bool writeUserFile(const QString& path, Fill fill)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    auto file = CompoundFile::create(path);
    if (!file.ok())
        return false;
    const Storage root = file.value()->root();
    putStream(root, QStringLiteral("User/Data"), userRecord(QString(), 2, QString()));
    fill(root);
    return file.value()->close().ok();
}

} // namespace

// install runs only when the temporary folder could be created.
ReporterInstallation::ReporterInstallation()
    : m_folder(m_dir.path())
{
    if (m_dir.isValid())
        install();
}

// The path is made absolute, and the unused temporary folder is removed so only the named folder
// is written.
ReporterInstallation::ReporterInstallation(const QString& folder)
    : m_folder(QDir(folder).absolutePath())
{
    m_dir.remove();
    if (QDir().mkpath(m_folder))
        install();
}

// A failed copy returns before m_ok is set.
void ReporterInstallation::install()
{
    if (!copyFolder(TestSupport::dataPath(QStringLiteral("reporter")), m_folder))
        return;
    const QString C1 = QStringLiteral("C1");
    const QString E1 = QStringLiteral("E1");
    const bool written =
        writeUserFile(userFile(QStringLiteral("anna")),
                      [&](const Storage& root) {
                          putStream(root, QStringLiteral("User/History2"),
                                    visits(C1, {{QStringLiteral("p1"), 20}, {QStringLiteral("p2"), 20},
                                                {QStringLiteral("p3"), 21}}));
                          putStream(root, QStringLiteral("E1/ ScoreDbg5"),
                                    scoreArchive(QStringLiteral("e1.qadb"),
                                                 {{QStringLiteral("e1"), 4, 1}, {QStringLiteral("e2"), 3, 1}}));
                          putStream(root, QStringLiteral("E1/Notes"), textStream(QStringLiteral("anna's notes")));
                      })
        && writeUserFile(userFile(QStringLiteral("ben")),
                         [&](const Storage& root) {
                             putStream(root, QStringLiteral("User/History2"),
                                       visits(C1, {{QStringLiteral("p1"), 10}, {QStringLiteral("p2"), 10},
                                                   {QStringLiteral("p3"), 10}, {QStringLiteral("p4"), 10}}));
                             putStream(root, QStringLiteral("C1/ ScoreDbg5"),
                                       scoreArchive(QStringLiteral("c1.qadb"),
                                                    {{QStringLiteral("q1"), 1, 2}, {QStringLiteral("q2"), 1, 1}}));
                             putStream(root, QStringLiteral("E1/ ScoreDbg5"),
                                       scoreArchive(QStringLiteral("e1.qadb"), {{QStringLiteral("e1"), 0, 1}}));
                         })
        && writeUserFile(userFile(QStringLiteral("dora")), [&](const Storage& root) {
               putStream(root, QStringLiteral("User/History2"),
                         visits(C1, {{QStringLiteral("p1"), 30}, {QStringLiteral("p2"), 30}}));
               putStream(root, QStringLiteral("C1/ ScoreDbg5"),
                         scoreArchive(QStringLiteral("c1.qadb"), {{QStringLiteral("q1"), 1, 1}}));
           });
    // Registration comes last, after every file it points at has been written.
    m_ok = written && WriteConfigFileRegistration(configPath());
}

// For "anna": <folder>/users/anna/anna.dat.
QString ReporterInstallation::userFile(const QString& login) const
{
    return m_folder + QStringLiteral("/users/%1/%1.dat").arg(login);
}

// Rewrites the copied configuration in place. The database flag becomes 1, the init string is
// replaced, and learner lines are added before the closing Users tag. Each replace only acts if
// the exact text is present, so a changed configuration template is left unchanged without an
// error. The SQL tables are then filled.
bool ReporterInstallation::UseSqlStore(const QString& initString, int learners)
{
    QFile file(configPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    QString users;
    for (int l = 0; l < learners; ++l)
        users += QStringLiteral("    <User LoginName=\"L%1\" FirstName=\"F%1\" LastName=\"L%1\" MemberOf=\"G1\" UserPath=\"\"/>\n")
                     .arg(l, 4, 10, QLatin1Char('0'));
    text.replace(QStringLiteral("database=\"0\""), QStringLiteral("database=\"1\""));
    // The init string goes into an XML attribute, so it is HTML-escaped.
    text.replace(QStringLiteral("Provider=SQLite;Data Source=results.db;Password=secret-word"), initString.toHtmlEscaped());
    text.replace(QStringLiteral("  </Users>"), users + QStringLiteral("  </Users>"));
    if (!TestSupport::writeFile(configPath(), text.toUtf8()))
        return false;

    // The tables, then every learner's rows in one transaction.
    CUserDataSql tables;
    // The tables are opened with the raw init string, not the escaped one.
    if (!tables.OpenDataSource(initString))
        return false;
    CDatabaseSql& db = tables;
    if (SqlHr::Failed(db.BeginTransaction()))
        return false;
    for (int l = 0; l < learners; ++l) {
        const QString user = QStringLiteral("L%1").arg(l, 4, 10, QLatin1Char('0'));
        // Each learner visits C1 pages p1 and p2 for 10 and 20, in one two-row insert.
        const QVariantList rows{user, QStringLiteral("C1"), QStringLiteral("p1"), 10,
                                user, QStringLiteral("C1"), QStringLiteral("p2"), 20};
        if (SqlHr::Failed(db.ExecuteCommand(QStringLiteral("INSERT INTO History VALUES (?, ?, ?, ?), (?, ?, ?, ?)"), rows))
            || SqlHr::Failed(db.ExecuteCommand(
                QStringLiteral("INSERT INTO Results VALUES (?, ?, ?, ?, ?)"),
                {user, QStringLiteral("E1"), QString(), QStringLiteral("Score.qadb"),
                 scoreArchive(QStringLiteral("e1.qadb"), {{QStringLiteral("e1"), l % 11, 1}})})))
            return false;
    }
    // All learners' rows become visible only with this commit.
    return !SqlHr::Failed(db.CommitTransaction());
}
