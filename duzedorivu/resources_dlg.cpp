/*
 * Edits the resource list of one question element: the text of each "resources/item" child, one
 * per row in the file column. OnInitDialog loads the rows. ValidateCellText, reached through the
 * grid's notifier, shortens paths that lie inside the database folder. On saving, DoDataExchange
 * rebuilds the list and merges it into the element, creating "resources" only when there are files
 * to store.
 */
#include "duzedorivu/resources_dlg.h"

#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/new_group_dlg.h"
#include "framework/core/file_path.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/layout_merge.h"
#include "model/questions/item_qa.h"

#include <QVBoxLayout>

namespace {
const QString kItem = QStringLiteral("item");
const QString kResources = QStringLiteral("resources");
constexpr uint32_t kLayout = 50;
} // namespace

CResourcesDlg::CResourcesDlg(const XmlNode& element, const QString& databaseFolder, QWidget* parent)
    : CDialog(kDialog, parent), m_element(element), m_folder(databaseFolder)
{
    setWindowTitle(QStringLiteral("Resources"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CExpandableGrid(0, 0, 0, 0, this);
    m_grid->setObjectName(ObjectNameOf(kGrid));
    // The grid's columns and titles come from layout resource 50, not from the zero counts given
    // to the constructor; the file column takes the spare width.
    m_grid->LoadFromResource(kLayout);
    m_grid->SetColumnTitles(kLayout);
    m_grid->StretchColumn = kFileColumn;
    m_grid->SetNotifier(this);
    m_grid->setMinimumSize(420, 260);
    layout->addWidget(m_grid, 1);
    AddOkCancelButtons(*this, *layout);
}

bool CResourcesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid->ClearCells(false);
    const XmlNodeList items = XmlSelectNodes(m_element, kResources + u'/' + kItem);
    const int32_t count = XmlGetLength(items);
    // The grid grows so that every item has a row. Row 0 holds no data, so item i goes to row i +
    // 1.
    if (count >= m_grid->GetRowCount())
        m_grid->ExpandRows(count - m_grid->GetRowCount() + 1);
    for (int32_t i = 0; i < count; ++i)
        m_grid->SetCellText(i + 1, kFileColumn, XmlGetText(XmlGetItem(items, i)));
    m_grid->update();
    return true;
}

bool CResourcesDlg::ValidateCellText(int, int, QString& text)
{
    // Inside the database folder the file is kept relative to it, with the
    // separator the database files use; a file elsewhere keeps its path.
    QString relative = text;
    // When the folder or the text is empty, or the relative conversion fails, the text stays as
    // typed. True is returned in every case, so no entry is rejected. A relative result such as
    // "img/a.png" is stored as "img\a.png".
    if (!m_folder.isEmpty() && !text.isEmpty() && MakeRelativePath(relative, m_folder, 0, false))
        text = relative.replace(u'/', u'\\');
    return true;
}

bool CResourcesDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate || m_element.isNull())
        return true;
    // The rows as a new version of the list; only what differs from the
    // file's goes into it, in the layout the file has.
    const XmlElement wanted = XmlCreateElement(XmlGetOwnerDocument(m_element), kResources);
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        const QString file = m_grid->GetItemText(row, kFileColumn);
        // Empty rows are skipped, and the remaining files keep their grid order.
        if (!file.isEmpty())
            XmlSetText(XmlAppendNewElement(wanted, kItem), file);
    }
    XmlNode resources = XmlSelectSingleNode(m_element, kResources);
    // No resources element is created for an empty list. An existing element is merged with
    // whatever the rows hold, even when they hold nothing.
    if (resources.isNull()) {
        if (!wanted.hasChildNodes())
            return true;
        resources = XmlCreateElement(XmlGetOwnerDocument(m_element), kResources);
        InsertKeepingLayout(m_element, resources, XmlNode());
    }
    MergeKeepingLayout(resources, wanted);
    return true;
}
