// Writes "formula_palette_<bitmap>.png" for each palette of the formula
// dialog into the folder given: one picture per item, 20 pixels high, side
// by side, white where nothing is drawn.

#include "editor/formula/widgets/palette_pictures.h"
#include "editor/formula/widgets/palette_rules.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The application object is made before the argument check, so Qt's GUI state, which fonts and
    // text painting rely on, exists on every path.
    QGuiApplication app(argc, argv);
    // A wrong argument count exits with 2; a folder or file failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: formula_palette_strips <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    using namespace FormulaPaletteId;
    // Each entry holds the palette's button id, the bitmap number used in the file name and the
    // item width; Functions and CoreData use 32, the rest 21.
    const struct
    {
        int button;
        int bitmap;
        int width;
    } palettes[] = {
        {Relations, 140, 21}, {Brackets, 141, 21},  {UpperGreek, 142, 21}, {LowerGreek, 143, 21},
        {Sums, 144, 21},      {Products, 145, 21},  {Integrals, 146, 21},  {Derivatives, 147, 21},
        {Matrices, 148, 21},  {Operators, 149, 21}, {Functions, 150, 32},  {CoreData, 151, 32},
        {Vectors, 152, 21},   {Arrows, 153, 21},
    };
    for (const auto& palette : palettes) {
        const QString path = folder.filePath(QStringLiteral("formula_palette_%1.png").arg(palette.bitmap));
        // The first failed save stops the run, and strips already written stay in the folder.
        if (!DrawPaletteStrip(palette.button, palette.width).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
