/*
 * Expands the eight $(...) macros of tool command text, four for a document's path and four for
 * the program's. Each expander fills a table of optional values indexed like kMacros, four slots
 * per path taken from SplitPath. expandOnce then replaces every macro that has a value in a single
 * pass. Command lines and argument strings are split into arguments first and each argument is
 * expanded alone, so a value holding blanks never becomes two arguments.
 */
#include "framework/core/command_macros.h"

#include "platform/winapi/command_line.h"

#include <QCoreApplication>

#include <array>
#include <optional>

namespace {

// The index is the macro number. setPathValues relies on each group of four running drive, folder,
// name, full path, with the document group at 0 and the program group at 4.
constexpr std::array<const char*, CommandMacros::Count> kMacros = {
    "$(DocDrive)", "$(DocDir)", "$(DocName)", "$(DocNameExt)",
    "$(AppDrive)", "$(AppDir)", "$(AppName)", "$(AppNameExt)",
};

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// For "C:\Tools\run.exe" the folder "\Tools\" loses its last separator, giving "C:\Tools"; a file
// in the root gives just "C:".
QString folderWithoutSeparator(const CommandMacros::PathParts& parts)
{
    QString folder = parts.folder;
    if (!folder.isEmpty() && isSeparator(folder.back()))
        folder.chop(1);
    return parts.drive + folder;
}

using MacroValues = std::array<std::optional<QString>, CommandMacros::Count>;

// Sets the four values starting at `first` (drive, folder, name, full path).
void setPathValues(MacroValues& values, int first, const QString& path)
{
    const CommandMacros::PathParts parts = CommandMacros::SplitPath(path);
    values[size_t(first)] = parts.drive;
    values[size_t(first + 1)] = folderWithoutSeparator(parts);
    // The name value is the path without its extension, e.g. "C:\Tools\run".
    values[size_t(first + 2)] = parts.drive + parts.folder + parts.name;
    values[size_t(first + 3)] = path;
}

// One pass over the text as written: every macro that has a value is
// replaced where it stands, and the values themselves are never scanned, so
// a folder named "$(AppDir)" stays that name.
void expandOnce(QString& text, const MacroValues& values)
{
    static const QString kOpen = QStringLiteral("$(");
    qsizetype at = text.indexOf(kOpen);
    if (at < 0)
        return;
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    for (; at >= 0; at = text.indexOf(kOpen, pos)) {
        result += QStringView(text).mid(pos, at - pos);
        pos = at + kOpen.size();
        // The "$(" is copied first and chopped again only when a macro with a value matches.
        // Otherwise it stays literal and the scan resumes just after it, so "$($(AppDir)" keeps
        // the first "$(" and expands the second.
        result += kOpen;
        for (size_t i = 0; i < values.size(); ++i) {
            const QLatin1String macro(kMacros[i]);
            // Matching is case-sensitive, and a macro without a value, such as the document macros
            // with no document, is copied as written. Each name ends in ")", so none is a prefix
            // of another.
            if (values[i] && QStringView(text).mid(at).startsWith(macro)) {
                result.chop(kOpen.size());
                result += *values[i];
                pos = at + macro.size();
                break;
            }
        }
    }
    result += QStringView(text).mid(pos);
    text = result;
}

} // namespace

namespace CommandMacros {

QString Name(int number)
{
    if (number < 0 || number >= Count)
        return QString();
    return QLatin1String(kMacros[static_cast<size_t>(number)]);
}

// Any character before ":" counts as a drive. "C:\a\b.txt" gives "C:", "\a\", "b" and ".txt";
// ".profile" gives an empty name and the extension ".profile".
PathParts SplitPath(const QString& path)
{
    PathParts parts;
    QStringView rest(path);
    if (rest.size() >= 2 && rest[1] == u':') {
        parts.drive = rest.left(2).toString();
        rest = rest.mid(2);
    }
    qsizetype lastSep = -1;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (isSeparator(rest[i]))
            lastSep = i;
    }
    parts.folder = rest.left(lastSep + 1).toString();
    const QStringView file = rest.mid(lastSep + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    parts.name = (dot >= 0 ? file.left(dot) : file).toString();
    parts.extension = dot >= 0 ? file.mid(dot).toString() : QString();
    return parts;
}

} // namespace CommandMacros

void ReplaceFirst(QString& text, const QString& macro, const QString& value)
{
    if (macro.isEmpty())
        return;
    const qsizetype at = text.indexOf(macro);
    if (at >= 0)
        text.replace(at, macro.size(), value);
}

void ExpandAppMacros(QString& text, const QString& executablePath)
{
    MacroValues values;
    setPathValues(values, 4, executablePath);
    expandOnce(text, values);
}

void ExpandAppMacros(QString& text)
{
    ExpandAppMacros(text, QCoreApplication::applicationFilePath());
}

void ExpandToolMacros(QString& text, const QString& documentPath, const QString& executablePath)
{
    MacroValues values;
    if (!documentPath.isEmpty() && !CommandMacros::SplitPath(documentPath).folder.isEmpty())
        setPathValues(values, 0, documentPath);
    setPathValues(values, 4, executablePath);
    expandOnce(text, values);
}

void ExpandToolMacros(QString& text, const QString& documentPath)
{
    ExpandToolMacros(text, documentPath, QCoreApplication::applicationFilePath());
}

QStringList ExpandCommandLine(const QString& commandLine, const QString& documentPath)
{
    QStringList parts = WinApi::splitCommandLine(commandLine);
    for (QString& part : parts)
        ExpandToolMacros(part, documentPath);
    return parts;
}

QStringList ExpandArguments(const QString& arguments, const QString& documentPath)
{
    QStringList parts = WinApi::splitArguments(arguments);
    for (QString& part : parts)
        ExpandToolMacros(part, documentPath);
    return parts;
}
