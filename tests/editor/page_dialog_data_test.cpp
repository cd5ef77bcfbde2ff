// ctest-label: designedit
#include "editor/page_dialog_data.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/app/program_checks.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// DDX_CssUrl with false loads the value into control 151, and with true saves it back. The edit is
// found by the object name that ObjectNameOf gives for that id.
TEST(PageDialogDataTest, CssUrlRoundTripStoresSlashes)
{
    CDialog dialog(0);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(CDialog::ObjectNameOf(151));

    // Loading strips the url( ) wrapper and shows slashes. "url(images\back.png)" appears as
    // "images/back.png" and saves back as "url(images/back.png)".
    QString value = u"url(images\\back.png)"_s;
    DDX_CssUrl(dialog, false, 151, value);
    EXPECT_EQ(value, u"url(images\\back.png)"_s) << "loading leaves the value alone";
    EXPECT_EQ(edit->text(), u"images/back.png"_s);
    DDX_CssUrl(dialog, true, 151, value);
    EXPECT_EQ(value, u"url(images/back.png)"_s);

    edit->clear();
    // An emptied edit saves an empty value, with no url( ) wrapper.
    DDX_CssUrl(dialog, true, 151, value);
    EXPECT_TRUE(value.isEmpty());
}

TEST(PageDialogDataTest, ComboFillsFromTheListInOrder)
{
    CDialog dialog(0);
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(CDialog::ObjectNameOf(451));
    // The list is split on ';' in order and " hidden" loses its space. The trailing ';' adds an
    // empty last entry, so four items result.
    FillComboFromList(dialog, 451, u"auto;scroll; hidden;"_s);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{u"auto"_s, u"scroll"_s, u"hidden"_s, QString()}));
    // No control carries id 452, so the combo keeps its four items.
    FillComboFromList(dialog, 452, u"x"_s);
    EXPECT_EQ(combo->count(), 4) << "another control id fills nothing";
}

TEST(PageDialogDataTest, BrowsedFileIsRelativeToTheFolderWhenInside)
{
    ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(u"course/pages"_s);
    // Each row pairs the file the picker returns with the path expected back. The space in "a
    // b.png" is kept.
    const struct
    {
        QString chosen;
        QString expected;
    } rows[] = {
        {base + u"/images/a b.png"_s, u"images/a b.png"_s},
        {base + u"/p.html"_s, u"p.html"_s},
        // Outside the folder the full path stays: no "../" steps.
        {dir.filePath(u"other/x.png"_s), dir.filePath(u"other/x.png"_s)},
    };
    for (const auto& row : rows) {
        // A fresh recorder for each row, so each row's single file request is checked on its own.
        MessageBoxRecorder recorder;
        recorder.QueueFileName(row.chosen);
        QString path = u"old"_s;
        EXPECT_TRUE(BrowseRelativeFile(path, base, 708));
        EXPECT_EQ(QDir::fromNativeSeparators(path), row.expected);
        ASSERT_EQ(recorder.fileRequests().size(), 1);
        const FileNameRequest& request = recorder.fileRequests().front();
        EXPECT_TRUE(request.open);
        EXPECT_EQ(request.startFolder, base);
        EXPECT_EQ(request.filter, u"HTML files (*.htm *.html);;All files (*)"_s);
    }

    MessageBoxRecorder recorder;
    // An empty file name answers as Cancel: the call returns false and path keeps its old value.
    recorder.QueueFileName(QString());
    QString path = u"kept"_s;
    EXPECT_FALSE(BrowseRelativeFile(path, base, 708));
    EXPECT_EQ(path, u"kept"_s) << "Cancel leaves the path";
}

TEST(PageDialogDataTest, ProjectFileWithoutACourseGivesTheFullPath)
{
    ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
    MessageBoxRecorder recorder;
    recorder.QueueFileName(u"/tmp/somewhere/a.png"_s);
    QString path;
    // With no course open there is nothing to be relative to, so the chosen path comes back whole
    // and the picker starts with no folder.
    EXPECT_TRUE(BrowseProjectFile(path, 708));
    EXPECT_EQ(path, u"/tmp/somewhere/a.png"_s);
    ASSERT_EQ(recorder.fileRequests().size(), 1);
    EXPECT_TRUE(recorder.fileRequests().front().startFolder.isEmpty());
}

} // namespace
