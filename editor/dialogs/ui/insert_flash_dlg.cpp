/*
 * Builds the Flash dialog from its form and sends the path field's browse button through the
 * browser handed in. A movie chosen there goes to TakeMovie, which reads the movie's frame size
 * into the width and height before the fields are refreshed. DoDataExchange moves the path and
 * both sizes between the fields and the public members.
 */
#include "editor/dialogs/ui/insert_flash_dlg.h"

#include "editor/dialogs/ui/static_labels.h"
#include "editor/dialogs/swf_frame_size.h"
#include "editor/design/ui/size_unit_control.h"

#include "ui_insert_flash_dlg.h"

#include <QDir>

CInsertFlashDlg::CInsertFlashDlg(const QString& pageFolder, TableBrowseFunction browse, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::InsertFlashDlg>())
    , m_pageFolder(pageFolder)
{
    m_ui->setupUi(this);
    NameStaticLabels(*this);
    m_ui->id151->SetBrowseFile(IDS_FLASH_FILTER, QString(), true);
    ConnectTableBrowse(
        m_ui->id151,
        [this, browse](QString& path, uint32_t filterId) {
            if (!browse || !browse(path, filterId))
                return false;
            TakeMovie(path);
            return true;
        },
        [] { return IDS_FLASH_FILTER; });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CInsertFlashDlg::~CInsertFlashDlg() = default;

void CInsertFlashDlg::TakeMovie(const QString& path)
{
    QString file = QDir::fromNativeSeparators(path);
    // A relative path is resolved against the page folder only for reading the size, e.g.
    // media/intro.swf in /site/pages reads /site/pages/media/intro.swf; movie keeps the path as it
    // was chosen.
    if (QDir::isRelativePath(file))
        file = QDir(m_pageFolder).filePath(file);
    if (const std::optional<QSize> size = ReadSwfFrameSize(file)) {
        width = QString::number(size->width());
        height = QString::number(size->height());
    }
    movie = path;
    UpdateData(false);
}

bool CInsertFlashDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        movie = m_ui->id151->text();
    else
        m_ui->id151->setText(movie);
    DDX_SizeUnitRange(*this, saveAndValidate, 901, width, 0, 1000);
    DDX_SizeUnitRange(*this, saveAndValidate, 902, height, 0, 1000);
    return true;
}
