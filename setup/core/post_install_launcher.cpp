/*
 * Runs a description's post-install steps in order: an optional message file handed to the caller,
 * then each numbered "Launcher" entry started as a process, then each "ShellExecute" entry opened
 * with Setup's folder as working folder. Paths written in the description are resolved under the
 * program folder by InProgramFolder, which ignores case.
 */
#include "setup/core/post_install_launcher.h"

#include "framework/core/path_containment.h"
#include "framework/core/process_start.h"
#include "framework/core/shell_execute.h"
#include "platform/winapi/command_line.h"
#include "setup/core/ini_reader.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Description paths use "\"; they become "/" and are appended to programFolder, which must end in
// "/" as GetProgramFolder gives it.
QString InProgramFolder(const QString& programFolder, QString relative)
{
    relative.replace(u'\\', u'/');
    return ResolvePathIgnoringCase(programFolder + relative);
}

} // namespace

void RunPostInstallLauncher(const CIniReader& description, const QString& programFolder, const QString& dir,
                            const std::function<void(const QString& messageFile)>& showMessage)
{
    const QString launcher = QStringLiteral("Launcher");
    if (!description.GetString(launcher, QStringLiteral("02")).isEmpty()) {
        QString first = description.GetString(launcher, QStringLiteral("Msg1"));
        first.replace(QLatin1String("%s"), dir);
        QString message = first.isEmpty() ? QString() : InProgramFolder(programFolder, first);
        // Msg2 is tried only when Msg1 is empty or names no existing file.
        if (message.isEmpty() || !QFileInfo(message).isFile()) {
            const QString second = description.GetString(launcher, QStringLiteral("Msg2"));
            message = second.isEmpty() ? QString() : InProgramFolder(programFolder, second);
        }
        if (!message.isEmpty() && QFileInfo(message).isFile() && showMessage)
            showMessage(message);
    }
    for (const QString& entry : description.GetNumbered(launcher)) {
        QStringList arguments = WinApi::splitCommandLine(entry);
        if (arguments.isEmpty())
            continue;
        QString program = arguments.first();
        program.replace(u'\\', u'/');
        // A relative program with no such file in Setup's folder is started as written.
        if (!QDir::isAbsolutePath(program)) {
            const QString local = InProgramFolder(programFolder, program);
            if (QFileInfo(local).isFile())
                program = local;
        }
        arguments.first() = program;
        StartProcess(arguments, true);
    }
    // Each entry is resolved under Setup's folder, whether or not it exists there.
    for (const QString& entry : description.GetNumbered(QStringLiteral("ShellExecute")))
        ShellExecuteOpen(InProgramFolder(programFolder, entry), {}, programFolder);
}
