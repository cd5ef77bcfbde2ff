/*
 * Shows the snippets of a CSnippetList in a combo box, and the chosen snippet's long description
 * and parameters in an XML property grid placed where the form's control 901 stands. Changing the
 * selection reloads the grid through showSnippet. Saving reads each grid property's formatted
 * value and stores the values at the chosen snippet, where showSnippet finds them again as the
 * parameter items' value attributes.
 */
#include "editor/dialogs/ui/insert_snippet_dlg.h"

#include "editor/dialogs/ui/static_labels.h"
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "platform/classlib/control_class.h"

#include "ui_insert_snippet_dlg.h"

CInsertSnippetDlg::CInsertSnippetDlg(CSnippetList& snippets, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::InsertSnippetDlg>())
    , m_snippets(snippets)
{
    m_ui->setupUi(this);
    m_grid = new CXmlPropertyGrid(this);
    m_grid->EnableHeaderCtrl(true, QStringLiteral("Property"), QStringLiteral("Value"));
    CreateFromDlgItem(this, 901, m_grid);
    NameStaticLabels(*this);
    connect(m_ui->id451, &QComboBox::currentIndexChanged, this, [this] { showSnippet(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CInsertSnippetDlg::~CInsertSnippetDlg() = default;

bool CInsertSnippetDlg::OnInitDialog()
{
    {
        // Signals are blocked while the list is filled, so showSnippet does not run for each added
        // item; it runs once afterwards.
        const QSignalBlocker quiet(m_ui->id451);
        m_ui->id451->clear();
        for (int i = 0; i < m_snippets.Count(); ++i)
            m_ui->id451->addItem(m_snippets.ShortDescription(i));
        m_ui->id451->setCurrentIndex(m_snippets.Count() > 0 ? 0 : -1);
    }
    showSnippet();
    return CDialog::OnInitDialog();
}

void CInsertSnippetDlg::showSnippet()
{
    const int index = m_ui->id451->currentIndex();
    if (index < 0)
        return;
    m_ui->id101->setText(m_snippets.LongDescription(index));
    m_grid->ResetContent();
    m_grid->LoadElement(m_snippets.Parameters(index));
    // The values kept from an earlier use of the snippet in this run.
    const std::vector<XmlNode> items = m_snippets.ParameterItems(index);
    // Stored values are laid on the grid by position, up to the shorter of the two lists: with
    // three properties and two items, only the first two properties get values.
    for (int i = 0; i < m_grid->GetPropertyCount() && i < int(items.size()); ++i) {
        if (const std::optional<QString> value = items[size_t(i)].attribute(QStringLiteral("value")))
            m_grid->GetProperty(i)->SetValue(CPropVariant::Text(*value));
    }
}

bool CInsertSnippetDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        if (m_ui->id451->currentIndex() != selectedIndex && selectedIndex < m_ui->id451->count())
            m_ui->id451->setCurrentIndex(selectedIndex);
        return true;
    }
    // An edit still open in the grid is ended first, so its value is among those read below.
    m_grid->EndEditItem(true);
    selectedIndex = m_ui->id451->currentIndex();
    QStringList values;
    for (int i = 0; i < m_grid->GetPropertyCount(); ++i)
        values << m_grid->GetProperty(i)->FormatProperty();
    m_snippets.StoreValues(selectedIndex, values);
    return true;
}
