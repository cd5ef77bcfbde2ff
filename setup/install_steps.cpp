/*
 * Builds each page of Setup's wizard from Qt widgets and drives the install through the
 * CInstallSession that CInstallApp holds. The language page calls BuildWizard to fix the order.
 * The prepare page searches for packages on a worker thread and may drop the setup-type and folder
 * pages. The setup-type page rewrites the rest of the order from the user's choices. The progress
 * page installs each package, with the installer's messages routed to its own bar and boxes, then
 * any drivers. Pages write choices into the session in DoDataExchange, and the done page reads its
 * cancelled, failed and restartNeeded flags to pick its texts.
 */
#include "setup/install_steps.h"

#include "framework/widgets/browse_for_folder.h"
#include "platform/classlib/message_box.h"
#include "platform/msi/installer_service.h"
#include "platform/msi/program_files.h"
#include "setup/core/drivers.h"
#include "setup/core/install_progress.h"
#include "setup/core/rtf_reader.h"
#include "setup/install_app.h"
#include "setup/my_property_sheet.h"
#include "setup/setup_ids.h"
#include "setup/touch_list_box.h"
#include "platform/winapi/lang_id.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <future>
#include <thread>

using namespace SetupIds;

namespace {

// Loads the resource string on each call, so a text follows whatever interface language is in
// force at that moment.
QString StringOf(uint32_t id) { return LoadResourceString(id); }

// The body of an outer page: title 101 and the texts below it.
QVBoxLayout* OuterLayout(CWizardPage* page)
{
    // Outer pages (language, welcome, prepare, done) drop the sheet's header and help button and
    // lay out the whole page themselves.
    page->HideHeader();
    page->HideHelpButton();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    return layout;
}

// Appends a forward slash unless the text is empty or already ends in one: "C:/Apps" becomes
// "C:/Apps/", "C:/Apps/" stays as it is, and "" stays "", so an empty folder never turns into "/".
QString WithTrailingSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

// ---- CInstallStep

CInstallStep::CInstallStep(CInstallApp& app, int32_t id, uint32_t captionId, uint32_t titleId, uint32_t subtitleId)
    : CWizardPage(uint32_t(id), captionId, titleId, subtitleId)
    , m_app(app)
{
}

// Each label is named after its control id, the same id later passed to Item<QLabel>; a stringId
// of 0 leaves it empty for OnInitDialog to fill.
QLabel* CInstallStep::AddLabel(QBoxLayout* layout, uint32_t id, uint32_t stringId)
{
    auto* label = new QLabel(this);
    label->setObjectName(ObjectNameOf(id));
    label->setWordWrap(true);
    if (stringId)
        label->setText(StringOf(stringId));
    layout->addWidget(label);
    return label;
}

void CInstallStep::SetWizardButtons(uint32_t flags)
{
    // The base sets the enabled buttons first; the three texts are then reloaded on every call, so
    // after BuildWizard switches the language the next call shows them in it.
    CWizardPage::SetWizardButtons(flags);
    if (CWizardSheet* sheet = GetSheet()) {
        sheet->GetBackButton()->setText(StringOf(IDS_BACK));
        sheet->GetNextButton()->setText(StringOf(IDS_NEXT));
        sheet->GetCancelButton()->setText(StringOf(IDS_CANCEL));
    }
}

bool CInstallStep::OnQueryCancel()
{
    // ConfirmCancel runs first, so the question is asked and the cancelled flag set even while a
    // page is busy; only an idle page jumps to the done page, while a busy one sees the flag and
    // ends its own work. Returning false keeps the sheet open in every case.
    if (m_app.ConfirmCancel() && !m_busy) {
        if (auto* sheet = m_app.GetSheet())
            sheet->JumpToPage(IDD_DONE);
    }
    return false;
}

void CInstallStep::ReportTaskError(const std::exception& error)
{
    // The message is taken as local 8-bit text, and an empty one gets the generic unknown-error
    // box instead. Either way the session is marked failed, so the done page shows the failure
    // texts.
    const QString text = QString::fromLocal8Bit(error.what());
    if (text.isEmpty())
        AfxMessageBox(IDS_UNKNOWN_ERROR, MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(IDS_PAGE_ERROR, MB_OK | MB_ICONEXCLAMATION, {text});
    m_app.Session().failed = true;
}

// ---- 500: keeps the sheet from taking the language page for its last

CDummyStep::CDummyStep(CInstallApp& app)
    : CInstallStep(app, IDD_DUMMY, IDS_CAPTION, IDS_FEATURES_TITLE, IDS_README_SUBTITLE)
{
}

// ---- 501: the language

CLangSelStep::CLangSelStep(CInstallApp& app)
    : CInstallStep(app, IDD_LANGSEL, 0)
{
    auto* layout = OuterLayout(this);
    AddLabel(layout, IDC_TITLE);
    layout->addSpacing(12);
    auto* prompt = new QLabel(this);
    prompt->setObjectName(ObjectNameOf(402));
    layout->addWidget(prompt);
    m_list = new QListWidget(this);
    m_list->setObjectName(ObjectNameOf(IDC_LANGUAGES));
    // The list takes all spare height; a double-click acts like Next, so choosing a language and
    // going on is one gesture.
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (GetSheet())
            GetSheet()->PressNext();
    });
}

bool CLangSelStep::OnInitDialog()
{
    CInstallStep::OnInitDialog();
    // The description's own product name: no language is chosen yet.
    Item<QLabel>(IDC_TITLE)->setText(m_app.Session().Description().GetString(
        QStringLiteral("Data"), QStringLiteral("AppName"), StringOf(IDS_APPNAME_DEFAULT)));
    // Lists only the offered languages, stores each code under Qt::UserRole for OnWizardNext, and
    // preselects the first whose language id equals the user's UI language.
    const uint16_t userLanguage = WinApi::userDefaultUILanguage();
    int preselect = -1;
    for (const SetupLanguage& language : m_app.Languages()) {
        if (!m_app.IsLanguageOffered(language.code))
            continue;
        auto* item = new QListWidgetItem(language.label, m_list);
        item->setData(Qt::UserRole, language.code);
        const QString section = CInstallApp::GetLanguageSectionName(language.code);
        const CIniReader& ini = m_app.Session().Description();
        // Only the low 16 bits of the section's LCID are compared; when they are 0 the section's
        // Lang value is used instead, and an id of 0 never matches.
        int id = ini.GetInt(section, QStringLiteral("LCID")) & 0xFFFF;
        if (id == 0)
            id = ini.GetInt(section, QStringLiteral("Lang"));
        if (preselect < 0 && id != 0 && id == userLanguage)
            preselect = m_list->count() - 1;
    }
    // With no match the first row is chosen; an empty list gets no current row.
    if (m_list->count() > 0) {
        m_list->setCurrentRow(preselect < 0 ? 0 : preselect);
        m_list->scrollToItem(m_list->currentItem(), QAbstractItemView::PositionAtTop);
    }
    return true;
}

int32_t CLangSelStep::OnWizardNext()
{
    // After a Yes to the cancel question the wizard is not built and -1 is returned.
    if (m_app.Session().cancelled)
        return -1;
    // Falls back to the first row when none is current; with an empty list the code passed to
    // BuildWizard is 0.
    QListWidgetItem* item = m_list->currentItem() ? m_list->currentItem() : m_list->item(0);
    const int code = item ? item->data(Qt::UserRole).toInt() : 0;
    m_app.BuildWizard(code);
    // The welcome page is passed over: the prepare page follows.
    auto* sheet = m_app.GetSheet();
    // BuildWizard has set the page order, so NextPageId reads the order it made.
    sheet->LockCurrentPage();
    return sheet->NextPageId();
}

// ---- 502: welcome

CWelcomeStep::CWelcomeStep(CInstallApp& app)
    : CInstallStep(app, IDD_WELCOME, IDS_CAPTION)
{
    auto* layout = OuterLayout(this);
    AddLabel(layout, IDC_TITLE, IDS_WELCOME);
    layout->addSpacing(16);
    AddLabel(layout, IDC_TEXT);
    layout->addStretch(1);
    AddLabel(layout, IDC_STATUS, IDS_LEGAL1);
    AddLabel(layout, IDC_TEXT2, IDS_LEGAL2);
}

bool CWelcomeStep::OnInitDialog()
{
    // The constructor's texts were loaded before any language was chosen; they are loaded again
    // here, and the welcome text gets the product name as its insert.
    CInstallStep::OnInitDialog();
    Item<QLabel>(IDC_TITLE)->setText(StringOf(IDS_WELCOME));
    Item<QLabel>(IDC_TEXT)->setText(FormatMessageText(StringOf(IDS_WELCOME_TEXT), {m_app.GetAppName()}));
    Item<QLabel>(IDC_STATUS)->setText(StringOf(IDS_LEGAL1));
    Item<QLabel>(IDC_TEXT2)->setText(StringOf(IDS_LEGAL2));
    return true;
}

// ---- 503: the search

CPrepareStep::CPrepareStep(CInstallApp& app)
    : CInstallStep(app, IDD_PREPARE, IDS_CAPTION)
{
    auto* layout = OuterLayout(this);
    AddLabel(layout, IDC_TITLE, IDS_WELCOME);
    layout->addSpacing(16);
    AddLabel(layout, IDC_TEXT, IDS_PREPARE);
    layout->addStretch(1);
    m_status = AddLabel(layout, IDC_STATUS);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(ObjectNameOf(IDC_PROGRESS));
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
}

bool CPrepareStep::OnSetActive()
{
    CInstallStep::OnSetActive();
    // With flags 0 no wizard button is enabled while the search page is shown.
    SetWizardButtons(0);
    return true;
}

int32_t CPrepareStep::RunPageTask()
{
    Item<QLabel>(IDC_TITLE)->setText(StringOf(IDS_WELCOME));
    Item<QLabel>(IDC_TEXT)->setText(StringOf(IDS_PREPARE));
    m_progress->setRange(0, 0);  // a marquee while the search runs
    CInstallSession& session = m_app.Session();
    // While m_busy is set, CInstallStep::OnQueryCancel does not jump away while the worker uses
    // the session; a Yes still sets the cancelled flag, which the search can see.
    m_busy = true;
    // The search runs on a thread of its own; this thread keeps the window
    // alive until the worker says it is done. The worker only hands texts
    // over; the list and the flags are read after it has ended.
    QEventLoop loop;
    // The search's number and the skip flag come back through the promise; the future is read only
    // after join, so reading it does not wait.
    std::promise<std::pair<uint32_t, bool>> promise;
    std::future<std::pair<uint32_t, bool>> result = promise.get_future();
    std::thread worker([&] {
        bool skipConfigPages = false;
        const uint32_t number = session.PreparePackages(
            [this](const QString& text) {
                // Status texts are queued to the label's own thread rather than set from the
                // worker, since Qt widgets may only be touched from the GUI thread.
                QMetaObject::invokeMethod(m_status, [this, text] { m_status->setText(text); }, Qt::QueuedConnection);
            },
            &skipConfigPages);
        promise.set_value({number, skipConfigPages});
        // The quit is queued as well, so loop.exec() on this thread returns once the worker has
        // finished its call.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // join waits for the lambda to end, which keeps loop, promise and session alive for its
    // captures by reference; processEvents then delivers any status text still queued.
    worker.join();
    QCoreApplication::processEvents();
    m_busy = false;
    const auto [number, skipConfigPages] = result.get();
    m_progress->setRange(0, 1);
    // A package that could not be opened is shown now, on this thread, before the done page.
    if (session.OpenError() != 0)
        ShowInstallerError(session.OpenError());
    // A non-zero number, a failure or a cancel goes straight to the done page; otherwise the
    // setup-type and folder pages leave the order when the search asked for it, and 0 is returned.
    if (number != 0 || session.failed || session.cancelled)
        return IDD_DONE;
    auto* sheet = m_app.GetSheet();
    if (skipConfigPages) {
        sheet->RemovePageFromOrder(IDD_SETUPTYPE);
        sheet->RemovePageFromOrder(IDD_SELECTPATH);
    }
    sheet->LockCurrentPage();
    return 0;
}

// ---- 504, 505: the readme

CReadmeStep::CReadmeStep(CInstallApp& app, bool accept)
    : CInstallStep(app, accept ? IDD_README_ACCEPT : IDD_README, IDS_CAPTION, IDS_README_TITLE, IDS_README_SUBTITLE)
    , m_acceptAsked(accept)
{
    auto* layout = new QVBoxLayout(this);
    m_text = new QTextEdit(this);
    m_text->setObjectName(ObjectNameOf(IDC_RICHEDIT));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    layout->addWidget(m_text, 1);
    // Only the accept variant gets a checkbox, and toggling it recomputes the buttons.
    if (accept) {
        m_accept = new QCheckBox(this);
        m_accept->setObjectName(ObjectNameOf(IDC_ACCEPT));
        layout->addWidget(m_accept);
        connect(m_accept, &QCheckBox::toggled, this, [this] { updateButtons(); });
    }
}

bool CReadmeStep::OnInitDialog()
{
    CInstallStep::OnInitDialog();
    QFile file(m_app.Session().ReadmePath());
    // A file that cannot be opened leaves the view empty; at most Rtf::kMaxRtfBytes bytes are read
    // and parsed into the document.
    if (file.open(QIODevice::ReadOnly))
        Rtf::ReadRtf(file.read(Rtf::kMaxRtfBytes), m_text->document());
    // Places the cursor at the start so the text is shown from its top.
    m_text->moveCursor(QTextCursor::Start);
    return true;
}

void CReadmeStep::updateButtons()
{
    // Next is enabled only while the box is checked; with no box (m_accept null) the flags are 0.
    SetWizardButtons(m_accept && m_accept->isChecked() ? PSWIZB_NEXT : 0);
}

bool CReadmeStep::OnSetActive()
{
    CInstallStep::OnSetActive();
    // The plain readme keeps whatever buttons the base set.
    if (m_acceptAsked)
        updateButtons();
    return true;
}

// ---- 506: setup type and for whom

CSetupTypeStep::CSetupTypeStep(CInstallApp& app)
    : CInstallStep(app, IDD_SETUPTYPE, IDS_CAPTION, IDS_SETUPTYPE_TITLE, IDS_SETUPTYPE_SUBTITLE)
{
    auto* layout = new QVBoxLayout(this);
    // Each setup-type radio is followed by a note label; the two types share a QButtonGroup, and
    // the two audiences exclude each other through their common parent, the group box.
    auto addRadio = [&](QBoxLayout* into, uint32_t id) {
        auto* radio = new QRadioButton(this);
        radio->setObjectName(ObjectNameOf(id));
        into->addWidget(radio);
        return radio;
    };
    auto addNote = [&](QBoxLayout* into) {
        auto* note = new QLabel(this);
        note->setObjectName(ObjectNameOf(0xFFFF));
        note->setWordWrap(true);
        note->setContentsMargins(24, 0, 0, 8);
        into->addWidget(note);
    };
    auto* types = new QButtonGroup(this);
    m_typical = addRadio(layout, IDC_TYPICAL);
    addNote(layout);
    m_custom = addRadio(layout, IDC_CUSTOM);
    addNote(layout);
    types->addButton(m_typical);
    types->addButton(m_custom);
    auto* group = new QGroupBox(this);
    group->setObjectName(ObjectNameOf(IDC_INSTALL_FOR));
    auto* groupLayout = new QVBoxLayout(group);
    m_onlyMe = new QRadioButton(group);
    m_onlyMe->setObjectName(ObjectNameOf(IDC_ONLY_ME));
    m_everyone = new QRadioButton(group);
    m_everyone->setObjectName(ObjectNameOf(IDC_EVERYONE));
    groupLayout->addWidget(m_onlyMe);
    groupLayout->addWidget(m_everyone);
    layout->addWidget(group);
    layout->addStretch(1);
}

bool CSetupTypeStep::DoDataExchange(bool saveAndValidate)
{
    CInstallSession& session = m_app.Session();
    if (saveAndValidate) {
        // Saving maps the checked radios into the session; loading checks the matching ones, so
        // any allUsers value other than 1 shows as only-me.
        session.setupType = m_custom->isChecked() ? CInstallSession::Custom : CInstallSession::Typical;
        session.allUsers = m_everyone->isChecked() ? 1 : 0;
    } else {
        (session.setupType == CInstallSession::Custom ? m_custom : m_typical)->setChecked(true);
        (session.allUsers == 1 ? m_everyone : m_onlyMe)->setChecked(true);
    }
    return true;
}

int32_t CSetupTypeStep::OnWizardNext()
{
    if (!UpdateData(true))
        return -1;
    CInstallSession& session = m_app.Session();
    auto* sheet = m_app.GetSheet();
    // The rest of the order follows from the choice.
    std::vector<int32_t> order(sheet->GetOrder().begin(), sheet->GetOrder().begin() + sheet->GetCurrentIndex() + 1);
    // Keeps the order up to and including this page, then appends the folder page for Custom
    // (Typical clears any folder chosen earlier), the feature page when the session offers a
    // selection, then ready, progress, done and a closing 0. For example, LANGSEL, PREPARE,
    // SETUPTYPE at index 2, with Typical and a selection, gives LANGSEL, PREPARE, SETUPTYPE,
    // FEATURES, VERIFYREADY, PROGRESS, DONE, 0.
    if (session.setupType == CInstallSession::Custom)
        order.push_back(IDD_SELECTPATH);
    else
        session.installFolder.clear();
    if (session.FeatureSelection())
        order.push_back(IDD_FEATURES);
    for (int32_t id : {IDD_VERIFYREADY, IDD_PROGRESS, IDD_DONE, 0})
        order.push_back(id);
    // The index is read before SetPageOrder and set again after it; since the prefix is kept, it
    // still points at this page, and GetNextPageId reads the new order.
    const int current = sheet->GetCurrentIndex();
    sheet->SetPageOrder(order, false);
    sheet->SetCurrentIndex(current);
    return GetNextPageId();
}

// ---- 509: the packages

CFeatureStep::CFeatureStep(CInstallApp& app)
    : CInstallStep(app, IDD_FEATURES, IDS_CAPTION, IDS_FEATURES_TITLE, IDS_FEATURES_SUBTITLE)
{
    auto* layout = new QVBoxLayout(this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(ObjectNameOf(IDC_EDIT));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);
    m_list = new CTouchListBox(this);
    m_list->setObjectName(ObjectNameOf(IDC_PACKAGES));
    m_list->setMinimumHeight(160);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    for (uint32_t id : {IDC_BUTTON1, IDC_BUTTON2}) {
        auto* button = new QPushButton(this);
        button->setObjectName(ObjectNameOf(id));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Button 1 checks every item and button 2 clears every item; typing in the filter hands the
    // text to the list's SetFilter.
    connect(Item<QPushButton>(IDC_BUTTON1), &QPushButton::clicked, m_list, &CTouchListBox::CheckAll);
    connect(Item<QPushButton>(IDC_BUTTON2), &QPushButton::clicked, m_list, &CTouchListBox::ClearAll);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) { m_list->SetFilter(text); });
}

bool CFeatureStep::OnInitDialog()
{
    // The list is refilled from the session's packages, all checked, before the base OnInitDialog
    // runs.
    m_list->DeleteAllItems();
    for (const auto& package : m_app.Session().Packages())
        m_list->SetCheck(m_list->AddString(package->name), true);
    m_filter->setPlaceholderText(StringOf(IDS_BROWSE_CUE));
    return CInstallStep::OnInitDialog();
}

bool CFeatureStep::DoDataExchange(bool saveAndValidate)
{
    const CPackageArray& packages = m_app.Session().Packages();
    // Rows and packages are paired by index up to the shorter of the two; saving sets a package's
    // skip flag when its row is unchecked, and loading checks each row whose package is not
    // skipped.
    for (int i = 0; i < int(packages.size()) && i < m_list->GetItemCount(); ++i) {
        if (saveAndValidate)
            packages.at(i)->skip = !m_list->GetCheck(i);
        else
            m_list->SetCheck(i, !packages.at(i)->skip);
    }
    return true;
}

// ---- 507: the folder

CSelectPathStep::CSelectPathStep(CInstallApp& app)
    : CInstallStep(app, IDD_SELECTPATH, IDS_CAPTION, IDS_PATH_TITLE, IDS_PATH_SUBTITLE)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(this);
    label->setObjectName(ObjectNameOf(0xFFFF));
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(ObjectNameOf(IDC_EDIT));
    m_edit->setMinimumWidth(360);
    // The first label is the edit's buddy, so its mnemonic moves focus to the edit.
    label->setBuddy(m_edit);
    row->addWidget(m_edit, 1);
    m_browse = new QPushButton(this);
    m_browse->setObjectName(ObjectNameOf(IDC_BUTTON1));
    row->addWidget(m_browse);
    layout->addLayout(row);
    auto* hint = new QLabel(this);
    hint->setObjectName(ObjectNameOf(0xFFFF));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch(1);
    connect(m_browse, &QPushButton::clicked, this, &CSelectPathStep::OnBrowse);
}

bool CSelectPathStep::OnInitDialog()
{
    CInstallSession& session = m_app.Session();
    // A folder known already: the one chosen for the installed product, or
    // where the first package's product is installed.
    QString folder = session.installFolder;
    if (folder.isEmpty() && !session.Packages().isEmpty())
        folder = session.Packages().first()->installedFolder;
    const bool known = !folder.isEmpty();
    // With no known folder the default is the Program Files folder for the chosen audience
    // (allUsers 1 means all users) plus the default app dir with backslashes made forward slashes.
    // For example, a default dir of "Tools\Viewer" gives "<Program Files>/Tools/Viewer/".
    if (!known) {
        folder = WithTrailingSlash(Msi::ProgramFilesFolder(session.allUsers == 1));
        folder += session.GetDefaultAppDir().replace(u'\\', u'/');
    }
    CInstallStep::OnInitDialog();
    m_edit->setText(WithTrailingSlash(folder));
    // A known folder is shown, but the edit and Browse are disabled so it cannot be changed.
    if (known) {
        m_edit->setEnabled(false);
        m_browse->setEnabled(false);
    }
    return true;
}

bool CSelectPathStep::DoDataExchange(bool saveAndValidate)
{
    CInstallSession& session = m_app.Session();
    if (saveAndValidate) {
        // The text is trimmed and given a trailing slash; an empty edit stores an empty folder.
        session.installFolder = WithTrailingSlash(m_edit->text().trimmed());
        return true;
    }
    const CPackageArray& packages = session.Packages();
    // Loading enables the edit and Browse only when a first package exists and is neither
    // installed already nor skipped.
    const bool open = !packages.isEmpty() && !packages.first()->installed && !packages.first()->skip;
    m_edit->setEnabled(open);
    m_browse->setEnabled(open);
    return true;
}

void CSelectPathStep::OnBrowse()
{
    QString folder = m_edit->text();
    // The dialog starts at the edit's text; when it returns false the edit is left as it was.
    if (BrowseForFolder(this, folder, IDS_BROWSE_TITLE))
        m_edit->setText(WithTrailingSlash(folder));
}

// ---- 510: ready

CVerifyReadyStep::CVerifyReadyStep(CInstallApp& app)
    : CInstallStep(app, IDD_VERIFYREADY, IDS_CAPTION, IDS_READY_TITLE, IDS_READY_SUBTITLE)
{
    auto* layout = new QVBoxLayout(this);
    AddLabel(layout, IDC_TEXT, IDS_READY_TEXT);
    layout->addStretch(1);
}

bool CVerifyReadyStep::OnInitDialog()
{
    CInstallStep::OnInitDialog();
    // Reloaded here so the text is in the language chosen after the page was built.
    Item<QLabel>(IDC_TEXT)->setText(StringOf(IDS_READY_TEXT));
    return true;
}

// ---- 511: the installation

CProgressStep::CProgressStep(CInstallApp& app)
    : CInstallStep(app, IDD_PROGRESS, IDS_CAPTION, IDS_PROGRESS_TITLE, IDS_PROGRESS_SUBTITLE)
{
    auto* layout = new QVBoxLayout(this);
    AddLabel(layout, IDC_TEXT);
    layout->addSpacing(12);
    m_status = AddLabel(layout, IDC_STATUS);
    m_package = AddLabel(layout, IDC_TEXT2);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(ObjectNameOf(IDC_PROGRESS));
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    layout->addStretch(1);
}

bool CProgressStep::OnInitDialog()
{
    CInstallStep::OnInitDialog();
    // The product name is inserted now, after the language has been chosen.
    Item<QLabel>(IDC_TEXT)->setText(FormatMessageText(StringOf(IDS_PROGRESS_TEXT), {m_app.GetAppName()}));
    return true;
}

bool CProgressStep::OnSetActive()
{
    CInstallStep::OnSetActive();
    SetWizardButtons(0);
    return true;
}

bool CProgressStep::OnQueryCancel()
{
    // While drivers are being installed, Cancel is refused without the question. Otherwise a Yes
    // sets the cancelled flag, which the install loop and the installer's message handler read,
    // and the sheet stays open.
    if (m_installingDrivers)
        return false;
    m_app.ConfirmCancel();
    return false;
}

int32_t CProgressStep::RunPageTask()
{
    CInstallSession& session = m_app.Session();
    Msi::InstallerService& installer = session.Installer();
    auto* sheet = m_app.GetSheet();
    // CInstallProgress gets four callbacks: an out-of-disk box, an error box that beeps first, a
    // warning box, and an event pump that keeps the window responsive during the install. The two
    // message boxes return the user's answer.
    CInstallProgress progress({
        [] { AfxMessageBox(IDS_OUT_OF_DISK, MB_OK | MB_ICONEXCLAMATION); },
        [](const QString& text, uint32_t style) {
            QApplication::beep();
            MessageBoxRequest request;
            request.title = QStringLiteral("Error");
            request.text = text;
            request.flags = style;
            return ShowMessageBox(request);
        },
        [](const QString& text, uint32_t style) {
            MessageBoxRequest request;
            request.title = QStringLiteral("Warning");
            request.text = text;
            request.flags = style;
            return ShowMessageBox(request);
        },
        [] { QCoreApplication::processEvents(); },
    });
    // Mirrors the progress state on the page: a marquee when one is asked for or when no total is
    // known, otherwise the position scaled to 0..1000 (position 3 of total 12 gives 250). Cancel
    // is shown only while cancelShown is set.
    auto show = [&] {
        m_status->setText(progress.status);
        if (progress.marquee || progress.total <= 0) {
            m_progress->setRange(0, 0);
        } else {
            m_progress->setRange(0, 1000);
            m_progress->setValue(int(progress.position * 1000 / progress.total));
        }
        sheet->GetCancelButton()->setVisible(progress.cancelShown);
    };
    m_busy = true;
    // Each installer message passes through HandleMessage together with the current cancelled
    // flag, and the display is refreshed after each one; the previous handler is kept and put back
    // after the loop.
    const Msi::ExternalUiHandler previous = installer.SetExternalUI(
        [&](uint32_t type, const QString& text) {
            const int answer = progress.HandleMessage(type, text, session.cancelled);
            show();
            return answer;
        },
        0x7FDF);
    // Packages are installed in order until the cancelled flag is set. Each starts with a reset
    // state, a marquee bar and its name shown, and a failing result is shown only when not
    // cancelled.
    for (qsizetype index = 0; index < session.Packages().size() && !session.cancelled; ++index) {
        progress.marquee = true;
        progress.total = progress.position = 0;
        progress.scriptRunning = false;
        m_package->setText(session.Packages().at(index)->name);
        m_progress->setRange(0, 0);
        uint32_t result = 0;
        session.InstallPackage(index, &result);
        if (result != Msi::ResultSuccess && !session.cancelled)
            ShowInstallerError(result);
    }
    installer.SetExternalUI(previous, 0x7FDF);
    m_package->clear();
    // After an uncancelled run, the installed state is refreshed when the first package is
    // installed and the program folder icon is copied; drivers are installed only when the
    // description names a driver folder.
    if (!session.cancelled) {
        if (!session.Packages().isEmpty() && session.Packages().first()->installed)
            session.RefreshInstalledState();
        CopyProgramFolderIcon(session.GetProgramFolder(), Msi::ProgramFilesFolder(session.allUsers == 1));
        if (!DriverFolder(session.Description(), installer).isEmpty()) {
            // Cancel is disabled and m_installingDrivers set, so OnQueryCancel refuses without
            // asking; processEvents paints the status before InstallDrivers runs. A non-empty
            // result from it marks the drivers as not installed for the done page.
            m_installingDrivers = true;
            sheet->GetCancelButton()->setEnabled(false);
            m_status->setText(StringOf(IDS_INSTALLING_DRIVERS));
            m_progress->setRange(0, 0);
            QCoreApplication::processEvents();
            m_app.driversNotInstalled =
                !InstallDrivers(session.Description(), installer, session.LogFilePath()).isEmpty();
        }
    }
    m_busy = false;
    // The done page follows in every case, cancelled or not.
    return IDD_DONE;
}

// ---- 512: done

CDoneStep::CDoneStep(CInstallApp& app)
    : CInstallStep(app, IDD_DONE, IDS_CAPTION)
{
    auto* layout = OuterLayout(this);
    m_title = AddLabel(layout, IDC_TITLE);
    layout->addSpacing(16);
    m_text = AddLabel(layout, IDC_TEXT);
    layout->addStretch(1);
}

QString CDoneStep::GetTitleText() const
{
    const CInstallSession& session = m_app.Session();
    // Cancelled takes precedence over failed, and failed over success.
    const uint32_t id = session.cancelled ? IDS_CANCELLED_TITLE : session.failed ? IDS_FAILED_TITLE : IDS_DONE_TITLE;
    return FormatMessageText(StringOf(id), {m_app.GetAppName()});
}

QString CDoneStep::GetBodyText() const
{
    const CInstallSession& session = m_app.Session();
    // The body is checked in the order cancelled, failed, restart needed, done; the drivers note
    // is appended unless the run was cancelled.
    uint32_t id = IDS_DONE_TEXT;
    if (session.cancelled)
        id = IDS_CANCELLED_TEXT;
    else if (session.failed)
        id = IDS_FAILED_TEXT;
    else if (session.restartNeeded)
        id = IDS_RESTART_TEXT;
    QString text = FormatMessageText(StringOf(id), {m_app.GetAppName()});
    if (m_app.driversNotInstalled && !session.cancelled)
        text += QStringLiteral("\n\n") + StringOf(IDS_DRIVERS_NOT_INSTALLED);
    return text;
}

bool CDoneStep::OnSetActive()
{
    CInstallStep::OnSetActive();
    m_title->setText(GetTitleText());
    m_text->setText(GetBodyText());
    SetWizardButtons(PSWIZB_FINISH);
    if (auto* sheet = GetSheet()) {
        sheet->GetFinishButton()->setText(StringOf(IDS_FINISH));
        sheet->GetCancelButton()->setVisible(true);
        // Cancel is shown, but is enabled only when a restart is pending after a run that was
        // neither cancelled nor failed, so the user can leave without restarting.
        sheet->GetCancelButton()->setEnabled(m_app.Session().restartNeeded && !m_app.Session().cancelled
                                             && !m_app.Session().failed);
    }
    return true;
}

bool CDoneStep::OnWizardFinish()
{
    // Finish restarts Windows only under the same condition; a failed restart shows a message, and
    // the wizard still ends.
    if (m_app.Session().restartNeeded && !m_app.Session().cancelled && !m_app.Session().failed
        && !RestartWindows())
        AfxMessageBox(IDS_RESTART_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return true;
}
