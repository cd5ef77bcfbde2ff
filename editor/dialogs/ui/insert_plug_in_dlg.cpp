/*
 * Builds the plug-in dialog from its form. The file field browses with the media filter through
 * the browser handed in, and the alignment list takes the image alignment values. DoDataExchange
 * moves the file, alignment, width and height between the controls and the public members.
 */
#include "editor/dialogs/ui/insert_plug_in_dlg.h"

#include "editor/dialogs/ui/static_labels.h"
#include "editor/dialogs/image_values.h"
#include "editor/design/ui/size_unit_control.h"

#include "ui_insert_plug_in_dlg.h"

CInsertPlugInDlg::CInsertPlugInDlg(TableBrowseFunction browse, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::InsertPlugInDlg>())
{
    m_ui->setupUi(this);
    NameStaticLabels(*this);
    // The same values an image's alignment takes.
    m_ui->id451->addItems(ImageAlignValues());
    m_ui->id151->SetBrowseFile(IDS_MEDIA_FILTER, QString(), true);
    ConnectTableBrowse(m_ui->id151, browse, [] { return IDS_MEDIA_FILTER; });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CInsertPlugInDlg::~CInsertPlugInDlg() = default;

bool CInsertPlugInDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        dataSource = m_ui->id151->text();
        alignment = m_ui->id451->currentText();
    } else {
        m_ui->id151->setText(dataSource);
        // The alignment must match an entry exactly, case included; an unknown value makes
        // findText return -1, which qMax turns into the first entry.
        m_ui->id451->setCurrentIndex(qMax(0, m_ui->id451->findText(alignment, Qt::MatchFixedString | Qt::MatchCaseSensitive)));
    }
    DDX_SizeUnitRange(*this, saveAndValidate, 901, width, 0, 1000);
    DDX_SizeUnitRange(*this, saveAndValidate, 902, height, 0, 1000);
    return true;
}
