#pragma once

// A large question database for the benchmarks: the items of a fixture
// database repeated under new idents ("Q000000", "Q000001", ...), with the
// fixture's global feedback.

#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"

#include <QString>
#include <QStringList>

// Writes the database to the target path; the idents in order, none when the
// source cannot be read or the result not written.
inline QStringList WriteRepeatedDatabase(const QString& sourcePath, const QString& itemQuery, const QString& version,
                                         int count, const QString& targetPath)
{
    CDatabaseQA source;
    if (!source.Load(sourcePath))
        return {};
    const XmlNodeList items = XmlSelectNodes(source.document, itemQuery);
    if (XmlGetLength(items) == 0)
        return {};
    QStringList idents;
    QString xml = QStringLiteral("<questestinterop version=\"%1\">").arg(version);
    xml += XmlSelectSingleNode(source.document, QStringLiteral("/questestinterop/global")).xml();
    for (int n = 0; n < count; ++n) {
        const QString ident = QStringLiteral("Q%1").arg(n, 6, 10, QLatin1Char('0'));
        XmlNode copy;
        XmlGetItem(items, n % XmlGetLength(items)).cloneNode(true, &copy);
        copy.setAttribute(QStringLiteral("ident"), ident);
        xml += copy.xml();
        idents.append(ident);
    }
    xml += QStringLiteral("</questestinterop>");
    XmlDocument document = XmlDocument::create();
    bool parsed = false;
    document.loadXML(xml, &parsed);
    if (!parsed || XmlHr::Failed(document.save(targetPath)))
        return {};
    return idents;
}
