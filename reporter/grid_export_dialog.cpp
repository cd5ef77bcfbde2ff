/*
 * Builds the Export dialog in code, moves its choices between the controls and the members
 * m_destination, m_separator and m_fileName, and turns a grid into separated text for the
 * clipboard or a file. The constructor creates two radio-button pairs, a label and a browse edit;
 * OnInitDialog loads the members into them, and UpdateControls enables the file-name controls only
 * while File is checked. After the dialog closes, GridExportText and DeliverExportText read the
 * stored members, and FilePath resolves a bare name against m_folder.
 */
#include "reporter/grid_export_dialog.h"

#include "controls/grid/grid_model.h"
#include "framework/core/file_exception.h"
#include "framework/core/save_file.h"
#include "framework/core/separated_text.h"
#include "framework/widgets/browse_edit.h"
#include "framework/widgets/data_exchange.h"
#include "platform/winapi/list_separator.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

CGridExportDialog::CGridExportDialog(QWidget* parent)
    : CDialog(kDialog, parent)
{
    auto* grid = new QGridLayout(this);
    // Each box gets its own QButtonGroup, so the buttons exclude each other only within their
    // pair; every click re-runs UpdateControls.
    auto addGroup = [this](uint32_t boxId, uint32_t first, uint32_t second) {
        auto* box = new QGroupBox(this);
        box->setObjectName(ObjectNameOf(boxId));
        auto* layout = new QVBoxLayout(box);
        auto* buttons = new QButtonGroup(box);
        for (uint32_t id : {first, second}) {
            auto* radio = new QRadioButton(box);
            radio->setObjectName(ObjectNameOf(id));
            buttons->addButton(radio);
            layout->addWidget(radio);
            connect(radio, &QRadioButton::clicked, this, [this] { UpdateControls(); });
        }
        return box;
    };
    grid->addWidget(addGroup(1001, kClipboard, kFile), 0, 0);
    grid->addWidget(addGroup(1002, kList, kTab), 0, 1);
    auto* label = new QLabel(this);
    label->setObjectName(ObjectNameOf(kLabel));
    auto* edit = new CBrowseEdit(this);
    edit->setObjectName(ObjectNameOf(kFileName));
    edit->SetBrowseFile(IDS_TEXT_FILTER, QStringLiteral("txt"), false);
    label->setBuddy(edit);
    // When there is no documents location, or it is not an existing folder, the home folder is
    // used instead.
    m_folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        m_folder = QDir::homePath();
    // The file dialog gets its filter and its folder just before it shows;
    // the folder of a file chosen in it is where names typed later go.
    connect(edit, &CBrowseEdit::notify, this, [this, edit](CBrowseEditNotify& record, int&) {
        if (record.code == BEN_BROWSE) {
            edit->SetBrowseFile(IDS_TEXT_FILTER, QStringLiteral("txt"), false);
            edit->SetInitialDir(m_folder, false);
        } else if (record.code == BEN_BROWSED && !record.text.trimmed().isEmpty()) {
            const QFileInfo chosen(record.text.trimmed());
            if (chosen.isAbsolute())
                m_folder = chosen.absolutePath();
        }
    });
    grid->addWidget(label, 1, 0, 1, 2);
    grid->addWidget(edit, 2, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGridExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGridExportDialog::reject);
    grid->addWidget(buttons, 3, 0, 1, 2);
}

bool CGridExportDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    UpdateControls();
    return result;
}

void CGridExportDialog::UpdateControls()
{
    auto* file = Item<QRadioButton>(kFile);
    const bool toFile = file && file->isChecked();
    for (uint32_t id : {kLabel, kFileName}) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(toFile);
    }
}

bool CGridExportDialog::DoDataExchange(bool saveAndValidate)
{
    auto* edit = Item<CBrowseEdit>(kFileName);
    if (!saveAndValidate) {
        // Any destination other than 1 checks Clipboard, and any separator other than 1 checks
        // List.
        if (auto* radio = Item<QRadioButton>(m_destination == 1 ? kFile : kClipboard))
            radio->setChecked(true);
        if (auto* radio = Item<QRadioButton>(m_separator == 1 ? kTab : kList))
            radio->setChecked(true);
        if (edit)
            edit->setText(m_fileName);
        return true;
    }
    auto* file = Item<QRadioButton>(kFile);
    auto* tab = Item<QRadioButton>(kTab);
    const int destination = file && file->isChecked() ? 1 : 0;
    QString name = edit ? edit->text() : QString();
    // The name is checked only for the file destination, so a clipboard export accepts an empty
    // name; on a failed check no member changes.
    if (destination == 1 && !DDV_FileName(true, name, false, edit))
        return false;
    m_destination = destination;
    m_separator = tab && tab->isChecked() ? 1 : 0;
    m_fileName = name;
    return true;
}

QString GridExportText(const CGridModel& grid, const QString& separator)
{
    // An empty separator becomes the system list separator, cut to four characters; a cell the
    // grid lacks is written as an empty string.
    const QString used = separator.isEmpty() ? WinApi::ListSeparator().left(4) : separator;
    QString text;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.GetColumnCount(); ++col) {
            const CGridCell* cell = grid.GetCell(row, col);
            cells.append(cell ? cell->GetText() : QString());
        }
        AppendSeparatedRow(text, cells, used);
    }
    return text;
}

bool WriteUtf16File(const QString& path, const QString& text)
{
    SafeSave::SaveFile file(path);
    CFileException error;
    if (!OpenSaveFile(file, &error)) {
        ReportFileException(error);
        return false;
    }
    QByteArray bytes;
    // Each UTF-16 code unit is written low byte first, with no byte-order mark; e.g. 'A' (0x0041)
    // becomes the bytes 41 00.
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    file.write(bytes);
    if (!CommitSaveFile(file, &error)) {
        ReportFileException(error);
        return false;
    }
    return true;
}

QString CGridExportDialog::FilePath() const
{
    QString path = m_fileName.trimmed();
    if (path.isEmpty())
        return path;
    // E.g. with m_folder /home/u/Documents, ' report ' becomes /home/u/Documents/report.txt, while
    // 'a/../b.csv' keeps its suffix and is cleaned to /home/u/Documents/b.csv.
    if (QFileInfo(path).isRelative())
        path = QDir(m_folder).filePath(path);
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    return QDir::cleanPath(path);
}

bool DeliverExportText(const QString& text, const CGridExportDialog& dialog)
{
    // Any destination other than 0 writes the file at FilePath.
    if (dialog.m_destination == 0) {
        QApplication::clipboard()->setText(text);
        return true;
    }
    return WriteUtf16File(dialog.FilePath(), text);
}
