/*
 * Tells whether a manifest document declares the family namespace URI, comparing without regard to
 * case; a null document gives false.
 */
#include "model/course/course_namespaces.h"

#include "framework/xml/xml_helpers.h"

#include <algorithm>

bool DeclaresFamilyNamespace(const XmlDocument& document)
{
    if (document.isNull())
        return false;
    const QStringList uris = XmlGetNamespaces(document);
    return std::any_of(uris.begin(), uris.end(), [](const QString& uri) {
        return uri.compare(CourseNamespace::Family(), Qt::CaseInsensitive) == 0;
    });
}
