#pragma once

// The course the page tools' tests run on: a PDF first, "pages/one.htm"
// (also named by the "TOC_PRINT" organization), "pages/two.html", an item
// whose page is missing and a chapter without a page.

#include "tests/support/test_environment.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace PrintCourse {

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the course into the folder; the files copied, relative with "/".
inline QStringList CopyTo(const QString& folder)
{
    const QString source = TestSupport::dataPath(QStringLiteral("htmltools/printcourse"));
    QStringList copied;
    for (const QString& file : TestSupport::filesBelow(source)) {
        if (TestSupport::writeFile(folder + u'/' + file, ReadBytes(source + u'/' + file)))
            copied.append(file);
    }
    return copied;
}

} // namespace PrintCourse
