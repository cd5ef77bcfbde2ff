#pragma once

#include <QString>
#include <QStringList>

namespace Resources {

// "%1".."%9" in a message text replaced by the insertions, in one pass, so an
// insertion that itself holds "%2" stays as it is; a number without an
// insertion stays as written.
QString FillInsertions(const QString& text, const QStringList& insertions);

} // namespace Resources
