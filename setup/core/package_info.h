#pragma once

#include <QList>
#include <QString>

#include <memory>

// One package found by the search.
struct CPackageInfo
{
    QString path;            // full path of the package file
    QString name;            // decoded "DisplayName", else "ProductName"
    QString productCode;
    QString mainComponent;   // a component code
    bool installed = false;  // the product is installed
    QString installedFolder; // folder of the main component here, with a trailing "/"; empty when unknown
    bool skip = false;       // cleared on the selection page
};

using CPackageArray = QList<std::shared_ptr<CPackageInfo>>;

// May a found package be offered?
class IPackageValidator
{
public:
    virtual ~IPackageValidator() = default;
    virtual bool ValidatePackage(CPackageInfo& package) = 0;
};

// A package's text with every bracketed run of hex digits replaced by the
// UTF-16 text whose bytes they spell, two digits a byte, low byte first
// ("[41004200]" is "AB"); a run ends at its first character that is no hex
// digit. Lets a package carry names outside its own code page.
QString DecodePackageText(const QString& text);
