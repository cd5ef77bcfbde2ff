/*
 * Edits a question's material list in a grid and manages named lists stored in the database.
 * OnInitDialog puts "<custom>" first in the combo, then each named list's desc in document order,
 * so combo index i above 0 maps to the (i-1)th named list. The question's own material is then
 * written into the grid. Choosing a list writes its items into the grid, Save reads the grid into
 * a new named list, and Delete removes the selected one. OK merges the filled rows into the
 * question's material element.
 */
#include "duzedorivu/material_dlg.h"

#include "duzedorivu/forms/button_group.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/new_group_dlg.h"
#include "controls/widgets/line_input_dlg.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/layout_merge.h"
#include "model/questions/database_qa.h"
#include "model/questions/item_qa.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString kItem = QStringLiteral("item");
const QString kMaterial = QStringLiteral("material");
const QString kIdent = QStringLiteral("ident");
const QString kCount = QStringLiteral("count");
const QString kDesc = QStringLiteral("desc");
const QString kCustom = QStringLiteral("<custom>");
constexpr uint32_t kLayout = 49;
constexpr uint32_t kButtonBitmap = 25;
constexpr uint32_t kButtonTips = 340;
constexpr uint32_t kTemplateTitle = 338;
constexpr uint32_t kListNamePrompt = 339;

// Accepts "1" or "true" in any casing; anything else, including a missing attribute, counts as
// false.
bool isTrue(const QString& value)
{
    return value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

CMaterialDlg::CMaterialDlg(CDatabaseQA& database, const XmlNode& element, QWidget* parent)
    : CDialog(kDialog, parent), m_database(database), m_element(element)
{
    setWindowTitle(QStringLiteral("Material"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_lists = new QComboBox(this);
    m_lists->setObjectName(ObjectNameOf(kListCombo));
    m_lists->setMinimumWidth(240);
    m_buttons = new CButtonGroup(2, kButtonBitmap, kSaveList, kButtonTips, this);
    m_buttons->setObjectName(ObjectNameOf(kButtons));
    m_buttons->setFixedSize(60, 24);
    top->addWidget(m_lists, 1);
    top->addWidget(m_buttons);
    layout->addLayout(top);
    m_grid = new CExpandableGrid(0, 0, 0, 0, this);
    m_grid->setObjectName(ObjectNameOf(kGrid));
    m_grid->LoadFromResource(kLayout);
    m_grid->SetColumnTitles(kLayout);
    m_grid->StretchColumn = kNameColumn;
    m_grid->setMinimumSize(460, 260);
    layout->addWidget(m_grid, 1);
    AddOkCancelButtons(*this, *layout);

    // activated fires only on a user's choice, so the setCurrentIndex calls in OnInitDialog and
    // OnDeleteList load nothing.
    connect(m_lists, &QComboBox::activated, this, [this](int index) { LoadList(index); });
    OnCommand(kSaveList, [this] { OnSaveList(); });
    OnCommand(kDeleteList, [this] { OnDeleteList(); });
}

bool CMaterialDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_lists->clear();
    m_lists->addItem(kCustom);
    const XmlNodeList lists = XmlSelectNodes(m_database.document, QStringLiteral("/questestinterop/matcol/material"));
    for (int32_t i = 0; i < XmlGetLength(lists); ++i)
        m_lists->addItem(XmlGetAttribute(XmlGetItem(lists, i), kDesc));
    m_lists->setCurrentIndex(0);
    // Written in append mode, so it fills free rows and clears nothing.
    const XmlNode own = XmlSelectSingleNode(m_element, kMaterial);
    if (!own.isNull())
        WriteItems(own, true);
    return true;
}

XmlNode CMaterialDlg::NamedList(int index) const
{
    // Lists go by position: a list may well be named "<custom>" too.
    if (index < 1)
        return {};
    const XmlNodeList lists = XmlSelectNodes(m_database.document, QStringLiteral("/questestinterop/matcol/material"));
    return XmlGetItem(lists, index - 1);
}

// Column 0 is not looked at: a row is free when ident, name and count are all empty.
bool CMaterialDlg::RowIsFree(int row) const
{
    for (int col : {kIdentColumn, kNameColumn, kCountColumn}) {
        if (!m_grid->GetItemText(row, col).isEmpty())
            return false;
    }
    return true;
}

// Row 0 is never written. Example: rows 0 to 3 with only row 2 filled, appending three items fills
// row 1, skips to row 3, then grows the grid by one row for row 4.
void CMaterialDlg::WriteItems(const XmlNode& list, bool append)
{
    if (!append)
        m_grid->ClearCells(false);
    int row = 1;
    const XmlNodeList items = XmlSelectNodes(list, kItem);
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        // Only free rows take an entry, so no row already there is lost.
        while (row < m_grid->GetRowCount() && !RowIsFree(row))
            ++row;
        if (row >= m_grid->GetRowCount())
            m_grid->ExpandRows(row - m_grid->GetRowCount() + 1);
        const XmlNode item = XmlGetItem(items, i);
        m_grid->SetCellText(row, kIdentColumn, XmlGetAttribute(item, kIdent));
        m_grid->SetCellText(row, kNameColumn, XmlGetText(item));
        m_grid->SetCellText(row, kCountColumn, XmlGetAttribute(item, kCount));
        ++row;
    }
    m_grid->update();
}

void CMaterialDlg::ReadItems(const XmlNode& list)
{
    // Free rows are skipped, so a gap between filled rows produces no empty item.
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        if (RowIsFree(row))
            continue;
        const XmlNode item = XmlAppendNewElement(list, kItem);
        XmlSetAttribute(item, kIdent, m_grid->GetItemText(row, kIdentColumn));
        XmlSetText(item, m_grid->GetItemText(row, kNameColumn));
        XmlSetAttribute(item, kCount, m_grid->GetItemText(row, kCountColumn));
    }
}

void CMaterialDlg::LoadList(int index)
{
    const XmlNode list = NamedList(index);
    if (list.isNull())
        return;
    WriteItems(list, isTrue(XmlGetAttribute(list, QStringLiteral("add"))));
}

void CMaterialDlg::OnSaveList()
{
    QString name;
    // A cancelled prompt or an empty name saves nothing.
    if (!ShowLineInputDialog(kTemplateTitle, kListNamePrompt, name, this) || name.isEmpty())
        return;
    const XmlNode root = m_database.GetRoot();
    if (root.isNull())
        return;
    // A new list is always appended, even when one of the same name exists, so names can repeat.
    const XmlNode collection = XmlSelectOrAppendChild(root, QStringLiteral("matcol"), true);
    const XmlNode list = XmlAppendNewElement(collection, kMaterial);
    XmlSetAttribute(list, kDesc, name);
    if (name.startsWith(u'+'))
        XmlSetAttribute(list, QStringLiteral("add"), QStringLiteral("1"));
    ReadItems(list);
    m_lists->addItem(name);
    m_database.modified = true;
}

void CMaterialDlg::OnDeleteList()
{
    // Index 0 ("<custom>") and no selection (-1) both give a null list, so nothing is deleted.
    const int index = m_lists->currentIndex();
    const XmlNode list = NamedList(index);
    if (list.isNull())
        return;
    XmlRemoveChild(XmlGetParentNode(list), list);
    m_lists->removeItem(index);
    m_lists->setCurrentIndex(0);
    m_database.modified = true;
}

bool CMaterialDlg::DoDataExchange(bool saveAndValidate)
{
    // Loading does nothing here because OnInitDialog fills the grid; without a question element,
    // OK stores nothing.
    if (!saveAndValidate || m_element.isNull())
        return true;
    // The rows as a new version of the list; only what differs from the
    // file's goes into it, in the layout the file has.
    const XmlElement wanted = XmlCreateElement(XmlGetOwnerDocument(m_element), kMaterial);
    ReadItems(wanted);
    // A question without material first gets an empty one inserted, so the merge always has a
    // target.
    XmlNode own = XmlSelectSingleNode(m_element, kMaterial);
    if (own.isNull()) {
        own = XmlCreateElement(XmlGetOwnerDocument(m_element), kMaterial);
        InsertKeepingLayout(m_element, own, XmlNode());
    }
    MergeKeepingLayout(own, wanted);
    return true;
}
