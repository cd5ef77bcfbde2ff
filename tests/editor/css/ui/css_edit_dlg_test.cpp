// ctest-label: cssedit
// "Page Styles" on a page with one linked sheet and one STYLE element, over a
// fake design view: the tree, New, Apply, Delete, the drop, and Close with
// each save option, failed writes and Cancel.
#include "editor/css/ui/css_edit_dlg.h"
#include "editor/css/ui/css_edit_ids.h"
#include "editor/css/ui/css_edit_session.h"
#include "editor/css/ui/css_property_pages.h"
#include "editor/css/ui/css_tree.h"
#include "tests/editor/css/ui/fake_css_edit_host.h"
#include "tests/support/test_environment.h"

#include "controls/tree/image_list.h"
#include "controls/widgets/color_control.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The STYLE rules are given as p, H2, a so that the tree's sorted order a, H2, p differs from
// source order. It also differs from a case-sensitive sort, which would put H2 first because 'H'
// comes before 'a'.
const char kPage[] = "<html><head>\n"
                     "<link rel=\"StyleSheet\" href=\"css/site.css\">\n"
                     "<style>p { color: red }\nH2 { margin: 0 }\na { color: blue }</style>\n"
                     "</head><body><p>a</p></body></html>";
// Code page 1252: "é" is one byte.
const QByteArray kSheet("/* caf\xE9 */\nb { color: blue }\ni { font-weight: bold }\n");

// The "<unreadable>" marker makes a failed open compare unequal to any expected bytes, including
// an empty expectation. This covers a missing file and a path that has been turned into a folder.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class CssEditDlgTest : public ::testing::Test
{
protected:
    // ASSERT_NO_FATAL_FAILURE is needed because a failing ASSERT inside open() only returns from
    // open(). Without it the test would go on with a half-built fixture.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(QString::fromLatin1(kPage))); }
    // Faults are cleared here as well as inside the write-failure test. An injected fault then
    // cannot outlive a test that stopped before its own ClearFaults call.
    void TearDown() override { SafeSave::Testing::ClearFaults(); }

    // open() can be called a second time by a test that needs another page. It rewrites the sheet
    // file from kSheet and replaces the host, session and dialog.
    void open(const QString& page)
    {
        ASSERT_TRUE(m_dir.isValid());
        m_project = m_dir.path() + QStringLiteral("/project/");
        m_sheetPath = m_project + QStringLiteral("pages/css/site.css");
        ASSERT_TRUE(TestSupport::writeFile(m_sheetPath, kSheet));
        // The dialog is built on the session and the session on the host, so they are released in
        // that order before a new host takes the old one's place.
        m_dialog.reset();
        m_session.reset();
        m_host = std::make_unique<FakeCssEditHost>(page, m_project, m_project + QStringLiteral("pages/page.htm"),
                                                   QUrl(QStringLiteral("tsy://root/pages/page.htm")));
        m_session = std::make_unique<CssEditSession>(*m_host);
        // The session must be open before the dialog is built on it. OnInitDialog is called
        // directly, so the tree is filled without the window being shown.
        ASSERT_TRUE(m_session->Open());
        m_dialog = std::make_unique<CCssEditDlg>(*m_session);
        m_dialog->OnInitDialog();
    }

    CCssTree& tree() { return *m_dialog->GetTree(); }
    // A null selector asks for the sheet's own item, an empty or non-null one for a child rule.
    // Absence returns nullptr, which the tests use to check deletions and refusals.
    CTreeItemStyle* item(const QString& sheetLabel, const QString& selector = QString())
    {
        for (int i = 0; i < tree().topLevelItemCount(); ++i) {
            QTreeWidgetItem* sheet = tree().topLevelItem(i);
            if (sheet->text(0) != sheetLabel)
                continue;
            if (selector.isNull())
                return tree().ItemOf(sheet);
            for (int j = 0; j < sheet->childCount(); ++j)
                if (sheet->child(j)->text(0) == selector)
                    return tree().ItemOf(sheet->child(j));
        }
        return nullptr;
    }
    QStringList labels(QTreeWidgetItem* parent)
    {
        QStringList out;
        for (int i = 0; i < parent->childCount(); ++i)
            out << parent->child(i)->text(0);
        return out;
    }
    // Reads what the dialog shows for the selected item: a sheet's whole text or a rule's
    // declarations.
    QString shownText() { return m_dialog->findChild<QPlainTextEdit*>(QStringLiteral("id151"))->toPlainText(); }
    // Reads the first STYLE element from the host's mirror of the page, so it shows the page as
    // edited, not the session's copy of the sheet.
    QString styleText() { return m_host->scope.Mirror().elementsByTag(QStringLiteral("style")).first().textContent(); }
    // Apply with the colour as the pages would have stored it.
    void applyColor(const QString& selector, const QString& sheet, const QString& color)
    {
        // Selecting the rule first loads it into GetStyle(), so the only change that OnApply saves
        // is the colour field.
        ASSERT_TRUE(tree().SelectItem(item(sheet, selector)));
        m_dialog->GetStyle().color = color;
        m_dialog->OnApply();
    }
    // The answer to the line input dialog that asks for a selector (null: Cancel).
    void queueSelector(const QString& text)
    {
        // The callback fills the line edit before the recorder answers. A null text maps to
        // IDCANCEL, so no text is needed in that case.
        m_recorder.QueueDialog(text.isNull() ? IDCANCEL : IDOK, [text](CDialog& dialog) {
            if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("id151")))
                edit->setText(text);
        });
    }
    // Both parts are needed: a failed write can leave the session open, and a Cancel result never
    // counts as closed.
    bool closed() { return m_dialog->result() == IDOK && !m_session->IsOpen(); }

    // A linked sheet is labelled by its href as written in the page. The STYLE element is labelled
    // "<Local>".
    const QString kLinked = QStringLiteral("css/site.css");
    const QString kLocal = QStringLiteral("<Local>");
    QTemporaryDir m_dir;
    QString m_project;
    QString m_sheetPath;
    MessageBoxRecorder m_recorder;
    std::unique_ptr<FakeCssEditHost> m_host;
    std::unique_ptr<CssEditSession> m_session;
    std::unique_ptr<CCssEditDlg> m_dialog;
};

TEST_F(CssEditDlgTest, TreeShowsTheSheetsInPageOrderAndRulesSorted)
{
    // Top-level items follow page order: the LINK comes before the STYLE element in kPage.
    ASSERT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(tree().topLevelItem(0)->text(0), kLinked);
    EXPECT_EQ(tree().topLevelItem(1)->text(0), kLocal);
    EXPECT_EQ(labels(tree().topLevelItem(1)), (QStringList{QStringLiteral("a"), QStringLiteral("H2"), QStringLiteral("p")}));
    ASSERT_NE(CImageList::Of(tree()), nullptr);
    EXPECT_EQ(CImageList::Of(tree())->GetImageCount(), 4);

    // A sheet item shows the sheet's text without pages; a rule its declarations.
    ASSERT_TRUE(tree().SelectItem(item(kLinked)));
    // kSheet is decoded with fromLatin1 because its only non-ASCII byte, 0xE9, is "é" in both
    // Latin-1 and code page 1252.
    EXPECT_EQ(shownText(), QString::fromLatin1(kSheet));
    // The property tabs are hidden for a sheet item and shown for a rule, as the check after
    // selecting "i" confirms.
    EXPECT_FALSE(m_dialog->findChild<QTabWidget*>(QStringLiteral("id490"))->isVisibleTo(m_dialog.get()));
    ASSERT_TRUE(tree().SelectItem(item(kLinked, QStringLiteral("i"))));
    // The declarations are shown one per line with a trailing semicolon, although the source rule
    // has none.
    EXPECT_EQ(shownText(), QStringLiteral("font-weight: bold;"));
    EXPECT_EQ(m_dialog->GetStyle().fontWeight, QStringLiteral("bold"));
    // The base path is the linked sheet's own folder (pages/css/), not the page's folder. Relative
    // values in the rule therefore resolve against the sheet.
    EXPECT_EQ(m_dialog->GetStyle().basePath, m_project + QStringLiteral("pages/css/"));
    EXPECT_TRUE(m_dialog->findChild<QTabWidget*>(QStringLiteral("id490"))->isVisibleTo(m_dialog.get()));
}

TEST_F(CssEditDlgTest, NewBeforeARuleThenApplyToARuleBelowIt)
{
    // With a rule selected, New inserts the new rule before that rule.
    ASSERT_TRUE(tree().SelectItem(item(kLinked, QStringLiteral("b"))));
    queueSelector(QStringLiteral("div.New"));
    m_dialog->OnNew();
    CTreeItemStyle* added = item(kLinked, QStringLiteral("div.New"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(tree().GetSelected(), added);
    // The new rule has no declarations, so the text view is empty.
    EXPECT_TRUE(shownText().isEmpty());

    applyColor(QStringLiteral("i"), kLinked, QStringLiteral("green"));
    // In the expected text, div.New stands before b, and "b" keeps its source text. The rule "i"
    // gained a declaration and is rewritten with semicolons: "i { font-weight: bold; color: green;
    // }".
    const QString expected = QStringLiteral("/* caf\u00e9 */\ndiv.New { }\nb { color: blue }\ni { font-weight: bold; color: green; }\n");
    EXPECT_EQ(m_session->Sheets()[0]->sheet.cssText(), expected);
    EXPECT_EQ(shownText(), QStringLiteral("font-weight: bold;\ncolor: green;"));
    EXPECT_TRUE(item(kLinked)->changed);
    // mid(3) skips the three leading bytes of the served text. The session test shows these bytes
    // are the UTF-8 byte order mark EF BB BF.
    EXPECT_EQ(m_host->overrides.value(QUrl(QStringLiteral("tsy://root/pages/css/site.css"))).mid(3), expected.toUtf8());
    EXPECT_EQ(ReadAll(m_sheetPath), kSheet); // written only on Close

    // A new rule with the sheet item selected goes last; Cancel adds none.
    ASSERT_TRUE(tree().SelectItem(item(kLocal)));
    // The first New adds "em" after a, the last rule. The second New is cancelled and adds
    // nothing, which is why the count below is 4 (a, H2, p, em).
    queueSelector(QStringLiteral("em"));
    m_dialog->OnNew();
    queueSelector(QString());
    m_dialog->OnNew();
    EXPECT_TRUE(styleText().endsWith(u"a { color: blue }\nem { }\n"));
    EXPECT_EQ(labels(item(kLocal)->hItem).size(), 4);
}

TEST_F(CssEditDlgTest, DeleteThenDropCopiesIntoAnotherSheetOnly)
{
    ASSERT_TRUE(tree().SelectItem(item(kLinked, QStringLiteral("b"))));
    // Only the rule "i" is left, because the leading comment is not counted among the rules.
    m_dialog->OnDelete();
    EXPECT_EQ(item(kLinked, QStringLiteral("b")), nullptr);
    EXPECT_EQ(m_session->Sheets()[0]->sheet.rules().size(), 1u);

    // A drag takes the selection; dropped on a rule of another sheet it
    // copies before that rule, on a sheet item last, on its own sheet never.
    ASSERT_TRUE(tree().SelectItem(item(kLocal, QStringLiteral("H2"))));
    // Dropping on a rule of the dragged rule's own sheet is refused.
    EXPECT_FALSE(tree().DropOn(item(kLocal, QStringLiteral("p"))->hItem, true));
    // Only the calls that pass true change the sheet. The final text holds a single H2, so this
    // call copied nothing.
    EXPECT_TRUE(tree().DropOn(item(kLinked, QStringLiteral("i"))->hItem, false));
    EXPECT_TRUE(tree().DropOn(item(kLinked, QStringLiteral("i"))->hItem, true));
    // The copied rule becomes the selection.
    EXPECT_EQ(tree().GetSelected(), item(kLinked, QStringLiteral("H2")));
    ASSERT_TRUE(tree().SelectItem(item(kLocal, QStringLiteral("a"))));
    EXPECT_TRUE(tree().DropOn(item(kLinked)->hItem, true));
    // H2 was copied before "i", and "a" was dropped on the sheet item, so it comes last.
    EXPECT_EQ(m_session->Sheets()[0]->sheet.cssText(),
              QStringLiteral("/* caf\u00e9 */\nH2 { margin: 0 }\ni { font-weight: bold }\na { color: blue }\n"));
    // The STYLE text is unchanged, so a drop copies rules and does not move them.
    EXPECT_EQ(styleText(), QStringLiteral("p { color: red }\nH2 { margin: 0 }\na { color: blue }"));
    // Changes to a linked sheet add no page units; only STYLE and LINK changes do.
    EXPECT_TRUE(m_host->scope.titles.isEmpty());
}

TEST_F(CssEditDlgTest, DeletingASheetRemovesItsOwnLinkOnly)
{
    ASSERT_TRUE(tree().SelectItem(item(kLocal)));
    // Delete on the STYLE sheet item leaves it in place.
    m_dialog->OnDelete();
    EXPECT_NE(item(kLocal), nullptr);
    ASSERT_TRUE(tree().SelectItem(item(kLinked)));
    m_dialog->OnDelete();
    EXPECT_EQ(item(kLinked), nullptr);
    EXPECT_EQ(tree().topLevelItemCount(), 1);
    // The linked sheet's LINK element is gone from the page. The single "Formatting" title is the
    // one page unit made by that removal.
    EXPECT_TRUE(m_host->scope.Mirror().elementsByTag(QStringLiteral("link")).isEmpty());
    EXPECT_EQ(m_host->scope.titles, QStringList{QStringLiteral("Formatting")});
}

TEST_F(CssEditDlgTest, AddLinksAChosenSheetRelativeToThePage)
{
    const QString extra = m_project + QStringLiteral("shared/extra.css");
    // The file exists before it is chosen, so its rule "u" is loaded and shown as a child item.
    ASSERT_TRUE(TestSupport::writeFile(extra, "u { color: red }"));
    m_recorder.QueueFileName(extra);
    m_dialog->OnAdd();
    ASSERT_EQ(tree().topLevelItemCount(), 3);
    // The label is relative to the page's folder: project/shared/extra.css seen from
    // project/pages/ gives ../shared/extra.css.
    EXPECT_EQ(tree().topLevelItem(2)->text(0), QStringLiteral("../shared/extra.css"));
    EXPECT_EQ(labels(tree().topLevelItem(2)), QStringList{QStringLiteral("u")});
    // A sheet that has just been linked is not marked as changed, since its text was not edited.
    EXPECT_FALSE(item(QStringLiteral("../shared/extra.css"))->changed);
    ASSERT_FALSE(m_recorder.fileRequests().isEmpty());
    // The file chooser starts in the page's folder, pages/.
    EXPECT_EQ(QDir(m_recorder.fileRequests().last().startFolder).absolutePath(), QDir(m_project + QStringLiteral("pages")).absolutePath());
}

struct CloseCase
{
    int saveOption;
    int answer; // to message 518; 0: not asked
    // Whether site.css is rewritten on Close.
    bool written;
    // Whether the dialog ends with IDOK and the session closed.
    bool closes;
};

class CssEditDlgCloseTest : public CssEditDlgTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(CssEditDlgCloseTest, ClosingWritesChangedLinkedSheetsByTheSaveOption)
{
    const CloseCase c = GetParam();
    m_host->saveOption = c.saveOption;
    applyColor(QStringLiteral("b"), kLinked, QStringLiteral("navy"));
    if (c.answer)
        m_recorder.QueueAnswer(c.answer);
    m_dialog->OnOK();
    const bool asked = !m_recorder.messages().isEmpty();
    EXPECT_EQ(asked, c.answer != 0);
    if (asked)
        EXPECT_EQ(m_recorder.messages().first().stringId, IDS_CSS_SAVE_CHANGES);
    EXPECT_EQ(ReadAll(m_sheetPath),
              c.written ? QByteArray("/* caf\xE9 */\nb { color: navy }\ni { font-weight: bold }\n") : kSheet);
    EXPECT_EQ(closed(), c.closes);
    // One backup is made for each sheet that is written.
    EXPECT_EQ(m_host->backups.size(), c.written ? 1 : 0);
    // In every case the page stays clean, because the only change was to a linked sheet.
    EXPECT_FALSE(m_host->dirty);
}

// With option 1, Yes writes and closes, No closes without writing, and Cancel neither writes nor
// closes. Options 0, 2 and 3 write without asking.
INSTANTIATE_TEST_SUITE_P(SaveOptions, CssEditDlgCloseTest,
                         ::testing::Values(CloseCase{1, IDYES, true, true}, CloseCase{1, IDNO, false, true},
                                           CloseCase{1, IDCANCEL, false, false}, CloseCase{0, 0, true, true},
                                           CloseCase{2, 0, true, true}, CloseCase{3, 0, true, true}));

TEST_F(CssEditDlgTest, ALocalChangeWritesNothingAndMarksThePage)
{
    applyColor(QStringLiteral("p"), kLocal, QStringLiteral("green"));
    // Only the p rule changes in the STYLE text. H2 and a keep their source text.
    EXPECT_EQ(styleText(), QStringLiteral("p { color: green }\nH2 { margin: 0 }\na { color: blue }"));
    EXPECT_EQ(m_host->scope.titles, QStringList{QStringLiteral("Formatting")});
    m_dialog->OnOK();
    // No question is asked on Close, because no linked sheet changed.
    EXPECT_TRUE(m_recorder.messages().isEmpty());
    EXPECT_TRUE(closed());
    // The local change leaves the page marked as modified for the host to save.
    EXPECT_TRUE(m_host->dirty);
    EXPECT_EQ(ReadAll(m_sheetPath), kSheet);
}

TEST_F(CssEditDlgTest, TextBeyondTheSheetsCodePageIsWrittenAsUtf8AndSaidOnce)
{
    m_host->saveOption = 2;
    // U+2192 is outside the sheet's code page, so the whole file is written as UTF-8 with a BOM.
    // "é" becomes C3 A9 and the arrow becomes E2 86 92.
    applyColor(QStringLiteral("b"), kLinked, QStringLiteral("\u2192"));
    m_dialog->OnOK();
    // Only one message is shown, and it names the file.
    ASSERT_EQ(m_recorder.messages().size(), 1);
    EXPECT_EQ(m_recorder.messages()[0].stringId, IDS_CSS_WRITTEN_UTF8);
    EXPECT_TRUE(m_recorder.messages()[0].text.contains(u"site.css"));
    EXPECT_EQ(ReadAll(m_sheetPath),
              QByteArray("\xEF\xBB\xBF/* caf\xC3\xA9 */\nb { color: \xE2\x86\x92 }\ni { font-weight: bold }\n"));
    EXPECT_TRUE(closed());
}

TEST_F(CssEditDlgTest, CancelPutsTheStyleTextBack)
{
    applyColor(QStringLiteral("p"), kLocal, QStringLiteral("green"));
    applyColor(QStringLiteral("b"), kLinked, QStringLiteral("navy"));
    // Cancel undoes both the local and the linked change and closes the session.
    m_dialog->OnCancel();
    EXPECT_EQ(m_dialog->result(), IDCANCEL);
    EXPECT_EQ(styleText(), QStringLiteral("p { color: red }\nH2 { margin: 0 }\na { color: blue }"));
    // No replacement text is served any more, so the view takes the linked sheet from its file
    // again.
    EXPECT_TRUE(m_host->overrides.isEmpty());
    EXPECT_FALSE(m_session->IsOpen());
    EXPECT_FALSE(m_host->dirty);
    EXPECT_EQ(ReadAll(m_sheetPath), kSheet);
}

TEST_F(CssEditDlgTest, ARefusedChangeShowsTheSheetsAsThePageHasThem)
{
    ASSERT_TRUE(tree().SelectItem(item(kLocal, QStringLiteral("p"))));
    // While refuse is set, the host turns down every page unit.
    m_host->scope.refuse = true;
    queueSelector(QStringLiteral("em"));
    m_dialog->OnNew();
    // The refused New leaves the tree with its three original rules and no current rule.
    EXPECT_EQ(item(kLocal, QStringLiteral("em")), nullptr);
    EXPECT_EQ(labels(item(kLocal)->hItem).size(), 3);
    EXPECT_EQ(m_dialog->GetCurrentRule(), nullptr);
    // Every item reaches a rule of the sheet as it is now.
    m_host->scope.refuse = false;
    // After the refusal the tree was rebuilt from the sheet, so selecting p and applying reaches
    // the live rule.
    applyColor(QStringLiteral("p"), kLocal, QStringLiteral("green"));
    EXPECT_EQ(styleText(), QStringLiteral("p { color: green }\nH2 { margin: 0 }\na { color: blue }"));
}

// Two linked sheets: one that cannot be written, one that can.
class CssEditDlgWriteFailureTest : public CssEditDlgTest, public ::testing::WithParamInterface<bool>
{
protected:
    // This replaces the base page with two LINKs. other.css resolves to pages/other.css, which is
    // never created beforehand; the final check shows its write creates it.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"css/site.css\">"
                                                    "<link rel=\"stylesheet\" href=\"other.css\"></head></html>")));
    }
};

TEST_P(CssEditDlgWriteFailureTest, AFailedWriteIsNamedTheOtherWrittenAndTheDialogStays)
{
    // true replaces site.css with a folder of the same name; false injects an ENOSPC fault.
    const bool folder = GetParam();
    m_host->saveOption = 2;
    applyColor(QStringLiteral("b"), kLinked, QStringLiteral("navy"));
    ASSERT_TRUE(tree().SelectItem(item(QStringLiteral("other.css"))));
    queueSelector(QStringLiteral("u"));
    m_dialog->OnNew();
    if (folder) {
        ASSERT_TRUE(QFile::remove(m_sheetPath));
        ASSERT_TRUE(QDir().mkpath(m_sheetPath));
    } else {
        SafeSave::Testing::InjectWriteFault(ENOSPC, 20); // the longer sheet does not fit, the short one does
    }
    m_dialog->OnOK();
    // Faults are cleared at once so that the second Close further down writes normally.
    SafeSave::Testing::ClearFaults();
    ASSERT_EQ(m_recorder.messages().size(), 1);
    EXPECT_EQ(m_recorder.messages()[0].stringId, IDS_CSS_NOT_WRITTEN);
    // The message names the sheet that failed, by file name followed by a colon.
    EXPECT_TRUE(m_recorder.messages()[0].text.contains(u"site.css: "));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(m_session->IsOpen());
    // other.css is still written during the same Close, so each sheet's write stands on its own.
    EXPECT_EQ(ReadAll(m_project + QStringLiteral("pages/other.css")), QByteArray("u { }\n"));
    // This check is made only in the fault case, because in the folder case the path is a
    // directory and ReadAll returns its marker.
    if (!folder) {
        EXPECT_EQ(ReadAll(m_sheetPath), kSheet);
    }

    // Once the file can be written, Close writes it alone and closes.
    if (folder) {
        ASSERT_TRUE(QDir(m_sheetPath).removeRecursively());
    }
    // other.css no longer counts as changed after its write, so only site.css is written this
    // time.
    m_dialog->OnOK();
    EXPECT_TRUE(closed());
    EXPECT_EQ(ReadAll(m_sheetPath), QByteArray("/* caf\xE9 */\nb { color: navy }\ni { font-weight: bold }\n"));
}

INSTANTIATE_TEST_SUITE_P(Causes, CssEditDlgWriteFailureTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("PathIsAFolder") : std::string("DeviceFull"); });

TEST_F(CssEditDlgTest, ASheetOutsideTheProjectIsNamedAndNotWritten)
{
    // open() replaces the page that SetUp opened. From pages/, ../../outside.css resolves to the
    // temporary folder above the project.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"../../outside.css\"></head></html>")));
    m_host->saveOption = 2;
    ASSERT_TRUE(tree().SelectItem(item(QStringLiteral("../../outside.css"))));
    queueSelector(QStringLiteral("u"));
    m_dialog->OnNew();
    m_dialog->OnOK();
    ASSERT_EQ(m_recorder.messages().size(), 1);
    EXPECT_EQ(m_recorder.messages()[0].stringId, IDS_CSS_NOT_WRITTEN);
    EXPECT_TRUE(m_recorder.messages()[0].text.contains(u"outside.css"));
    // Unlike a failed write, a sheet outside the project does not keep the dialog open.
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/outside.css")));
    EXPECT_TRUE(closed());
}

// As a person does it: the rule chosen in the tree, its colour picked on the
// Font page, Apply, Close, Yes.
TEST_F(CssEditDlgTest, AColourChosenOnTheFontPageChangesOnlyThatDeclarationOfTheFile)
{
    // A new dialog replaces SetUp's one, because the property pages must be added before
    // OnInitDialog builds the tabs. The pages are given the address of the same record that Apply
    // saves.
    m_dialog = std::make_unique<CCssEditDlg>(*m_session);
    AddCssPropertyPages(*m_dialog, &m_dialog->GetStyle());
    m_dialog->OnInitDialog();
    m_dialog->show();
    ASSERT_TRUE(tree().SelectItem(item(kLinked, QStringLiteral("b"))));
    // Page 0 holds the colour control that is checked below.
    ASSERT_EQ(m_dialog->GetCurrentIndex(), 0);
    auto* color = m_dialog->GetPageInfo(0).page->findChild<CHtmlColorControl*>(QStringLiteral("id902"));
    ASSERT_NE(color, nullptr);
    // The control shows the rule's current value for b, "blue".
    EXPECT_EQ(color->GetText(), QStringLiteral("blue"));
    // The colour picker is answered with (0, 128, 0), which the file below expects as #008000.
    m_recorder.QueueColor(QColor(0, 128, 0));
    color->Button()->click();
    m_dialog->findChild<QPushButton*>(QStringLiteral("id201"))->click();
    // The answer is queued before the click that brings up the question.
    m_recorder.QueueAnswer(IDYES);
    m_dialog->findChild<QPushButton*>(QStringLiteral("id1"))->click();
    EXPECT_TRUE(closed());
    // Only the colour value changed. The comment keeps its single byte for "é", and "i" is
    // untouched.
    EXPECT_EQ(ReadAll(m_sheetPath), QByteArray("/* caf\xE9 */\nb { color: #008000 }\ni { font-weight: bold }\n"));
}

TEST_F(CssEditDlgTest, AnEditNotAppliedIsDroppedWhenAnotherRuleIsChosen)
{
    m_dialog = std::make_unique<CCssEditDlg>(*m_session);
    AddCssPropertyPages(*m_dialog, &m_dialog->GetStyle());
    m_dialog->OnInitDialog();
    ASSERT_TRUE(tree().SelectItem(item(kLinked, QStringLiteral("b"))));
    auto* color = m_dialog->GetPageInfo(0).page->findChild<CHtmlColorControl*>(QStringLiteral("id902"));
    ASSERT_NE(color, nullptr);
    // The control is changed but Apply is never called.
    color->SetText(QStringLiteral("red"));
    ASSERT_TRUE(tree().SelectItem(item(kLinked, QStringLiteral("i"))));
    ASSERT_TRUE(tree().SelectItem(item(kLinked, QStringLiteral("b"))));
    // Choosing b again reloads it from the sheet, so the unapplied "red" is lost.
    EXPECT_EQ(color->GetText(), QStringLiteral("blue"));
    EXPECT_EQ(m_session->Sheets()[0]->sheet.cssText(), QString::fromLatin1(kSheet));
    // The sheet text and the served texts are unchanged, so nothing was saved.
    EXPECT_TRUE(m_host->overrides.isEmpty());
}

} // namespace
