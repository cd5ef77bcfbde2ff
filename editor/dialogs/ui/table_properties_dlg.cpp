/*
 * Lays out the table, cell and row property dialogs in code with CTableDialogForm. Each dialog
 * moves its values to and from the attribute record it was given by reference, so a saving
 * exchange writes straight into the caller's record. Small helpers build the repeated controls
 * (background image, colours, sizes) and exchange a control by its identifier, and the text lists
 * get their entries in OnInitDialog. ConnectTableBrowse routes a browse field to the browser
 * handed in.
 */
#include "editor/dialogs/ui/table_properties_dlg.h"

#include "controls/widgets/color_control.h"
#include "editor/design/ui/page_dialog_data.h"
#include "editor/design/ui/size_unit_control.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "editor/dialogs/ui/table_dialog_form.h"
#include "framework/widgets/browse_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Text lists of the dialogs, the first entry empty.
const char* const kTableAlignList = ";left;center;right";
const char* const kTableVAlignList = ";middle;baseline;bottom;top";
const char* const kFrameList = ";void;above;below;border;box;hsides;lhs;rhs;vsides";
const char* const kRulesList = ";all;cols;groups;none;rows";

// The background image field 151, which browses with the image filter through the given browser.
CBrowseEdit* addBackground(CTableDialogForm& form, const TableBrowseFunction& browse)
{
    auto* edit = form.Add(151, QStringLiteral("&Image:"), new CBrowseEdit(form.Parent()));
    edit->SetBrowseFile(IDS_FILTER_IMAGES, QString(), true);
    ConnectTableBrowse(edit, browse, [] { return IDS_FILTER_IMAGES; });
    return edit;
}

void addColor(CTableDialogForm& form, uint32_t id, const QString& label)
{
    auto* color = form.Add(id, label, new CHtmlColorControl(form.Parent()));
    // Its list carries the number 451 of its own dialog; here 451 is the
    // alignment list, which lookups by number must find.
    color->ComboBox()->setObjectName(QStringLiteral("colorList"));
}

void addSize(CTableDialogForm& form, uint32_t id, const QString& label)
{
    form.Add(id, label, new CSizeUnitControl(form.Parent()));
}

// Each exchange helper looks its control up by identifier, so the identifier has to be one the
// constructor added as that type.
void exchangeText(CDialog& dialog, bool save, uint32_t id, QString& text)
{
    auto* edit = dialog.Item<QLineEdit>(id);
    if (save)
        text = edit->text();
    else
        edit->setText(text);
}

// interpretText takes in text still being typed into the spin box before its value is read.
void exchangeSpin(CDialog& dialog, bool save, uint32_t id, int32_t& value)
{
    auto* spin = dialog.Item<QSpinBox>(id);
    if (save) {
        spin->interpretText();
        value = spin->value();
    } else {
        spin->setValue(value);
    }
}

void exchangeIndex(CDialog& dialog, bool save, uint32_t id, int& index)
{
    auto* list = dialog.Item<QComboBox>(id);
    // On save, no selection (-1) is stored as 0, the first entry; loading sets the stored index as
    // it is.
    if (save)
        index = std::max(list->currentIndex(), 0);
    else
        list->setCurrentIndex(index);
}

// The three border colours always sit in the colour controls 901, 902 and 903.
void exchangeBorderColors(CDialog& dialog, bool save, QString& color, QString& dark, QString& light)
{
    DDX_HtmlColorControl(dialog, save, 901, color);
    DDX_HtmlColorControl(dialog, save, 902, dark);
    DDX_HtmlColorControl(dialog, save, 903, light);
}

// The cell and row dialogs' alignment lists (451, 452) and apply-to list (453).
void fillAlignmentAndApplyTo(CDialog& dialog, uint32_t applyToEntries)
{
    FillComboFromList(dialog, 451, QLatin1String(kTableAlignList));
    FillComboFromList(dialog, 452, QLatin1String(kTableVAlignList));
    FillComboFromResource(dialog, 453, applyToEntries);
}

} // namespace

void ConnectTableBrowse(CBrowseEdit* edit, const TableBrowseFunction& browse, std::function<uint32_t()> filterId)
{
    // Only the browse notification is handled. The filter is asked for at each browse, and the
    // field's text changes only when the browser reports a choice. The notification is answered
    // either way, so the field's own file dialog never opens.
    QObject::connect(edit, &CBrowseEdit::notify, edit,
                     [browse, filterId = std::move(filterId)](CBrowseEditNotify& record, int& reply) {
                         if (record.code != BEN_BROWSE)
                             return;
                         QString path = record.text;
                         if (browse && browse(path, filterId()))
                             record.text = path;
                         reply = 1;
                     });
}

CTablePropertiesDlg::CTablePropertiesDlg(CTableAttributes& attributes, TableBrowseFunction browse, QWidget* parent)
    : CDialog(IDD, parent)
    , m_attributes(attributes)
{
    CTableDialogForm form(*this);
    // The Background and Border groups come first, then the size, alignment, padding and spacing
    // rows in the main grid.
    form.BeginGroup(QStringLiteral("Background"));
    addBackground(form, browse);
    addColor(form, 904, QStringLiteral("&Color:"));
    form.EndGroup();
    form.BeginGroup(QStringLiteral("Border"));
    form.Add(152, QStringLiteral("Border size:"), new QLineEdit(form.Parent()));
    form.AddList(452, QStringLiteral("&Border:"));
    form.AddList(453, QStringLiteral("Grid:"));
    addColor(form, 901, QStringLiteral("&Color:"));
    addColor(form, 902, QStringLiteral("Dark color:"));
    addColor(form, 903, QStringLiteral("Bright color:"));
    form.EndGroup();
    addSize(form, 905, QStringLiteral("&Width:"));
    addSize(form, 906, QStringLiteral("Heigh&t:"));
    form.AddList(451, QStringLiteral("A&lignment:"));
    addSize(form, 907, QStringLiteral("Padding:"));
    addSize(form, 908, QStringLiteral("&Spacing:"));
}

bool CTablePropertiesDlg::OnInitDialog()
{
    // The lists are filled before the base OnInitDialog, so their entries are there when values
    // are loaded into them.
    FillComboFromList(*this, 452, QLatin1String(kFrameList));
    FillComboFromList(*this, 453, QLatin1String(kRulesList));
    FillComboFromList(*this, 451, QLatin1String(kTableAlignList));
    return CDialog::OnInitDialog();
}

bool CTablePropertiesDlg::DoDataExchange(bool save)
{
    CTableAttributes& a = m_attributes;
    exchangeText(*this, save, 151, a.background);
    DDX_HtmlColorControl(*this, save, 904, a.bgColor);
    exchangeText(*this, save, 152, a.border);
    // Frame, rules and alignment are exchanged by text. A value that none of the entries begins
    // with is added to its list rather than lost; for example, a frame of dotted becomes a new
    // entry.
    ExchangeListText(Item<QComboBox>(452), save, a.frame);
    ExchangeListText(Item<QComboBox>(453), save, a.rules);
    exchangeBorderColors(*this, save, a.borderColor, a.borderColorDark, a.borderColorLight);
    // Width, height, padding and spacing each pass the range 0 to 1000 to DDX_SizeUnitRange.
    DDX_SizeUnitRange(*this, save, 905, a.width, 0, 1000);
    DDX_SizeUnitRange(*this, save, 906, a.height, 0, 1000);
    ExchangeListText(Item<QComboBox>(451), save, a.align);
    DDX_SizeUnitRange(*this, save, 907, a.cellpadding, 0, 1000);
    DDX_SizeUnitRange(*this, save, 908, a.cellspacing, 0, 1000);
    return true;
}

CCellPropertiesDlg::CCellPropertiesDlg(CCellAttributes& attributes, TableBrowseFunction browse, QWidget* parent)
    : CDialog(IDD, parent)
    , m_attributes(attributes)
{
    CTableDialogForm form(*this);
    form.BeginGroup(QStringLiteral("Background"));
    addBackground(form, browse);
    addColor(form, 904, QStringLiteral("&Color:"));
    form.EndGroup();
    form.BeginGroup(QStringLiteral("Border"));
    addColor(form, 901, QStringLiteral("&Color:"));
    addColor(form, 902, QStringLiteral("Dark color:"));
    addColor(form, 903, QStringLiteral("Bright color:"));
    form.EndGroup();
    form.BeginGroup(QStringLiteral("Span"));
    // The span spin boxes run from 0 to 1000, so a span of 0 can be entered.
    form.AddSpin(154, QStringLiteral("&Columns:"), 0, 1000);
    form.AddSpin(155, QStringLiteral("&Rows:"), 0, 1000);
    form.EndGroup();
    // A null label puts the check box at column 0 across both columns, with its own text as its
    // caption.
    form.Add(301, QString(), new QCheckBox(QStringLiteral("No word wrap"), form.Parent()));
    addSize(form, 905, QStringLiteral("&Width:"));
    addSize(form, 906, QStringLiteral("Heigh&t"));
    form.BeginGroup(QStringLiteral("Alignment"));
    form.AddList(451, QStringLiteral("Relative:"));
    form.AddList(452, QStringLiteral("Vertical:"));
    form.EndGroup();
    form.AddList(453, QStringLiteral("Apply to:"));
}

bool CCellPropertiesDlg::OnInitDialog()
{
    // Both alignment lists take the fixed text lists; the apply-to list takes the cell entries of
    // the resource string.
    fillAlignmentAndApplyTo(*this, IDS_CELL_APPLY_TO);
    return CDialog::OnInitDialog();
}

bool CCellPropertiesDlg::DoDataExchange(bool save)
{
    CCellAttributes& a = m_attributes;
    exchangeText(*this, save, 151, a.background);
    DDX_HtmlColorControl(*this, save, 904, a.bgColor);
    exchangeBorderColors(*this, save, a.borderColor, a.borderColorDark, a.borderColorLight);
    exchangeSpin(*this, save, 154, a.colSpan);
    exchangeSpin(*this, save, 155, a.rowSpan);
    // The no-wrap check box 301 is exchanged directly, without a helper.
    if (save)
        a.noWrap = Item<QCheckBox>(301)->isChecked();
    else
        Item<QCheckBox>(301)->setChecked(a.noWrap);
    DDX_SizeUnitRange(*this, save, 905, a.width, 0, 1000);
    DDX_SizeUnitRange(*this, save, 906, a.height, 0, 1000);
    ExchangeListText(Item<QComboBox>(451), save, a.align);
    ExchangeListText(Item<QComboBox>(452), save, a.vAlign);
    // m_applyTo is the position in the apply-to list, not its text.
    exchangeIndex(*this, save, 453, m_applyTo);
    return true;
}

// The row dialog has no background image, so it needs no browser.
CRowPropertiesDlg::CRowPropertiesDlg(CRowAttributes& attributes, QWidget* parent)
    : CDialog(IDD, parent)
    , m_attributes(attributes)
{
    CTableDialogForm form(*this);
    form.AddList(451, QStringLiteral("A&lignment:"));
    form.AddList(452, QStringLiteral("&Vertical Alignment:"));
    addSize(form, 905, QStringLiteral("Heigh&t:"));
    addColor(form, 904, QStringLiteral("Ba&ckground:"));
    addColor(form, 901, QStringLiteral("&Border:"));
    addColor(form, 902, QStringLiteral("Dark border:"));
    addColor(form, 903, QStringLiteral("Bright border:"));
    form.AddList(453, QStringLiteral("Apply to:"));
}

bool CRowPropertiesDlg::OnInitDialog()
{
    fillAlignmentAndApplyTo(*this, IDS_ROW_APPLY_TO);
    return CDialog::OnInitDialog();
}

bool CRowPropertiesDlg::DoDataExchange(bool save)
{
    CRowAttributes& a = m_attributes;
    ExchangeListText(Item<QComboBox>(451), save, a.align);
    ExchangeListText(Item<QComboBox>(452), save, a.vAlign);
    // Unlike the sizes in the other dialogs, the row height is exchanged without a range.
    DDX_SizeUnit(*this, save, 905, a.height);
    DDX_HtmlColorControl(*this, save, 904, a.bgColor);
    exchangeBorderColors(*this, save, a.borderColor, a.borderColorDark, a.borderColorLight);
    exchangeIndex(*this, save, 453, m_applyTo);
    return true;
}
