/*
 * Builds the image-selection form and exchanges a CImageSwitchQA item's areas with its grid, one
 * area per row starting at row 1. The grid and button group are made on the first initial update,
 * and every initial update clears the form's grids before the base class reloads them. New asks
 * for a picture file for the focus row and stores its name relative to the database folder; for
 * the base row it also fills in a rectangle covering the picture. Delete empties a row's cells and
 * then writes and reloads the form with UpdateData.
 */
#include "duzedorivu/forms/form_image_sel.h"

#include "duzedorivu/forms/button_group.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_rules.h"

#include "framework/core/file_path.h"
#include "framework/widgets/fec_file_dialog.h"
#include "model/questions/database_qa.h"
#include "model/questions/image_switch_qa.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QImageReader>

namespace {
constexpr int kFileColumn = 1;
constexpr int kShapeColumn = 2;
constexpr int kCoordsColumn = 3;
constexpr int kRightColumn = 4;
constexpr int kBaseRow = 1;
constexpr uint32_t kLayout = 46;
constexpr uint32_t kBitmap = 24;
constexpr uint32_t kTips = 317;
constexpr uint32_t kShapeNames = 20097;
} // namespace

CFormImageSel::CFormImageSel(CDatabaseQA* database, QWidget* parent) : CFormQA(kDialog, database, parent)
{
    CreateGridControls(kImagesLabel, kGridPlaceholder, kOptionsGroup);
    QString shapes = Resources::ResourceLookup::current().text(kShapeNames);
    // The resource text is a ';'-separated list; when it is empty, the three names given here are
    // used.
    m_shapes = (shapes.isEmpty() ? QStringLiteral("circ;poly;rect") : shapes).split(u';');
    OnCommand(kNewImage, [this] { OnNewImage(); });
    OnCommand(kDeleteImage, [this] { OnDeleteImage(); });
}

void CFormImageSel::OnInitialUpdate()
{
    if (!m_initialised) {
        SubclassTextEdits();
        m_grid = new CExpandableGrid;
        SetupGrid(*m_grid, kGridPlaceholder, kLayout, kFileColumn);
        SetListChoices(*m_grid, kShapeColumn, &m_shapes);
        m_buttons = CreateButtonGroup(2, kBitmap, kNewImage, kTips, kImagesLabel, m_grid);
        LayoutGridForm(kImagesLabel, kGridPlaceholder, kOptionsGroup);
        m_initialised = true;
    }
    // Runs on every initial update, not only the first, so the grid never keeps rows from the
    // previously shown item.
    ClearOwnGrids();
    CFormQA::OnInitialUpdate();
}

void CFormImageSel::ExchangeItem(bool saving, CItemQA& item)
{
    auto* images = dynamic_cast<CImageSwitchQA*>(&item);
    if (!images || !m_grid)
        return;
    if (!saving) {
        m_grid->ClearCells(false);
        EnsureGridRows(*m_grid, int(images->areas.size()));
        for (int i = 0; i < images->areas.size(); ++i) {
            const CItemAreaQA& area = images->areas[i];
            m_grid->SetCellText(i + 1, kFileColumn, area.source);
            m_grid->SetCellText(i + 1, kShapeColumn, area.shape);
            m_grid->SetCellText(i + 1, kCoordsColumn, area.coords);
            // The base picture in row 1 gets no right or wrong mark; rows 2 and later show 1 or 0.
            if (i > 0)
                m_grid->SetCellText(i + 1, kRightColumn, area.right ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return;
    }
    images->areas.clear();
    // Rows without a file are skipped, so an emptied row drops out and the rows below it move up
    // on the next load.
    for (int r = 1; r < m_grid->GetRowCount(); ++r) {
        const QString source = m_grid->GetItemText(r, kFileColumn);
        if (source.isEmpty())
            continue;
        CItemAreaQA area;
        area.source = source;
        area.shape = m_grid->GetItemText(r, kShapeColumn);
        area.coords = m_grid->GetItemText(r, kCoordsColumn);
        area.right = IsMarkedCell(m_grid->GetItemText(r, kRightColumn));
        images->areas.append(area);
    }
}

void CFormImageSel::OnNewImage()
{
    if (!m_grid)
        return;
    // The focus must be on a data row; the header and rows past the end are ignored.
    const int r = m_grid->GetFocusCell().row;
    if (r < 1 || r >= m_grid->GetRowCount())
        return;
    const CDatabaseQA* database = GetQuestionDatabase();
    const QString folder = database ? database->GetFolder() : QString();
    FileNameRequest request;
    request.open = true;
    request.filter = QtFileFilter(LoadResourceString(kPictureFilter));
    if (!folder.isEmpty())
        request.startFolder = folder + QStringLiteral("images");
    QString path;
    if (!MessageBoxPresenter::current().AskFileName(this, request, path) || path.isEmpty())
        return;
    QString name = path;
    // Relative to the database folder where MakeRelativePath succeeds, otherwise the full chosen
    // path; either way, the next line turns backslashes into forward slashes.
    if (folder.isEmpty() || !MakeRelativePath(name, folder, 0, false))
        name = path;
    name.replace(u'\\', u'/');
    m_grid->SetCellText(r, kFileColumn, name);
    // The picture's size is read from the full path, not from the relative name stored in the
    // cell.
    if (r == kBaseRow) {
        // Only the header is read: a huge picture is never decoded.
        const QSize size = QImageReader(path).size();
        if (size.isValid() && !size.isEmpty()) {
            m_grid->SetCellText(r, kShapeColumn, QStringLiteral("rect"));
            // For example, a 640×480 picture gives the shape rect with coordinates 0,0,640,480.
            m_grid->SetCellText(r, kCoordsColumn, QStringLiteral("0,0,%1,%2").arg(size.width()).arg(size.height()));
        }
    }
    // Marking the grid modified lets the change count as an edit, just like typing in a cell.
    m_grid->SetModified(true);
    m_grid->update();
    MarkModified();
}

void CFormImageSel::OnDeleteImage()
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    if (r < 1 || r >= m_grid->GetRowCount() || m_grid->GetItemText(r, kFileColumn).isEmpty())
        return;
    // Clears the file, shape and coordinate columns; the right-answer column keeps its text.
    for (int c = kFileColumn; c <= kCoordsColumn; ++c)
        m_grid->SetCellText(r, c, QString());
    UpdateData(true);
    UpdateData(false);
    MarkModified();
}
