#pragma once

#include <QString>
#include <QStringList>

// Macros of the form $(Name) in command lines, arguments and folders of user
// tools, lessons-menu entries and program starts. Every occurrence is
// expanded. A command line kept as text is split by the Windows rules first
// and the macros are expanded inside each argument, so a path with blanks
// stays one argument.
namespace CommandMacros {

// The macro table; the index is the macro number of the macro menus.
inline constexpr int Count = 8;
QString Name(int number); // "$(DocDrive)" ... "$(AppNameExt)"; empty outside 0..7

// The parts of a path as the run time's path splitter gives them: drive
// ("C:" or empty), folder (with its trailing separator), name, extension
// (with its dot). "\" and "/" both separate.
struct PathParts
{
    QString drive;
    QString folder;
    QString name;
    QString extension;
};
PathParts SplitPath(const QString& path);

} // namespace CommandMacros

// Replaces the first occurrence of the macro; nothing for an empty macro.
void ReplaceFirst(QString& text, const QString& macro, const QString& value);

// Replaces "$(AppDrive)", "$(AppDir)", "$(AppName)" and "$(AppNameExt)" with
// the parts of the executable's path (the running program's by default).
void ExpandAppMacros(QString& text);
void ExpandAppMacros(QString& text, const QString& executablePath);

// With a document path that has a folder part, replaces the document macros
// with its parts (otherwise they stay as written); then the program macros.
void ExpandToolMacros(QString& text, const QString& documentPath);
void ExpandToolMacros(QString& text, const QString& documentPath, const QString& executablePath);

// A whole command line (program first) split by the Windows rules, each part
// expanded: ready for StartProcess.
QStringList ExpandCommandLine(const QString& commandLine, const QString& documentPath);
// Arguments alone, split and expanded the same way.
QStringList ExpandArguments(const QString& arguments, const QString& documentPath);
