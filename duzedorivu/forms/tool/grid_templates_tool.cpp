// Writes the ready-made grids of Duzedorivu's forms and dialogs: one archive
// per layout ("<id>.grid": the containing document's version, then the grid
// record as the grid itself stores it), and "neutral.xml", the language-
// neutral resource file that puts them into the program's bundle as custom
// resources of type 301. The build runs it; the program loads the layouts
// with CGridModel::LoadFromResource.
//
//   duzedorivu_grid_templates <output folder>

#include "controls/grid/cell_format.h"
#include "controls/grid/grid_cell.h"
#include "controls/grid/grid_model.h"
#include "platform/archive/archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// The version word that precedes the grid record in a layout resource.
constexpr int32_t kDocumentVersion = 1;
constexpr int kRowHeight = 20;

struct Column
{
    int type;      // CellType code of the data cells
    int width;     // pixels at 96 dpi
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
};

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
          {Radio, 70, "Column 6", kOnlyInRow}}},
        // material list: ident, name and quantity
        {49, 20, 1, 1, {{Text, 30, "No."}, {Text, 100, "ID"}, {Text, 250, "Name"}, {Text, 70, "Quantity"}}},
        // resource files of a question
        {50, 20, 1, 0, {{File, 400, "File"}}},
        // word list of a gap: the words and the right one
        {51, 10, 0, 0, {{Text, 250, ""}, {Radio, 40, "", kOnlyInColumn}}},
    };
    return all;
}

// The matrix keeps the column widths and titles in its rows 1 and 2: text
// cells there, with read-only labels in column 1.
constexpr int kMatrixLayout = 47;
constexpr int kMatrixSettingRows = 2;

QByteArray buildLayout(const Layout& layout)
{
    const int cols = int(layout.columns.size());
    CGridModel grid(layout.rows, cols, layout.fixedRows, layout.fixedCols);
    grid.DragAndDrop = 0;
    grid.SortOnHeaderClick = 0;

    // Format 0 for the data cells, format 1 (centred) for the headings.
    if (!grid.GetFormat(0))
        grid.AddFormat(std::make_unique<CCellFormat>());
    grid.GetFormat(0)->TextFlags = CellText::VCenter | CellText::SingleLine | CellText::EndEllipsis;
    auto heading = std::make_unique<CCellFormat>();
    heading->TextFlags = CellText::Center | CellText::VCenter | CellText::SingleLine;
    const int headingFormat = grid.AddFormat(std::move(heading));

    for (int r = 0; r < layout.rows; ++r) {
        grid.SetRowHeight(r, kRowHeight);
        for (int c = 0; c < cols; ++c) {
            const Column& column = layout.columns[size_t(c)];
            const bool fixed = grid.IsCellFixed(r, c);
            const bool matrixSetting = layout.id == kMatrixLayout && r >= 1 && r <= kMatrixSettingRows;
            int type = fixed || matrixSetting ? Text : column.type;
            CGridCell* cell = grid.CreateCell(r, c, type);
            grid.SetCell(r, c, cell);
            uint32_t state = fixed ? CellState::ReadOnly : column.state;
            if (matrixSetting && c == 1)
                state = CellState::ReadOnly;
            grid.SetItemState(r, c, state);
            if (fixed)
                cell->SetFormatIndex(headingFormat);
        }
        if (layout.fixedCols > 0 && r >= layout.fixedRows)
            grid.SetItemText(r, 0, QString::number(r));
    }
    // The heading cells moved from format 0 to the heading format: the stored
    // usage counts follow.
    for (int f = 0; f < grid.GetFormatCount(); ++f)
        grid.GetFormat(f)->UsageCount = 0;
    for (int r = 0; r < layout.rows; ++r) {
        for (int c = 0; c < cols; ++c)
            ++grid.GetFormat(grid.GetCell(r, c)->GetFormatIndex())->UsageCount;
    }
    for (int c = 0; c < cols; ++c) {
        grid.SetColumnWidth(c, layout.columns[size_t(c)].width);
        if (layout.fixedRows > 0)
            grid.SetItemText(0, c, QString::fromLatin1(layout.columns[size_t(c)].title));
    }
    grid.SetModified(false);

    QByteArray bytes;
    {
        CArchive ar(&bytes);
        ar.WriteInt32(kDocumentVersion);
        grid.Serialize(ar);
    }
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CCellFormat::UseSystemFont = false; // the layouts must not depend on the building machine
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: duzedorivu_grid_templates <output folder>\n");
        return 2;
    }
    const QDir out(args.at(1));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    QString xml;
    QTextStream s(&xml);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Generated by duzedorivu_grid_templates: the grid layouts of the forms. -->\n"
         "<resources language=\"0\">\n";
    for (const Layout& layout : layouts()) {
        const QString name = QStringLiteral("%1.grid").arg(layout.id);
        if (!writeFile(out.filePath(name), buildLayout(layout)))
            return 1;
        s << "  <custom type=\"301\" name=\"" << layout.id << "\" file=\"" << name << "\"/>\n";
    }
    s << "</resources>\n";
    s.flush();
    return writeFile(out.filePath(QStringLiteral("neutral.xml")), xml.toUtf8()) ? 0 : 1;
}
