#pragma once

// A check for the object arrays that the chart owns: the archive hands an
// object read before out as the same object, which would then have two
// owners (one edit changing both places). Such an array is refused as the
// archive's unexpected object.

#include "platform/archive/archive_exception.h"

#include <QLatin1StringView>
#include <QSet>

#include <memory>
#include <vector>

template <class T>
void RefuseSharedObjects(const std::vector<std::shared_ptr<T>>& objects, qint64 arrayAt, const char* what,
                         bool allowEmpty = false)
{
    QSet<const T*> seen;
    for (const auto& object : objects) {
        if (!object) {
            if (allowEmpty)
                continue;
            throw CArchiveException(CArchiveException::badClass, arrayAt,
                                    QStringLiteral("an empty entry in the %1 array").arg(QLatin1StringView(what)));
        }
        if (seen.contains(object.get()))
            throw CArchiveException(CArchiveException::badClass, arrayAt,
                                    QStringLiteral("an object appears twice in the %1 array").arg(QLatin1StringView(what)));
        seen.insert(object.get());
    }
}
