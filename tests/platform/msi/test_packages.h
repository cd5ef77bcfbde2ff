#pragma once

// Installer packages for tests, built when a test runs with wixl from the
// sources in tests/data/setup, and changed afterwards with msibuild where a
// test needs a table that wixl would not write.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace TestPackages {

// Product A (product_a.wxs) written to path.
bool BuildProductA(const QString& path, QString* error);

// A product of one file "main.txt" (product_small.wxs).
struct SmallProduct
{
    QString productCode;
    QString name;
    QString componentCode;
    QString folderName = QStringLiteral("Small");
    QByteArray content = "small product\n";
};
bool BuildSmallProduct(const QString& path, const SmallProduct& product, QString* error);

// The bytes of product A's payload files, by file name.
QMap<QString, QByteArray> ProductAPayload();

// Runs a program of the test machine (wixl, msibuild, msiinfo, msiextract)
// and gives its standard output; false with the reason when it fails.
bool RunTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
             QByteArray* output, QString* error);

// Runs SQL on a package with msibuild.
bool ChangePackage(const QString& path, const QString& query, QString* error);

} // namespace TestPackages
