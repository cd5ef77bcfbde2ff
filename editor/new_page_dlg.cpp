/*
 * Runs the New Page dialog and then makes the page it asks for. The dialog has two radio groups,
 * position and kind, and enables the name, template, source and copy controls according to the
 * checked kind. On OK, DoDataExchange reads every control into the public members, and validate
 * settles the source and the page's absolute path, asking before it overwrites a file.
 * CreateNewPage fills the dialog from the document and the templates, writes the page by kind
 * after OK, makes its path relative to the project folder and inserts the structure item.
 */
#include "editor/new_page_dlg.h"

#include "editor/course/course_structure.h"
#include "editor/course_item_icons.h"
#include "editor/course/page_file_name.h"
#include "editor/create_test_dlg.h"
#include "editor/htmltools/html_cloner.h"
#include "editor/page_file_ids.h"
#include "editor/the_doc.h"
#include "editor/view_tree_content.h"
#include "framework/core/file_path.h"
#include "framework/widgets/data_exchange.h"
#include "framework/widgets/remembered_folder.h"
#include "model/course/templates.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/message_box.h"
#include "platform/files/path_containment.h"
#include "platform/save/safe_save.h"

#include "ui_new_page_dlg.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Radio ids run in sequence: 351-352 are the positions and 353-356 are the kinds in Kind order, so
// a kind radio's id minus 353 is its kind.
constexpr uint32_t kFirstPositionRadio = 351;
constexpr uint32_t kFirstKindRadio = 353;
constexpr uint32_t kKinds = 4;
const QString kImportFolderKey = QStringLiteral("ImportFile");
const QString kTestResource = QStringLiteral("RES0070");

// A relative path is joined to the folder by plain concatenation, so the folder must end in "/".
// For example, "pages/a.htm" in "C:/course/" becomes "C:/course/pages/a.htm", and cleanPath also
// removes ".." steps.
QString absoluteIn(const QString& path, const QString& folder)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : folder + path);
}

// Reads the whole source and writes it through SafeSave, replacing any existing target. Each
// failure shows the native path with the reason and returns false, so callers only need to stop.
bool copyFileOverwriting(const QString& source, const QString& target)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(source), file.errorString()),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    const SafeSave::Error saved = SafeSave::SaveBytes(target, file.readAll());
    if (saved.failed()) {
        AfxMessageBox(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(target), saved.text()),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace

CNewPageDlg::CNewPageDlg(QWidget* parent)
    : CDialog(IDD_NEW_PAGE, parent)
    , m_ui(std::make_unique<Ui::NewPageDlg>())
{
    m_ui->setupUi(this);
    m_ui->titleLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->fileLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->id153->SetBrowseFile(IDS_HTML_FILE_FILTER, QStringLiteral("html"), true);
    // The position and the kind are two radio groups of one parent.
    auto* positions = new QButtonGroup(this);
    positions->addButton(m_ui->id351);
    positions->addButton(m_ui->id352);
    auto* kinds = new QButtonGroup(this);
    // Both loops look the buttons up by id, so the kind buttons must keep ids 353 to 356.
    for (uint32_t id = kFirstKindRadio; id < kFirstKindRadio + kKinds; ++id)
        kinds->addButton(Item<QRadioButton>(id));
    for (uint32_t id = kFirstKindRadio; id < kFirstKindRadio + kKinds; ++id)
        connect(Item<QRadioButton>(id), &QRadioButton::toggled, this, [this] { updateEnabling(); });
    // Every kind change and the copy box rerun updateEnabling; the position buttons have no effect
    // on enabling.
    connect(m_ui->id301, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    // The browse starts in the folder last used for imports when a copy is
    // made, else in the project; the chosen file names the page.
    connect(m_ui->id153, &CBrowseEdit::notify, this, [this](CBrowseEditNotify& record, int&) {
        if (record.code == BEN_BROWSE) {
            m_ui->id153->SetInitialDir(m_ui->id301->isChecked() ? CRememberedFolder(kImportFolderKey).GetFolder()
                                                                : m_projectFolder,
                                       false);
        } else if (record.code == BEN_BROWSED && !record.text.isNull()) {
            // Only a copying import remembers its folder; a linked file's folder is not stored.
            if (m_ui->id301->isChecked())
                CRememberedFolder(kImportFolderKey).Store(QFileInfo(record.text).absolutePath());
            // The name field takes the chosen file's name; for example "C:/x/intro.htm" proposes
            // "intro.htm".
            m_ui->id152->setText(QFileInfo(record.text).fileName());
        }
    });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CNewPageDlg::~CNewPageDlg() = default;

bool CNewPageDlg::OnInitDialog()
{
    FillItemIconCombo(*m_ui->id451, m_icon);
    m_ui->id452->clear();
    for (const auto& entry : m_templates)
        m_ui->id452->addItem(entry.first);
    // With no templates the template radio is disabled, so a template kind falls back to FromFile.
    if (m_templates.isEmpty() && m_kind == FromTemplate)
        m_kind = FromFile;
    m_ui->id101->setText(QDir::toNativeSeparators(m_pageFolder));
    const bool result = CDialog::OnInitDialog();
    // Enabling runs last and reads whichever kind radio is checked by then, or m_kind if none is.
    updateEnabling();
    return result;
}

// Returns the index of the first checked kind radio, which is its Kind value. If none is checked,
// the stored m_kind stands.
int CNewPageDlg::checkedKind() const
{
    for (uint32_t i = 0; i < kKinds; ++i) {
        if (Item<QRadioButton>(kFirstKindRadio + i)->isChecked())
            return int(i);
    }
    return m_kind;
}

void CNewPageDlg::updateEnabling()
{
    const int kind = checkedKind();
    const bool copy = m_ui->id301->isChecked();
    m_ui->id353->setEnabled(!m_templates.isEmpty());
    m_ui->id452->setEnabled(kind == FromTemplate);
    // The name is disabled only when an existing file is linked in place, since the page then
    // keeps the source's own name.
    m_ui->id152->setEnabled(!(kind == FromFile && !copy));
    m_ui->id153->setEnabled(kind == FromFile);
    m_ui->id301->setEnabled(kind == FromFile);
    // Copy of page and test page can be chosen only when the caller found a selected item and a
    // question database.
    m_ui->id355->setEnabled(m_copyPossible);
    m_ui->id356->setEnabled(m_testPossible);
}

bool CNewPageDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        // Any position other than 1 checks the same-level button. The kind is clamped into 0..3 so
        // that some kind is always checked; for example, 7 checks the test page radio.
        Item<QRadioButton>(kFirstPositionRadio + (m_position == 1 ? 1 : 0))->setChecked(true);
        m_ui->id451->setCurrentIndex(m_icon);
        m_ui->id151->setText(m_title);
        m_ui->id152->setText(m_fileName);
        Item<QRadioButton>(kFirstKindRadio + uint32_t(std::clamp(m_kind, 0, int(kKinds) - 1)))->setChecked(true);
        m_ui->id452->setCurrentIndex(m_template);
        m_ui->id153->setText(m_sourceFile);
        m_ui->id301->setChecked(m_createCopy);
        return true;
    }
    m_position = m_ui->id352->isChecked() ? 1 : 0;
    // An empty combo reports -1, which is stored as 0.
    m_icon = std::max(m_ui->id451->currentIndex(), 0);
    m_title = m_ui->id151->text().trimmed();
    m_fileName = m_ui->id152->text().trimmed();
    m_kind = checkedKind();
    m_template = std::max(m_ui->id452->currentIndex(), 0);
    m_sourceFile = m_ui->id153->text().trimmed();
    m_createCopy = m_ui->id301->isChecked();
    // All controls are read first, so when validate fails the members still hold the edited values
    // and its false becomes the exchange's result.
    return validate();
}

bool CNewPageDlg::validate()
{
    // A linked existing file needs no new name; every other kind, and a copied file, needs a valid
    // one.
    const bool linkOnly = m_kind == FromFile && !m_createCopy;
    if (!linkOnly && !HasValidPageFileNameCharacters(m_fileName)) {
        AfxMessageBox(IDS_INVALID_FILENAME, MB_OK | MB_ICONEXCLAMATION);
        m_ui->id152->setFocus();
        return false;
    }
    if (m_kind == FromFile) {
        // An empty source stays empty instead of turning into the project folder itself.
        QString source = m_sourceFile.isEmpty() ? QString() : absoluteIn(m_sourceFile, m_projectFolder);
        if (!DDV_FileName(true, source, true, m_ui->id153))
            return false;
        // A linked page must lie inside the project, because the item's link is later made
        // relative to it.
        if (linkOnly && !IsPathInsideFolder(source, m_projectFolder)) {
            AfxMessageBox(IDS_NOT_RELATIVE_TO_MANIFEST, MB_OK | MB_ICONEXCLAMATION);
            m_ui->id153->setFocus();
            return false;
        }
        m_sourceFile = source;
    }
    // A linked page is the source itself. Otherwise CheckPageFileName may return an adjusted name,
    // which replaces m_fileName and forms the page path; an existing file is kept only if the
    // person answers Yes.
    if (linkOnly) {
        m_pagePath = m_sourceFile;
    } else {
        const PageFileNameCheck check = CheckPageFileName(m_fileName, m_pageFolder);
        if (check.result == PageFileNameCheck::Invalid) {
            AfxMessageBox(IDS_INVALID_FILENAME, MB_OK | MB_ICONEXCLAMATION);
            m_ui->id152->setFocus();
            return false;
        }
        if (check.result == PageFileNameCheck::Exists
            && AfxMessageBox(IDS_OVERWRITE_DESTINATION, MB_YESNO | MB_ICONQUESTION,
                             {QDir::toNativeSeparators(m_pageFolder + check.fileName)})
                   != IDYES) {
            m_ui->id152->setFocus();
            return false;
        }
        m_fileName = check.fileName;
        m_pagePath = m_pageFolder + check.fileName;
    }
    // An untitled template page takes the template's name. The bound check guards against a
    // template index past the list.
    if (m_kind == FromTemplate && m_title.isEmpty() && m_template < m_templates.size())
        m_title = m_templates[m_template].first;
    return true;
}

bool CreateNewPage(CViewTreeContent& structure, CTheDoc& document, CTemplates& templates, CFormatterQA& formatter)
{
    const QString projectFolder = document.GetProjectFolder();
    // Without a project folder no page can be placed or linked, so nothing is added.
    if (projectFolder.isEmpty())
        return false;
    // "Templates.xml" is loaded by its first user.
    if (!templates.IsLoaded())
        templates.Load();
    CNewPageDlg dialog(&structure);
    dialog.m_projectFolder = projectFolder;
    dialog.m_pageFolder = document.GetPageFolder();
    templates.GetTemplateList(dialog.m_templates);
    // Copying needs a selected item and a test needs a database path; otherwise those kinds stay
    // disabled.
    dialog.m_copyPossible = !structure.GetSelectedIdentifier().isEmpty();
    dialog.m_testPossible = !document.GetDatabasePath().isEmpty();
    // The proposed name is built from the project's prefix and the current time in seconds.
    dialog.m_fileName = ProposePageFileName(document.GetProjectInfo().m_filePrefix, dialog.m_pageFolder,
                                            QDateTime::currentSecsSinceEpoch());
    if (dialog.DoModal() != IDOK)
        return false;

    // The page folder is created before any kind writes into it.
    QDir().mkpath(dialog.m_pageFolder);
    const QString pagePath = dialog.m_pagePath;
    switch (dialog.m_kind) {
    case CNewPageDlg::FromTemplate:
        // A template index past the list writes nothing, but the item is still inserted below.
        if (dialog.m_template < dialog.m_templates.size())
            templates.InsertTemplate(dialog.m_templates[dialog.m_template].second, dialog.m_pageFolder,
                                     dialog.m_fileName);
        break;
    case CNewPageDlg::CopyOfPage: {
        // The copy's source is the selected item's link, resolved against the project folder. An
        // item that is not a link, or has an empty link, stops the command.
        const auto* item = dynamic_cast<const CTreeItemURL*>(structure.GetTreeItem(structure.GetSelectedItem()));
        if (!item || item->GetHref().isEmpty() || !copyFileOverwriting(absoluteIn(item->GetHref(), projectFolder), pagePath))
            return false;
        break;
    }
    case CNewPageDlg::TestPage: {
        CDatabaseQA database;
        if (!database.Load(document.GetDatabasePath()))
            return false;
        CCreateTestDlg test(database, &structure);
        if (test.DoModal() != IDOK)
            return false;
        // The database is reduced to the test dialog's choice before its source is formatted into
        // the page.
        test.ReduceDatabase();
        if (!formatter.FormatToFile(database.GetTestSource(test.m_format == 1), pagePath))
            return false;
        // The test page's scripts and style sheets; the resource's own page
        // is the template of what the formatter just wrote.
        QStringList copied;
        templates.CopyResource(kTestResource, projectFolder, copied, true, true);
        break;
    }
    case CNewPageDlg::FromFile:
        // A linked file is used where it is. Only a copy is written, and an .htm or .html copy
        // goes through the cloner with the source's folder and the page folder.
        if (dialog.m_createCopy) {
            if (!copyFileOverwriting(dialog.m_sourceFile, pagePath))
                return false;
            const QString suffix = QFileInfo(pagePath).suffix();
            if (suffix.compare(u"htm", Qt::CaseInsensitive) == 0 || suffix.compare(u"html", Qt::CaseInsensitive) == 0) {
                CHtmlCloner cloner;
                cloner.ParseFile(dialog.m_sourceFile, dialog.m_pageFolder,
                                 QFileInfo(dialog.m_sourceFile).absolutePath() + QLatin1Char('/'), projectFolder);
            }
        }
        break;
    }
    // Every kind ends here: the link is the page path made relative to the project folder, and a
    // failed conversion stops before insertion.
    QString link = pagePath;
    if (!MakeRelativePath(link, projectFolder, IDS_NOT_RELATIVE_TO_MANIFEST, false))
        return false;
    // Position 0 inserts at the selected item's level. An empty identifier from InsertNewItem
    // counts as nothing added.
    return !structure.InsertNewItem(dialog.m_title, link, dialog.m_position == 0,
                                    ItemImageOfIconEntry(dialog.m_icon))
                .isEmpty();
}
