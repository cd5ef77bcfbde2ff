// ctest-label: cssedit
// The style pages over a record: values the user leaves alone come back as
// they were (also those no control can show), lists take values outside
// their entries, "Apply to all" empties and disables the other sides, and
// pictures are chosen relative to the record's base path.
#include "editor/css/css_rule_style_loader.h"
#include "editor/css/css_style_sheet.h"
#include "editor/css/ui/css_background_ppg.h"
#include "editor/css/ui/css_border_ppg.h"
#include "editor/css/ui/css_box_ppg.h"
#include "editor/css/ui/css_font_ppg.h"
#include "editor/css/ui/css_layout_ppg.h"
#include "editor/css/ui/css_list_ppg.h"
#include "editor/css/ui/css_other_ppg.h"
#include "editor/css/ui/css_position_ppg.h"
#include "editor/css/ui/css_table_ppg.h"
#include "editor/css/ui/css_text_ppg.h"
#include "editor/css/ui/css_window_ppg.h"
#include "editor/design/ui/size_unit_control.h"
#include "framework/widgets/browse_edit.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/support/test_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Lets GoogleTest print a QString in a failed check as quoted UTF-8 text. It sits in Qt's
// namespace so that argument-dependent lookup finds it next to QString.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one of each of the eleven property pages over the same style and runs OnInitDialog on
// each, so every page's controls are filled from the style before a test reads them back. The
// returned vector owns the pages.
std::vector<std::unique_ptr<CCssPropertyPage>> AllPages(CCssStyle* style)
{
    std::vector<std::unique_ptr<CCssPropertyPage>> pages;
    pages.push_back(std::make_unique<CCssFontPPg>(style));
    pages.push_back(std::make_unique<CCssTextPPg>(style));
    pages.push_back(std::make_unique<CCssBackgroundPPg>(style));
    pages.push_back(std::make_unique<CCssBorderPPg>(style));
    pages.push_back(std::make_unique<CCssBoxPPg>(style));
    pages.push_back(std::make_unique<CCssPositionPPg>(style));
    pages.push_back(std::make_unique<CCssLayoutPPg>(style));
    pages.push_back(std::make_unique<CCssListPPg>(style));
    pages.push_back(std::make_unique<CCssTablePPg>(style));
    pages.push_back(std::make_unique<CCssWindowPPg>(style));
    pages.push_back(std::make_unique<CCssOtherPPg>(style));
    for (auto& page : pages)
        page->OnInitDialog();
    return pages;
}

// Item texts in list order, so a test can count the entries and see whether an extra value is
// still among them.
QStringList Entries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

// Every page loaded and stored without a change: the rule keeps its bytes,
// whatever the controls could show of it.
TEST(CssPropertyPagesTest, UntouchedPagesGiveEveryValueBackAsWritten)
{
    // Each rule mixes values a control can show with ones it cannot, such as mixed-case keywords,
    // an upper-case unit, prefixed values, shorthands and functions. The round trip must still
    // leave every byte in place.
    const char* const rules[] = {
        "p { display: flex; cursor: zoom-in; font-style: Italic; font-weight: 500; color: rgb(1, 2, 3) }",
        "p { background-image: url(\"a b.png\"); list-style-image: url('m.png'); font-size: 12.5PT }",
        "p { width: calc(1px + 2em); border-top-style: wavy; z-index: 3; clip: rect(1px auto) }",
        "p { font-family: 'Times New Roman', 'Arial'; text-align: -webkit-center; float: inline-start }",
        "p { filter: alpha(opacity=50); behavior: url(x.htc); scrollbar-base-color: ThreeDFace }",
        "p { margin: 1px 2px; border: 1px solid red; table-layout: inherit; overflow: clip }",
    };
    for (const char* text : rules) {
        SCOPED_TRACE(text);
        CssStyleSheet sheet(QString::fromUtf8(text));
        CssStyleRule* rule = sheet.rules().front();
        CCssRuleStyleLoader style;
        style.Load(rule, u"/course/pages/"_s);
        auto pages = AllPages(&style);
        // UpdateData(true) copies each control back into the style. A page must report success and
        // leave a value it cannot show exactly as it was loaded.
        for (auto& page : pages)
            EXPECT_TRUE(page->UpdateData(true));
        // Comparing the whole sheet text checks that no value changed and that no declaration was
        // reordered or reformatted.
        style.Save(rule);
        EXPECT_EQ(sheet.cssText(), QString::fromUtf8(text));
    }
}

TEST(CssPropertyPagesTest, ListsSelectByExactValueAndTakeOthersAsAnExtraEntry)
{
    CCssStyle style;
    // 500 is not an entry of the weight list, and "ITALIC" differs only in case from the listed
    // "italic".
    style.fontWeight = u"500"_s;
    style.fontStyle = u"ITALIC"_s;
    style.display = u"flex"_s;
    style.cursor = u"zoom-in"_s;
    CCssFontPPg font(&style);
    font.OnInitDialog();
    // 452 and 453 are the weight and style lists on the Font page. The weight list is editable, so
    // an unlisted value sits in its edit text with no selected index.
    auto* weight = font.Item<QComboBox>(452);
    EXPECT_EQ(weight->currentIndex(), -1) << "500 is no entry of the editable list";
    EXPECT_EQ(weight->currentText(), u"500"_s);
    EXPECT_EQ(font.Item<QComboBox>(453)->currentText(), u"italic"_s);

    CCssLayoutPPg layout(&style);
    layout.OnInitDialog();
    auto* display = layout.Item<QComboBox>(452);
    // The display list has 16 entries of its own. An unlisted value such as flex is added as one
    // extra entry, which makes 17.
    const int offered = 16;
    ASSERT_EQ(display->count(), offered + 1);
    EXPECT_EQ(display->currentText(), u"flex"_s);
    EXPECT_EQ(layout.Item<QComboBox>(455)->currentText(), u"zoom-in"_s);

    // The next record's value replaces the extra entry; a listed one leaves none.
    style.display = u"grid"_s;
    // UpdateData(false) reloads the controls from the style. The extra "flex" entry is replaced by
    // "grid" rather than joined by it, so the count stays at 17.
    layout.UpdateData(false);
    EXPECT_EQ(Entries(display).size(), offered + 1);
    EXPECT_EQ(display->currentText(), u"grid"_s);
    // "none" is one of the 16 listed values, so the reload removes the extra entry and the count
    // falls back to 16.
    style.display = u"none"_s;
    style.cursor.clear();
    layout.UpdateData(false);
    EXPECT_EQ(Entries(display).size(), offered);
    EXPECT_FALSE(Entries(display).contains(u"grid"_s));
    // 455 is the cursor list on the Layout page. Its entry 0 is the empty one.
    EXPECT_EQ(layout.Item<QComboBox>(455)->currentIndex(), 0) << "an empty cursor selects the empty entry";

    // What the user picks is stored; the untouched empty cursor stays empty.
    display->setCurrentIndex(display->findText(u"inline-block"_s));
    // Only the changed display is written. The cursor stays empty instead of taking the text of
    // any entry.
    ASSERT_TRUE(layout.UpdateData(true));
    EXPECT_EQ(style.display, u"inline-block"_s);
    EXPECT_TRUE(style.cursor.isEmpty());
}

TEST(CssPropertyPagesTest, ApplyToAllKeepsTheTopSideAndDisablesTheOthers)
{
    CCssStyle style;
    // Four different widths show which side survives the fold.
    style.borderWidth = {u"1px"_s, u"2px"_s, u"3px"_s, u"4px"_s};
    CCssBorderPPg border(&style);
    border.OnInitDialog();
    // 301 is the "Apply to all" box for widths, and 901 to 904 are the side controls, top first.
    auto* box = border.Item<QCheckBox>(301);
    EXPECT_FALSE(box->isChecked());
    for (uint32_t id = 902; id <= 904; ++id)
        EXPECT_TRUE(border.GetDlgItem(id)->isEnabled());

    // The click updates the style at once, with no UpdateData call.
    box->click();
    EXPECT_TRUE(style.sameBorderWidth);
    EXPECT_EQ(style.borderWidth[0], u"1px"_s);
    EXPECT_EQ(border.Item<CSizeUnitControl>(901)->GetText(), u"1px"_s);
    for (uint32_t id = 902; id <= 904; ++id) {
        EXPECT_FALSE(border.GetDlgItem(id)->isEnabled());
        EXPECT_TRUE(border.Item<CSizeUnitControl>(id)->GetText().isEmpty());
        // id - 901 maps control 902 to side 1, 903 to side 2 and 904 to side 3.
        EXPECT_TRUE(style.borderWidth[id - 901].isEmpty());
    }
    EXPECT_TRUE(border.GetDlgItem(452)->isEnabled()) << "the style group is not touched";

    // Unchecking enables the sides again, but 2px, 3px and 4px do not come back; those sides stay
    // empty.
    box->click();
    EXPECT_FALSE(style.sameBorderWidth);
    for (uint32_t id = 902; id <= 904; ++id) {
        EXPECT_TRUE(border.GetDlgItem(id)->isEnabled());
        EXPECT_TRUE(border.Item<CSizeUnitControl>(id)->GetText().isEmpty());
    }

    // Four equal margins load folded: the box checked, three sides disabled.
    CssStyleSheet sheet(u"p { margin: 5px; padding: 1px 2px }"_s);
    CCssRuleStyleLoader margins;
    margins.Load(sheet.rules().front(), QString());
    CCssBoxPPg boxPage(&margins);
    boxPage.OnInitDialog();
    // On the Box page 302 is the margins box and 301 the padding box. 906 to 908 are the three
    // non-top margin sides, and 902, a padding side, stays enabled because padding is not folded.
    EXPECT_TRUE(boxPage.Item<QCheckBox>(302)->isChecked());
    EXPECT_FALSE(boxPage.Item<QCheckBox>(301)->isChecked());
    for (uint32_t id = 906; id <= 908; ++id)
        EXPECT_FALSE(boxPage.GetDlgItem(id)->isEnabled());
    EXPECT_TRUE(boxPage.GetDlgItem(902)->isEnabled());
}

TEST(CssPropertyPagesTest, PictureUrlsShowTheirPathAndStoreWhatTheUserTyped)
{
    CCssStyle style;
    style.backgroundImage = u"url(images/a.png)"_s;
    CCssBackgroundPPg page(&style);
    page.OnInitDialog();
    // 151 is the picture path edit. It shows the path without the url(...) wrapper.
    auto* edit = page.Item<QLineEdit>(151);
    EXPECT_EQ(edit->text(), u"images/a.png"_s);
    ASSERT_TRUE(page.UpdateData(true));
    // An unchanged path is written back as the same url(...) text.
    EXPECT_EQ(style.backgroundImage, u"url(images/a.png)"_s);

    // On the next load both the spaces inside the parentheses and the quotes are dropped from the
    // shown path.
    style.backgroundImage = u"url( \"a b.png\" )"_s;
    page.UpdateData(false);
    EXPECT_EQ(edit->text(), u"a b.png"_s) << "the quotes are the url's, not the path's";
    edit->setText(u"b c.png"_s);
    ASSERT_TRUE(page.UpdateData(true));
    // The spaces around the path are not restored; only the quotes that the space in the name
    // needs are added.
    EXPECT_EQ(style.backgroundImage, u"url(\"b c.png\")"_s) << "a path with a space needs quotes in CSS";
    // An empty path clears the property instead of writing url().
    edit->clear();
    ASSERT_TRUE(page.UpdateData(true));
    EXPECT_TRUE(style.backgroundImage.isEmpty());
}

// Both pictures are browsed from the record's base path: a linked sheet's
// folder for its rules, the page's folder for an element's style.
TEST(CssPropertyPagesTest, BrowsedPicturesAreRelativeToTheBasePath)
{
    // The temporary folder holds css/img/dot.png under the sheet's folder and pics/bg.png beside
    // the page.
    QTemporaryDir course;
    const QString sheetFolder = course.filePath(u"css"_s);
    ASSERT_TRUE(TestSupport::writeFile(sheetFolder + u"/img/dot.png"_s, "png"));
    ASSERT_TRUE(TestSupport::writeFile(course.filePath(u"pics/bg.png"_s), "png"));

    CCssStyle style;
    // A linked sheet's base path is a local folder that ends in a slash.
    style.basePath = sheetFolder + u'/';
    CCssListPPg list(&style);
    list.OnInitDialog();
    // Each file name queued on the recorder is the answer to the next file dialog, in order.
    MessageBoxRecorder recorder;
    recorder.QueueFileName(sheetFolder + u"/img/dot.png"_s);
    auto* listEdit = list.Item<CBrowseEdit>(151);
    // Browsing turns the chosen absolute file into a path relative to basePath: css/img/dot.png
    // seen from css/ gives img/dot.png.
    listEdit->OnBrowse();
    EXPECT_EQ(listEdit->text(), u"img/dot.png"_s);
    ASSERT_TRUE(list.UpdateData(true));
    EXPECT_EQ(style.listStyleImage, u"url(img/dot.png)"_s);

    // An element's base path is the page's file URL. The picture is made relative to the folder
    // holding page.htm, which gives pics/bg.png.
    style.basePath = QUrl::fromLocalFile(course.filePath(u"page.htm"_s)).toString();
    CCssBackgroundPPg background(&style);
    background.OnInitDialog();
    recorder.QueueFileName(course.filePath(u"pics/bg.png"_s));
    background.Item<CBrowseEdit>(151)->OnBrowse();
    ASSERT_TRUE(background.UpdateData(true));
    EXPECT_EQ(style.backgroundImage, u"url(pics/bg.png)"_s);

    // An empty name is the recorder's answer for Cancel.
    recorder.QueueFileName(QString());
    background.Item<CBrowseEdit>(151)->OnBrowse();
    ASSERT_TRUE(background.UpdateData(true));
    EXPECT_EQ(style.backgroundImage, u"url(pics/bg.png)"_s) << "Cancel keeps the picture";
}

} // namespace
