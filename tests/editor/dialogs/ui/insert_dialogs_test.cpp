// ctest-label: insertdlg
// The insert dialogs as a person uses them: what a chosen file brings into
// the fields, what OK hands back, and what the next use starts with.
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "controls/widgets/wnd_palette.h"
#include "editor/dialogs/ui/edit_image_dlg.h"
#include "editor/dialogs/ui/insert_character_dlg.h"
#include "editor/dialogs/ui/insert_flash_dlg.h"
#include "editor/dialogs/ui/insert_snippet_dlg.h"
#include "editor/insert_question_dlg.h"
#include "editor/design/ui/size_unit_control.h"
#include "editor/tree_ctrl_qa.h"
#include "framework/widgets/browse_edit.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/model/formatter/qa/qa_format_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QString sizeText(CDialog& dialog, uint32_t id)
{
    auto* control = dialog.Item<CSizeUnitControl>(id);
    return control ? control->GetText() : QStringLiteral("<none>");
}

// A browse that "chooses" the file given.
TableBrowseFunction choosing(const QString& file)
{
    // Ignores the incoming path and the second argument. It always reports success with `file`.
    return [file](QString& path, uint32_t) {
        path = file;
        return true;
    };
}

// The temporary folder acts as the page folder, with a 40 by 30 images/pic.png and an 8 by 9
// other.png.
class InsertDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(page.filePath(QStringLiteral("images"))));
        ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(page.filePath(QStringLiteral("images/pic.png"))));
        ASSERT_TRUE(QImage(8, 9, QImage::Format_RGB32).save(page.filePath(QStringLiteral("other.png"))));
    }
    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    QTemporaryDir page;
};

TEST_F(InsertDialogsTest, TheImageDialogShowsThePicturesOwnSizeUntilTheSizeIsSpecified)
{
    // Browsing the field returns other.png, which the dialog resolves against page.path().
    CEditImageDlg dialog(0, page.path(), choosing(QStringLiteral("other.png")));
    dialog.values.src = QStringLiteral("images/pic.png");
    dialog.OnInitDialog();
    // The size fields start from pic.png's own size of 40 by 30.
    EXPECT_EQ(sizeText(dialog, 901), QStringLiteral("40px"));
    EXPECT_EQ(sizeText(dialog, 902), QStringLiteral("30px"));
    // The width field stays disabled until the specify box is ticked.
    EXPECT_FALSE(dialog.GetDlgItem(901)->isEnabled());
    EXPECT_EQ(dialog.Item<QComboBox>(451)->count(), 10);

    // Ticked, the fields are the person's.
    auto* specify = dialog.Item<QCheckBox>(301);
    // click() toggles the box as a person would, so the dialog's handler runs.
    specify->click();
    EXPECT_TRUE(dialog.GetDlgItem(901)->isEnabled());
    dialog.Item<CSizeUnitControl>(901)->SetText(QStringLiteral("50px"));

    // A new picture unticks the box and brings its own size.
    dialog.Item<CBrowseEdit>(151)->OnBrowse();
    EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), QStringLiteral("other.png"));
    EXPECT_FALSE(specify->isChecked());
    EXPECT_EQ(sizeText(dialog, 901), QStringLiteral("8px"));

    dialog.Item<QLineEdit>(152)->setText(QStringLiteral("Title \"x\""));
    dialog.Item<QComboBox>(451)->setCurrentIndex(5);
    // UpdateData(true) copies the fields into values.
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.values.src, QStringLiteral("other.png"));
    EXPECT_EQ(dialog.values.title, QStringLiteral("Title \"x\""));
    EXPECT_EQ(dialog.values.alignIndex, 5);
    // The box was unticked by the browse, so the size is not specified even though a width was
    // typed.
    EXPECT_FALSE(dialog.values.specifySize);
}

TEST_F(InsertDialogsTest, AChosenMovieBringsItsFrameSize)
{
    // The frame rectangle 0..11000 by 0..8000 twips.
    ASSERT_TRUE(TestSupport::writeFile(page.filePath(QStringLiteral("m.swf")),
                                       QByteArray("FWS\x0a\x40\x00\x00\x00", 8) + QByteArray::fromHex("7800055f00000fa000")));
    ASSERT_TRUE(TestSupport::writeFile(page.filePath(QStringLiteral("not.swf")), "not a movie"));
    CInsertFlashDlg dialog(page.path(), choosing(QStringLiteral("m.swf")));
    dialog.OnInitDialog();
    // The width shown before any movie is taken.
    EXPECT_EQ(sizeText(dialog, 901), QStringLiteral("680px"));
    dialog.Item<CBrowseEdit>(151)->OnBrowse();
    ASSERT_TRUE(dialog.UpdateData(true));
    // OnBrowse ran the choosing function, so the movie is m.swf.
    EXPECT_EQ(dialog.movie, QStringLiteral("m.swf"));
    // 11000 twips divided by 20 twips per pixel gives 550px, and 8000 gives 400px.
    EXPECT_EQ(dialog.width, QStringLiteral("550px"));
    EXPECT_EQ(dialog.height, QStringLiteral("400px"));
    // A file that is no movie keeps the size.
    dialog.TakeMovie(QStringLiteral("not.swf"));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.width, QStringLiteral("550px"));
}

TEST_F(InsertDialogsTest, EveryLabelsMnemonicLeadsToAControl)
{
    // A label without a buddy would show its "&" as it stands.
    const XmlDocument none;
    CSnippetList snippets(none);
    std::vector<std::unique_ptr<CDialog>> dialogs;
    dialogs.push_back(std::make_unique<CEditImageDlg>(0, page.path(), TableBrowseFunction()));
    dialogs.push_back(std::make_unique<CInsertFlashDlg>(page.path(), TableBrowseFunction()));
    dialogs.push_back(std::make_unique<CInsertSnippetDlg>(snippets));
    for (const auto& dialog : dialogs) {
        dialog->OnInitDialog();
        // Collects the labels whose object name is ObjectNameOf(0xFFFF), and each must have a
        // buddy.
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>(CDialog::ObjectNameOf(0xFFFF));
        EXPECT_FALSE(labels.isEmpty());
        for (const QLabel* label : labels)
            EXPECT_NE(label->buddy(), nullptr) << dialog->GetDialogId() << " " << label->text().toStdString();
    }
    // Width and height lead to their own fields, though disabled.
    auto* width = dialogs[0]->findChildren<QLabel*>(CDialog::ObjectNameOf(0xFFFF)).value(5);
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(dialogs[0]->GetDlgItem(901)->isAncestorOf(width->buddy()) || width->buddy() == dialogs[0]->GetDlgItem(901))
        << width->text().toStdString();
}

// Two symbol groups: Latin covers U+00E0 to U+00EF and Arrows covers U+2190 to U+2193. There are
// two snippets: Box has a long description and a $T$ parameter, and Line has neither.
const char kTemplates[] = R"(<tessaly><symbols>
<group><name>Latin</name><range first="00E0" last="00EF"/></group>
<group><name>Arrows</name><range first="2190" last="2193"/></group></symbols>
<snippets>
<snippet><sdesc>Box</sdesc><ldesc>A box</ldesc><code>&lt;div&gt;$T$&lt;/div&gt;</code>
<parameters><item type="2" name="Title" id="$T$" value="first"><value>first</value></item></parameters></snippet>
<snippet><sdesc>Line</sdesc><code>&lt;hr&gt;</code></snippet>
</snippets></tessaly>)";

XmlDocument templatesDocument()
{
    // A parse failure fails the calling test through EXPECT and returns whatever document loadXML
    // left.
    XmlDocument document = XmlDocument::create();
    bool parsed = false;
    document.loadXML(QString::fromUtf8(kTemplates), &parsed);
    EXPECT_TRUE(parsed);
    return document;
}

TEST_F(InsertDialogsTest, TheSnippetDialogKeepsTheValuesForTheNextUse)
{
    const XmlDocument templates = templatesDocument();
    CSnippetList snippets(templates);
    {
        // The dialog is destroyed at the end of this block, so the later checks show the values
        // live in snippets.
        CInsertSnippetDlg dialog(snippets);
        dialog.OnInitDialog();
        auto* names = dialog.Item<QComboBox>(451);
        ASSERT_EQ(names->count(), 2);
        EXPECT_EQ(dialog.Item<QLabel>(101)->text(), QStringLiteral("A box"));
        ASSERT_EQ(dialog.Grid()->GetPropertyCount(), 1);
        EXPECT_EQ(dialog.Grid()->GetProperty(0)->FormatProperty(), QStringLiteral("first"));
        // Line has no parameters and no long description, so the grid empties and the label
        // clears. Index 0 restores Box.
        names->setCurrentIndex(1);
        EXPECT_EQ(dialog.Grid()->GetPropertyCount(), 0);
        EXPECT_EQ(dialog.Item<QLabel>(101)->text(), QString());
        names->setCurrentIndex(0);
        dialog.Grid()->GetProperty(0)->SetValue(CPropVariant::Text(QStringLiteral("second")));
        ASSERT_TRUE(dialog.UpdateData(true));
        EXPECT_EQ(dialog.selectedIndex, 0);
    }
    // ExpandedCode replaces $T$ with the stored "second".
    EXPECT_EQ(snippets.ExpandedCode(0, QString()), QStringLiteral("<div>second</div>"));
    CInsertSnippetDlg again(snippets);
    again.OnInitDialog();
    EXPECT_EQ(again.Grid()->GetProperty(0)->FormatProperty(), QStringLiteral("second"));
}

TEST_F(InsertDialogsTest, TheSymbolDialogGivesTheChosenCharacterOrTheText)
{
    const XmlDocument templates = templatesDocument();
    // The font name is passed to the dialog along with the template document.
    CInsertCharacterDlg dialog(templates, QStringLiteral("DejaVu Sans"));
    dialog.OnInitDialog();
    auto* groups = dialog.Item<QComboBox>(452);
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->itemText(1), QStringLiteral("Arrows"));
    CWndPalette* palette = dialog.Palette();
    ASSERT_GT(palette->GetCharCount(), 0);
    // Resized so the cells have real area to click.
    palette->resize(400, 300);
    const QPoint cell = palette->CellRect(0).center();
    // A left press at the center of cell 0 chooses the first character of the first group.
    QMouseEvent press(QEvent::MouseButtonPress, cell, palette->mapToGlobal(cell), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(palette, &press);
    ASSERT_TRUE(dialog.UpdateData(true));
    // The text is an uppercase hex character reference padded to four digits. For example, 0xE0
    // gives "&#X00E0;".
    EXPECT_EQ(dialog.text,
              QStringLiteral("&#X%1;").arg(QString::number(palette->CharAt(0), 16).toUpper().rightJustified(4, u'0')));
    EXPECT_GE(palette->CharAt(0), 0xE0); // from the first group
    EXPECT_FALSE(dialog.useFont);

    // Text typed in field 151 is returned as it stands, and box 301 sets useFont.
    dialog.Item<QLineEdit>(151)->setText(QStringLiteral("&amp;"));
    dialog.Item<QCheckBox>(301)->setChecked(true);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.text, QStringLiteral("&amp;"));
    EXPECT_TRUE(dialog.useFont);
}

using QuestionDialogTest = QaFormatFixture;

TEST_F(QuestionDialogTest, TheChosenQuestionComesBackAsOneLineAndTheDynamicTickStaysForTheRun)
{
    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    // The setting is static, so it is reset first. The first pass then expects an unticked box.
    CInsertQuestionDlg::Dynamic() = false;
    // Runs true, then false, so each pass checks the tick the pass before left.
    for (const bool dynamic : {true, false}) {
        CInsertQuestionDlg dialog(*formatter);
        dialog.databasePath = fixtureDatabasePath();
        dialog.OnInitDialog();
        auto* tick = dialog.Item<QCheckBox>(301);
        // The tick the last use left.
        EXPECT_EQ(tick->isChecked(), !dynamic);
        tick->setChecked(dynamic);
        Editor::CTreeCtrlQA& tree = dialog.Tree();
        QTreeWidgetItem* entry = nullptr;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            if (tree.IdentOf(*it) == u"QSINGLE")
                entry = *it;
        }
        ASSERT_NE(entry, nullptr);
        tree.setCurrentItem(entry);
        // OnOK builds resultHtml for the current entry and accepts the dialog.
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.resultHtml.isEmpty());
        const HtmlDocument page = HtmlDocument::fromText(dialog.resultHtml);
        // A dynamic question comes back as a DIV with id QSINGLE, otherwise as a FORM.
        EXPECT_EQ(page.elementById(QStringLiteral("QSINGLE")).tagName(), dynamic ? QStringLiteral("DIV") : QStringLiteral("FORM"));
        EXPECT_EQ(CInsertQuestionDlg::Dynamic(), dynamic);
    }
}

} // namespace
