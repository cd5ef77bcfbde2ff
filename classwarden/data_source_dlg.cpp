/*
 * Asks for a data source and tests it. A stacked widget holds two pages, page 0 for the SQLite
 * file and page 1 for the PostgreSQL server fields, and the driver combo picks which one is shown.
 * DoDataExchange moves values between m_fields and the controls. On save it reads the controls,
 * builds the initialisation string, and opens that string through CTestedDataSource; for SQLite it
 * also reads the schema. Only when all of this succeeds is the string stored in m_strInitString.
 * On failure the password is masked in the report and the exchange returns false.
 */
#include "classwarden/data_source_dlg.h"
#include "classwarden/control_with_id.h"

#include "framework/sql/initialization_string.h"
#include "platform/classlib/message_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Reports the data source's failure with every trace of the password
// masked: in "Password=" pairs and wherever the driver repeated it.
class CTestedDataSource : public CDatabaseSql
{
public:
    // The password is kept only so Report can hide it wherever it appears in a message.
    explicit CTestedDataSource(QString password)
        : m_password(std::move(password))
    {
    }
    void Report(const QString& text) override
    {
        // Masked handles "Password=" pairs; the literal replace then covers copies of the password
        // the driver put into its own text. An empty password is skipped, so only a real password
        // is replaced.
        QString masked = CInitializationString::Masked(text);
        if (!m_password.isEmpty())
            masked.replace(m_password, QStringLiteral("*****"));
        AfxMessageBox(masked, MB_ICONERROR);
    }

private:
    QString m_password;
};
} // namespace

CDataSourceDlg::CDataSourceDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_driver(WithId(new QComboBox(this), 451))
    , m_pages(new QStackedWidget(this))
    , m_file(WithId(new QLineEdit(this), 151))
    , m_host(WithId(new QLineEdit(this), 152))
    , m_port(WithId(new QLineEdit(this), 153))
    , m_database(WithId(new QLineEdit(this), 154))
    , m_user(WithId(new QLineEdit(this), 155))
    , m_password(WithId(new QLineEdit(this), 156))
{
    setWindowTitle(QStringLiteral("Data Source"));
    // The combo's order matters: index 0 is SQLite and index 1 is PostgreSQL. showDriverFields and
    // both directions of DoDataExchange rely on it.
    m_driver->addItem(CDataSourceFields::ProviderName(CDatabaseSql::Driver::SQLite));
    m_driver->addItem(CDataSourceFields::ProviderName(CDatabaseSql::Driver::PostgreSQL));
    m_password->setEchoMode(QLineEdit::Password);
    // This is only a hint; an empty port field stays empty in m_fields.
    m_port->setPlaceholderText(QStringLiteral("5432"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    top->addRow(WithId(new QLabel(QStringLiteral("&Driver:"), this), 101), m_driver);
    layout->addLayout(top);

    // Pages are added in the same order as the combo items, so a combo index is also a page index.
    auto* sqlite = new QWidget(m_pages);
    auto* sqliteForm = new QFormLayout(sqlite);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    auto* browse = WithId(new QPushButton(QStringLiteral("&Browse..."), this), 201);
    fileRow->addWidget(browse);
    sqliteForm->addRow(WithId(new QLabel(QStringLiteral("Database &file:"), this), 102), fileRow);
    m_pages->addWidget(sqlite);

    auto* server = new QWidget(m_pages);
    auto* serverForm = new QFormLayout(server);
    serverForm->addRow(WithId(new QLabel(QStringLiteral("&Host:"), this), 103), m_host);
    serverForm->addRow(WithId(new QLabel(QStringLiteral("&Port:"), this), 104), m_port);
    serverForm->addRow(WithId(new QLabel(QStringLiteral("Data&base:"), this), 105), m_database);
    serverForm->addRow(WithId(new QLabel(QStringLiteral("&User name:"), this), 106), m_user);
    serverForm->addRow(WithId(new QLabel(QStringLiteral("Pass&word:"), this), 107), m_password);
    m_pages->addWidget(server);
    layout->addWidget(m_pages);

    auto* box = new QDialogButtonBox(this);
    box->addButton(WithId(new QPushButton(QStringLiteral("OK"), this), 1), QDialogButtonBox::AcceptRole);
    box->addButton(WithId(new QPushButton(QStringLiteral("Cancel"), this), 2), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    resize(420, 260);

    // The buttons go through OnOK and OnCancel rather than closing the dialog directly.
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(browse, &QPushButton::clicked, this, &CDataSourceDlg::OnBrowse);
    connect(m_driver, &QComboBox::currentIndexChanged, this, &CDataSourceDlg::showDriverFields);
}

CDataSourceDlg::~CDataSourceDlg() = default;

void CDataSourceDlg::showDriverFields()
{
    // Any index other than 1, including -1 for no selection, shows the SQLite page.
    m_pages->setCurrentIndex(m_driver->currentIndex() == 1 ? 1 : 0);
}

void CDataSourceDlg::OnBrowse()
{
    FileNameRequest request;
    request.open = false;
    request.title = QStringLiteral("Database File");
    // The current text is offered as the starting name; the field changes only when a name is
    // chosen.
    request.fileName = m_file->text();
    request.filter = QStringLiteral("SQLite Databases (*.db *.sqlite *.sqlite3);;All Files (*)");
    QString file;
    if (MessageBoxPresenter::current().AskFileName(this, request, file))
        m_file->setText(file);
}

bool CDataSourceDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        // Loading: any driver other than PostgreSQL is shown as SQLite.
        m_driver->setCurrentIndex(m_fields.m_driver == CDatabaseSql::Driver::PostgreSQL ? 1 : 0);
        showDriverFields();
        m_file->setText(m_fields.m_strFile);
        m_host->setText(m_fields.m_strHost);
        m_port->setText(m_fields.m_strPort);
        m_database->setText(m_fields.m_strDatabase);
        m_user->setText(m_fields.m_strUser);
        m_password->setText(m_fields.m_strPassword);
        return true;
    }
    m_fields.m_driver = m_driver->currentIndex() == 1 ? CDatabaseSql::Driver::PostgreSQL : CDatabaseSql::Driver::SQLite;
    // Every text field except the password is trimmed, so spaces inside a password are kept as
    // typed.
    m_fields.m_strFile = m_file->text().trimmed();
    m_fields.m_strHost = m_host->text().trimmed();
    m_fields.m_strPort = m_port->text().trimmed();
    m_fields.m_strDatabase = m_database->text().trimmed();
    m_fields.m_strUser = m_user->text().trimmed();
    m_fields.m_strPassword = m_password->text();

    // The connection is tested before it is taken.
    const QString text = m_fields.InitializationString();
    CTestedDataSource source(m_fields.m_strPassword);
    HRESULT hr = source.OpenFromInitializationString(text);
    // SQLite opens any file and complains only when it first reads it, so
    // the test reads the schema: a file that is no database is refused here.
    if (!SqlHr::Failed(hr) && m_fields.m_driver == CDatabaseSql::Driver::SQLite)
        hr = source.ExecuteCommand(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // On failure m_strInitString keeps its earlier value.
    if (SqlHr::Failed(hr)) {
        source.ReportOleDbErrors(hr);
        return false;
    }
    // The test connection is closed before the string is accepted.
    source.Close();
    m_strInitString = text;
    return true;
}
