/*
 * Picks the print template and hands print or preview commands to the view. The one-argument
 * ExecPrint reads the profile value and the Ctrl key, looks the template up with
 * FindPrintTemplate, and passes it to the three-argument form, which alone talks to the view.
 */
#include "framework/html/live/html_print_commands.h"

#include "framework/core/system_utilities.h"
#include "platform/classlib/win_app.h"
#include "platform/webview/html_view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

QString FindPrintTemplate(const QString& profileValue, const QString& programFolder, bool ctrlDown)
{
    // Holding Ctrl means printing without a template, before any profile value or file is looked
    // at.
    if (ctrlDown)
        return {};
    if (!profileValue.isEmpty()) {
        const QString localised = FormatWithLanguageAbbrev(profileValue);
        if (QFileInfo(localised).isFile())
            return localised;
        // When the localised file is missing, the same value with its %s placeholder dropped is
        // tried. A profile value that names no file gives none, with no fall back to the program
        // folder.
        QString plain = profileValue;
        plain.remove(QStringLiteral("%s"));
        return QFileInfo(plain).isFile() ? plain : QString();
    }
    for (const char* name : {"Print.html", "PrintTemplate.html"}) {
        const QString candidate = programFolder + u'/' + QLatin1String(name);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

void ExecPrint(CHtmlView& view, int command)
{
    const CWinApp* app = AfxGetApp();
    const QString value = app ? app->GetProfileString(QStringLiteral("Settings"), QStringLiteral("PrintTemplate")) : QString();
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    ExecPrint(view, command, FindPrintTemplate(value, QCoreApplication::applicationDirPath(), ctrl));
}

void ExecPrint(CHtmlView& view, int command, const QString& templatePath)
{
    // Other command ids are ignored without any message.
    if (command != OLECMDID_PRINT && command != OLECMDID_PRINTPREVIEW)
        return;
    view.PrintPage(command == OLECMDID_PRINTPREVIEW, templatePath);
}
