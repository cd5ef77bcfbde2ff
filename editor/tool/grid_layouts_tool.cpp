// Writes the Editor's ready-made grid for its bundle: 26, the options of the
// list box dialog (text, value and whether the option is selected).
//
//   editor_grid_layouts <output folder>

#include "controls/grid/grid_cell.h"
#include "controls/grid/layout_writer/grid_layout_writer.h"

#include <vector>

namespace {

using GridLayoutWriter::Layout;
using namespace CellType;

const std::vector<Layout>& layouts()
{
    static const std::vector<Layout> all = {
        // a heading row and 20 numbered option rows
        {26, 21, 1, 1, {{Text, 34, "No."}, {Text, 202, "Text"}, {Text, 159, "Value"}, {Radio, 82, "Selected"}}},
    };
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    return GridLayoutWriter::Main(argc, argv, "editor_grid_layouts", "the options grid of the list box dialog", layouts());
}
