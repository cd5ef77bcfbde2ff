/*
 * Finds the folder of the installed player component through the installer, then starts the player
 * program in it on the exam's manifest with the language and preview switches.
 */
#include "quizmint/core/course_player.h"

#include "framework/core/process_start.h"
#include "platform/msi/installed_component.h"

#include <QStringList>

QUuid CoursePlayerComponent()
{
    return QUuid(QStringLiteral("{AA541635-0942-45A5-8294-1EEB8C6163AD}"));
}

bool StartCoursePlayer(const QString& examFolder, uint16_t languageId)
{
    QString folder = Msi::LocateComponent(CoursePlayerComponent());
    if (folder.isEmpty())
        return false;
    // The located folder may end with either separator or none; one '/' is added only when it ends
    // with neither.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    const QStringList arguments{QStringLiteral("/lang"), QString::number(languageId), QStringLiteral("/preview"),
                                examFolder + QStringLiteral("imsmanifest.xml")};
    return bool(RunProgram(folder + QStringLiteral("Tessaly.exe"), arguments, false));
}
