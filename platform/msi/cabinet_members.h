#pragma once

// Reads members out of a cabinet with libgcab. Each wanted member is written
// into a folder of the caller's under a name of ours, never under the name
// the cabinet gives it, so a cabinet cannot choose where its bytes land.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace Msi {

// Extracts the members named in wanted (compared exactly, as the File table's
// keys are) into folder. extracted maps each member found to its file.
// False with a reason when the cabinet cannot be read.
bool ExtractCabinetMembers(const QByteArray& cabinet, const QSet<QString>& wanted, const QString& folder,
                           QHash<QString, QString>* extracted, QString* reason);

} // namespace Msi
