/*
 * Stores numbered user entries in a per-user registry section and moves them between the registry,
 * a dialog and execution. CIniInfo builds the section key from the profile key and the subclass's
 * section name; CLessonInfo keeps a title and a command, reads and writes them as one comma-joined
 * value, and either starts the command as a process or hands the expanded path to a document
 * opener.
 */
#include "framework/core/ini_info.h"

#include "framework/core/command_macros.h"
#include "framework/core/line_parser.h"
#include "framework/core/process_start.h"
#include "framework/core/system_utilities.h"
#include "platform/registry/registry.h"

void CIniInfo::ClearSection()
{
    // Deleting the key drops every entry at once, so a caller saving a list rewrites it from
    // number 1.
    Registry::deleteKey(Registry::Hive::CurrentUser, SectionKey());
}

QString CIniInfo::SectionKey() const
{
    return m_profileKey + u'\\' + GetSectionName();
}

QString CIniInfo::EntryName(int number)
{
    return QStringLiteral("User%1").arg(number);
}

QString CLessonInfo::GetSectionName() const
{
    // The language abbreviation takes the place of %s in the section name.
    return FormatWithLanguageAbbrev(QStringLiteral("UserMenu%s"));
}

bool CLessonInfo::LoadEntry(int number)
{
    const QString text =
        Registry::stringValue(Registry::Hive::CurrentUser, SectionKey(), EntryName(number));
    // An empty value is treated as missing, which ends the list at that number.
    if (text.isEmpty())
        return false;
    const CLineParser fields(text, u',');
    m_strTitle = fields.value(0);
    m_strCommand = fields.value(1);
    return true;
}

void CLessonInfo::SaveEntry(int number)
{
    CLineParser fields;
    fields << m_strTitle << m_strCommand;
    Registry::setValue(Registry::Hive::CurrentUser, SectionKey(), EntryName(number),
                       Registry::Value::fromString(fields.Join(u',')));
}

void CLessonInfo::ShowInDialog(IIniFields& fields) const
{
    fields.SetFieldText(IDC_TITLE, m_strTitle);
    fields.SetFieldText(IDC_COMMAND, m_strCommand);
}

bool CLessonInfo::ReadFromDialog(const IIniFields& fields)
{
    m_strTitle = fields.GetFieldText(IDC_TITLE);
    m_strCommand = fields.GetFieldText(IDC_COMMAND);
    return true;
}

bool CLessonInfo::IsSeparator() const
{
    return m_strTitle.compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0;
}

QString CLessonInfo::ExpandedCommand(const QString& documentPath) const
{
    QString command = m_strCommand;
    ExpandToolMacros(command, documentPath);
    return command;
}

QString CLessonInfo::CommandLineOf(const QString& command)
{
    // Only "/c" or "/C" followed directly by a blank or tab counts; "/c" alone is too short and
    // "/courses/a.html" fails at its third character.
    if (command.size() < 3 || command[0] != u'/' || (command[1] != u'c' && command[1] != u'C'))
        return QString();
    if (command[2] != u' ' && command[2] != u'\t')
        return QString();
    // The scan starts at the blank itself and skips every blank and tab, so "/C   notepad %f"
    // gives "notepad %f".
    qsizetype start = 2;
    while (start < command.size() && (command[start] == u' ' || command[start] == u'\t'))
        ++start;
    return command.mid(start);
}

bool CLessonInfo::Execute(const QString& documentPath, const DocumentOpener& openDocument) const
{
    const QString commandLine = CommandLineOf(m_strCommand);
    // A null result means the entry is a document; any non-null result, even an empty one, takes
    // the process path.
    if (!commandLine.isNull())
        return bool(StartProcess(ExpandCommandLine(commandLine, documentPath), false));
    const QString path = ExpandedCommand(documentPath);
    // An empty expanded path or a missing opener opens nothing.
    if (path.isEmpty() || !openDocument)
        return false;
    return openDocument(path);
}
