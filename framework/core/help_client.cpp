/*
 * Routes help requests either to a pluggable opener for compiled help files or to a separately
 * started help program, whose command line GuidescopeArguments builds from the path. The
 * process-wide CHelpClient caches the program path read from the settings store and remembers
 * whether the last start worked, so that SendExit only speaks to a program that was started.
 * FindHelpFilePath picks the help file through the language resource manager.
 */
#include "framework/core/help_client.h"

#include "framework/core/lang_resource_manager.h"
#include "framework/core/process_start.h"
#include "framework/core/settings_store.h"

#include <QCoreApplication>

CHelpClient& CHelpClient::Instance()
{
    // A function-local static, built on the first call and shared by every caller.
    static CHelpClient client;
    return client;
}

QString CHelpClient::RegistryKey()
{
    return QStringLiteral("Software\\Orbelin\\Common\\Guidescope");
}

void CHelpClient::Reset()
{
    m_program.clear();
    m_started = false;
}

bool CHelpClient::ShowHelp(const QString& helpPath, uint32_t data, uint32_t /*command*/)
{
    if (helpPath.isEmpty())
        return false;
    // The test ignores case; the path keeps it, since file names here have it.
    if (helpPath.contains(QLatin1String(".chm"), Qt::CaseInsensitive)) {
        QString file = helpPath;
        // Cutting at "::" and then at ">" leaves the bare file whichever comes first:
        // "Help.chm::/t.htm>main" and "Help.chm>w::x" both give "Help.chm".
        for (const QString& suffix : {QStringLiteral("::"), QStringLiteral(">")}) {
            if (const qsizetype at = file.indexOf(suffix); at >= 0)
                file.truncate(at);
        }
        // Without an opener set, compiled help is refused rather than passed to the help program.
        return m_opener && m_opener(file);
    }
    return StartGuidescope(helpPath, data);
}

bool CHelpClient::StartGuidescope(const QString& helpPath, uint32_t contextId)
{
    // The settings are read only while no path is cached, so a failed read is retried on the next
    // request, and a found path is kept until Reset.
    if (m_program.isEmpty()) {
        CSettingsStore store(1, true);
        if (store.Open(RegistryKey()))
            m_program = store.ReadString(QStringLiteral("Program")).value_or(QString());
        if (m_program.isEmpty())
            return false;
    }
    const QStringList arguments = GuidescopeArguments(helpPath, QCoreApplication::applicationPid(),
                                                      GetLangResourceManager().GetLanguage(), contextId);
    // No "ready for input" wait exists here: the start's own result answers.
    m_started = RunProgram(m_program, arguments, false).started;
    return m_started;
}

void CHelpClient::SendExit()
{
    if (m_started)
        StartGuidescope(QStringLiteral("/exit"), 0);
}

QStringList GuidescopeArguments(const QString& helpPath, qint64 processId, uint16_t language, uint32_t contextId)
{
    QStringList arguments{QStringLiteral("/pid"), QString::number(processId), QStringLiteral("/lang"),
                          QString::number(language)};
    if (contextId != 0)
        arguments << QStringLiteral("/ctx") << QString::number(contextId);

    // Positions are found in the path itself: ">" and "::" have no case, and
    // an upper- or lower-case copy need not have the same length.
    QString path = helpPath;
    if (const qsizetype window = path.indexOf(u'>'); window >= 0)
        path.truncate(window);
    const qsizetype separator = path.indexOf(QLatin1String("::"));
    if (separator < 0) {
        arguments << path;
        return arguments;
    }
    // For "pkg::/Topics/Intro.htm>win" the path is "pkg::/Topics/Intro.htm" and the topic
    // "/TOPICS/INTRO.HTM", which becomes "TOPICS/INTRO", giving "/item" "TOPICS/INTRO" "pkg".
    QString topic = path.mid(separator + 2).toUpper();
    if (topic.startsWith(u'/'))
        topic.remove(0, 1);
    // ".HTML" goes first; removing ".HTM" first would leave a stray "L" behind.
    topic.remove(QLatin1String(".HTML"));
    topic.remove(QLatin1String(".HTM"));
    arguments << QStringLiteral("/item") << topic << path.left(separator);
    return arguments;
}

QString FindHelpFilePath(const QString& folder, const QString& title, uint16_t language)
{
    const CLangResourceManager& resources = GetLangResourceManager();
    const QString package = title + QStringLiteral(".kvhlp");
    const QString compiled = title + QStringLiteral(".chm");
    const std::pair<QString, uint16_t> tries[] = {
        {package, language},
        {compiled, language},
        {compiled, CLangResourceManager::FallbackLanguage},
        {package, CLangResourceManager::FallbackLanguage},
    };
    for (const auto& [file, lang] : tries) {
        // FindLanguageFile takes the folder in and hands the found path back through the same
        // string, so each try starts from a fresh copy; a language of 0 means the current
        // interface language.
        QString found = folder;
        if (resources.FindLanguageFile(found, file, lang == 0 ? resources.GetLanguage() : lang))
            return found;
    }
    return {};
}
