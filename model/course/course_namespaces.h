#pragma once

// Namespace URIs that course manifests declare. The family's own namespace
// carries the suite's extension data (item icons and toolsets, the project
// element); the others are those of the packaging standards a SCORM 2004
// package names.

#include "framework/xml/xml_dom.h"

#include <QString>

namespace CourseNamespace {

inline QString Family() { return QStringLiteral("http://www.orbelin.com/xsd/tessaly_v1"); }
inline QString ImsContentPackaging() { return QStringLiteral("http://www.imsglobal.org/xsd/imscp_v1p1"); }
inline QString AdlContentPackaging() { return QStringLiteral("http://www.adlnet.org/xsd/adlcp_v1p3"); }
inline QString SchemaInstance() { return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"); }
inline QString ImsMetadata() { return QStringLiteral("http://www.imsglobal.org/xsd/imsmd_v1p2"); }

// The prefix the family's namespace is bound to.
inline QString FamilyPrefix() { return QStringLiteral("tessaly"); }

} // namespace CourseNamespace

// Whether one of the namespace URIs the document declares is the family's
// (compared without regard to case).
bool DeclaresFamilyNamespace(const XmlDocument& document);
