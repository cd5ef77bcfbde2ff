#pragma once

// Turns bundle sources into what rcc packs: one merged XML file per language
// and a .qrc that lists it with the custom resources' data.

#include <QString>
#include <QList>
#include <QStringList>

namespace Resources {

struct BundleCompileOptions
{
    struct Input
    {
        QString path;
        int expectedLanguage = -1; // when >= 0, the source must hold this language
    };
    QList<Input> sources;  // earlier sources win where two define the same id
    QString outputDir;     // where "<language>.xml" files are written
    QString qrcFile;
    QString prefix = QStringLiteral("/");
    QString depFile;       // optional: Makefile-style list of the files read
    QString depTarget;     // the output named in the dep file
};

class BundleCompiler
{
public:
    // Checks every source strictly; false with the messages in *errors.
    bool check(const QStringList& sources, QStringList* errors) const;
    bool compile(const BundleCompileOptions& options, QStringList* errors) const;
};

} // namespace Resources
