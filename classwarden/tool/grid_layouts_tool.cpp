// Writes the grid layouts of Classwarden's list pages for the program's
// bundle: 12 the users page, 13 the courses and exams pages.
//
//   classwarden_grid_layouts <output folder>

#include "controls/grid/grid_cell.h"
#include "controls/grid/layout_writer/grid_layout_writer.h"

#include <vector>

namespace {

using GridLayoutWriter::Layout;
using namespace CellType;

const std::vector<Layout>& layouts()
{
    static const std::vector<Layout> all = {
        // users: login, names, group (a choice of the groups) and the user
        // folder, which the page shows but does not let anyone type in
        {12, 10, 1, 1,
         {{Text, 40, "No."}, {Text, 110, "Login Name"}, {Text, 120, "First Name"}, {Text, 120, "Last Name"},
          {List, 140, "Member of Group"}, {Text, 260, "Folder for User Data", CellState::ReadOnly}}},
        // courses and exams: identifier, description, category, toolset, location
        {13, 10, 1, 1,
         {{Text, 40, "No."}, {Text, 120, "Identifier"}, {Text, 220, "Description"}, {Text, 120, "Category"},
          {Text, 60, "Toolset"}, {Text, 300, "Location"}}},
    };
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    return GridLayoutWriter::Main(argc, argv, "classwarden_grid_layouts", "the grid layouts of the list pages", layouts());
}
