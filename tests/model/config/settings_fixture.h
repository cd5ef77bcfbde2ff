#pragma once

// Settings back ends of every kind over the same lists (tests/data/config/
// Tessaly.config, and the same rows in the SQL tables), and a recorder of
// the messages shown to the person.

#include "framework/core/error_reporter.h"
#include "model/config/tessaly_config.h"
#include "model/config/tessaly_settings.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace ConfigTest {

enum class Kind { Xml, SQLite, PostgreSQL };
std::string KindName(Kind kind);

// Records every text shown through the user-message reporter while it lives.
class MessageRecorder : public IErrorReporter
{
public:
    MessageRecorder();
    ~MessageRecorder();
    void Report(const QString& text) override { messages << text; }
    QStringList messages;
};

// A configuration file in a temporary folder (a copy of the fixture; for the
// SQL kinds it selects a fresh database of that kind) and the back end its
// factory makes, holding the fixture's lists.
class SeededBackEnd
{
public:
    explicit SeededBackEnd(Kind kind);
    bool IsReady() const { return m_settings != nullptr; }
    CTessalySettings& Settings() { return *m_settings; }
    const QString& ConfigPath() const { return m_configPath; }
    const QString& Folder() const { return m_folder; }
    // The initialisation string of the SQL kinds; empty for the file.
    const QString& InitializationString() const { return m_init; }
    Kind GetKind() const { return m_kind; }

    // The configuration text the fixture holds, with "database" and the
    // connections replaced for the SQL kinds.
    static QString ConfigText(const QString& database, const QString& connections);

private:
    void seedSql();

    Kind m_kind;
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_configPath;
    QString m_init;
    CTessalyConfig m_config;
    std::unique_ptr<CTessalySettings> m_settings;
};

// Writes the text to the file; false when it cannot.
bool WriteFile(const QString& path, const QString& text);
QString ReadFile(const QString& path);

} // namespace ConfigTest

// Readable QStrings in test failures.
void PrintTo(const QString& text, std::ostream* os);
