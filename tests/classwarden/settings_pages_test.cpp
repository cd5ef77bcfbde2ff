// ctest-label: cwsettings;webengine
// The configuration page with its connections, the desktop-sharing page,
// the browser-emulation dialog and the reports page, on a copy of the
// fixture configuration.
#include "classwarden/browser_emulation_dlg.h"
#include "classwarden/connection_dlg.h"
#include "classwarden/core/classwarden_ids.h"
#include "classwarden/data_source_dlg.h"
#include "classwarden/new_group_dlg.h"
#include "classwarden/the_doc.h"
#include "classwarden/view_config.h"
#include "classwarden/view_html_report.h"
#include "classwarden/view_rdp.h"
#include "framework/sql/initialization_string.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "platform/registry/registry.h"
#include "tests/framework/sql/postgres_fixture.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"
#include "userdata/user_data_storage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Classwarden;

namespace {

class SettingsPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the temporary directory cannot be created, this fatal assertion ends SetUp, and gtest
        // then skips the test body.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Tessaly.config"));
        // Each test works on its own copy of the fixture configuration, so edits and saves never
        // reach the shared data file.
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(QStringLiteral("classwarden/Tessaly.config")), path));
        // The copy is made readable and writable by its owner, whatever permissions it got from
        // the source, so open() can rewrite it and the document can save it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Loads the configuration, after changing its text where asked.
    void open(const std::function<void(QString&)>& edit = {})
    {
        // Without an edit callback, the file is loaded exactly as it was copied.
        if (edit) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(file.readAll());
            file.close();
            edit(text);
            // Truncate makes the edited text replace the old content completely. The QFile is
            // closed when this block ends, so OnOpenDocument below reads the rewritten bytes.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
        }
        ASSERT_TRUE(doc.OnOpenDocument(path));
        // Clearing the flag means a later IsModified() check sees only what the test itself
        // changed. The cancel case in the connections test depends on it staying false.
        doc.SetModifiedFlag(false);
    }

    // Creates a view owned by the pages vector and adds it to the document before OnInitialUpdate,
    // so the initial update can read the loaded configuration. Because pages is the last member,
    // the views are destroyed before the document.
    template<class Page>
    Page* addPage()
    {
        auto* page = new Page;
        pages.emplace_back(page);
        doc.AddView(page);
        page->resize(640, 480);
        page->OnInitialUpdate();
        return page;
    }

    TestSupport::ScopedRegistry registry;
    QTemporaryDir dir;
    QString path;
    MessageBoxRecorder recorder;
    CTheDoc doc;
    std::vector<std::unique_ptr<QWidget>> pages;
};

// Checks this fixed list of control ids in this order and returns the enabled ones as decimal
// strings. The expected lists in the tests must follow the same order. GetDlgItem must return a
// control for every id.
QStringList enabledOf(CFormViewWC* page)
{
    QStringList ids;
    for (uint32_t id : {351u, 352u, 353u, 152u, 201u, 451u, 202u, 154u, 355u, 356u, 301u}) {
        if (page->GetDlgItem(id)->isEnabled())
            ids << QString::number(id);
    }
    return ids;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a missing file compares equal to an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects the connection names in the order the document returns them.
QStringList names(const std::vector<CConnection>& connections)
{
    QStringList out;
    for (const CConnection& c : connections)
        out << c.m_strName;
    return out;
}

} // namespace

// Each case rewrites the database attribute, reloads the document and builds a fresh page. It then
// checks which controls are enabled and which of the three mode buttons is checked. For example,
// mode "2" checks 353 and enables only 351, 353 and 154.
TEST_F(SettingsPagesTest, ConfigurationPageFollowsTheDataMode)
{
    struct Case
    {
        QString mode;
        // The mode value written into the configuration's database attribute.
        QString checked; // the mode button checked, empty for none
        QStringList enabled;
    };
    // Mode "3" checks none of 351, 352 and 353, so its checked value is empty.
    const Case cases[] = {
        {QStringLiteral("0"), QStringLiteral("351"),
         {QStringLiteral("351"), QStringLiteral("353"), QStringLiteral("152"), QStringLiteral("201"),
          QStringLiteral("355"), QStringLiteral("356"), QStringLiteral("301")}},
        {QStringLiteral("2"), QStringLiteral("353"), {QStringLiteral("351"), QStringLiteral("353"), QStringLiteral("154")}},
        {QStringLiteral("3"), QString(),
         {QStringLiteral("351"), QStringLiteral("353"), QStringLiteral("451"), QStringLiteral("202"),
          QStringLiteral("355"), QStringLiteral("356")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        // The pattern matches any digits, so it also matches the value the previous case wrote.
        // After case "0" the file holds database="0", and case "2" rewrites that to database="2".
        open([&](QString& text) {
            text.replace(QRegularExpression(QStringLiteral("database=\"\\d+\"")), QStringLiteral("database=\"%1\"").arg(c.mode));
        });
        auto* page = addPage<CViewConfig>();
        // Label 102 shows the full path of the loaded configuration file.
        EXPECT_EQ(page->Item<QLabel>(102)->text(), path);
        EXPECT_EQ(enabledOf(page), c.enabled);
        QString checked;
        // Keeps the id of the checked button, or an empty string when none of the three is
        // checked.
        for (uint32_t id : {351u, 352u, 353u}) {
            if (page->Item<QRadioButton>(id)->isChecked())
                checked = QString::number(id);
        }
        EXPECT_EQ(checked, c.checked);
        // Every mode shows the fixture's only connection, "Local", in combo 451.
        EXPECT_EQ(page->Item<QComboBox>(451)->currentText(), QStringLiteral("Local"));
        // Destroys this case's page, so only the next case's page is attached when it is built.
        pages.clear();
    }
}

TEST_F(SettingsPagesTest, WithoutAConfigurationEverythingIsDisabled)
{
    // open() is never called, so the document has no configuration and every id that enabledOf
    // checks is disabled.
    auto* page = addPage<CViewConfig>();
    EXPECT_EQ(enabledOf(page), QStringList());
}

TEST_F(SettingsPagesTest, ChoosingAModeStoresReloadsAndMarks)
{
    open();
    auto* page = addPage<CViewConfig>();
    // Clicking 353 stores mode 2 and marks the document modified. It also switches the enabling to
    // match case "2" above: 154 is enabled and 152 is not.
    page->Item<QRadioButton>(353)->click();
    EXPECT_EQ(doc.GetConfig().m_nDatabase, 2u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(page->Item<QRadioButton>(351)->isChecked());
    EXPECT_TRUE(page->GetDlgItem(154)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(152)->isEnabled());

    // Browse: the chosen folder with the separator of its own kind.
    page->Item<QRadioButton>(351)->click();
    // The recorder supplies this folder as the answer to the next folder chooser that OnBrowse
    // opens.
    recorder.QueueFolder(dir.path());
    page->OnBrowse();
    EXPECT_EQ(page->Item<QLineEdit>(152)->text(), dir.path() + u'/');
    // UpdateData(true) copies the field's text into the configuration. The stored user path keeps
    // the trailing '/' as well.
    ASSERT_TRUE(page->UpdateData(true));
    EXPECT_EQ(doc.GetConfig().m_strUserPath, dir.path() + u'/');
}

TEST_F(SettingsPagesTest, NewSqliteConnectionIsTestedAndAdded)
{
    open();
    auto* page = addPage<CViewConfig>();
    // The file name contains a semicolon and a space. Parsing the stored initialization string
    // below must still return the name intact.
    const QString database = dir.filePath(QStringLiteral("users; new.db"));
    // The first answer creates an entry in the connections dialog. The second fills field 151 of
    // the next dialog with the database path. Both close with IDOK.
    recorder.QueueDialog(IDOK, [](CDialog& d) { static_cast<CConnectionDlg&>(d).OnNew(); });
    recorder.QueueDialog(IDOK, [&](CDialog& d) { d.Item<QLineEdit>(151)->setText(database); });
    page->OnConnect();

    std::vector<CConnection> connections;
    doc.GetConnections(connections);
    // The new entry gets the default name "New Connection" and follows "Local".
    ASSERT_EQ(names(connections), (QStringList{QStringLiteral("Local"), QStringLiteral("New Connection")}));
    EXPECT_TRUE(connections[1].m_bUserData);
    EXPECT_EQ(CInitializationString::Parse(connections[1].m_strInitString).Value(QStringLiteral("Data Source")), database);
    EXPECT_EQ(doc.GetConfig().m_strSelectedConnection, QStringLiteral("New Connection"));
    EXPECT_TRUE(doc.IsModified());
    // A successful connection test shows no message box.
    EXPECT_EQ(recorder.messages().size(), 0);
    // The page lists it and shows it selected.
    EXPECT_EQ(page->Item<QComboBox>(451)->count(), 2);
    EXPECT_EQ(page->Item<QComboBox>(451)->currentText(), QStringLiteral("New Connection"));
}

// A file that is no database opens without complaint; the test reads it,
// so the connection is refused with the driver's reason and nothing is added.
TEST_F(SettingsPagesTest, AFileThatIsNoDatabaseIsRefused)
{
    open();
    auto* page = addPage<CViewConfig>();
    recorder.QueueDialog(IDOK, [](CDialog& d) { static_cast<CConnectionDlg&>(d).OnNew(); });
    // Points the new connection at the configuration file itself, which exists but is not a
    // database.
    recorder.QueueDialog(IDOK, [&](CDialog& d) { d.Item<QLineEdit>(151)->setText(path); });
    // The bytes before the attempt are kept to show that testing the connection does not change
    // the file.
    const QByteArray before = readAll(path);
    page->OnConnect();

    std::vector<CConnection> connections;
    doc.GetConnections(connections);
    EXPECT_EQ(names(connections), QStringList{QStringLiteral("Local")});
    ASSERT_EQ(recorder.messages().size(), 1);
    // On failure, the message text is streamed into the gtest output.
    EXPECT_TRUE(recorder.messages()[0].text.contains(QStringLiteral("not a database"))) << recorder.messages()[0].text.toStdString();
    EXPECT_EQ(readAll(path), before);
}

TEST_F(SettingsPagesTest, ServerConnectionKeepsThePasswordOutOfMessages)
{
    const TestPostgres::Server* server = TestPostgres::Shared();
    ASSERT_NE(server, nullptr);
    const QString database = TestPostgres::CreateDatabase();
    ASSERT_FALSE(database.isEmpty());
    open();
    auto* page = addPage<CViewConfig>();
    // fill returns a callback that copies the password, the database name and the server pointer.
    // The callback therefore stays valid after fill returns.
    const auto fill = [&](const QString& password) {
        return [=](CDialog& d) {
            // Selects the second entry of combo 451 before the server fields are filled.
            d.Item<QComboBox>(451)->setCurrentIndex(1);
            d.Item<QLineEdit>(152)->setText(server->host);
            d.Item<QLineEdit>(153)->setText(QString::number(server->port));
            d.Item<QLineEdit>(154)->setText(database);
            d.Item<QLineEdit>(155)->setText(server->user);
            d.Item<QLineEdit>(156)->setText(password);
        };
    };
    // A wrong password: the dialog stays open (the recorder counts it as
    // Cancel), nothing is added, the message names no password.
    const QString wrong = QStringLiteral("wr0ng;s3cr3t");
    recorder.QueueDialog(IDOK, [](CDialog& d) { static_cast<CConnectionDlg&>(d).OnNew(); });
    recorder.QueueDialog(IDOK, fill(wrong));
    page->OnConnect();
    // The refused connection produces exactly one message.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_FALSE(recorder.messages()[0].text.contains(wrong));
    EXPECT_FALSE(recorder.messages()[0].text.contains(QStringLiteral("s3cr3t")));
    std::vector<CConnection> connections;
    doc.GetConnections(connections);
    EXPECT_EQ(names(connections), QStringList{QStringLiteral("Local")});

    recorder.QueueDialog(IDOK, [](CDialog& d) { static_cast<CConnectionDlg&>(d).OnNew(); });
    recorder.QueueDialog(IDOK, fill(server->password));
    page->OnConnect();
    doc.GetConnections(connections);
    // The accepted connection is appended after "Local", at index 1.
    ASSERT_EQ(connections.size(), 2u);
    const QString text = connections[1].m_strInitString;
    EXPECT_TRUE(text.contains(QStringLiteral("Password=")));
    // The password is stored in the initialization string and parses back unchanged.
    EXPECT_EQ(CInitializationString::Parse(text).Value(QStringLiteral("Password")), server->password);
    CDatabaseSql check;
    // The stored string must open the database; 0 is the success result expected here.
    EXPECT_EQ(check.OpenFromInitializationString(text), 0);
}

TEST_F(SettingsPagesTest, DeleteRenameAndCancelInTheConnectionsDialog)
{
    open();
    auto* page = addPage<CViewConfig>();
    // Cancel after changes keeps everything.
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) { static_cast<CConnectionDlg&>(d).OnDelete(); });
    page->OnConnect();
    std::vector<CConnection> connections;
    doc.GetConnections(connections);
    EXPECT_EQ(names(connections), QStringList{QStringLiteral("Local")});
    EXPECT_FALSE(doc.IsModified());

    // Rename keeps the selection; the edited text is stored too.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto& dialog = static_cast<CConnectionDlg&>(d);
        dialog.Item<QLineEdit>(151)->setText(QStringLiteral("Provider=SQLite;Data Source=other.db"));
        dialog.OnRename();
        EXPECT_EQ(dialog.m_nCurrent, 0);
        EXPECT_EQ(dialog.Item<QListWidget>(401)->currentItem()->text(), QStringLiteral("Teachers"));
    });
    recorder.QueueDialog(IDOK, [](CDialog& d) { d.Item<QLineEdit>(151)->setText(QStringLiteral("Teachers")); });
    page->OnConnect();
    doc.GetConnections(connections);
    ASSERT_EQ(names(connections), QStringList{QStringLiteral("Teachers")});
    // The initialization string typed before the rename is stored along with the new name.
    EXPECT_EQ(connections[0].m_strInitString, QStringLiteral("Provider=SQLite;Data Source=other.db"));
    EXPECT_EQ(doc.GetConfig().m_strSelectedConnection, QStringLiteral("Teachers"));

    // Deleting the last leaves nothing selected.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto& dialog = static_cast<CConnectionDlg&>(d);
        // Deleting the only connection leaves the index at -1 and disables field 151. On OK, the
        // selection and combo 451 are emptied too.
        dialog.OnDelete();
        EXPECT_EQ(dialog.m_nCurrent, -1);
        EXPECT_FALSE(dialog.Item<QLineEdit>(151)->isEnabled());
    });
    page->OnConnect();
    doc.GetConnections(connections);
    EXPECT_TRUE(connections.empty());
    EXPECT_EQ(doc.GetConfig().m_strSelectedConnection, QString());
    EXPECT_EQ(page->Item<QComboBox>(451)->count(), 0);
    // Every queued answer must have been used by a dialog.
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(SettingsPagesTest, DesktopSharingPageEditsTheRecords)
{
    open();
    auto* page = addPage<CViewRdp>();
    // kHintReload makes the page read its records from the document. The fixture holds one record,
    // "<<Common>>".
    doc.UpdateAllViews(nullptr, kHintReload);
    ASSERT_EQ(page->GetRecords().size(), 1u);
    EXPECT_EQ(page->Item<QComboBox>(451)->currentText(), QStringLiteral("<<Common>>"));
    EXPECT_TRUE(page->Item<QCheckBox>(301)->isChecked());
    EXPECT_EQ(page->Item<QLineEdit>(153)->text(), QStringLiteral("6000"));
    EXPECT_EQ(page->Item<QLineEdit>(151)->text(), QStringLiteral("10"));
    // Control 202 stays disabled while the common record is current.
    EXPECT_FALSE(page->GetDlgItem(202)->isEnabled()); // the common set stays

    // The chooser offers two entries. Row 1 becomes the new record, "Class B", which enables 202.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto* list = d.Item<QListWidget>(401);
        ASSERT_EQ(list->count(), 2);
        list->setCurrentRow(1);
    });
    page->OnNew();
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(page->GetRecords().size(), 2u);
    EXPECT_EQ(page->Item<QComboBox>(451)->currentText(), QStringLiteral("Class B"));
    EXPECT_TRUE(page->GetDlgItem(202)->isEnabled());
    page->Item<QLineEdit>(153)->setText(QStringLiteral("50000"));
    page->Item<QLineEdit>(152)->setText(QStringLiteral("server.example"));

    // 70000 is refused with the range message, and nothing is stored.
    page->Item<QLineEdit>(151)->setText(QStringLiteral("70000"));
    EXPECT_FALSE(page->UpdateData(true));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, 61714u);
    EXPECT_TRUE(XmlSelectSingleNode(doc.GetXmlDocument(), QStringLiteral("//RDP")).isNull());

    page->Item<QLineEdit>(151)->setText(QStringLiteral("65535"));
    ASSERT_TRUE(page->UpdateData(true));
    // Records are read back in page order, common record first. Field 153 maps to m_nPort and
    // field 152 maps to m_strAddress.
    const std::vector<CRdpRecord> stored = RdpSettings::Read(doc.GetXmlDocument());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].m_strName, QStringLiteral("<<Common>>"));
    EXPECT_EQ(stored[1].m_strName, QStringLiteral("Class B"));
    EXPECT_EQ(stored[1].m_nPort, 50000);
    EXPECT_EQ(stored[1].m_nScanTime, 65535);
    EXPECT_EQ(stored[1].m_strAddress, QStringLiteral("server.example"));

    // Deleting the current record, "Class B", leaves the common one current at index 0.
    page->OnDelete();
    EXPECT_EQ(page->GetRecords().size(), 1u);
    EXPECT_EQ(page->GetCurrent(), 0);
}

TEST_F(SettingsPagesTest, BrowserEmulationDialogShowsAndWrites)
{
    // The preset value is written under "Tessaly.exe". The dialog opens with 351 checked and 301
    // unchecked.
    ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, BrowserEmulation::EmulationKey(),
                                 QStringLiteral("Tessaly.exe"), Registry::Value::fromDWord(11001)),
              Registry::Status::Ok);
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        EXPECT_TRUE(d.Item<QRadioButton>(351)->isChecked());
        EXPECT_FALSE(d.Item<QCheckBox>(301)->isChecked());
        // Choosing 359 and checking 301 writes 7000 under the emulation key and 1 under the
        // aligned-timers key, both for "TessalyX.exe".
        d.Item<QRadioButton>(359)->setChecked(true);
        d.Item<QCheckBox>(301)->setChecked(true);
    });
    CBrowserEmulationDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Registry::dwordValue(Registry::Hive::LocalMachine, BrowserEmulation::EmulationKey(),
                                   QStringLiteral("TessalyX.exe")),
              7000u);
    EXPECT_EQ(Registry::dwordValue(Registry::Hive::LocalMachine, BrowserEmulation::AlignedTimersKey(),
                                   QStringLiteral("TessalyX.exe")),
              1u);
    EXPECT_EQ(recorder.messages().size(), 0);

    // Cancel writes nothing.
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) { d.Item<QRadioButton>(360)->setChecked(true); });
    CBrowserEmulationDlg again;
    again.DoModal();
    EXPECT_EQ(BrowserEmulation::Read().mode, 8);
}

namespace {
// Runs events until the page's text holds the needle.
bool pageTextHolds(CHtmlView& view, const QString& needle)
{
    // Polls for up to 20000 ms. Each poll waits up to 2000 ms for a snapshot of the main world and
    // treats a null snapshot as not ready yet.
    return TestSupport::WaitFor([&] {
        const HtmlDocument page = view.WaitForSnapshot(CHtmlView::World::Main, 2000);
        return !page.isNull() && page.body().textContent().contains(needle);
    }, 20000);
}
} // namespace

TEST_F(SettingsPagesTest, ReportsPageShowsTheProfilesAddressAndServesTheMethods)
{
    // The application's registry key decides where WriteProfileString stores the Settings value
    // the page reads.
    CWinApp app(QStringLiteral("Classwarden"));
    app.SetRegistryKey(QStringLiteral("Orbelin"));
    open();
    // A learner file with one visit of "page1" in course C1.
    const QString userFile = doc.GetUserFilePath(QStringLiteral("anna"));
    ASSERT_FALSE(userFile.isEmpty());
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    {
        CUserDataStorage store;
        // The learner file is opened with an empty password, and one history entry is appended
        // before it is closed.
        ASSERT_TRUE(store.OpenWithPassword(userFile, QString()));
        store.AppendHistory(QStringLiteral("C1"), QStringLiteral("page1"));
        store.Close();
    }
    // A report page that counts its own loads and calls the host.
    const QString report = dir.filePath(QStringLiteral("report.html"));
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script counts loads in sessionStorage, which survives reloads of the same view. A reload
    // therefore shows "loads 2" instead of "loads 1".
    file.write(R"(<!DOCTYPE html><html><body><p id="h"></p><p id="c"></p><script>
var n = Number(sessionStorage.getItem('loads') || 0) + 1; sessionStorage.setItem('loads', n);
document.getElementById('h').textContent = 'loads ' + n + ' ' + window.external.GetHistory('anna', 'C1');
document.getElementById('c').textContent = window.external.GetConfig().indexOf('Connection') >= 0 ? 'config ok' : 'no config';
</script></body></html>)");
    file.close();

    auto* page = addPage<CViewHtmlReport>();
    page->show();
    // With no profile value, the page has no address.
    EXPECT_EQ(page->GetLastAddress(), QString()); // no value: stays blank

    app.WriteProfileString(QStringLiteral("Settings"), CViewHtmlReport::ProfileValueName(), report);
    // Hiding and showing the page makes it read the profile value again and load the new address.
    page->hide();
    page->show();
    EXPECT_EQ(page->GetLastAddress(), report);
    ASSERT_TRUE(pageTextHolds(*page, QStringLiteral("page1")));
    EXPECT_TRUE(pageTextHolds(*page, QStringLiteral("loads 1")));
    EXPECT_TRUE(pageTextHolds(*page, QStringLiteral("config ok")));

    // Showing it again with the same value keeps the page.
    page->hide();
    page->show();
    // The same value shown again does not reload the page, so the counter stays at 1.
    EXPECT_TRUE(pageTextHolds(*page, QStringLiteral("loads 1")));

    // The value removed: the introduction.
    app.WriteProfileString(QStringLiteral("Settings"), CViewHtmlReport::ProfileValueName(), QString());
    page->hide();
    page->show();
    // An empty value brings back the introduction page, whose text mentions window.external.
    EXPECT_TRUE(pageTextHolds(*page, QStringLiteral("window.external")));

    // The methods themselves.
    EXPECT_TRUE(page->GetHistory(QStringLiteral("anna"), QStringLiteral("C1")).contains(QStringLiteral("page1")));
    EXPECT_EQ(page->GetHistory(QStringLiteral("nobody"), QStringLiteral("C1")), QString());
    // A 5000-character course name gives the same answer as the unknown course "zz".
    EXPECT_EQ(page->GetHistory(QStringLiteral("anna"), QString(5000, u'c')), page->GetHistory(QStringLiteral("anna"), QStringLiteral("zz")));
    // The learner file has history for C1 but no QA result, so the answer is empty.
    EXPECT_EQ(page->GetResultQA(QStringLiteral("anna"), QStringLiteral("C1")), QString());
    EXPECT_EQ(page->GetConfigName(), path);
}

TEST_F(SettingsPagesTest, GetConfigHidesPasswordsAndIsEmptyWithoutAConfiguration)
{
    auto* page = addPage<CViewHtmlReport>();
    // With no document loaded, both the configuration text and its name are empty.
    EXPECT_EQ(page->GetConfig(), QString());
    EXPECT_EQ(page->GetConfigName(), QString());
    open([](QString& text) {
        // Replaces the fixture's data source with one that also carries a password and a user id.
        text.replace(QStringLiteral("Data Source=users.db"), QStringLiteral("Data Source=db;Password=s3cret;User ID=x"));
    });
    const QString config = page->GetConfig();
    EXPECT_TRUE(config.contains(QStringLiteral("User ID=x")));
    // GetConfig removes the password but keeps the other keys, such as User ID.
    EXPECT_FALSE(config.contains(QStringLiteral("s3cret")));
    // The document itself keeps the password.
    EXPECT_TRUE(XmlGetXml(doc.GetXmlDocument()).contains(QStringLiteral("s3cret")));
}
