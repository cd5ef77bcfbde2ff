// ctest-label: userfile
// The login dialog as a person meets it, and a whole login answered through
// the class layer's message boxes. The German dialog is kept as a picture.

#include "framework/core/lang_resource_manager.h"
#include "model/config/tessaly_config.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/resources/resource_lookup.h"
#include "tests/support/test_environment.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/ui/log_in_dialog.h"
#include "userdata/ui/user_data_ui.h"
#include "userdata/user_data_messages.h"
#include "userdata/user_data_storage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDataTest;

namespace {

class LogInDialogTest : public testing::Test
{
protected:
    // Texts come from the language resource manager set to 1033, so the strings expected below are
    // the ones the dialog and messages show.
    void SetUp() override
    {
        Resources::ResourceLookup::setCurrent(&GetLangResourceManager());
        GetLangResourceManager().SetLanguage(1033);
    }
    // The lookup is cleared so that no later test reaches the manager through it.
    void TearDown() override { Resources::ResourceLookup::setCurrent(nullptr); }

    // recorder answers dialogs and message boxes from its queues and keeps every message shown;
    // host is the user-data host that RunLogInDialog is called on.
    MessageBoxRecorder recorder;
    CUserDataMessageBoxHost host;
};

TEST_F(LogInDialogTest, FocusFollowsThePresetName)
{
    // With no preset name the focus goes to the name field (151); with one it goes to the password
    // field (152), which hides its text in both cases.
    for (const QString& preset : {QString(), QStringLiteral("ann")}) {
        CLogInDialog dialog;
        dialog.m_strLoginName = preset;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), preset);
        EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(preset.isEmpty() ? 151 : 152));
        EXPECT_EQ(dialog.Item<QLineEdit>(152)->echoMode(), QLineEdit::Password);
    }
}

TEST_F(LogInDialogTest, EmptyLoginNameIsRefused)
{
    // Two spaces count as no name: the dialog closes with OK, yet message 9117 is shown and
    // RunLogInDialog returns false.
    recorder.QueueDialog(IDOK, [](CDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("id151"))->setText(QStringLiteral("  ")); });
    QString name;
    QString password;
    EXPECT_FALSE(host.RunLogInDialog(name, password));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, 9117u);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Please enter your login name."));

    recorder.QueueDialog(IDOK, [](CDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("id151"))->setText(QStringLiteral("ann"));
        d.findChild<QLineEdit*>(QStringLiteral("id152"))->setText(QStringLiteral("pw"));
    });
    EXPECT_TRUE(host.RunLogInDialog(name, password));
    EXPECT_EQ(name, QStringLiteral("ann"));
    EXPECT_EQ(password, QStringLiteral("pw"));
    // Cancel returns false and leaves name as the last accepted login.
    recorder.QueueDialog(IDCANCEL);
    EXPECT_FALSE(host.RunLogInDialog(name, password));
    EXPECT_EQ(name, QStringLiteral("ann"));
}

TEST_F(LogInDialogTest, LoginAnsweredThroughMessageBoxes)
{
    QTemporaryDir dir;
    const QString configPath = dir.filePath(QStringLiteral("Tessaly.config"));
    // UserPath points under the config's own folder and "ann" is a listed user, so the login's
    // files land inside dir.
    ASSERT_TRUE(TestSupport::writeFile(
        configPath, QByteArray("<Config UserPath='%CONFIG%/users/' Login='0'><Users><User LoginName='ann'/></Users></Config>")));
    CTessalyConfig config;
    ASSERT_TRUE(config.Load(configPath));
    int closes = 0;
    host.SetCloseRequest([&] { ++closes; });

    // Only the name is filled in; the single Yes/No question that follows (9115) is answered Yes,
    // after which users/ann/ann.dat exists.
    recorder.QueueDialog(IDOK, [](CDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("id151"))->setText(QStringLiteral("ann")); });
    recorder.QueueAnswer(IDYES);
    CUserDataStorage store;
    ASSERT_TRUE(store.LogIn(config));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, 9115u);
    EXPECT_EQ(recorder.messages()[0].flags & MB_TYPEMASK, MB_YESNO);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("users/ann/ann.dat"))).isFile());

    // The fatal-access question has the stop icon; Yes reaches the program's close request.
    recorder.QueueAnswer(IDYES);
    // MediumFull is reported as fatal: message 9138 asks with Yes/No and the error icon, the Yes
    // answer calls the close request once, and the store ends up closed.
    store.ReportFatalError(StorageHr::MediumFull);
    EXPECT_EQ(recorder.messages().last().stringId, 9138u);
    EXPECT_EQ(recorder.messages().last().flags, MB_YESNO | MB_ICONERROR);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(LogInDialogTest, WorkspaceListsFillComboBoxesAndListWidgets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.dat"));
    {
        auto file = CompoundFile::create(path);
        // Two empty workspace streams under toolset 2, the toolset selected below.
        putStream(file.value()->root(), QStringLiteral("Workspaces2/Alpha"), QByteArray());
        putStream(file.value()->root(), QStringLiteral("Workspaces2/Beta"), QByteArray());
    }
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, false));
    store.SetToolsetId(2);
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    CComboBoxListTarget comboTarget(combo);
    // The combo box's earlier item "old" is gone afterwards: only the file's two names remain.
    store.FillWorkspaceComboBox(comboTarget);
    ASSERT_EQ(combo.count(), 2);
    // The file's order: shorter names first.
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Beta"));
    QListWidget list;
    CListWidgetListTarget listTarget(list);
    // The list box gets the same order, so Alpha comes second.
    store.FillWorkspaceListBox(listTarget);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Alpha"));
}

TEST_F(LogInDialogTest, GermanDialogPicture)
{
    // 1031 switches the texts to German before the dialog is built.
    GetLangResourceManager().SetLanguage(1031);
    CLogInDialog dialog;
    dialog.m_strLoginName = QStringLiteral("jdoe");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Anmelden"));
    EXPECT_EQ(dialog.Item<QLabel>(1002)->text(), QStringLiteral("&Kennwort:"));
    EXPECT_EQ(UserDataMessageText(9117), QStringLiteral("Bitte geben Sie Ihren Anmeldenamen ein."));
    dialog.Item<QLineEdit>(152)->setText(QStringLiteral("geheim"));
    dialog.adjustSize();
    // Showing the dialog and processing events lets grab() render its laid-out widgets.
    dialog.show();
    QApplication::processEvents();
    // The picture goes into the build tree's artefacts folder, which is created first if missing.
    const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/log_in_dialog_deu.png")));
    dialog.hide();
}

} // namespace
