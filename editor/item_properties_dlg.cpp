/*
 * Exchanges a course item's title, link, icon and visibility with the controls. It also turns a
 * browsed file into a path relative to the project folder, checked against the folder shown in
 * field 101.
 */
#include "editor/item_properties_dlg.h"

#include "editor/course_item_icons.h"
#include "framework/core/file_path.h"

#include "ui_item_properties_dlg.h"

#include <QDir>

namespace {
constexpr uint32_t IDS_HTML_FILES_FILTER = 708;
constexpr uint32_t IDS_NOT_RELATIVE_TO_MANIFEST = 506;
} // namespace

CItemPropertiesDlg::CItemPropertiesDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::ItemPropertiesDlg>())
{
    m_ui->setupUi(this);
    // The labels take the resource's static texts in order.
    m_ui->fileLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->iconLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->id152->SetBrowseFile(IDS_HTML_FILES_FILTER, QStringLiteral("html"), true);
    // BEN_BROWSE arrives before the file dialog opens. The field's text is saved so that a refused
    // choice can be put back, and the dialog starts in the page folder.
    connect(m_ui->id152, &CBrowseEdit::notify, this, [this](CBrowseEditNotify& record, int&) {
        if (record.code == BEN_BROWSE) {
            m_textBeforeBrowse = m_ui->id152->text();
            m_ui->id152->SetInitialDir(m_pageFolder, false);
        } else if (record.code == BEN_BROWSED && !record.text.isNull()) {
            QString path = record.text;
            // MakeRelativePath rewrites path in place. On success path holds the form relative to
            // the project folder; for example, "<project>/pages/a.html" becomes "pages/a.html".
            if (MakeRelativePath(path, m_projectFolder, IDS_NOT_RELATIVE_TO_MANIFEST, false))
                m_ui->id152->setText(path);
            else
                m_ui->id152->setText(m_textBeforeBrowse);
        }
    });
}

CItemPropertiesDlg::~CItemPropertiesDlg() = default;

bool CItemPropertiesDlg::OnInitDialog()
{
    FillItemIconCombo(*m_ui->id451, m_icon);
    // With children the combo stays disabled, so its index keeps m_icon through the exchange.
    m_ui->id451->setEnabled(!m_hasChildren);
    m_ui->id101->setText(QDir::toNativeSeparators(m_projectFolder));
    return CDialog::OnInitDialog();
}

bool CItemPropertiesDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_ui->id151->setText(m_title);
        m_ui->id152->setText(m_link);
        m_ui->id451->setCurrentIndex(m_icon);
        m_ui->id301->setChecked(m_visible);
        return true;
    }
    m_title = m_ui->id151->text();
    m_link = m_ui->id152->text();
    // currentIndex is -1 when nothing is chosen. Clamping gives entry 0 instead of a negative
    // icon.
    m_icon = std::max(m_ui->id451->currentIndex(), 0);
    m_visible = m_ui->id301->isChecked();
    return true;
}
