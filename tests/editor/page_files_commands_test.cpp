// ctest-label: editorpages
// The project's Restore Files and SCORM Compatibility commands, through
// their dialogs as a person answers them.
#include "editor/the_doc.h"

#include "editor/course/project_backup.h"
#include "editor/course/save_option.h"
#include "editor/course_page_host.h"
#include "editor/design/page_save_rules.h"
#include "editor/html_edit.h"
#include "editor/make_scorm_dlg.h"
#include "editor/page_file_ids.h"
#include "editor/restore_files_dlg.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/project_info.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/app/program_checks.h"

#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using CourseTest::readFile;
using CourseTest::writeFile;

namespace {

// The page views as the document sees them: the page host and the save
// question, answered as queued.
class RecordingPage final : public ICoursePageHost, public IHtmlEdit
{
public:
    bool SaveModified(bool ask) override
    {
        questions += ask ? 1 : 0;
        switch (answer) {
        case SaveAnswer::Yes: return SavePage();
        case SaveAnswer::No: DropPageChanges(); return true;
        case SaveAnswer::Cancel: return false;
        }
        return false;
    }
    void OpenPage(const QString&, const QString&) override {}
    void SetPageTitle(const QString&) override {}

    bool IsPageModified() const override { return modified; }
    bool SavePage() override
    {
        ++saves;
        modified = false;
        return true;
    }
    void DropPageChanges() override { modified = false; ++drops; }
    void ClearPage() override {}
    void ReloadPageFromFile() override { reloadedText = readFile(path); }

    QString path;
    SaveAnswer answer = SaveAnswer::Yes;
    int questions = 0;
    bool modified = false;
    int saves = 0;
    int drops = 0;
    QByteArray reloadedText;
};

class PageFilesCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        ASSERT_TRUE(m_folder.isValid());
        m_project = m_folder.path() + u"/course/"_s;
        m_page.path = m_project + u"pages/page.html"_s;
        ASSERT_TRUE(writeFile(m_page.path, "current"));
        CManifest manifest;
        ASSERT_TRUE(manifest.CreateNew());
        manifest.AppendItem(u"Page"_s, u"pages/page.html"_s, 12, 2);
        CProjectInfo info;
        info.m_title = u"Course"_s;
        info.m_subfolder = u"pages"_s;
        ASSERT_TRUE(info.Save(manifest));
        ASSERT_TRUE(manifest.Save(m_project + u"imsmanifest.xml"_s));
        m_doc.SetPageHost(&m_page);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_project + u"imsmanifest.xml"_s));
        m_doc.SetPathName(m_project + u"imsmanifest.xml"_s, false);
        m_doc.SetCurrentPage(m_page.path);
    }

    void TearDown() override { SetSaveOption(SaveOptionEnquire); }

    // The backup archive as Python's zipfile writes it.
    void writeBackup()
    {
        QDir().mkpath(m_project + u"__BACKUP__"_s);
        QProcess p;
        p.setWorkingDirectory(m_project + u"__BACKUP__"_s);
        p.start(u"python3"_s, {u"-c"_s, uR"PY(
import zipfile
with zipfile.ZipFile('Backup.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('pages/page.html', (2025, 5, 4, 3, 2, 0)), b'restored')
    z.writestr('../evil.txt', b'evil')
    z.writestr('/etc/x', b'abs')
    z.writestr('pages/other.html', b'other')
)PY"_s});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }

    QTemporaryDir m_folder;
    QString m_project;
    RecordingPage m_page;
    CTheDoc m_doc;
    MessageBoxRecorder m_boxes;
};

// The list shows every entry unchecked, in archive order, with its date;
// Select All and OK restore the safe ones, report the two that would leave
// the project, and show the open page again after dropping its changes.
TEST_F(PageFilesCommandsTest, RestoresChosenFilesAndReloadsTheOpenPage)
{
    EXPECT_FALSE(m_doc.CanRestoreFiles());
    writeBackup();
    ASSERT_TRUE(m_doc.CanRestoreFiles());
    m_page.modified = true;
    m_page.answer = SaveAnswer::No;
    QStringList rows;
    m_boxes.QueueDialog(IDOK, [&rows](CDialog& dialog) {
        auto* list = dialog.Item<QTreeWidget>(401);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            rows << row->text(0) + u'|' + row->text(1) + u'|' + QString::number(row->checkState(0));
        }
        dialog.Item<QPushButton>(201)->click();
    });
    m_boxes.QueueAnswer(IDOK); // the report of the refused entries
    m_doc.OnRestoreFiles();

    const QString date = CRestoreFilesDlg::FormatDate(QDateTime(QDate(2025, 5, 4), QTime(3, 2, 0)));
    EXPECT_EQ(date, u"Sun May  4 03:02:00 2025"_s);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], u"pages/page.html|"_s + date + u"|0"_s);
    EXPECT_TRUE(rows[1].startsWith(u"../evil.txt|"_s));
    EXPECT_TRUE(rows[3].startsWith(u"pages/other.html|"_s));
    EXPECT_EQ(m_page.questions, 1);
    EXPECT_EQ(m_page.drops, 1);
    EXPECT_EQ(m_page.reloadedText, "restored");
    EXPECT_EQ(readFile(m_project + u"pages/other.html"_s), "other");
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(u"evil.txt"_s)));
    ASSERT_EQ(m_boxes.messages().size(), 1);
    EXPECT_TRUE(m_boxes.messages()[0].text.contains(u"../evil.txt\n/etc/x"_s)) << m_boxes.messages()[0].text.toStdString();
    EXPECT_EQ(m_boxes.unanswered(), 0);
}

// Deselect All leaves nothing to restore; a Cancel of the save question
// keeps the open page's file; a page that is not among the rows is neither
// asked about nor shown again.
TEST_F(PageFilesCommandsTest, NothingIsWrittenWithoutTheChoice)
{
    writeBackup();
    m_page.modified = true;
    m_boxes.QueueDialog(IDOK, [](CDialog& dialog) {
        dialog.Item<QPushButton>(201)->click();
        dialog.Item<QPushButton>(202)->click();
    });
    m_doc.OnRestoreFiles();
    m_boxes.QueueDialog(IDOK, [](CDialog& dialog) { dialog.Item<QPushButton>(201)->click(); });
    m_page.answer = SaveAnswer::Cancel;
    m_doc.OnRestoreFiles();
    EXPECT_EQ(readFile(m_page.path), "current");
    EXPECT_FALSE(QFileInfo::exists(m_project + u"pages/other.html"_s));
    EXPECT_TRUE(m_page.modified);

    m_boxes.QueueDialog(IDOK, [](CDialog& dialog) {
        dialog.Item<QTreeWidget>(401)->topLevelItem(3)->setCheckState(0, Qt::Checked);
    });
    m_doc.OnRestoreFiles();
    EXPECT_EQ(readFile(m_project + u"pages/other.html"_s), "other");
    EXPECT_TRUE(m_page.reloadedText.isEmpty());
    EXPECT_EQ(m_page.questions, 1);
    EXPECT_TRUE(m_boxes.messages().isEmpty());
    EXPECT_EQ(m_boxes.unanswered(), 0);
}

// An archive that is no ZIP archive is reported, and so are the entries of
// a cut directory that cannot be listed; the rest is listed.
TEST_F(PageFilesCommandsTest, DamagedBackupIsReported)
{
    ASSERT_TRUE(writeFile(m_project + u"__BACKUP__/Backup.zip"_s, "PK no archive"));
    m_boxes.QueueAnswer(IDOK);
    m_doc.OnRestoreFiles();
    ASSERT_EQ(m_boxes.messages().size(), 1);
    EXPECT_TRUE(m_boxes.messages()[0].text.contains(u"Backup.zip"_s));
    EXPECT_TRUE(m_boxes.dialogs().isEmpty());

    writeBackup();
    QFile archive(m_project + u"__BACKUP__/Backup.zip"_s);
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    QByteArray bytes = archive.readAll();
    // Six entries stated where four are.
    const qsizetype end = bytes.lastIndexOf("PK\x05\x06");
    ASSERT_GT(end, 0);
    bytes[end + 8] = 6;
    bytes[end + 10] = 6;
    ASSERT_TRUE(archive.seek(0));
    ASSERT_EQ(archive.write(bytes), bytes.size());
    archive.close();
    int rows = 0;
    m_boxes.QueueAnswer(IDOK);
    m_boxes.QueueDialog(IDCANCEL, [&rows](CDialog& dialog) { rows = dialog.Item<QTreeWidget>(401)->topLevelItemCount(); });
    m_doc.OnRestoreFiles();
    ASSERT_EQ(m_boxes.messages().size(), 2);
    EXPECT_TRUE(m_boxes.messages()[1].text.startsWith(u"2 further entries"_s)) << m_boxes.messages()[1].text.toStdString();
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(m_boxes.unanswered(), 0);
}

// Each box reaches the conversion as its own step; the dialog opens with
// the steps' defaults.
TEST_F(PageFilesCommandsTest, ScormBoxesAreTheSteps)
{
    using Field = bool ScormExportSteps::*;
    const std::pair<uint32_t, Field> boxes[] = {
        {301, &ScormExportSteps::addNamespaces},        {302, &ScormExportSteps::scanDependencies},
        {303, &ScormExportSteps::removeFamilyEntries},  {304, &ScormExportSteps::setDefaultOrganization},
        {305, &ScormExportSteps::assignResourceTypes},
    };
    for (const auto& [onlyBox, field] : boxes) {
        QString shown;
        m_boxes.QueueDialog(IDOK, [&, onlyBox = onlyBox](CDialog& dialog) {
            for (const auto& box : boxes) {
                auto* check = dialog.Item<QCheckBox>(box.first);
                shown += check->isChecked() ? u'1' : u'0';
                check->setChecked(box.first == onlyBox);
            }
        });
        CMakeScormDlg dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, u"11011"_s);
        for (const auto& box : boxes)
            EXPECT_EQ(dialog.m_steps.*(box.second), box.first == onlyBox) << onlyBox << " " << box.first;
    }
}

// The command with the defaults turns the item's icon and toolset into
// attributes and leaves the project modified; with only 303 they are
// dropped; Cancel changes nothing.
TEST_F(PageFilesCommandsTest, ScormCompatibilityConvertsTheOpenManifest)
{
    m_boxes.QueueDialog(IDCANCEL);
    m_doc.OnScormCompatibility();
    EXPECT_FALSE(m_doc.IsProjectModified());

    m_boxes.QueueDialog(IDOK);
    m_doc.OnScormCompatibility();
    EXPECT_TRUE(m_doc.IsProjectModified());
    std::vector<XmlElement> items = m_doc.GetManifest().SelectAllItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(XmlGetAttribute(items[0], u"tessaly:icon"_s), u"12"_s);
    EXPECT_EQ(XmlGetAttribute(items[0], u"tessaly:toolset"_s), u"2"_s);
    EXPECT_TRUE(QFileInfo::exists(m_project + u"imsmanifest.xml.bak"_s));

    ASSERT_TRUE(m_doc.OnOpenDocument(m_project + u"imsmanifest.xml"_s));
    m_boxes.QueueDialog(IDOK, [](CDialog& dialog) {
        for (uint32_t id = 301; id <= 305; ++id)
            dialog.Item<QCheckBox>(id)->setChecked(id == 303);
    });
    m_doc.OnScormCompatibility();
    items = m_doc.GetManifest().SelectAllItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(XmlGetAttribute(items[0], u"tessaly:icon"_s, u"none"_s), u"none"_s);
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(items[0], u".//icon | .//toolset"_s)), 0);
    EXPECT_EQ(m_boxes.unanswered(), 0);
}

} // namespace
