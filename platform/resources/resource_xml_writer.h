#pragma once

// Writes one language of resources in the layout ResourceXmlReader reads.
// The build step uses it to merge a program's and the framework's sources
// into the file that goes into a bundle.

#include "platform/resources/resource_data.h"

#include <QIODevice>
#include <QString>

namespace Resources {

class ResourceXmlWriter
{
public:
    // Entries are written sorted by id, so the same resources give the same bytes.
    // False when the device fails; *error says why.
    bool write(QIODevice& device, const LanguageResources& resources, QString* error = nullptr) const;
    // Atomic: the file is replaced only when everything was written.
    bool write(const QString& fileName, const LanguageResources& resources, QString* error = nullptr) const;
};

} // namespace Resources
