/*
 * Runs the Image dialog over its public values record. DoDataExchange copies values into the
 * controls and back. Each event that may change the picture (a browse, a typed file name, the size
 * check box) reads the controls, lets TakeNaturalImageSize take the picture's size into values
 * using the page folder, and shows the controls again. The width and height fields are enabled
 * only while the size is specified.
 */
#include "editor/dialogs/ui/edit_image_dlg.h"

#include "editor/dialogs/ui/static_labels.h"
#include "editor/design/ui/size_unit_control.h"
#include "platform/classlib/message_box.h"

#include "ui_edit_image_dlg.h"

CEditImageDlg::CEditImageDlg(uint8_t mode, const QString& pageFolder, TableBrowseFunction browse, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::EditImageDlg>())
    , m_pageFolder(pageFolder)
    , m_mode(mode)
{
    m_ui->setupUi(this);
    NameStaticLabels(*this);
    m_ui->id151->SetBrowseFile(IDS_IMAGE_FILTER, QString(), true);
    ConnectTableBrowse(
        m_ui->id151,
        [this, browse](QString& path, uint32_t filterId) {
            // With no browse function, or a browse that returns false, the dialog stays as it was
            // and the browse reports false.
            if (!browse || !browse(path, filterId))
                return false;
            // A new picture shows its own size.
            m_ui->id301->setChecked(false);
            // The read comes after the box is cleared, so values.specifySize is false and the
            // natural size is taken. The path is set after the read, because the read would
            // otherwise overwrite it with the field's old text.
            UpdateData(true);
            values.src = path;
            TakeNaturalImageSize(values, m_pageFolder);
            UpdateData(false);
            return true;
        },
        [] { return IDS_IMAGE_FILTER; });
    connect(m_ui->id301, &QCheckBox::clicked, this, [this] { refreshSize(); });
    // A file name typed in shows its picture's size too.
    connect(m_ui->id151, &QLineEdit::editingFinished, this, [this] { refreshSize(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CEditImageDlg::~CEditImageDlg() = default;

bool CEditImageDlg::OnInitDialog()
{
    m_ui->id451->clear();
    m_ui->id451->addItems(LoadResourceString(IDS_ALIGNMENTS).split(u';'));
    TakeNaturalImageSize(values, m_pageFolder);
    return CDialog::OnInitDialog();
}

void CEditImageDlg::refreshSize()
{
    UpdateData(true);
    TakeNaturalImageSize(values, m_pageFolder);
    UpdateData(false);
}

bool CEditImageDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_ui->id151->setText(values.src);
        m_ui->id152->setText(values.title);
        m_ui->id153->setText(values.alt);
        m_ui->id451->setCurrentIndex(values.alignIndex);
        m_ui->id301->setChecked(values.specifySize);
    } else {
        values.src = m_ui->id151->text();
        values.title = m_ui->id152->text();
        values.alt = m_ui->id153->text();
        // An empty alignment list gives currentIndex -1, and qMax keeps alignIndex at 0 or above.
        values.alignIndex = qMax(0, m_ui->id451->currentIndex());
        values.specifySize = m_ui->id301->isChecked();
    }
    // The size fields go both ways after the branch, each with its own range: border 0 to 100,
    // width and height 0 to 10000, spacing 0 to 1000.
    DDX_SizeUnitRange(*this, saveAndValidate, 903, values.border, 0, 100);
    DDX_SizeUnitRange(*this, saveAndValidate, 901, values.width, 0, 10000);
    DDX_SizeUnitRange(*this, saveAndValidate, 902, values.height, 0, 10000);
    DDX_SizeUnitRange(*this, saveAndValidate, 904, values.hspace, 0, 1000);
    DDX_SizeUnitRange(*this, saveAndValidate, 905, values.vspace, 0, 1000);
    if (!saveAndValidate) {
        // Width (901) and height (902) can be typed only while the size is specified; a save
        // leaves their enabled state as it is.
        for (const uint32_t id : {901u, 902u}) {
            if (QWidget* field = GetDlgItem(id))
                field->setEnabled(values.specifySize);
        }
    }
    return true;
}
