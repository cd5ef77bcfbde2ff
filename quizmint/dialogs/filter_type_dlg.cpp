/*
 * Hosts the filter masks in a property grid that OnInitDialog builds from the configuration's
 * filter description. The grid calls back through IPropertyChangeNotifier, and ExchangeProperty
 * routes each row to the bit of the mask its identifier selects. Select and Deselect set rows and
 * push them through the same change path.
 */
#include "quizmint/dialogs/filter_type_dlg.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/grid_property_check.h"
#include "controls/propgrid/xml_property_grid.h"
#include "quizmint/dialogs/dialog_ids.h"

#include "ui_filter_type_dlg.h"

#include <QLayout>

CFilterTypeDlg::CFilterTypeDlg(const CExamFilter& filter, const XmlNode& configuration, QWidget* parent)
    : CDialog(IDD_FILTER_TYPE, parent)
    , m_filter(filter)
    , m_ui(std::make_unique<Ui::FilterTypeDlg>())
    , m_configuration(configuration)
{
    m_ui->setupUi(this);
    connect(m_ui->id201, &QPushButton::clicked, this, [this] { OnSelect(); });
    connect(m_ui->id202, &QPushButton::clicked, this, [this] { OnDeselect(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CFilterTypeDlg::~CFilterTypeDlg()
{
    // The grid exchanges with this object while it goes.
    if (m_grid)
        m_grid->SetChangeNotifier(nullptr);
}

bool CFilterTypeDlg::OnInitDialog()
{
    // The guard keeps a second OnInitDialog from building another grid.
    if (!m_grid) {
        // The grid takes the placeholder's place, size and identifier.
        QWidget* placeholder = m_ui->id601;
        m_grid = new CXmlPropertyGrid(this);
        m_grid->setMinimumSize(placeholder->minimumSize());
        // replaceWidget returns the placeholder's layout item, which the layout no longer owns, so
        // it is deleted along with the placeholder.
        delete layout()->replaceWidget(placeholder, m_grid);
        delete placeholder;
        // The form's pointer is cleared so that nothing reaches the deleted placeholder.
        m_ui->id601 = nullptr;
        m_grid->setObjectName(ObjectNameOf(601));
        m_grid->EnableHeaderCtrl(true, QStringLiteral("Property"), QStringLiteral("Value"));
        // The values are check boxes; the names want the room.
        m_grid->SetLeftColumnWidth(m_grid->minimumWidth() * 3 / 5);
        if (!m_configuration.isNull())
            m_grid->BuildFromNode(m_configuration, QStringLiteral("/Config/filter"));
        m_grid->SetChangeNotifier(this);
        m_grid->UpdateAllValues();
    }
    return CDialog::OnInitDialog();
}

void CFilterTypeDlg::ExchangeProperty(CGridProperty* property)
{
    if (!property)
        return;
    // Identifiers 100 and 101 map to bits 0 and 1 of metadataType; the other masks are exchanged
    // by ranges based at 200, 300, 400 and 1000.
    ExchangeFlagBit(property, 100, m_filter.metadataType, 0);
    ExchangeFlagBit(property, 101, m_filter.metadataType, 1);
    ExchangeFlagRange(property, 200, m_filter.category);
    ExchangeFlagRange(property, 300, m_filter.severityBand);
    ExchangeFlagRange(property, 400, m_filter.system);
    ExchangeFlagRange(property, 1000, m_filter.questionType);
}

void CFilterTypeDlg::SetExpandedRows(bool ticked)
{
    if (!m_grid)
        return;
    for (CGridProperty* group : m_grid->Properties()) {
        if (!group->IsExpanded())
            continue;
        for (int k = 0; k < group->GetSubItemsCount(); ++k) {
            // Only a check row has a tick to set; the grid's change handling
            // carries it into the masks as a click would.
            auto* row = dynamic_cast<CGridPropertyCheck*>(group->GetSubItem(k));
            if (!row)
                continue;
            CPropVariant value = row->GetValue();
            // Only the boolean part of the value changes; the rest of the variant is kept.
            value.boolVal = ticked ? 1 : 0;
            row->SetValue(value);
            m_grid->OnPropertyChanged(row);
        }
    }
    m_grid->viewport()->update();
    update();
}
