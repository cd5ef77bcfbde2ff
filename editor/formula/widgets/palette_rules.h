#pragma once

// What a palette item of the formula dialog does to the formula: insert a
// node above the selected one, switch its variant, or replace it. Works on
// the tree alone, so that it is tried without windows.

#include <cstdint>
#include <functional>

class CBinTree;

// The palette buttons by their command ids, and the number of items of each.
namespace FormulaPaletteId {
enum : int {
    UpperGreek = 33100, LowerGreek = 33200, Operators = 33300, Sums = 33400, Products = 33500,
    Integrals = 33600, Derivatives = 33700, Relations = 33800, Brackets = 33900, Arrows = 34000,
    Functions = 34100, Vectors = 34200, Matrices = 34300, CoreData = 34400,
};
} // namespace FormulaPaletteId

// Items of the palette of that button; 0 for an id that is none.
int FormulaPaletteItemCount(int buttonId);

// Asks for the size of a matrix whose columns or rows are open (-1); the
// known value is preset. False when the person cancelled.
using MatrixSizeAsker = std::function<bool(int& columns, int& rows)>;

// Applies palette item `index` of the button to the tree's selected node (an
// empty formula first gets a placeholder root). A change takes one snapshot,
// which leaves nothing selected. Answers 0 when nothing happened because
// there was nothing to work on (index -1 or beyond the palette, a formula
// without selection, a cancelled matrix size), else 1, also when the item
// did not fit the node and changed nothing.
int ApplyPaletteItem(CBinTree& tree, int index, int buttonId, const MatrixSizeAsker& askMatrixSize);
