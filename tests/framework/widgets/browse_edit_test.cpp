// ctest-label: ctlbase;framework
// The browse edit as a dialog sees it: its notifications, what its button
// and drops put into the text, with the recorder answering the dialogs and
// the framework's own bundle supplying texts and button pictures.
#include "framework/widgets/browse_edit.h"
#include "framework/widgets/fec_file_dialog.h"
#include "platform/classlib/message_box_recorder.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A dialog holding one browse edit that records every notification and can
// answer them.
class BrowseEditTest : public ::testing::Test
{
protected:
    // The edit sits inside a shown dialog, so grabs, clicks and focus checks act on a visible
    // widget. Its object name carries 151, the id that every notification is checked to report.
    BrowseEditTest()
    {
        edit = new CBrowseEdit(&dialog);
        edit->setObjectName(u"id151"_s);
        edit->setGeometry(10, 10, 300, 26);
        // Every notification is recorded in order, both code and text, and checked for its sender
        // and id. When its code equals answerCode, the handler overwrites the record's text with
        // answerText and sets reply to 1. The tests then show the edit giving way: a drop is kept
        // out, or a browse takes the dialog's text.
        QObject::connect(edit, &CBrowseEdit::notify, &dialog, [this](CBrowseEditNotify& record, int& reply) {
            EXPECT_EQ(record.sender, edit);
            EXPECT_EQ(record.hwndFrom, edit);
            EXPECT_EQ(record.idFrom, 151u);
            codes.append(record.code);
            texts.append(record.text);
            // answerCode starts at 0, so nothing is answered until a test sets it. A test that
            // sets it must put it back to 0 before later steps, as the drop test does.
            if (record.code == answerCode) {
                record.text = answerText;
                reply = 1;
            }
        });
        dialog.resize(320, 60);
        dialog.show();
        // makeFile and the drop cases need the temporary folder. A failure here is reported, but
        // the constructor goes on.
        EXPECT_TRUE(dir.isValid());
    }

    // Creates an empty file in the temporary folder and returns its full path. The name may
    // include a subfolder, but that subfolder must already exist; the drop test makes "other"
    // first for this reason.
    QString makeFile(const QString& name)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when file is destroyed on return, and fileName() still gives the full
        // path.
        return file.fileName();
    }

    // Sends a drag-enter and then a drop of the given local paths at the edit's centre.
    // ASSERT_TRUE only leaves this helper, so a refused drag-enter skips the drop while the
    // calling test goes on, and its text checks then fail.
    void drop(const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        // QDropEvent takes a QPointF while QDragEnterEvent takes a QPoint, hence the conversion.
        const QPointF at = edit->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &dropped);
        ASSERT_TRUE(dropped.isAccepted());
    }

    // Clicks aimed here land inside the button whatever side or width the style gives it.
    QPoint buttonCentre() const { return edit->GetButtonRect().center(); }

    QTemporaryDir dir;
    QWidget dialog;
    CBrowseEdit* edit;
    MessageBoxRecorder recorder;
    QList<uint32_t> codes;
    QStringList texts;
    uint32_t answerCode = 0; // the notification the dialog handles itself
    QString answerText;
};

// Each style word goes to a fresh edit, so no earlier style leaks in. Each row gives the mode the
// word must produce and, for open and save modes, the dialog flags that must be set or clear.
TEST_F(BrowseEditTest, StyleWordChoosesModeAndFileDialogSettings)
{
    struct Case
    {
        uint32_t style;
        CBrowseEdit::Mode mode;
        uint32_t setFlags;    // dialog flags that must be set (file modes)
        uint32_t clearFlags;  // and those that must not
    };
    // Read row by row, 0x8 alone still gives folder mode, and 0x1000 alone gives save while 0x1001
    // gives open.
    const Case cases[] = {
        {0x0, CBrowseEdit::ModeFolder, 0, 0},
        {0x8, CBrowseEdit::ModeFolder, 0, 0},
        {0x100000, CBrowseEdit::ModeClear, 0, 0},
        {0x1, CBrowseEdit::ModeOpen, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
         OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT | OFN_NODEREFERENCELINKS},
        {0x1 | 0x2 | 0x100 | 0x100000, CBrowseEdit::ModeOpen, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_NODEREFERENCELINKS,
         OFN_OVERWRITEPROMPT},
        {0x1000, CBrowseEdit::ModeSave, OFN_OVERWRITEPROMPT, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT},
        {0x1001, CBrowseEdit::ModeOpen, OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CBrowseEdit fresh;
        // GetBrowseStyle must return the word unchanged. Only open and save modes create a file
        // dialog, and its filter defaults to "All Files|*.*|".
        ASSERT_TRUE(fresh.SetBrowseStyle(c.style));
        EXPECT_EQ(fresh.GetBrowseMode(), c.mode);
        EXPECT_EQ(fresh.GetBrowseStyle(), c.style);
        const bool fileMode = c.mode == CBrowseEdit::ModeOpen || c.mode == CBrowseEdit::ModeSave;
        ASSERT_EQ(fresh.GetFileDialog() != nullptr, fileMode);
        if (fileMode) {
            EXPECT_EQ(fresh.GetFileDialog()->GetFlags() & c.setFlags, c.setFlags);
            EXPECT_EQ(fresh.GetFileDialog()->GetFlags() & c.clearFlags, 0u);
            EXPECT_EQ(fresh.GetFileDialog()->IsOpenDialog(), c.mode == CBrowseEdit::ModeOpen);
            EXPECT_EQ(fresh.GetFileDialog()->GetFilter(), u"All Files|*.*|"_s);
        }
    }
    // Bits other programs give the word are kept.
    CBrowseEdit gridCell;
    // 0x1 + 0x10 + 0x20 + 0x400 + 0x800 = 0xC31. Bits that the table maps to no mode are still
    // stored and returned.
    gridCell.SetBrowseStyle(0x1 | 0x10 | 0x20 | 0x400 | 0x800);
    EXPECT_EQ(gridCell.GetBrowseStyle(), 0xC31u);

    // Create is checked to take the parent and the parent's 17-point font, the geometry and the
    // style. It also sets an object name built from the id, so 152 gives "id152".
    QWidget parent;
    parent.setFont(QFont(u"Serif"_s, 17));
    CBrowseEdit created;
    ASSERT_TRUE(created.Create(0x1000, QRect(5, 6, 200, 24), &parent, 152));
    EXPECT_EQ(created.parentWidget(), &parent);
    EXPECT_EQ(created.objectName(), u"id152"_s);
    EXPECT_EQ(created.geometry(), QRect(5, 6, 200, 24));
    EXPECT_EQ(created.font().pointSize(), 17);
    EXPECT_EQ(created.GetBrowseMode(), CBrowseEdit::ModeSave);
}

// The button is 24 pixels wide and lies wholly inside the edit, in its right half. The right text
// margin equals that width, so text does not run under the button.
TEST_F(BrowseEditTest, ButtonSitsInsideTheRightEdgeWithTheModesPicture)
{
    ASSERT_TRUE(edit->HasButtonImages()); // the framework's strip loaded
    EXPECT_EQ(edit->GetButtonWidth(), 24);
    const QRect button = edit->GetButtonRect();
    EXPECT_EQ(button.width(), 24);
    EXPECT_GT(button.height(), 10);
    EXPECT_TRUE(edit->rect().contains(button));
    EXPECT_GT(button.left(), edit->width() / 2);
    EXPECT_EQ(edit->textMargins().right(), 24);

    // Each mode draws its own picture in the button.
    auto buttonImage = [&] { return edit->grab().toImage().copy(edit->GetButtonRect()); };
    edit->SetBrowseStyle(0x1);
    const QImage open = buttonImage();
    edit->SetBrowseStyle(0x100000);
    const QImage clear = buttonImage();
    EXPECT_NE(open, clear);
    edit->setEnabled(false);
    EXPECT_NE(buttonImage(), clear); // drawn greyed

    // ModeNone removes the button: its rectangle is empty and the right margin goes back to 0.
    edit->SetBrowseMode(CBrowseEdit::ModeNone);
    EXPECT_TRUE(edit->GetButtonRect().isEmpty());
    EXPECT_EQ(edit->textMargins().right(), 0);
}

// A symbolic link to x and a plain file merely named like a shortcut are made so the cases can
// check how each kind of path is handled.
TEST_F(BrowseEditTest, DropsTakeFilesOverAsTheStyleSays)
{
    const QString x = makeFile(u"x.txt"_s);
    const QString y = makeFile(u"y.txt"_s);
    QDir(dir.path()).mkdir(u"other"_s);
    const QString z = makeFile(u"other/z.txt"_s);
    const QString link = dir.filePath(u"link.TXT"_s);
    // QFile::link makes a symbolic link; if that fails, the test stops here.
    ASSERT_TRUE(QFile::link(x, link));
    const QString shortcut = makeFile(u"Old shortcut.LNK"_s); // a Windows shortcut file, not a link

    struct Case
    {
        const char* name;
        uint32_t style;
        QStringList dropped;
        QString text;
    };
    // In the multi-file case the first file keeps its full path. Later ones are written relative
    // to its folder and joined by "; ", so z in a subfolder becomes "other/z.txt".
    const Case cases[] = {
        {"several files share the first one's folder", 0x3, {x, y, z}, x + u"; y.txt; "_s + u"other/z.txt"_s},
        {"a single-file edit takes the first", 0x1, {x, y}, x},
        {"a link is replaced by its target", 0x1, {link}, x},
        {"unless links stay links", 0x101, {link}, link},
        {"a folder edit leaves links alone", 0x0, {link}, link},
        {"a Windows shortcut stays as dropped", 0x1, {shortcut}, shortcut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetBrowseStyle(c.style);
        // Text and recorded notifications are reset per case, so each case sees only its own drop.
        // Each drop must give exactly one BEN_DROPPED carrying the final text.
        edit->clear();
        codes.clear();
        texts.clear();
        drop(c.dropped);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_TRUE(edit->isModified());
        EXPECT_EQ(codes, QList<uint32_t>{BEN_DROPPED});
        EXPECT_EQ(texts, QStringList{c.text});
    }

    // The dialog may keep a drop out of the edit.
    edit->setText(u"kept"_s);
    // With answerCode set, the handler replies to BEN_DROPPED, and the edit keeps its earlier text
    // instead of the dropped one.
    answerCode = BEN_DROPPED;
    drop({y});
    EXPECT_EQ(edit->text(), u"kept"_s);

    // Thousands of names in one drop.
    answerCode = 0;
    edit->SetBrowseStyle(0x3);
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many.append(dir.filePath(u"file%1.txt"_s.arg(i)));
    // DropFiles is called directly, with no drag events, on 5000 generated paths that are never
    // created. 5000 names give 4999 separators, and the last name is written relative to the first
    // one's folder.
    edit->DropFiles(many);
    EXPECT_EQ(edit->text().count(u"; "_s), 4999);
    EXPECT_TRUE(edit->text().endsWith(u"; file4999.txt"_s));
}

TEST_F(BrowseEditTest, FileButtonAsksTheDialogAndTellsTheParent)
{
    const QString chosen = makeFile(u"page.html"_s);
    // With these arguments the test expects an open dialog with the default suffix "html", no
    // starting name, and the filter "All Files (*)".
    edit->SetBrowseFile(0, u"html"_s, true);
    QSignalSpy browsed(edit, &CBrowseEdit::browsed);

    // The recorder answers the next file dialog with the queued name. A click on the button centre
    // must send BEN_BROWSE with an empty text before the dialog, then BEN_BROWSED with the chosen
    // path.
    recorder.QueueFileName(chosen);
    QTest::mouseClick(edit, Qt::LeftButton, {}, buttonCentre());
    EXPECT_EQ(edit->text(), chosen);
    EXPECT_TRUE(edit->isModified());
    EXPECT_EQ(codes, (QList<uint32_t>{BEN_BROWSE, BEN_BROWSED}));
    EXPECT_EQ(texts, (QStringList{QString(), chosen}));
    ASSERT_EQ(recorder.fileRequests().size(), 1);
    const FileNameRequest& request = recorder.fileRequests().first();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.defaultSuffix, u"html"_s);
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_EQ(request.filter, u"All Files (*)"_s);
    // browsed arrives through the event loop, so the spy is still empty right after the click.
    // wait() runs the loop until the signal comes, carrying the id 151, and focus is back on the
    // edit.
    EXPECT_TRUE(browsed.isEmpty()); // posted, not sent
    ASSERT_TRUE(browsed.wait(1000));
    EXPECT_EQ(browsed.first().at(0).toUInt(), 151u);
    EXPECT_EQ(dialog.focusWidget(), edit);

    // The same path again changes nothing and tells nothing.
    codes.clear();
    // Alt+Down also opens the dialog. Picking the path already in the edit sends only BEN_BROWSE
    // and leaves the modified flag cleared.
    edit->setModified(false);
    recorder.QueueFileName(chosen);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(recorder.fileRequests().size(), 2);
    EXPECT_EQ(codes, QList<uint32_t>{BEN_BROWSE});
    EXPECT_FALSE(edit->isModified());

    // Cancel keeps the text.
    recorder.QueueFileName(QString());
    // Alt+Right browses too, which makes the third request. An empty queued name acts as a cancel.
    QTest::keyClick(edit, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(edit->text(), chosen);

    // A press on the button released elsewhere browses nothing.
    QTest::mousePress(edit, Qt::LeftButton, {}, buttonCentre());
    // Releasing at (5,5), off the button, opens no dialog. The request count stays at three, and
    // no queued answer is left over.
    QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(recorder.fileRequests().size(), 3);
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(BrowseEditTest, RelativePathsAndFiltersOfAFileEdit)
{
    const QString inside = makeFile(u"in.txt"_s);
    QTemporaryDir outsideDir;
    const QString outside = outsideDir.filePath(u"out.txt"_s);
    // SetInitialDir with true adds 0x1000 to the style (0x1 becomes 0x1001) and makes chosen paths
    // inside that folder relative; false takes the bit back out.
    edit->SetBrowseStyle(0x1);
    edit->SetInitialDir(dir.path(), true);
    EXPECT_EQ(edit->GetBrowseStyle(), 0x1001u);

    recorder.QueueFileName(inside);
    // A file inside the folder is written as "in.txt", and the dialog starts there. The outside
    // path, never created, keeps its full form.
    edit->OnBrowse();
    EXPECT_EQ(edit->text(), u"in.txt"_s);
    EXPECT_EQ(recorder.fileRequests().last().startFolder, dir.path());
    recorder.QueueFileName(outside);
    edit->OnBrowse();
    EXPECT_EQ(edit->text(), outside); // outside the folder: the full path

    edit->SetInitialDir(dir.path(), false);
    EXPECT_EQ(edit->GetBrowseStyle(), 0x1u);
    recorder.QueueFileName(inside);
    edit->OnBrowse();
    EXPECT_EQ(edit->text(), inside);

    // A save edit with the filter of a string id ("All Files|*.*|"), then all files.
    edit->SetBrowseFile(1061, u"htm"_s, false);
    EXPECT_EQ(edit->GetBrowseMode(), CBrowseEdit::ModeSave);
    recorder.QueueFileName(QString());
    edit->OnBrowse();
    const FileNameRequest& request = recorder.fileRequests().last();
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.defaultSuffix, u"htm"_s);
    // The filter from the string id is turned into Qt's "name (patterns)" form, with "*.*"
    // becoming "*". The default all-files entry then follows after ";;", so it appears twice.
    EXPECT_EQ(request.filter, u"All Files (*);;All Files (*)"_s);
}

// With answerCode set to BEN_BROWSE, the handler's text replaces the edit's and no dialog opens.
// The notification carries the old text "before".
TEST_F(BrowseEditTest, TheDialogCanAnswerTheBrowseItself)
{
    edit->SetBrowseStyle(0x1);
    answerCode = BEN_BROWSE;
    answerText = u"/from/the/dialog.txt"_s;
    edit->setText(u"before"_s);
    edit->OnBrowse();
    EXPECT_EQ(edit->text(), answerText);
    EXPECT_TRUE(edit->isModified());
    EXPECT_EQ(codes, QList<uint32_t>{BEN_BROWSE});
    EXPECT_EQ(texts, QStringList{u"before"_s});
    EXPECT_TRUE(recorder.fileRequests().isEmpty());
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(BrowseEditTest, FolderButtonEndsWithOneSeparatorWhenAsked)
{
    const QString folder = dir.filePath(u"chosen"_s);
    // Together with the 0x8 bit, one trailing separator is expected whether or not the dialog's
    // answer had one. Both of the first two answers therefore give folder + '/'.
    edit->SetBrowseFolder(1039, false);
    edit->SetBrowseStyle(edit->GetBrowseStyle() | 0x8);
    // The starting text names folders that do not exist, so the dialog must start at the nearest
    // existing one, the temporary folder.
    edit->setText(dir.filePath(u"gone/also gone"_s));

    recorder.QueueFolder(folder);
    recorder.QueueFolder(folder + u'/');
    recorder.QueueFolder(QString());
    edit->OnBrowse();
    EXPECT_EQ(edit->text(), folder + u'/');
    edit->OnBrowse();
    EXPECT_EQ(edit->text(), folder + u'/');
    edit->OnBrowse(); // cancelled: the text stays, the parent hears of it without a text
    EXPECT_EQ(edit->text(), folder + u'/');
    // Every browse, the cancelled one included, sends BEN_BROWSE then BEN_BROWSED. The cancelled
    // one's BEN_BROWSED carries a null text.
    EXPECT_EQ(codes, (QList<uint32_t>{BEN_BROWSE, BEN_BROWSED, BEN_BROWSE, BEN_BROWSED, BEN_BROWSE, BEN_BROWSED}));
    EXPECT_EQ(texts.at(1), folder + u'/');
    EXPECT_TRUE(texts.at(5).isNull());

    ASSERT_EQ(recorder.folderRequests().size(), 3);
    const FolderRequest& first = recorder.folderRequests().first();
    // With false passed to SetBrowseFolder, the request has no new-folder button.
    EXPECT_EQ(first.title, u"Select file name"_s);
    EXPECT_EQ(first.startFolder, dir.path()); // the nearest folder that exists
    EXPECT_FALSE(first.newFolderButton);
}

TEST_F(BrowseEditTest, PasswordShowsWhileTheButtonIsHeldAndClearEmpties)
{
    // In password mode the text is hidden and shown only while the button is held. The press and
    // release send no notification and keep the text.
    edit->SetBrowseMode(CBrowseEdit::ModePassword);
    edit->setText(u"secret"_s);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QTest::mousePress(edit, Qt::LeftButton, {}, buttonCentre());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    QTest::mouseRelease(edit, Qt::LeftButton, {}, buttonCentre());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->text(), u"secret"_s);
    EXPECT_TRUE(codes.isEmpty()); // holding the button browses nothing

    // In clear mode (0x100000, as the style table showed) a click empties the text, marks it
    // modified and leaves focus on the edit.
    edit->SetBrowseStyle(0x100000);
    edit->setModified(false);
    QTest::mouseClick(edit, Qt::LeftButton, {}, buttonCentre());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->isModified());
    EXPECT_EQ(dialog.focusWidget(), edit);
}

} // namespace

// The looks and helps of the style word: the button's side, a flat or grey
// button, the tooltips and the cue, and wildcards as the dialog's filter.
TEST_F(BrowseEditTest, StyleOptionsForButtonSideLooksTipsAndWildcards)
{
    // A plain open edit has no tooltip, neither on the button nor over the text.
    auto buttonImage = [&] { return edit->grab().toImage().copy(edit->GetButtonRect()); };
    edit->SetBrowseStyle(BES_FILE_OPEN);
    const QImage plain = buttonImage();
    const QPoint inText(edit->width() / 2, edit->height() / 2);
    EXPECT_TRUE(edit->ToolTipAt(edit->GetButtonRect().center()).isEmpty());
    EXPECT_TRUE(edit->ToolTipAt(inText).isEmpty());

    // BES_BUTTON_LEFT moves the button into the left half and the 24-pixel margin to the left
    // side. Clicking the button there still browses.
    edit->SetBrowseStyle(BES_FILE_OPEN | BES_BUTTON_LEFT);
    EXPECT_LT(edit->GetButtonRect().right(), edit->width() / 2);
    EXPECT_EQ(edit->textMargins().left(), 24);
    EXPECT_EQ(edit->textMargins().right(), 0);
    recorder.QueueFileName(QString());
    QTest::mouseClick(edit, Qt::LeftButton, {}, buttonCentre());
    EXPECT_EQ(recorder.fileRequests().size(), 1); // the left button browses

    edit->SetBrowseStyle(BES_FILE_OPEN | BES_FLAT);
    EXPECT_NE(buttonImage(), plain);
    edit->SetBrowseStyle(BES_FILE_OPEN | BES_GRAY);
    const QImage grey = buttonImage();
    EXPECT_NE(grey, plain);
    // Every pixel of the grey button must have red, green and blue within 2 of each other.
    bool allGrey = true;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QColor c = grey.pixelColor(x, y);
            allGrey = allGrey && std::abs(c.red() - c.green()) <= 2 && std::abs(c.green() - c.blue()) <= 2;
        }
    EXPECT_TRUE(allGrey);

    // With both tip bits set, the button gets a tooltip. The text area shows the cue while the
    // edit is empty and the full text once there is one.
    edit->SetBrowseStyle(BES_FILE_OPEN | BES_BUTTON_TIP | BES_CLIENT_TIP);
    EXPECT_FALSE(edit->ToolTipAt(edit->GetButtonRect().center()).isEmpty());
    edit->setPlaceholderText(u"Choose a page"_s);
    EXPECT_EQ(edit->ToolTipAt(inText), u"Choose a page"_s);
    edit->setText(u"/a/long/path/page.html"_s);
    EXPECT_EQ(edit->ToolTipAt(inText), u"/a/long/path/page.html"_s);

    // With wildcards, a pattern in the edit becomes the dialog's first filter, in the form
    // "pattern (pattern)".
    edit->SetBrowseStyle(BES_FILE_OPEN | BES_WILDCARDS);
    edit->setText(u"/tmp/*.htm"_s);
    recorder.QueueFileName(QString());
    QTest::mouseClick(edit, Qt::LeftButton, {}, buttonCentre());
    ASSERT_EQ(recorder.fileRequests().size(), 2);
    EXPECT_TRUE(recorder.fileRequests().last().filter.startsWith(u"*.htm (*.htm)"_s))
        << recorder.fileRequests().last().filter.toStdString();
}
