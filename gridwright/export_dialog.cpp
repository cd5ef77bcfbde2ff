/*
 * Edits a CExport in place through a reference. Each control action writes the user's choice into
 * the CExport and then refreshes the controls with UpdateData(false). When loading, DoDataExchange
 * fills the controls from the selected format and the destination. On OK it stores the format, the
 * destination and the file name; the name is checked only for the file destination. The size
 * settings button hands the selected format to EditExportFormatSettings.
 */
#include "gridwright/export_dialog.h"

#include "framework/widgets/browse_edit.h"
#include "framework/widgets/data_exchange.h"
#include "gridwright/exp_size_dialog.h"
#include "gridwright/model/export.h"
#include "platform/classlib/message_box.h"
#include "ui_export_dialog.h"

CExportDialog::CExportDialog(CExport& settings, QWidget* parent)
    : CDialog(IDD, parent)
    , m_export(settings)
    , m_ui(std::make_unique<Ui::ExportDialog>())
{
    m_ui->setupUi(this);
    for (QWidget* text : std::initializer_list<QWidget*>{m_ui->formatLabel, m_ui->destinationGroup})
        text->setObjectName(ObjectNameOf(0xFFFF));
    // This first browse setup has no filter; each loading exchange replaces it with the selected
    // format's filter.
    m_ui->id151->SetBrowseFile(0, QString(), false);
    connect(m_ui->id351, &QRadioButton::clicked, this, [this] { OnDestination(0); });
    connect(m_ui->id352, &QRadioButton::clicked, this, [this] { OnDestination(1); });
    connect(m_ui->id451, &QComboBox::activated, this, [this](int index) { OnFormatChosen(index); });
    connect(m_ui->id201, &QPushButton::clicked, this, [this] { OnSettings(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CExportDialog::~CExportDialog() = default;

bool CExportDialog::OnInitDialog()
{
    m_ui->id451->clear();
    // Combo rows follow the format order, so a row index is a format index.
    for (int i = 0; i < m_export.GetFormatCount(); ++i)
        m_ui->id451->addItem(CExportFormat::DisplayNameOf(LoadResourceString(m_export.GetFormat(i).m_nFilterId)));
    return CDialog::OnInitDialog();
}

bool CExportDialog::DoDataExchange(bool save)
{
    // This reference is taken before the save branch can change m_nSelectedFormat, which is why
    // that branch looks the format up again as chosen.
    CExportFormat& format = m_export.GetSelectedFormat();
    if (!save) {
        m_ui->id451->setCurrentIndex(m_export.m_nSelectedFormat);
        m_ui->id351->setChecked(m_export.m_nDestination == 0);
        m_ui->id352->setChecked(m_export.m_nDestination == 1);
        m_ui->id201->setEnabled(format.m_bHasSettings != 0);
        // Destination 1 is a file; destination 0 leaves the name and browse controls disabled.
        const bool toFile = m_export.m_nDestination == 1;
        m_ui->id101->setEnabled(toFile);
        m_ui->id151->setEnabled(toFile);
        m_ui->id151->setText(format.m_strFileName);
        // The browse button's dialog offers the selected format's files.
        const QString filter = LoadResourceString(format.m_nFilterId);
        m_ui->id151->SetBrowseFile(format.m_nFilterId, CExportFormat::DefaultExtensionOf(filter), false);
        return true;
    }
    // A current index of -1 (no row) keeps the previous selection.
    if (m_ui->id451->currentIndex() >= 0)
        m_export.m_nSelectedFormat = m_ui->id451->currentIndex();
    m_export.m_nDestination = m_ui->id352->isChecked() ? 1 : 0;
    CExportFormat& chosen = m_export.GetSelectedFormat();
    QString name = m_ui->id151->text();
    // Only a file destination validates the name, but the text is stored for the chosen format
    // either way.
    if (m_export.m_nDestination == 1 && !DDV_FileName(true, name, false, m_ui->id151))
        return false;
    chosen.m_strFileName = name;
    return true;
}

void CExportDialog::OnDestination(int destination)
{
    m_export.m_nDestination = destination;
    // Writing the model first and then reloading the controls enables or disables the file fields
    // at once.
    UpdateData(false);
}

void CExportDialog::OnFormatChosen(int index)
{
    // An out-of-range row leaves the selection unchanged and only refreshes the controls.
    if (index >= 0 && index < m_export.GetFormatCount())
        m_export.m_nSelectedFormat = index;
    UpdateData(false);
}

void CExportDialog::OnSettings()
{
    // The result is ignored, because the sizes live in the format and none of this dialog's
    // controls shows them; focus then returns to the format list.
    EditExportFormatSettings(m_export.GetSelectedFormat(), this);
    m_ui->id451->setFocus();
}
