/*
 * Names and writes the two files behind a formula picture. Each writer first puts its file beside
 * the target under a ".~" name. Only when both files were written is the formula renamed over its
 * target, and then the picture. A failure on the way removes the new files.
 */
#include "editor/dialogs/formula_files.h"

#include "editor/design/element_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// A name beside the final file that keeps its extension, so that the
// picture writer still sees ".png".
QString besideName(const QString& path)
{
    const QFileInfo info(path);
    // E.g. "images/Form001.png" gives "images/.~Form001.png".
    return info.dir().filePath(QStringLiteral(".~%1").arg(info.fileName()));
}

// Replaces the target, atomically.
bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString FreeFormulaPictureName(const QString& imagesFolder)
{
    const QDir folder(imagesFolder);
    // Counts up with no bound; e.g. if "Form001.png" or its formula file exists, "Form002.png" is
    // tried next.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Form%1.png").arg(n, 3, 10, QLatin1Char('0'));
        if (!FormulaFilesExist(folder.filePath(name)))
            return name;
    }
}

std::optional<QString> FormulaPictureName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // Separators and ".." are refused so that the name stays inside the images folder.
    if (trimmed.isEmpty() || trimmed.contains(u'/') || trimmed.contains(u'\\') || trimmed.contains(QStringLiteral("..")))
        return std::nullopt;
    const qsizetype dot = trimmed.lastIndexOf(u'.');
    // Everything from the last dot on is dropped; e.g. " chart.jpg " gives "chart.png", while
    // ".png" alone has no title and is refused.
    const QString title = dot < 0 ? trimmed : trimmed.left(dot);
    if (title.isEmpty())
        return std::nullopt;
    return title + QStringLiteral(".png");
}

bool FormulaFilesExist(const QString& picturePath)
{
    return QFileInfo::exists(picturePath) || QFileInfo::exists(FormulaFileOfImage(picturePath));
}

FormulaWrite WriteFormulaFiles(const QString& picturePath, const FormulaFileWriter& writePicture,
                               const FormulaFileWriter& writeFormula)
{
    const QString formulaPath = FormulaFileOfImage(picturePath);
    const QString newPicture = besideName(picturePath);
    const QString newFormula = besideName(formulaPath);
    const auto discard = [&] {
        QFile::remove(newPicture);
        QFile::remove(newFormula);
    };
    // A writer that reports success without producing a file still counts as a failure.
    if (!writePicture(newPicture) || !QFileInfo(newPicture).isFile()) {
        discard();
        return FormulaWrite::PictureFailed;
    }
    if (!writeFormula(newFormula) || !QFileInfo(newFormula).isFile()) {
        discard();
        return FormulaWrite::FormulaFailed;
    }
    // The formula first: a picture without its formula would be a formula
    // the Editor cannot open again.
    if (!replaceFile(newFormula, formulaPath)) {
        discard();
        return FormulaWrite::NotPlaced;
    }
    if (!replaceFile(newPicture, picturePath)) {
        discard();
        return FormulaWrite::NotPlaced;
    }
    return FormulaWrite::Written;
}
