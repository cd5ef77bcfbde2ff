/*
 * Shows the metadata of the database root in a property grid whose rows come from the
 * configuration's "/Config/Common/Database" node. The constructor only lays out the grid and a
 * single OK button. OnInitDialog fills the grid and registers the dialog as the grid's change
 * notifier, which is how rows reach DoPropertyExchange and, through it, ExchangeMetadata against
 * the root.
 */
#include "duzedorivu/database_properties.h"

#include "duzedorivu/metadata_exchange.h"
#include "controls/propgrid/xml_property_grid.h"
#include "framework/core/com_exception.h"
#include "model/course/templates.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/message_box.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CDatabaseProperties::CDatabaseProperties(CDatabaseQA& database, const CTemplates* config, QWidget* parent)
    : CDialog(kDialog, parent), m_database(database), m_config(config)
{
    setWindowTitle(QStringLiteral("Database Properties"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CXmlPropertyGrid(this);
    m_grid->setObjectName(ObjectNameOf(kGrid));
    m_grid->EnableHeaderCtrl(true, QStringLiteral("Property"), QStringLiteral("Value"));
    m_grid->setMinimumSize(420, 300);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(ObjectNameOf(IDOK));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    layout->addWidget(buttons);
}

bool CDatabaseProperties::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With no configuration, or one that is not loaded, the grid gets no rows and no notifier.
    if (m_config && m_config->IsLoaded()) {
        m_grid->SetChangeNotifier(this);
        m_grid->BuildFromNode(m_config->Document(), QStringLiteral("/Config/Common/Database"), false);
        m_grid->UpdateAllValues();
    }
    return true;
}

void CDatabaseProperties::DoPropertyExchange(CGridProperty* property)
{
    const XmlNode root = m_database.GetRoot();
    // A database without a root has nothing to exchange with, so the row is left alone.
    if (root.isNull())
        return;
    try {
        ExchangeMetadata(m_database, property, root);
    } catch (const CComException&) {
        // A stored value the row cannot take leaves the row as it is.
    }
}
