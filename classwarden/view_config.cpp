/*
 * Builds the Configuration page as one body widget holding a grid of labelled controls, each
 * tagged with a control id so UpdateData can look it up again. UpdateData(false) copies the
 * document's configuration into the controls and UpdateData(true) copies them back; both then
 * enable or disable the controls through ConfigPage::EnablingFor. User edits only set the
 * document's modified flag, through setModified, which ignores changes while m_loading is set
 * during a fill. The data mode and login buttons sit in non-exclusive groups, so keeping just one
 * of them checked is done by hand.
 */
#include "classwarden/view_config.h"
#include "classwarden/control_with_id.h"

#include "classwarden/browser_emulation_dlg.h"
#include "classwarden/connection_dlg.h"
#include "classwarden/core/classwarden_ids.h"
#include "classwarden/core/settings_pages.h"
#include "classwarden/the_doc.h"
#include "framework/widgets/browse_for_folder.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Control id of the body; AddPageLayout gives the page layout this single item, and the grid
// inside it arranges everything else.
constexpr uint32_t kBodyId = 600;
// String id of the folder dialog's title, passed to BrowseForFolder in OnBrowse.
constexpr uint32_t IDS_USER_FOLDER_TITLE = 216;

} // namespace

CViewConfig::CViewConfig(QWidget* parent)
    : CFormViewWC(IDD, 142, parent)
{
    m_body = WithId(new QWidget(this), kBodyId);
    auto* grid = new QGridLayout(m_body);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    grid->addWidget(WithId(new QLabel(QStringLiteral("Configuration file:"), m_body), 101), row, 0);
    auto* path = WithId(new QLabel(QStringLiteral("<not loaded>"), m_body), 102);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The path label spans columns 1 and 2 and can be selected so the path can be copied; its
    // first text is later saved in m_notLoaded.
    grid->addWidget(path, row++, 1, 1, 2);

    m_modes = new QButtonGroup(this);
    auto* modes = new QVBoxLayout;
    const QStringList modeTexts = {QStringLiteral("&Local user data"), QStringLiteral("Use &database"),
                                   QStringLiteral("Use &LMS")};
    for (int i = 0; i < 3; ++i) {
        // Control ids 351 to 353 with group ids 0 to 2: UpdateData stores the group id as the data
        // mode, but loads by comparing control ids with ConfigPage::DataModeButton.
        auto* button = WithId(new QRadioButton(modeTexts[i], m_body), 351 + i);
        m_modes->addButton(button, i);
        modes->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &CViewConfig::OnDataModeClicked);
    }
    // No mode checked is a state of its own (a mode the buttons do not show).
    m_modes->setExclusive(false);
    grid->addLayout(modes, row++, 0, 1, 3);

    grid->addWidget(WithId(new QLabel(QStringLiteral("Default folder:"), m_body), 103), row, 0);
    auto* folder = WithId(new QLineEdit(m_body), 152);
    grid->addWidget(folder, row, 1);
    auto* browse = WithId(new QPushButton(QStringLiteral("&Browse..."), m_body), 201);
    grid->addWidget(browse, row++, 2);
    grid->addWidget(WithId(new QLabel(QStringLiteral("Connection:"), m_body), 104), row, 0);
    auto* connection = WithId(new QComboBox(m_body), 451);
    grid->addWidget(connection, row, 1);
    auto* connect = WithId(new QPushButton(QStringLiteral("&Connect..."), m_body), 202);
    grid->addWidget(connect, row++, 2);
    grid->addWidget(WithId(new QLabel(QStringLiteral("Address:"), m_body), 105), row, 0);
    auto* address = WithId(new QLineEdit(m_body), 154);
    grid->addWidget(address, row++, 1, 1, 2);

    auto* login = WithId(new QGroupBox(QStringLiteral("Login"), m_body), 106);
    auto* loginLayout = new QVBoxLayout(login);
    m_logins = new QButtonGroup(this);
    m_logins->setExclusive(false);
    const QStringList loginTexts = {QStringLiteral("Enter name and password"), QStringLiteral("Use Windows login")};
    for (int i = 0; i < 2; ++i) {
        auto* button = WithId(new QRadioButton(loginTexts[i], login), 355 + i);
        m_logins->addButton(button, i);
        loginLayout->addWidget(button);
        QObject::connect(button, &QRadioButton::clicked, this, [this, i] {
            // Radio behaviour by hand, as the group allows none checked.
            m_logins->button(1 - i)->setChecked(false);
            m_logins->button(i)->setChecked(true);
            setModified();
        });
    }
    grid->addWidget(login, row++, 0, 1, 3);
    auto* noUnregistered = WithId(new QCheckBox(QStringLiteral("&Disable login for not registered users"), m_body), 301);
    grid->addWidget(noUnregistered, row++, 0, 1, 3);
    // Column 1 takes the extra width and the empty row after the last control takes the extra
    // height, so the controls stay packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    // textEdited and clicked fire only on user input, not on setText or setChecked during a fill;
    // the combo box's index also changes on a fill, hence the m_loading check in its handler.
    QObject::connect(folder, &QLineEdit::textEdited, this, &CViewConfig::setModified);
    QObject::connect(address, &QLineEdit::textEdited, this, &CViewConfig::setModified);
    QObject::connect(connection, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            setModified();
    });
    QObject::connect(noUnregistered, &QCheckBox::clicked, this, &CViewConfig::setModified);
    QObject::connect(browse, &QPushButton::clicked, this, &CViewConfig::OnBrowse);
    QObject::connect(connect, &QPushButton::clicked, this, &CViewConfig::OnConnect);
    OnCommand(Classwarden::ID_OPTIONS_BROWSER_EMULATION, [this] {
        CBrowserEmulationDlg dialog(this);
        dialog.DoModal();
    });
    // Like the rest of the page, only with a configuration loaded.
    OnUpdateCommand(Classwarden::ID_OPTIONS_BROWSER_EMULATION, [this](CCmdUI& ui) {
        const CTheDoc* document = GetTheDoc();
        ui.Enable(document && document->HasConfig());
    });
}

CViewConfig::~CViewConfig() = default;

void CViewConfig::AddPageLayout(Layout::Pane& root)
{
    root.AddItem(kBodyId, Layout::Flexible);
}

// Marks the document only for user edits; while m_loading is true the call does nothing.
void CViewConfig::setModified()
{
    if (!m_loading) {
        if (CTheDoc* document = GetTheDoc())
            document->SetModifiedFlag(true);
    }
}

// Looks the controls up by id instead of keeping members; every branch returns true, so this page
// never refuses a page change.
bool CViewConfig::UpdateData(bool saveAndValidate)
{
    CTheDoc* document = GetTheDoc();
    const bool loaded = document && document->HasConfig();
    auto* path = Item<QLabel>(102);
    auto* folder = Item<QLineEdit>(152);
    auto* connection = Item<QComboBox>(451);
    auto* address = Item<QLineEdit>(154);
    auto* noUnregistered = Item<QCheckBox>(301);

    if (!loaded) {
        // Without a configuration only the display is reset; a store writes nothing to the
        // document.
        if (!saveAndValidate) {
            m_loading = true;
            // m_notLoaded stays empty until a configuration has been shown once, so until then the
            // label keeps the text set in the constructor.
            if (!m_notLoaded.isEmpty())
                path->setText(m_notLoaded);
            connection->clear();
            m_loading = false;
        }
    } else if (saveAndValidate) {
        CTessalyConfig& config = document->GetConfig();
        // checkedId is -1 when no mode is checked, and the stored mode is then kept; the login
        // below works the same way.
        const int mode = m_modes->checkedId();
        if (mode >= 0)
            config.m_nDatabase = uint32_t(mode);
        config.m_strUserPath = folder->text();
        config.m_strSelectedConnection = connection->currentText();
        config.m_strLmsUrl = address->text();
        const int login = m_logins->checkedId();
        if (login >= 0)
            config.m_nLogin = uint32_t(login);
        config.m_bNoUnregUser = noUnregistered->isChecked();
    } else {
        // m_loading covers the whole fill, so the combo box refill and the setChecked calls do not
        // mark the document.
        m_loading = true;
        const CTessalyConfig& config = document->GetConfig();
        std::vector<CConnection> connections;
        document->GetConnections(connections);
        connection->clear();
        for (const CConnection& entry : connections)
            connection->addItem(entry.m_strName);
        if (m_notLoaded.isEmpty())
            m_notLoaded = path->text(); // the form's "<not loaded>", in the interface language
        path->setText(document->GetConfigPath());
        // If DataModeButton returns an id other than 351 to 353, every mode stays unchecked, which
        // is the no-mode state the constructor allows.
        const uint32_t button = ConfigPage::DataModeButton(config.m_nDatabase);
        for (QAbstractButton* mode : m_modes->buttons())
            mode->setChecked(CDialog::ControlIdOf(mode) == button);
        folder->setText(config.m_strUserPath);
        // MatchFixedString compares without case; a name missing from the list gives -1, which
        // leaves no connection selected.
        connection->setCurrentIndex(connection->findText(config.m_strSelectedConnection, Qt::MatchFixedString));
        address->setText(config.m_strLmsUrl);
        // Only a stored login of 0 or 1 checks a button; any other value leaves both unchecked.
        for (QAbstractButton* login : m_logins->buttons())
            login->setChecked(m_logins->id(login) == int(config.m_nLogin));
        noUnregistered->setChecked(config.m_bNoUnregUser);
        m_loading = false;
    }

    // Runs after every branch, so the enabled state follows the configuration after both a load
    // and a store; with no configuration the mode passed is 0.
    const ConfigPage::Enabling e = ConfigPage::EnablingFor(loaded, loaded ? document->GetConfig().m_nDatabase : 0);
    GetDlgItem(351)->setEnabled(e.localMode);
    GetDlgItem(352)->setEnabled(e.databaseMode);
    GetDlgItem(353)->setEnabled(e.lmsMode);
    folder->setEnabled(e.userFolder);
    GetDlgItem(201)->setEnabled(e.userFolder);
    connection->setEnabled(e.connection);
    GetDlgItem(202)->setEnabled(e.connection);
    address->setEnabled(e.lmsAddress);
    GetDlgItem(355)->setEnabled(e.loginMode);
    GetDlgItem(356)->setEnabled(e.loginMode);
    noUnregistered->setEnabled(e.noUnregistered);
    return true;
}

void CViewConfig::OnDataModeClicked()
{
    auto* clicked = qobject_cast<QAbstractButton*>(sender());
    // One mode at a time; the group itself lets none be checked.
    for (QAbstractButton* mode : m_modes->buttons())
        mode->setChecked(mode == clicked);
    // The store writes the clicked mode into the configuration and the reload reads it back, which
    // sets the buttons from the stored value and recomputes which controls are enabled for that
    // mode.
    UpdateData(true);
    UpdateData(false);
    setModified();
}

void CViewConfig::OnBrowse()
{
    auto* folder = Item<QLineEdit>(152);
    QString path = folder->text();
    // BrowseForFolder edits path in place; false means cancel, and the field is then left
    // untouched.
    if (!BrowseForFolder(this, path, IDS_USER_FOLDER_TITLE))
        return;
    // The separator of the path chosen: "\" only for a path written that way.
    path += path.contains(u'\\') && !path.contains(u'/') ? u'\\' : u'/';
    // For example, "C:\Data" becomes "C:\Data\", while "/srv/data" and a mixed "C:\a/b" get "/".
    folder->setText(path);
    setModified();
}

void CViewConfig::OnConnect()
{
    CTheDoc* document = GetTheDoc();
    if (!document || !document->HasConfig())
        return;
    // Stores the form first so that values typed in are in the configuration that the dialog and
    // the later reload start from.
    UpdateData(true);
    CConnectionDlg dialog(this);
    document->GetConnections(dialog.m_connections);
    const QString selected = document->GetConfig().m_strSelectedConnection;
    // Preselects the configuration's connection by exact name; if nothing matches, m_nCurrent
    // keeps the dialog's own starting value.
    for (size_t i = 0; i < dialog.m_connections.size(); ++i) {
        if (dialog.m_connections[i].m_strName == selected) {
            dialog.m_nCurrent = qsizetype(i);
            break;
        }
    }
    // Cancel leaves the document's connections as they were.
    if (dialog.DoModal() != IDOK)
        return;
    document->SetConnections(dialog.m_connections, dialog.m_nCurrent);
    // Refills the connection box from the new list; m_loading keeps that refill from marking the
    // document, so the modified flag is set explicitly afterwards.
    UpdateData(false);
    setModified();
}
