// Writes the ready-made grids of Duzedorivu's forms and dialogs: one archive
// per layout ("<id>.grid": the containing document's version, then the grid
// record as the grid itself stores it), and "neutral.xml", the language-
// neutral resource file that puts them into the program's bundle as custom
// resources of type 301. The build runs it; the program loads the layouts
// with CGridModel::LoadFromResource.
//
//   duzedorivu_grid_templates <output folder>

#include "controls/grid/grid_cell.h"
#include "controls/grid/layout_writer/grid_layout_writer.h"

#include <vector>

namespace {

using GridLayoutWriter::Layout;
using namespace CellType;
constexpr uint32_t kOnlyInColumn = CellState::RadioNotInRow;  // checking one clears the column
constexpr uint32_t kOnlyInRow = CellState::RadioNotInColumn;  // checking one clears the row

const std::vector<Layout>& layouts()
{
    static const std::vector<Layout> all = {
        // single choice: answer text and the one right answer
        {40, 20, 1, 1, {{Text, 30, "No."}, {Text, 400, "Text"}, {Radio, 60, "Correct", kOnlyInColumn}}},
        // multiple choice: answer text and any number of right answers
        {41, 20, 1, 1, {{Text, 30, "No."}, {Text, 400, "Text"}, {Check, 60, "Correct"}}},
        // gap text: answer, field width and the kind of comparison
        {42, 20, 1, 1, {{Text, 30, "No."}, {Text, 300, "Text"}, {Text, 60, "Width"}, {List, 80, "Type"}}},
        // logic: condition, continue flag, score and feedback reference
        {43, 20, 1, 1,
         {{Text, 30, "No."}, {Text, 300, "Condition"}, {Check, 50, "Cont."}, {Text, 50, "Score"},
          {Text, 100, "Feedback ref."}}},
        // feedback texts: reference, text and style class
        {44, 20, 1, 0, {{Text, 100, "Reference"}, {Text, 300, "Text"}, {Text, 100, "CSS-class"}}},
        // selection: field label, number of the right entry, one list entry per row
        {45, 20, 1, 1, {{Text, 30, "No."}, {Text, 250, "Labelling"}, {Text, 70, "Selection"}, {Text, 200, "List entries"}}},
        // image selection: picture file, area shape, coordinates and the right area
        {46, 20, 1, 1,
         {{Text, 30, "No."}, {Text, 250, "File name"}, {List, 70, "Shape"}, {Text, 150, "Coordinates"},
          {Radio, 60, "Correct", kOnlyInColumn}}},
        // matrix: statements in rows, one of up to six columns each
        {47, 22, 1, 1,
         {{Text, 30, "No."}, {Text, 300, "Text"}, {Radio, 70, "Column 1", kOnlyInRow}, {Radio, 70, "Column 2", kOnlyInRow},
          {Radio, 70, "Column 3", kOnlyInRow}, {Radio, 70, "Column 4", kOnlyInRow}, {Radio, 70, "Column 5", kOnlyInRow},
          {Radio, 70, "Column 6", kOnlyInRow}},
         // rows 1 and 2 keep the column widths and titles
         2},
        // material list: ident, name and quantity
        {49, 20, 1, 1, {{Text, 30, "No."}, {Text, 100, "ID"}, {Text, 250, "Name"}, {Text, 70, "Quantity"}}},
        // resource files of a question
        {50, 20, 1, 0, {{File, 400, "File"}}},
        // word list of a gap: the words and the right one
        {51, 10, 0, 0, {{Text, 250, ""}, {Radio, 40, "", kOnlyInColumn}}},
    };
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    return GridLayoutWriter::Main(argc, argv, "duzedorivu_grid_templates", "the grid layouts of the forms", layouts());
}
