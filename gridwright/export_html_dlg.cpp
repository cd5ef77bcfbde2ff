/*
 * Collects where an HTML page is written and how its table is laid out, working on its own copy of
 * CHtmlSettings. The constructor derives the folder, the file name and a proposed identifier from
 * the layout's path. DoDataExchange shows these. On OK it validates every field into a scratch
 * copy and commits folder, name and settings only when every check passes. refuse is the shared
 * failure path: it beeps, shows the message, focuses the control and returns false. Only layout 1
 * enables and reads the table width.
 */
#include "gridwright/export_html_dlg.h"

#include "framework/widgets/browse_edit.h"
#include "framework/widgets/data_exchange.h"
#include "gridwright/model/html_page_writer.h"
#include "platform/classlib/message_box.h"
#include "ui_export_html_dlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr uint32_t IDS_FOLDER_MISSING = 600;
constexpr uint32_t IDS_FILE_NAME_MISSING = 601;
constexpr uint32_t IDS_IDENTIFIER_MISSING = 602;
constexpr uint32_t IDS_IDENTIFIER_CHARACTERS = 603;
constexpr uint32_t IDS_FOLDER_BROWSER = 599;
constexpr uint32_t IDS_NUMBER_TOO_SMALL = 1016;
// Pages larger than this are no page.
constexpr int kMaxPageSize = 32767;

} // namespace

CExportHtmlDlg::CExportHtmlDlg(const CHtmlSettings& settings, const QString& layoutPath, QWidget* parent)
    : CDialog(IDD, parent)
    , m_settings(settings)
    , m_ui(std::make_unique<Ui::ExportHtmlDlg>())
{
    m_ui->setupUi(this);
    for (QWidget* label : std::initializer_list<QWidget*>{m_ui->folderLabel, m_ui->fileLabel, m_ui->idLabel,
                                                          m_ui->widthLabel, m_ui->heightLabel, m_ui->tableWidthLabel})
        label->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->id151->SetBrowseFolder(IDS_FOLDER_BROWSER, true);
    if (!layoutPath.isEmpty()) {
        const QFileInfo info(layoutPath);
        m_strFolder = QDir::toNativeSeparators(info.absolutePath());
        // E.g. a layout at /data/sales.v1.grid gives folder /data and file name sales.v1.html,
        // since completeBaseName keeps everything before the last dot.
        m_strFileName = info.completeBaseName() + QStringLiteral(".html");
        if (m_settings.tableId.isEmpty())
            m_settings.tableId = CHtmlPageWriter::ProposeIdentifier(info.completeBaseName());
    } else {
        // For an untitled layout there is no folder and the file name is just the extension, so OK
        // then asks for a folder first.
        m_strFileName = QStringLiteral(".html");
    }
    // A layout outside 0 to 2 falls back to 0, so exactly one radio button matches the stored
    // value.
    if (m_settings.layout < 0 || m_settings.layout > 2)
        m_settings.layout = 0;
    for (QRadioButton* radio : {m_ui->id351, m_ui->id352, m_ui->id353})
        connect(radio, &QRadioButton::clicked, this, [this] { updateTableWidth(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CExportHtmlDlg::~CExportHtmlDlg() = default;

QString CExportHtmlDlg::PagePath() const
{
    // The folder is kept with native separators and converted back before it is joined with the
    // name.
    return QDir(QDir::fromNativeSeparators(m_strFolder)).filePath(m_strFileName);
}

bool CExportHtmlDlg::OnInitDialog()
{
    const bool ok = CDialog::OnInitDialog();
    // Runs after the base initialisation and reads the radio buttons' current state.
    updateTableWidth();
    return ok;
}

void CExportHtmlDlg::updateTableWidth()
{
    // Only the second layout button (layout 1) uses the table width.
    m_ui->id156->setEnabled(m_ui->id352->isChecked());
}

bool CExportHtmlDlg::refuse(uint32_t messageId, uint32_t controlId, const QStringList& insertions)
{
    QApplication::beep();
    AfxMessageBox(messageId, MB_OK | MB_ICONEXCLAMATION, insertions);
    // A control id that Item does not find is skipped; the message has already been shown.
    if (QWidget* control = Item<QWidget>(controlId))
        control->setFocus();
    return false;
}

bool CExportHtmlDlg::DoDataExchange(bool save)
{
    if (!save) {
        m_ui->id151->setText(m_strFolder);
        m_ui->id152->setText(m_strFileName);
        m_ui->id153->setText(m_settings.tableId);
        m_ui->id154->setText(QString::number(m_settings.width));
        m_ui->id155->setText(QString::number(m_settings.height));
        m_ui->id156->setText(QString::number(m_settings.tableWidth));
        (m_settings.layout == 1 ? m_ui->id352 : m_settings.layout == 2 ? m_ui->id353 : m_ui->id351)->setChecked(true);
        m_ui->id301->setChecked(m_settings.fixedSize);
        return true;
    }
    // Reading into a copy keeps m_settings unchanged when any check fails.
    CHtmlSettings read = m_settings;
    // Folder and file name are trimmed, but the identifier is taken exactly as typed.
    const QString folder = m_ui->id151->text().trimmed();
    const QString fileName = m_ui->id152->text().trimmed();
    read.tableId = m_ui->id153->text();
    if (folder.isEmpty())
        return refuse(IDS_FOLDER_MISSING, 151);
    if (fileName.isEmpty())
        return refuse(IDS_FILE_NAME_MISSING, 152);
    // A name, not a path: the page goes into the folder chosen.
    QString name = fileName;
    // The value left in name after this check, not the raw field, is what gets stored.
    if (!DDV_FileName(true, name, false, m_ui->id152))
        return false;
    if (read.tableId.isEmpty())
        return refuse(IDS_IDENTIFIER_MISSING, 153);
    if (!CHtmlPageWriter::IsValidIdentifier(read.tableId))
        return refuse(IDS_IDENTIFIER_CHARACTERS, 153);
    // The second and third buttons map to layouts 1 and 2; with neither checked the layout is 0.
    read.layout = m_ui->id352->isChecked() ? 1 : m_ui->id353->isChecked() ? 2 : 0;
    read.fixedSize = m_ui->id301->isChecked();
    // Each size is parsed and range-checked before the next one, and the short-circuit stops at
    // the first bad field, which the helper reports.
    if (!DDX_TextInt(*this, true, 154, read.width) || !DDV_MinMaxInt(true, read.width, 0, kMaxPageSize, m_ui->id154)
        || !DDX_TextInt(*this, true, 155, read.height)
        || !DDV_MinMaxInt(true, read.height, 0, kMaxPageSize, m_ui->id155))
        return false;
    // Other layouts keep the previous table width untouched.
    if (read.layout == 1
        && (!DDX_TextInt(*this, true, 156, read.tableWidth)
            || !DDV_MinMaxInt(true, read.tableWidth, 0, kMaxPageSize, m_ui->id156)))
        return false;
    // A page too small for a chart of 10 x 10 pixels.
    if (read.layout != 2) {
        // Layout 2 skips this check. The minimum depends on the settings read so far; e.g. if
        // MinimumPageSize gives 200 x 150, a width of 180 is refused with 200 inserted into
        // message 1016.
        const QSize minimum = CHtmlPageWriter::MinimumPageSize(read);
        if (read.width < minimum.width())
            return refuse(IDS_NUMBER_TOO_SMALL, 154, {QString::number(minimum.width())});
        if (read.height < minimum.height())
            return refuse(IDS_NUMBER_TOO_SMALL, 155, {QString::number(minimum.height())});
    }
    // Committed only here, once every check has passed.
    m_strFolder = folder;
    m_strFileName = name;
    m_settings = read;
    return true;
}
