#include "framework/core/command_macros.h"

#include "platform/winapi/command_line.h"

#include <QCoreApplication>

#include <array>

namespace {

constexpr std::array<const char*, CommandMacros::Count> kMacros = {
    "$(DocDrive)", "$(DocDir)", "$(DocName)", "$(DocNameExt)",
    "$(AppDrive)", "$(AppDir)", "$(AppName)", "$(AppNameExt)",
};

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

QString folderWithoutSeparator(const CommandMacros::PathParts& parts)
{
    QString folder = parts.folder;
    if (!folder.isEmpty() && isSeparator(folder.back()))
        folder.chop(1);
    return parts.drive + folder;
}

// Replaces the four macros starting at `first` (drive, folder, name, full path).
void expandPathMacros(QString& text, int first, const QString& path)
{
    const CommandMacros::PathParts parts = CommandMacros::SplitPath(path);
    const QString values[4] = {
        parts.drive,
        folderWithoutSeparator(parts),
        parts.drive + parts.folder + parts.name,
        path,
    };
    for (int i = 0; i < 4; ++i)
        text.replace(QLatin1String(kMacros[static_cast<size_t>(first + i)]), values[i]);
}

} // namespace

namespace CommandMacros {

QString Name(int number)
{
    if (number < 0 || number >= Count)
        return QString();
    return QLatin1String(kMacros[static_cast<size_t>(number)]);
}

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
    expandPathMacros(text, 4, executablePath);
}

void ExpandAppMacros(QString& text)
{
    ExpandAppMacros(text, QCoreApplication::applicationFilePath());
}

void ExpandToolMacros(QString& text, const QString& documentPath, const QString& executablePath)
{
    if (!documentPath.isEmpty()) {
        const CommandMacros::PathParts parts = CommandMacros::SplitPath(documentPath);
        if (!parts.folder.isEmpty())
            expandPathMacros(text, 0, documentPath);
    }
    ExpandAppMacros(text, executablePath);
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
