// ctest-label: setup
// Setup's wizard run page by page under offscreen, with the user's answers
// scripted: the pages visited, the done page's texts and what was installed.
#include "setup/install_app.h"
#include "setup/install_steps.h"
#include "setup/my_property_sheet.h"
#include "setup/setup_ids.h"
#include "setup/touch_list_box.h"

#include "framework/app/app_ids.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/process_start.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/msi/emulated_installer.h"
#include "platform/msi/program_files.h"
#include "platform/registry/registry.h"
#include "platform/winapi/lang_id.h"
#include "tests/platform/msi/test_packages.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace SetupIds;

namespace {

// Product codes of the two test packages; QueryProductState on them tells whether a run left each
// product installed.
const QString kCodeA = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
const QString kCodeB = QStringLiteral("{22222222-2222-2222-2222-222222222222}");

// Several event passes, so that work posted while one event is handled (such as a page moving on
// by itself) is done before the test looks at the wizard.
void Settle()
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
}

// Built once per test program into a folder that lives until exit; later calls return the same
// path. An empty path means building failed, which SetUp asserts against. The folder is declared
// before the path so that it exists when the lambda runs.
QString PackageA()
{
    static QTemporaryDir dir;
    static QString path = [] {
        QString error;
        const QString file = dir.filePath(QStringLiteral("a.msi"));
        return TestPackages::BuildProductA(file, &error) ? file : QString();
    }();
    return path;
}

// Like package A, but a small product with code kCodeB; its third value is the component the
// driver test's description names.
QString PackageB()
{
    static QTemporaryDir dir;
    static QString path = [] {
        QString error;
        const QString file = dir.filePath(QStringLiteral("b.msi"));
        return TestPackages::BuildSmallProduct(file,
                                               {kCodeB, QStringLiteral("Product B"),
                                                QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000001}"),
                                                QStringLiteral("ProductB")},
                                               &error)
            ? file
            : QString();
    }();
    return path;
}

// The running wizard as a user sees it.
struct Wizard
{
    // The sheet the recorder hands to Run's callback; it is valid only inside that callback.
    CMyPropertySheet& sheet;
    // Dialog ids of the pages shown, in order, with consecutive repeats collapsed by note.
    QList<int> visited;

    // 0 when no page is active.
    int shown() const { return sheet.GetActivePage() ? int(sheet.GetActivePage()->GetDialogId()) : 0; }
    template<class T>
    T* control(uint32_t id) const
    {
        // Needs an active page; the control is looked up by its id on that page.
        return sheet.GetActivePage()->Item<T>(id);
    }
    // Both the currentChanged connection and each step call this, so a page is recorded once
    // however it was reached.
    void note()
    {
        if (visited.isEmpty() || visited.back() != shown())
            visited.append(shown());
    }
    void next()
    {
        // A fatal assertion here returns only from next itself; the caller's walk goes on.
        ASSERT_TRUE(sheet.GetNextButton()->isEnabled()) << "Next is disabled on " << shown();
        sheet.PressNext();
        Settle();
        note();
    }
    void cancel()
    {
        // Whether the wizard leaves the page depends on the answer queued in the recorder for the
        // confirmation.
        sheet.GetCancelButton()->click();
        Settle();
        note();
    }
    // Next until the done page; `onPage` may act on each page first.
    void walkToDone(const std::function<void(Wizard&)>& onPage = {})
    {
        note();
        // At most 20 steps, so a wizard that never reaches the done page ends the walk instead of
        // looping.
        for (int guard = 0; guard < 20 && shown() != IDD_DONE; ++guard) {
            if (onPage)
                onPage(*this);
            // onPage may have cancelled into the done page, where no Next may be pressed.
            if (shown() == IDD_DONE)
                break;
            next();
        }
    }
    // Both read labels of the done page and are valid only while it is active.
    QString doneTitle() const { return control<QLabel>(IDC_TITLE)->text(); }
    QString doneText() const { return control<QLabel>(IDC_TEXT)->text(); }
};

class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each run starts in English, whatever language the one before chose.
        GetLangResourceManager().SetLanguage(1033);
        // An empty path means the package could not be built, and the test stops here.
        ASSERT_FALSE(PackageA().isEmpty());
        ASSERT_FALSE(PackageB().isEmpty());
    }
    void Write(const QString& relative, const QByteArray& bytes)
    {
        ASSERT_TRUE(TestSupport::writeFile(m_tree.filePath(relative), bytes));
    }
    void Copy(const QString& from, const QString& relative)
    {
        // QFile::copy neither makes folders nor overwrites, so the folder is made first and the
        // target must not exist yet.
        QDir().mkpath(QFileInfo(m_tree.filePath(relative)).path());
        ASSERT_TRUE(QFile::copy(from, m_tree.filePath(relative)));
    }
    // Runs Setup's start with the description; walk drives the wizard and
    // ends it (Finish or Cancel on the done page).
    void Run(const std::function<void(Wizard&)>& walk, Msi::InstallerService* installer = nullptr)
    {
        // The fixture's emulated installer unless a test passes its own.
        CInstallApp app(installer ? installer : &m_installer);
        app.SetDescriptionPath(m_tree.filePath(QStringLiteral("Setup.ini")));
        // The callback receives the next dialog the app opens; the dynamic_cast to a reference
        // throws if that is not the wizard sheet.
        m_recorder.QueueDialog(ID_WIZFINISH, [&](CDialog& dialog) {
            auto& sheet = dynamic_cast<CMyPropertySheet&>(dialog);
            Wizard wizard{sheet, {}};
            // Every page shown, also those that move on by themselves.
            const QMetaObject::Connection noting = QObject::connect(
                sheet.findChild<QStackedWidget*>(), &QStackedWidget::currentChanged, &sheet, [&wizard] { wizard.note(); });
            Settle();
            walk(wizard);
            QObject::disconnect(noting);
            // The wizard is a local of the callback, so its list is copied out for the test to
            // check after Run.
            m_visited = wizard.visited;
        });
        // InitInstance returns false for every wizard run here; the tests judge the outcome by
        // pages, texts and installer state instead.
        EXPECT_FALSE(app.InitInstance());
    }

    // Declared first, so the installer and the app see the test's own empty registry, and it is
    // restored only after they are gone.
    TestSupport::ScopedRegistry m_registry;
    // Holds Setup.ini and the packages of one test.
    QTemporaryDir m_tree;
    Msi::CEmulatedInstaller m_installer;
    // Gives scripted answers to message boxes, dialogs and folder pickers, and logs the messages,
    // dialogs and folder requests.
    MessageBoxRecorder m_recorder;
    QList<int> m_visited;
};

TEST_F(WizardTest, OneLanguageTypicalInstallsIntoThePackagesFolder)
{
    // A single language section, so no language page is shown and the run opens on the welcome
    // page.
    Write(QStringLiteral("Setup.ini"), "[Data]\r\nAppName=Tessaly\r\n01=%s\\*.msi\r\n[1]\r\nDir=en\r\nLang=1033\r\n");
    Copy(PackageA(), QStringLiteral("en/a.msi"));
    QString title;
    QString text;
    Run([&](Wizard& w) {
        w.note();
        EXPECT_EQ(w.shown(), IDD_WELCOME);
        EXPECT_EQ(w.control<QLabel>(IDC_TEXT)->text(),
                  QStringLiteral("The Setup Wizard will install Tessaly on your computer. Click Next to continue or "
                                 "Cancel to exit the Setup Wizard."));
        w.walkToDone([](Wizard& w) {
            if (w.shown() == IDD_SETUPTYPE) {
                EXPECT_FALSE(w.sheet.GetBackButton()->isEnabled());  // no way back past the search
            }
        });
        title = w.doneTitle();
        text = w.doneText();
        // After a successful installation the done page offers only Finish.
        EXPECT_FALSE(w.sheet.GetCancelButton()->isEnabled());
        w.sheet.PressFinish();
    });
    // The typical type goes from the setup type straight to the ready page, with no path or
    // feature page.
    EXPECT_EQ(m_visited, (QList<int>{IDD_WELCOME, IDD_PREPARE, IDD_SETUPTYPE, IDD_VERIFYREADY, IDD_PROGRESS, IDD_DONE}));
    EXPECT_EQ(title, QStringLiteral("Completing the Tessaly Setup"));
    EXPECT_TRUE(text.startsWith(QLatin1String("The application installation is complete.")));
    // Typical puts the product into ProgramFilesFolder(false), not the for-everyone folder that
    // ProgramFilesFolder(true) gives in the installed-product test.
    EXPECT_TRUE(QFile::exists(Msi::ProgramFilesFolder(false) + QStringLiteral("/ProductA/readme.txt")));
    EXPECT_EQ(m_installer.QueryProductState(kCodeA), Msi::ProductState::Default);
    // A clean run shows no message box.
    EXPECT_EQ(m_recorder.messages().size(), 0);
}

TEST_F(WizardTest, SeveralLanguagesAcceptanceAndCustomWithFeatureSelection)
{
    // Two language sections give a language page first; section 0 brings its own AppName and
    // readme, and this run also shows the readme acceptance and feature pages.
    Write(QStringLiteral("Setup.ini"),
          "[Data]\r\nAppName=Tessaly\r\n01=%s\\*.msi\r\nFRMA=1\r\nFeatureSel=1\r\n"
          "[0]\r\nDir=de\r\nLang=1031\r\nAppName=Tessaly DE\r\nReadme=de\\liesmich.rtf\r\n"
          "[1]\r\nDir=en\r\nLang=1033\r\n");
    Copy(PackageA(), QStringLiteral("de/a.msi"));
    Copy(PackageB(), QStringLiteral("de/b.msi"));
    Copy(TestSupport::dataPath(QStringLiteral("setup/readme.rtf")), QStringLiteral("de/liesmich.rtf"));
    Write(QStringLiteral("en/placeholder.txt"), "x");
    // Spaces, double quotes and a non-ASCII letter; the test checks the product lands in exactly
    // this folder.
    const QString folder = m_tree.filePath(QStringLiteral("Ziel \"mit\" Anführung"));
    QString title;
    Run([&](Wizard& w) {
        w.note();
        ASSERT_EQ(w.shown(), IDD_LANGSEL);
        auto* list = w.control<QListWidget>(IDC_LANGUAGES);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Deutsche Version installieren"));
        // Choosing German switches the wizard's texts, as the "&Weiter >" check below shows.
        list->setCurrentRow(0);
        w.walkToDone([&](Wizard& w) {
            switch (w.shown()) {
            case IDD_README_ACCEPT: {
                EXPECT_TRUE(w.control<QTextEdit>(IDC_RICHEDIT)->toPlainText().startsWith(QLatin1String("Read me")));
                // Both Next and Back stay disabled until the text is accepted.
                EXPECT_FALSE(w.sheet.GetNextButton()->isEnabled());
                EXPECT_FALSE(w.sheet.GetBackButton()->isEnabled());
                w.control<QCheckBox>(IDC_ACCEPT)->setChecked(true);
                Settle();
                EXPECT_TRUE(w.sheet.GetNextButton()->isEnabled());
                EXPECT_EQ(w.sheet.GetNextButton()->text(), QStringLiteral("&Weiter >"));
                break;
            }
            case IDD_SETUPTYPE:
                w.control<QRadioButton>(IDC_CUSTOM)->setChecked(true);
                break;
            case IDD_SELECTPATH:
                // The user's program folder with the description's default folder (none here).
                EXPECT_EQ(w.control<QLineEdit>(IDC_EDIT)->text(), Msi::ProgramFilesFolder(false) + u'/');
                EXPECT_TRUE(w.control<QLineEdit>(IDC_EDIT)->isEnabled());
                // The folder chosen in the folder dialog.
                m_recorder.QueueFolder(folder);
                w.control<QPushButton>(IDC_BUTTON1)->click();
                // The chosen folder is shown with a trailing slash.
                EXPECT_EQ(w.control<QLineEdit>(IDC_EDIT)->text(), folder + u'/');
                ASSERT_EQ(m_recorder.folderRequests().size(), 1);
                EXPECT_EQ(m_recorder.folderRequests().at(0).title,
                          QStringLiteral("Wählen Sie den Ordner, in den das Programm installiert werden soll."));
                break;
            case IDD_FEATURES: {
                auto* packages = w.control<CTouchListBox>(IDC_PACKAGES);
                ASSERT_EQ(packages->GetItemCount(), 2);
                EXPECT_TRUE(packages->GetCheck(0) && packages->GetCheck(1));
                // Unchecking product B leaves it out, so its state below is Unknown.
                packages->SetCheck(1, false);
                break;
            }
            default:
                break;
            }
        });
        title = w.doneTitle();
        w.sheet.PressFinish();
    });
    EXPECT_EQ(m_visited, (QList<int>{IDD_LANGSEL, IDD_PREPARE, IDD_README_ACCEPT, IDD_SETUPTYPE, IDD_SELECTPATH,
                                     IDD_FEATURES, IDD_VERIFYREADY, IDD_PROGRESS, IDD_DONE}));
    EXPECT_EQ(title, QStringLiteral("Abschluss des Setups von Tessaly DE"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/readme.txt")));
    EXPECT_EQ(m_installer.QueryProductState(kCodeB), Msi::ProductState::Unknown);
    // The installed product records the chosen folder, trailing slash included, under the machine
    // hive.
    EXPECT_EQ(Registry::stringValue(Registry::Hive::LocalMachine, QStringLiteral("Software\\Orbelin\\ProductA"),
                                    QStringLiteral("Folder")),
              folder + u'/');
}

TEST_F(WizardTest, InstalledFirstProductSkipsOrKeepsTheConfiguration)
{
    Copy(PackageA(), QStringLiteral("a.msi"));
    // ALLUSERS=1 installs product A for everyone before the wizard runs; 0 means success.
    ASSERT_EQ(m_installer.InstallProduct(m_tree.filePath(QStringLiteral("a.msi")), QStringLiteral("ALLUSERS=1")), 0u);
    // Both runs meet the same installed product; only ForceConfig differs.
    for (const bool force : {false, true}) {
        QFile::remove(m_tree.filePath(QStringLiteral("Setup.ini")));
        Write(QStringLiteral("Setup.ini"),
              force ? "[Data]\r\n01=*.msi\r\nForceConfig=1\r\n" : "[Data]\r\n01=*.msi\r\n");
        QString folderShown;
        bool folderEnabled = true;
        Run([&](Wizard& w) {
            w.walkToDone([&](Wizard& w) {
                if (w.shown() == IDD_SETUPTYPE) {
                    // The installed for-everyone product preselects the everyone option.
                    EXPECT_TRUE(w.control<QRadioButton>(IDC_EVERYONE)->isChecked());
                    w.control<QRadioButton>(IDC_CUSTOM)->setChecked(true);
                }
                if (w.shown() == IDD_SELECTPATH) {
                    folderShown = w.control<QLineEdit>(IDC_EDIT)->text();
                    folderEnabled = w.control<QLineEdit>(IDC_EDIT)->isEnabled();
                }
            });
            w.sheet.PressFinish();
        });
        if (force) {
            // With ForceConfig the setup type and path pages still show; the path page shows the
            // product's existing folder and does not let it change.
            EXPECT_EQ(m_visited, (QList<int>{IDD_WELCOME, IDD_PREPARE, IDD_SETUPTYPE, IDD_SELECTPATH,
                                             IDD_VERIFYREADY, IDD_PROGRESS, IDD_DONE}));
            EXPECT_EQ(folderShown.toStdString(), (Msi::ProgramFilesFolder(true) + QStringLiteral("/ProductA/")).toStdString());
            EXPECT_FALSE(folderEnabled);
        } else {
            // Without ForceConfig the configuration pages are skipped for the installed product.
            EXPECT_EQ(m_visited,
                      (QList<int>{IDD_WELCOME, IDD_PREPARE, IDD_VERIFYREADY, IDD_PROGRESS, IDD_DONE}));
        }
        // The reinstall went to the product's own folder, for everyone, with the optional level-3 file.
        EXPECT_TRUE(QFile::exists(Msi::ProgramFilesFolder(true) + QStringLiteral("/ProductA/extra/opt3.txt")));
    }
}

TEST_F(WizardTest, CancelConfirmedGoesToTheDonePage)
{
    Write(QStringLiteral("Setup.ini"), "[Data]\r\nAppName=Tessaly\r\n01=*.msi\r\n[Launcher]\r\n01=/bin/never-run\r\n");
    Copy(PackageA(), QStringLiteral("a.msi"));
    // Answers to the two confirmations, in order: No, then Yes.
    m_recorder.QueueAnswer(IDNO);
    m_recorder.QueueAnswer(IDYES);
    QString title;
    QString text;
    Run([&](Wizard& w) {
        w.walkToDone([&](Wizard& w) {
            if (w.shown() == IDD_SETUPTYPE) {
                w.cancel();  // No: stays
                EXPECT_EQ(w.shown(), IDD_SETUPTYPE);
                w.cancel();  // Yes
            }
        });
        title = w.doneTitle();
        text = w.doneText();
        w.sheet.PressFinish();
    });
    // The confirmed cancel goes straight to the done page, and nothing is installed.
    EXPECT_EQ(m_visited, (QList<int>{IDD_WELCOME, IDD_PREPARE, IDD_SETUPTYPE, IDD_DONE}));
    ASSERT_EQ(m_recorder.messages().size(), 2);
    EXPECT_EQ(m_recorder.messages().at(0).stringId, IDS_CONFIRM_CANCEL);
    EXPECT_TRUE(m_recorder.messages().at(0).text.contains(QLatin1String("cancel Tessaly installation")));
    EXPECT_EQ(title, QStringLiteral("The Setup Wizard was canceled"));
    EXPECT_TRUE(text.startsWith(QLatin1String("Tessaly Setup was canceled.")));
    EXPECT_EQ(m_installer.QueryProductState(kCodeA), Msi::ProductState::Unknown);
}

TEST_F(WizardTest, PackageThatIsNoPackageIsReportedBeforeTheDonePage)
{
    Write(QStringLiteral("Setup.ini"), "[Data]\r\nAppName=Tessaly\r\n01=*.msi\r\n");
    // A file that matches *.msi but is not a package.
    Write(QStringLiteral("broken.msi"), "no package at all");
    QString title;
    int messagesBeforeDone = -1;
    Run([&](Wizard& w) {
        w.walkToDone();
        messagesBeforeDone = int(m_recorder.messages().size());
        title = w.doneTitle();
        w.sheet.PressFinish();
    });
    // The error comes while preparing; the wizard then skips every page up to the done page.
    EXPECT_EQ(m_visited, (QList<int>{IDD_WELCOME, IDD_PREPARE, IDD_DONE}));
    EXPECT_EQ(messagesBeforeDone, 1);
    EXPECT_EQ(m_recorder.messages().at(0).text, *Msi::InstallerErrorText(Msi::ResultPackageInvalid));
    EXPECT_EQ(title, QStringLiteral("The Setup Wizard ended prematurely"));
}

// An installer that asks for a restart, which the emulation never does.
class RestartInstaller : public Msi::CEmulatedInstaller
{
public:
    // Each success becomes ResultSuccessRebootRequired; failures pass through unchanged.
    uint32_t InstallProduct(const QString& path, const QString& properties) override
    {
        const uint32_t result = CEmulatedInstaller::InstallProduct(path, properties);
        return result == 0 ? uint32_t(Msi::ResultSuccessRebootRequired) : result;
    }
};

TEST_F(WizardTest, RestartNeededAsksTheUserToRestart)
{
    Write(QStringLiteral("Setup.ini"), "[Data]\r\n01=*.msi\r\n");
    Copy(PackageA(), QStringLiteral("a.msi"));
    RestartInstaller installer;
    QString text;
    bool cancelEnabled = false;
    Run(
        [&](Wizard& w) {
            w.walkToDone();
            text = w.doneText();
            cancelEnabled = w.sheet.GetCancelButton()->isEnabled();
            w.sheet.PressFinish();
        },
        &installer);
    EXPECT_TRUE(text.startsWith(QLatin1String("Before you can run the application, you will need to restart")));
    // With a restart pending, Cancel stays enabled on the done page, unlike after a plain success.
    EXPECT_TRUE(cancelEnabled);
    ASSERT_EQ(m_recorder.messages().size(), 1);
    // The one message is the restart-failed one.
    EXPECT_EQ(m_recorder.messages().at(0).stringId, IDS_RESTART_FAILED);
}

TEST_F(WizardTest, InfoButtonShowsTheAboutBox)
{
    Write(QStringLiteral("Setup.ini"), "[Data]\r\n01=*.msi\r\n");
    Copy(PackageA(), QStringLiteral("a.msi"));
    Run([&](Wizard& w) {
        // Closes the about box that the Info button opens.
        m_recorder.QueueDialog(IDOK);
        w.sheet.GetInfoButton()->click();
        Settle();
        // Yes confirms the cancel, which leads to the done page where Finish ends the run.
        m_recorder.QueueAnswer(IDYES);
        w.cancel();
        w.sheet.PressFinish();
    });
    bool about = false;
    for (const auto& dialog : m_recorder.dialogs())
        about = about || dialog.id == IDD_ABOUTBOX;
    EXPECT_TRUE(about);
}

TEST_F(WizardTest, LanguagePreselectedByTheUsersLanguageAndASectionWithoutLang)
{
    const uint16_t user = WinApi::userDefaultUILanguage();
    // Section 1's LCID is the user's UI language with 0x10000 added: a user language of 0x0409
    // gives LCID=66569. Its Lang is 1031, while section 0 has no Lang at all.
    Write(QStringLiteral("Setup.ini"), QStringLiteral("[Data]\r\nAppName=Tessaly\r\n01=*.msi\r\n"
                                                      "[0]\r\nEnable=1\r\n[1]\r\nEnable=1\r\nLCID=%1\r\nLang=1031\r\n")
                                           .arg(0x10000 | user)
                                           .toUtf8());
    Copy(PackageA(), QStringLiteral("a.msi"));
    int preselected = -1;
    QString nextText;
    Run([&](Wizard& w) {
        // Read before the test changes the selection.
        preselected = w.control<QListWidget>(IDC_LANGUAGES)->currentRow();
        w.control<QListWidget>(IDC_LANGUAGES)->setCurrentRow(0);  // section 0 has no "Lang"
        w.next();
        nextText = w.sheet.GetNextButton()->text();
        m_recorder.QueueAnswer(IDYES);
        w.cancel();
        w.sheet.PressFinish();
    });
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(nextText, QStringLiteral("&Next >"));  // the interface stayed English
}

// An installer whose first installation meets a Cancel the user confirmed
// while it runs: the handler cancels it at its next progress record.
class CancelDuringInstallation : public Msi::CEmulatedInstaller
{
public:
    // Must be set before the installation runs, since InstallProduct queues the answer through it.
    MessageBoxRecorder* recorder = nullptr;
    uint32_t InstallProduct(const QString& path, const QString& properties) override
    {
        recorder->QueueAnswer(IDYES);
        // The Yes is queued first, so this Cancel is confirmed while the installation starts.
        GetInstallApp()->GetSheet()->GetCancelButton()->click();
        return CEmulatedInstaller::InstallProduct(path, properties);
    }
};

TEST_F(WizardTest, CancelWhileInstallingRollsBack)
{
    Write(QStringLiteral("Setup.ini"), "[Data]\r\nAppName=Tessaly\r\n01=*.msi\r\n");
    Copy(PackageA(), QStringLiteral("a.msi"));
    Copy(PackageB(), QStringLiteral("b.msi"));
    CancelDuringInstallation installer;
    installer.recorder = &m_recorder;
    QString title;
    Run(
        [&](Wizard& w) {
            w.walkToDone();
            title = w.doneTitle();
            w.sheet.PressFinish();
        },
        &installer);
    EXPECT_EQ(title, QStringLiteral("The Setup Wizard was canceled"));
    EXPECT_EQ(installer.QueryProductState(kCodeA), Msi::ProductState::Unknown);
    // Neither product stays installed, and A's folder is removed.
    EXPECT_EQ(installer.QueryProductState(kCodeB), Msi::ProductState::Unknown);
    EXPECT_FALSE(QDir(Msi::ProgramFilesFolder(false) + QStringLiteral("/ProductA")).exists());
    ASSERT_EQ(m_recorder.messages().size(), 1);  // the question, no installer error
    EXPECT_EQ(m_recorder.messages().at(0).stringId, IDS_CONFIRM_CANCEL);
}

TEST_F(WizardTest, FailedInstallationAndDriversThatCannotBeInstalled)
{
    // Product B installs and names the driver folder; product A's cabinet is gone.
    Write(QStringLiteral("Setup.ini"), "[Data]\r\nAppName=Tessaly\r\n01=*.msi\r\n"
                                       "[Driver]\r\nComponent32={BBBBBBBB-0000-0000-0000-000000000001}\r\n"
                                       "InfFile01=drv.inf\r\n");
    Copy(PackageB(), QStringLiteral("a-b.msi"));
    Copy(PackageA(), QStringLiteral("b-a.msi"));
    QString error;
    // Points package A's media at a cabinet that does not exist, so its installation fails.
    ASSERT_TRUE(TestPackages::ChangePackage(m_tree.filePath(QStringLiteral("b-a.msi")),
                                            QStringLiteral("UPDATE `Media` SET `Cabinet`='#gone.cab' WHERE `DiskId`=1"),
                                            &error))
        << error.toStdString();
    QString title;
    QString text;
    Run([&](Wizard& w) {
        w.walkToDone();
        title = w.doneTitle();
        text = w.doneText();
        w.sheet.PressFinish();
    });
    EXPECT_EQ(m_installer.QueryProductState(kCodeB), Msi::ProductState::Default);
    EXPECT_EQ(m_installer.QueryProductState(kCodeA), Msi::ProductState::Unknown);
    EXPECT_EQ(title, QStringLiteral("The Setup Wizard ended prematurely"));
    // The driver note is appended to the done text.
    EXPECT_TRUE(text.endsWith(QLatin1String("The device drivers of this installation were not installed: this system "
                                            "cannot install drivers.")))
        << text.toStdString();
    EXPECT_EQ(m_recorder.messages().size(), 0);  // 1603 needs no message of its own
}

TEST_F(WizardTest, LaunchersRunAfterTheWizardAsTheOutcomeAllows)
{
    Copy(PackageA(), QStringLiteral("a.msi"));
    // A second launcher file next to Setup.ini adds a second program.
    Write(QStringLiteral("Launcher.ini"), "[Launcher]\r\n01=/opt/second\r\n");
    QStringList started;
    // Records each program instead of starting it and reports success; the previous launcher is
    // put back at the end.
    const ProcessLauncher previous = SetProcessLauncher([&](const QStringList& arguments, bool) {
        started.append(arguments.first());
        return StartedProcess{true, 1, 0};
    });
    struct Case
    {
        const char* force;
        bool cancel;
        QStringList expected;
    };
    // Finished without force starts both programs, Setup.ini's first. A cancel without force
    // starts only Launcher.ini's. A cancel with ForcePostInstall=1 starts both again.
    for (const Case& c : {Case{"0", false, {QStringLiteral("/opt/first"), QStringLiteral("/opt/second")}},
                          Case{"0", true, {QStringLiteral("/opt/second")}},
                          Case{"1", true, {QStringLiteral("/opt/first"), QStringLiteral("/opt/second")}}}) {
        QFile::remove(m_tree.filePath(QStringLiteral("Setup.ini")));
        Write(QStringLiteral("Setup.ini"),
              QStringLiteral("[Data]\r\n01=*.msi\r\nForcePostInstall=%1\r\n[Launcher]\r\n01=/opt/first\r\n")
                  .arg(QString::fromUtf8(c.force))
                  .toUtf8());
        started.clear();
        Run([&](Wizard& w) {
            if (c.cancel) {
                m_recorder.QueueAnswer(IDYES);
                w.cancel();
            } else {
                w.walkToDone();
            }
            EXPECT_TRUE(started.isEmpty());  // nothing before the wizard ends
            w.sheet.PressFinish();
        });
        // The case's force and cancel values name the failing case.
        EXPECT_EQ(started, c.expected) << c.force << c.cancel;
    }
    SetProcessLauncher(previous);
}

TEST_F(WizardTest, MissingDescriptionIsReported)
{
    // No Setup.ini is written, so the app reports it missing and opens no dialog.
    CInstallApp app(&m_installer);
    app.SetDescriptionPath(m_tree.filePath(QStringLiteral("Setup.ini")));
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(m_recorder.messages().size(), 1);
    EXPECT_EQ(m_recorder.messages().at(0).text, m_tree.filePath(QStringLiteral("Setup.ini")) + QStringLiteral(" was not found."));
    EXPECT_TRUE(m_recorder.dialogs().isEmpty());
}

} // namespace
