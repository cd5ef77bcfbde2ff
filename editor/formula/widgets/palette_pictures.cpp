/*
 * Each palette item is drawn by applying it through ApplyPaletteItem to an empty tree and
 * rendering the result on white in small point sizes. The picture is centred in a cell, scaled
 * down when it does not fit. The strip places these cells side by side in item order.
 */
#include "editor/formula/widgets/palette_pictures.h"

#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "editor/formula/painter_formula_dc.h"
#include "editor/formula/widgets/palette_rules.h"

#include <QPainter>

namespace {

QImage drawItem(int buttonId, int index, int width)
{
    CBinTree tree;
    tree.m_suspendCount = 1; // no snapshots: nothing to undo here
    // Open matrix sizes are drawn as two.
    ApplyPaletteItem(tree, index, buttonId, [](int& columns, int& rows) {
        columns = columns < 0 ? 2 : columns;
        rows = rows < 0 ? 2 : rows;
        return true;
    });
    // Small sizes keep the pictures sharp in a cell 20 pixels high.
    CBinTreeFormat small;
    small.CopyFrom(GetFormulaFormat());
    // The global format is copied first so that faces and colours follow the settings. Only the
    // five sizes are replaced.
    const int sizes[CBinTreeFormat::kSizeCount] = {9, 6, 5, 12, 8};
    for (int i = 0; i < CBinTreeFormat::kSizeCount; ++i)
        small.SetSize(i, sizes[i]);
    tree.ApplyFormat(&small);
    QImage cell(width, kPalettePictureHeight, QImage::Format_RGB32);
    cell.fill(Qt::white);
    CPainterFormulaDC measurer(nullptr);
    const CFormulaRect extent = tree.Measure(measurer);
    // An empty measurement gives a blank white cell and avoids creating a zero-sized image.
    if (extent.IsEmpty())
        return cell;
    QImage formula(extent.Width(), extent.Height(), QImage::Format_RGB32);
    formula.setDotsPerMeterX(CPainterFormulaDC::kDotsPerMeter);
    formula.setDotsPerMeterY(CPainterFormulaDC::kDotsPerMeter);
    formula.fill(Qt::white);
    {
        QPainter painter(&formula);
        CPainterFormulaDC dc(&painter);
        dc.SetPrinting(true);
        // The formula is drawn from the origin of an image exactly the measured size.
        tree.Draw(dc, CFormulaRect{0, 0, 0, 0});
    }
    // Scaled down to fit the cell with a pixel of margin, never up.
    const QSize room(width - 2, kPalettePictureHeight - 2);
    // Worked example: a 60×30 formula in a cell 40 wide has room 38×18. Keeping the ratio, it
    // becomes 36×18 and is placed at (2,1).
    const QImage shown = formula.width() > room.width() || formula.height() > room.height()
                             ? formula.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : formula;
    QPainter painter(&cell);
    painter.drawImage((width - shown.width()) / 2, (kPalettePictureHeight - shown.height()) / 2, shown);
    return cell;
}

} // namespace

QList<QImage> DrawPalettePictures(int buttonId, int width)
{
    QList<QImage> pictures;
    for (int index = 0; index < FormulaPaletteItemCount(buttonId); ++index)
        pictures.append(drawItem(buttonId, index, width));
    return pictures;
}

QImage DrawPaletteStrip(int buttonId, int width)
{
    const QList<QImage> pictures = DrawPalettePictures(buttonId, width);
    // The strip is at least one cell wide, so a button with no items still gives a valid white
    // image.
    QImage strip(std::max<qsizetype>(1, pictures.size()) * width, kPalettePictureHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (qsizetype i = 0; i < pictures.size(); ++i)
        painter.drawImage(int(i) * width, 0, pictures[i]);
    return strip;
}
