/*
 * Builds the per-kind fixtures used by the back end tests. SeededBackEnd takes its configuration
 * from a template, switches its database attribute and, for SQL kinds, swaps in a connection
 * block. It writes the result into its own temporary folder, loads it, and asks the loaded
 * configuration for a settings back end. For SQLite and PostgreSQL it then fills the tables
 * through seedSql; any failure along the way leaves the settings empty. MessageRecorder makes
 * itself the user message reporter for its lifetime, and PrintTo lets gtest show QString values as
 * quoted text.
 */
#include "tests/model/config/settings_fixture.h"

#include "framework/core/user_message.h"
#include "model/config/tessaly_settings_sql.h"
#include "tests/framework/sql/postgres_fixture.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ConfigTest {

// The result goes into generated test names, so each value must be a plain identifier; a value
// outside the enum falls through to an empty string.
std::string KindName(Kind kind)
{
    switch (kind) {
    case Kind::Xml:
        return "Xml";
    case Kind::SQLite:
        return "SQLite";
    case Kind::PostgreSQL:
        return "PostgreSQL";
    }
    return {};
}

MessageRecorder::MessageRecorder()
{
    SetUserMessageReporter(this);
}

MessageRecorder::~MessageRecorder()
{
    // Sets the reporter to null rather than to whatever was installed before this recorder.
    SetUserMessageReporter(nullptr);
}

bool WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    // Truncate drops the tail of any older, longer file; a write result of -1 counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

QString ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString SeededBackEnd::ConfigText(const QString& database, const QString& connections)
{
    QString text = ReadFile(TestSupport::dataPath(QStringLiteral("config/Tessaly.config")));
    // The file kind keeps "0"; the SQL kinds pass "1".
    text.replace(QStringLiteral("database=\"0\""), QStringLiteral("database=\"%1\"").arg(database));
    // A null string keeps the template's connection block, while an empty but non-null string
    // would delete it.
    if (!connections.isNull()) {
        // DotMatchesEverythingOption lets .* span line breaks; being greedy, the match runs from
        // the first "<Connections" to the last "</Connections>".
        static const QRegularExpression block(QStringLiteral("<Connections.*</Connections>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        text.replace(block, connections);
    }
    return text;
}

SeededBackEnd::SeededBackEnd(Kind kind) : m_kind(kind)
{
    m_folder = m_dir.path();
    m_configPath = m_dir.filePath(QStringLiteral("Tessaly.config"));
    QString text;
    if (kind == Kind::Xml) {
        text = ConfigText(QStringLiteral("0"), QString());
    } else {
        if (kind == Kind::SQLite) {
            m_init = QStringLiteral("Provider=SQLite;Data Source=") + m_dir.filePath(QStringLiteral("lists.db"));
        } else {
            const QString database = TestPostgres::CreateDatabase();
            // An empty name means no PostgreSQL database could be made. The constructor then
            // returns before any settings exist and adds no failure of its own.
            if (database.isEmpty())
                return;
            m_init = TestPostgres::InitializationString(database);
        }
        // Escaped because the initialization string becomes XML text; a path containing & or <
        // would otherwise break the file.
        QString escaped = m_init.toHtmlEscaped();
        text = ConfigText(QStringLiteral("1"),
                          QStringLiteral("<Connections Selected=\"Db\"><Connection Name=\"Db\" UserData=\"0\">%1"
                                         "</Connection></Connections>")
                              .arg(escaped));
    }
    if (!WriteFile(m_configPath, text)) {
        ADD_FAILURE() << "cannot write " << m_configPath.toStdString();
        return;
    }
    if (!m_config.Load(m_configPath)) {
        ADD_FAILURE() << "the fixture configuration does not load";
        return;
    }
    m_settings = m_config.CreateSettings();
    if (!m_settings) {
        ADD_FAILURE() << "no back end for " << KindName(kind);
        return;
    }
    // Only the SQL kinds need rows inserted; the file back end reads its lists from the
    // configuration itself.
    if (kind != Kind::Xml)
        seedSql();
}

void SeededBackEnd::seedSql()
{
    auto* sql = dynamic_cast<CTessalySettingsSql*>(m_settings.get());
    // Resetting the settings marks the back end as unusable for the test that owns it.
    if (!sql) {
        ADD_FAILURE() << "the factory did not make the SQL back end";
        m_settings.reset();
        return;
    }
    CDatabaseSql& db = sql->GetDatabase();
    // The tests need no durability; each statement would otherwise wait for the disk.
    if (m_kind == Kind::SQLite)
        db.ExecuteCommand(QStringLiteral("PRAGMA synchronous = OFF"));
    const QString courses = QStringLiteral("INSERT INTO Courses VALUES (?, ?, ?, ?, ?)");
    const QString exams = QStringLiteral("INSERT INTO Exams VALUES (?, ?, ?)");
    const QString groups = QStringLiteral("INSERT INTO Groups VALUES (?, ?, ?, ?, ?)");
    const QString users = QStringLiteral("INSERT INTO Users VALUES (?, ?, ?, ?, ?, ?)");
    const QString groupCourses = QStringLiteral("INSERT INTO GroupCourses VALUES (?, ?)");
    const QString groupExams = QStringLiteral("INSERT INTO GroupExams VALUES (?, ?)");
    // Text values are wrapped as QString variants, while the numeric columns stay plain ints.
    const auto s = [](const char* text) { return QVariant(QString::fromUtf8(text)); };
    // Row order matters to the expected answers. G1 registers b before A, and e2 before e1, which
    // gives "G1[b A|e2 e1]". The group columns 1,0,1 are the flags that read back as T, F, T.
    const std::vector<std::pair<QString, QVariantList>> rows{
        {courses, {s("b"), s("Course b"), s("Basics"), 1, s("%CONFIG%\\b\\")}},
        {courses, {s("A"), s("Course A"), s("Intro"), 2, s("/books/A/")}},
        {courses, {s("a"), s("Course a"), s("Advanced"), -1, s("/books/a/imsmanifest.xml")}},
        {courses, {s("c"), s("Course c"), s("Basics"), 0, s("/books/c/")}},
        {courses, {s("solo"), s("Unregistered"), s("Other"), 3, s("/books/solo/")}},
        {exams, {s("e1"), s("Exam 1"), s("/exams/e1/")}},
        {exams, {s("e2"), s("Exam 2"), s("/exams/e2/")}},
        {groups, {s("G1"), s("First"), 1, 0, 1}},
        {groups, {s("g0"), s(""), 0, 1, 0}},
        {groups, {s("O'Neil"), s("apostrophe"), 0, 0, 0}},
        {users, {s("Bob"), s(""), s("G1"), s("Robert"), s("Miller"), s("")}},
        {users, {s("zed"), s(""), s("g0"), s("Zed"), s("Adams"), s("")}},
        {users, {s("amy"), s(""), s("G1"), s("Amy"), s("Zorn"), s("")}},
        {users, {s("bob"), s(""), s("g0"), s("Bobby"), s("Miller"), s("")}},
        {groupCourses, {s("G1"), s("b")}},
        {groupCourses, {s("G1"), s("A")}},
        {groupCourses, {s("g0"), s("a")}},
        {groupCourses, {s("g0"), s("c")}},
        {groupExams, {s("G1"), s("e2")}},
        {groupExams, {s("G1"), s("e1")}},
        {groupExams, {s("g0"), s("e1")}},
    };
    for (const auto& [statement, values] : rows) {
        // The first failing insert stops seeding, so no partly seeded back end is handed to a
        // test.
        if (SqlHr::Failed(db.ExecuteCommand(statement, values))) {
            ADD_FAILURE() << "cannot seed: " << statement.toStdString();
            m_settings.reset();
            return;
        }
    }
}

} // namespace ConfigTest

// Lets gtest print a QString as quoted UTF-8 text in failure messages instead of as raw object
// bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
