#pragma once

// The files of a formula in a page: the picture "Form<nnn>.png" in the page
// folder's "images" and the formula ".form" beside it under the same name.
// Both are written beside their old files first and then put in place
// together, so a failed write keeps the old pair.

#include <QString>

#include <functional>
#include <optional>

// The first "Form%03d.png" from 1 upward for which neither the picture nor
// its ".form" file exists in the folder.
QString FreeFormulaPictureName(const QString& imagesFolder);

// The name the person gave the picture, made a ".png" file name: none for a
// name that is empty, holds a path separator or "..", or has no title.
std::optional<QString> FormulaPictureName(const QString& name);

// Whether the picture or its ".form" file exists already.
bool FormulaFilesExist(const QString& picturePath);

enum class FormulaWrite { Written, PictureFailed, FormulaFailed, NotPlaced };
// Writes the picture and the formula through the writers (each given the
// path to write) beside the final files, then puts both in place. On any
// failure nothing of the old files changes and no new file remains.
using FormulaFileWriter = std::function<bool(const QString& path)>;
FormulaWrite WriteFormulaFiles(const QString& picturePath, const FormulaFileWriter& writePicture,
                               const FormulaFileWriter& writeFormula);
