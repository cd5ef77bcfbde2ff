/*
 * Tells course-relative manifest paths from rooted, drive or share paths, and turns backslashes
 * into slashes.
 */
#include "model/course/course_paths.h"

bool IsAbsoluteCoursePath(const QString& path)
{
    if (path.startsWith(u'/') || path.startsWith(u'\\'))
        return true;
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter();
}

QString ForwardSlashes(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}
