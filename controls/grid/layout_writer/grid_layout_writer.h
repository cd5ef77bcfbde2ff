#pragma once

// Ready-made grid layouts that the build writes for a program's forms: each
// grid is built from a short description and stored with the grid's own
// writer ("<id>.grid": the containing document's version, then the grid
// record), and "neutral.xml" takes them into the program's bundle as
// language-neutral custom resources of type 301. The program loads a layout
// with CGridModel::LoadFromResource.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace GridLayoutWriter {

struct Column
{
    int type;           // CellType code of the data cells
    int width;          // pixels at 96 dpi
    const char* title;
    uint32_t state = 0; // extra state bits of the data cells
};

struct Layout
{
    int id;
    int rows;      // heading row included
    int fixedRows;
    int fixedCols;
    std::vector<Column> columns;
    // Rows 1 to settingRows hold text cells whatever the column's type, the
    // one in column 1 read-only (rows that keep settings of the grid).
    int settingRows = 0;
};

// The layout resource's bytes.
QByteArray Build(const Layout& layout);

// The main of a layout tool: "<tool> <output folder>" writes every layout
// and the resource file; the exit code.
int Main(int argc, char** argv, const char* tool, const char* what, const std::vector<Layout>& layouts);

} // namespace GridLayoutWriter
