#pragma once

// Reads one language of resources from the bundle XML. The same layout serves
// the hand-written sources (resources/<program>/<ABBR>.xml) and the compiled
// files inside a bundle; resources/README.md documents it. The reader is
// strict: an unknown element or attribute, a bad or duplicate id, a missing
// text or a custom resource whose file is missing is an error with a line and
// column, so that a broken source stops the build.

#include "platform/resources/resource_data.h"

#include <QIODevice>
#include <QString>

namespace Resources {

struct ReadResult
{
    bool ok = true;
    QString message;
    qint64 line = 0;
    qint64 column = 0;
    // "file:line:column: message", as compilers write it.
    QString describe(const QString& fileName) const;
};

class ResourceXmlReader
{
public:
    // baseDir: the folder that custom resources' relative file paths start
    // from. When checkFiles is set, each custom file must exist there.
    ReadResult read(QIODevice& device, const QString& baseDir, LanguageResources& out, bool checkFiles) const;
    ReadResult read(const QString& fileName, LanguageResources& out, bool checkFiles = true) const;
};

} // namespace Resources
