#include "editor/dialogs/unique_element_id.h"

#include "framework/html/html_helpers.h"

#include <QRandomGenerator>

namespace {

QRandomGenerator& idGenerator()
{
    static QRandomGenerator generator(QRandomGenerator::global()->generate());
    return generator;
}

QString candidateId(const QString& prefix)
{
    return prefix + QStringLiteral("%1").arg(idGenerator().bounded(0x10000u), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString CreateUniqueId(const HtmlDocument& document, const QString& prefix)
{
    // 65536 digits per prefix: a page that used them all would keep this
    // loop going, so it stops after far more draws than any page has ids.
    QString id = candidateId(prefix);
    for (int draws = 1; FindElement(document, id) && draws < 1 << 20; ++draws)
        id = candidateId(prefix);
    return id;
}
