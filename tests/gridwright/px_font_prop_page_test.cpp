// ctest-label: chartview
#include "controls/widgets/color_control.h"
#include "controls/widgets/font_combo_box.h"
#include "gridwright/chart_property_sheet.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/px_font_prop_page.h"
#include "gridwright/px_size_combo_box.h"
#include "platform/classlib/message_box_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Families installed with the suite's fonts: each has regular, bold,
// italic and bold italic variants.
const QString kSans = u"Liberation Sans"_s;
// The second family, the one the tests switch the face to; it comes after kSans, so pages open
// with kSans first in the list.
const QString kMono = u"Liberation Mono"_s;

// Lists the given families and nothing else.
class ListedFonts : public CFontEnumerator
{
public:
    // Keeps the families in the order given, which is the order Enumerate lists them in.
    explicit ListedFonts(QStringList families) : m_families(std::move(families)) {}
    // Builds one entry per family and ignores its argument, using the family as both full name and
    // face name; an empty list gives no entries, which is the case in which the page disables its
    // controls.
    QList<CFontEntry> Enumerate(uint8_t) const override
    {
        QList<CFontEntry> entries;
        for (const QString& family : m_families) {
            CFontEntry entry;
            entry.fullName = family;
            WinApi::setFaceName(entry.logFont, family);
            entries.append(entry);
        }
        return entries;
    }
    // Reports every listed family as able to draw any text.
    bool CoversText(const CFontEntry&, const QString&) const override { return true; }

private:
    QStringList m_families;
};

// Builds the record a page opens on: face, height, weight and italic as given, and the other
// fields fixed so the size test can check that lfOutPrecision and lfPitchAndFamily come back
// unchanged. Heights are negative, as the page stores them: -10 shows as size 10.
WinApi::LOGFONT Font(const QString& face, int32_t height, int32_t weight = 400, uint8_t italic = 0)
{
    WinApi::LOGFONT font;
    WinApi::setFaceName(font, face);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfCharSet = 0;
    font.lfOutPrecision = 3;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 34;
    return font;
}

// The page opened as a sheet opens it, on the listed families.
struct OpenPage
{
    // Builds the page on the font, with or without its colour field, over a ListedFonts of the
    // given families (kSans then kMono by default). It then runs OnInitDialog so the controls hold
    // the font before a test reads or changes them.
    explicit OpenPage(const WinApi::LOGFONT& font, QStringList families = {kSans, kMono}, bool withColor = false)
        : page(font, withColor, nullptr, std::make_shared<ListedFonts>(std::move(families)))
    {
        page.OnInitDialog();
    }
    // Typed lookups of the face, style and size controls by their dialog ids.
    QComboBox* face() { return page.Item<QComboBox>(CPXFontPropPage::IdFace); }
    QComboBox* style() { return page.Item<QComboBox>(CPXFontPropPage::IdStyle); }
    CPXSizeComboBox* size() { return page.Item<CPXSizeComboBox>(CPXFontPropPage::IdSize); }
    // Runs UpdateData(true) to move the controls into the page's record, expecting it to succeed,
    // and returns that record; each call reads the controls anew, so a test may change them and
    // call it again.
    WinApi::LOGFONT stored()
    {
        EXPECT_TRUE(page.UpdateData(true));
        return page.GetLogFont();
    }
    CPXFontPropPage page;
};

// One opening case: the weight and italic to open with, the style name the style combo should
// show, and the weight expected back after storing.
struct StyleCase
{
    int32_t weight;
    uint8_t italic;
    const char* shown;
    int32_t storedWeight;
};

} // namespace

TEST(FontPage, OpensOnTheStyleOfTheWeightAndItalicAndStoresItBack)
{
    // Weights 700 and 900 open as bold, and 0, 300 and 400 open as regular. Storing writes 700 or
    // 400 back: 900 italic shows Bold Italic and stores 700, and 300 shows Regular and stores 400.
    // Italic goes back as it came.
    const StyleCase cases[] = {
        {400, 0, "Regular", 400}, {700, 0, "Bold", 700}, {400, 1, "Italic", 400}, {700, 1, "Bold Italic", 700},
        {900, 1, "Bold Italic", 700}, {300, 0, "Regular", 400}, {0, 0, "Regular", 400},
    };
    for (const StyleCase& c : cases) {
        // A fresh page per case, so no case sees another's selection.
        OpenPage open(Font(kSans, -10, c.weight, c.italic));
        // The italic byte is cast to int so the failure message prints it as a number rather than
        // a character.
        EXPECT_EQ(open.style()->currentText(), QString::fromUtf8(c.shown)) << c.weight << " " << int(c.italic);
        const WinApi::LOGFONT stored = open.stored();
        EXPECT_EQ(stored.lfWeight, c.storedWeight) << c.weight;
        EXPECT_EQ(stored.lfItalic, c.italic) << c.weight;
    }
}

TEST(FontPage, OffersTheStylesTheFaceHasVariantsFor)
{
    using P = CPXFontPropPage;
    struct Case
    {
        // Flags in the order plain, bold, italic, bold italic, which is also the order the failure
        // message prints them.
        P::FaceVariants variants;
        QList<int> offered;
    };
    // A style is offered when the face has that variant or a plainer one: Regular needs plain,
    // Bold needs plain or bold, Italic needs plain or italic, and Bold Italic any variant. A face
    // with none offers nothing.
    const Case cases[] = {
        {{true, false, false, false}, {P::Regular, P::Bold, P::Italic, P::BoldItalic}},
        {{false, true, false, false}, {P::Bold, P::BoldItalic}},
        {{false, false, true, false}, {P::Italic, P::BoldItalic}},
        {{false, false, false, true}, {P::BoldItalic}},
        {{false, true, true, false}, {P::Bold, P::Italic, P::BoldItalic}},
        {{false, false, false, false}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(P::OfferedStyles(c.variants), c.offered)
            << c.variants.plain << c.variants.bold << c.variants.italic << c.variants.boldItalic;

    // A real face with all four variants lists all four, in order.
    OpenPage open(Font(kSans, -10));
    // Collects the style combo's items in order, so they can be compared as one list.
    QStringList shown;
    for (int i = 0; i < open.style()->count(); ++i)
        shown << open.style()->itemText(i);
    EXPECT_EQ(shown, QStringList({u"Regular"_s, u"Bold"_s, u"Italic"_s, u"Bold Italic"_s}));
}

TEST(FontPage, StoresFaceSizeAndEffectsIntoTheRecordAndKeepsTheRest)
{
    struct SizeCase
    {
        const char* typed;
        int32_t stored;
    };
    // Typed text is trimmed, so ' 48 ' stores -48. Text that is not a positive number in range
    // (letters, empty, 0, -5, or one too large) stores -8, not the -10 the page opened on.
    const SizeCase sizes[] = {
        {"14", -14}, {"13", -13}, {" 48 ", -48}, {"abc", -8}, {"", -8}, {"0", -8}, {"-5", -8}, {"99999999999", -8},
    };
    for (const SizeCase& c : sizes) {
        OpenPage open(Font(kSans, -10));
        // The opened height -10 shows negated as 10.
        EXPECT_EQ(open.size()->currentText(), u"10"_s);
        // Switches the face to kMono by its index in the face combo.
        open.face()->setCurrentIndex(open.face()->findText(kMono));
        open.size()->setEditText(QString::fromUtf8(c.typed));
        open.page.Item<QCheckBox>(CPXFontPropPage::IdUnderline)->setChecked(true);
        open.page.Item<QCheckBox>(CPXFontPropPage::IdStrikeOut)->setChecked(true);
        const WinApi::LOGFONT stored = open.stored();
        EXPECT_EQ(WinApi::faceName(stored), kMono) << c.typed;
        EXPECT_EQ(stored.lfHeight, c.stored) << c.typed;
        EXPECT_EQ(stored.lfUnderline, 1);
        EXPECT_EQ(stored.lfStrikeOut, 1);
        // Fields the page does not edit come back as Font set them.
        EXPECT_EQ(stored.lfOutPrecision, 3);
        EXPECT_EQ(stored.lfPitchAndFamily, 34);
    }

    // A size outside the list is shown as typed and kept; each line keeps
    // its size negated.
    OpenPage odd(Font(kSans, -13));
    // 13 is not one of the listed sizes, yet it shows as opened, and storing gives -13 back.
    EXPECT_EQ(odd.size()->currentText(), u"13"_s);
    // The odd size is not added as an item: the list holds just the kSizes entries.
    EXPECT_EQ(odd.size()->count(), int(CPXSizeComboBox::kSizes.size()));
    // Each item's data is its size negated; the last item, 48, holds -48.
    EXPECT_EQ(odd.size()->itemData(odd.size()->count() - 1).toInt(), -48);
    EXPECT_EQ(odd.stored().lfHeight, -13);
    // Picking 36 from the list stores -36 in place of the odd -13.
    odd.size()->setCurrentIndex(odd.size()->findText(u"36"_s));
    EXPECT_EQ(odd.stored().lfHeight, -36);
}

TEST(FontPage, UnknownFaceOpensOnTheFirstFamilyAndNoFamilyDisablesEverything)
{
    // A face missing from the list opens on the first listed family, kSans, and storing writes
    // that family into the record.
    OpenPage unknown(Font(u"No Such Face"_s, -12));
    EXPECT_EQ(unknown.face()->currentText(), kSans);
    EXPECT_EQ(WinApi::faceName(unknown.stored()), kSans);

    // A face the system lacks shows as the family drawn in its place and
    // stays in the record until another face is chosen.
    OpenPage substituted(Font(u"Arial"_s, -12));
    // Stops here if the machine draws that face as something other than kSans, since the checks
    // below depend on it.
    ASSERT_EQ(QFontInfo(QFont(u"Arial"_s)).family(), kSans) << "the suite's fonts draw Arial as Liberation Sans";
    EXPECT_EQ(substituted.face()->currentText(), kSans);
    // While the face is left untouched, the record keeps the face it opened with, even though the
    // combo shows kSans.
    EXPECT_EQ(WinApi::faceName(substituted.stored()), u"Arial"_s);
    // Moving to kMono and back is a real change of selection; setting the index kSans already has
    // would make QComboBox emit no change signal.
    substituted.face()->setCurrentIndex(substituted.face()->findText(kMono));
    substituted.face()->setCurrentIndex(substituted.face()->findText(kSans));
    EXPECT_EQ(WinApi::faceName(substituted.stored()), kSans);

    // Faces are found without regard to case.
    OpenPage lower(Font(u"liberation mono"_s, -12));
    // The lowercase name opens on kMono.
    EXPECT_EQ(lower.face()->currentText(), kMono);

    // A bold italic record, so an unchanged record after storing also shows that weight and italic
    // were not rewritten.
    const WinApi::LOGFONT font = Font(kSans, -12, 700, 1);
    // An empty family list, so the enumerator returns no entries.
    OpenPage none(font, {});
    for (uint32_t id : {CPXFontPropPage::IdFace, CPXFontPropPage::IdStyle, CPXFontPropPage::IdSize,
                        CPXFontPropPage::IdUnderline, CPXFontPropPage::IdStrikeOut})
        EXPECT_FALSE(none.page.GetDlgItem(id)->isEnabled()) << id;
    // With no families, storing hands back exactly the record the page opened on.
    EXPECT_EQ(none.stored(), font);
}

TEST(FontPage, TheSampleFollowsEveryChange)
{
    // Opened with the colour field, which the end of the test exchanges.
    OpenPage open(Font(kSans, -10), {kSans, kMono}, /*withColor*/ true);
    // Giving the sample a real size and showing the page gives it something to paint, so grabbed
    // pictures can differ.
    open.page.resize(420, 260);
    open.page.show();
    QWidget* sample = open.page.GetDlgItem(CPXFontPropPage::IdSample);
    ASSERT_NE(sample, nullptr);
    // Grabs the sample's current painting as an image for comparison.
    auto picture = [&] { return sample->grab().toImage(); };
    QImage last = picture();

    // The changes are applied one after another, each on top of the last, and every one must alter
    // the picture from the one before.
    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"style", [&] { open.style()->setCurrentIndex(open.style()->findText(u"Bold Italic"_s)); }},
        {"size", [&] { open.size()->setEditText(u"20"_s); }},
        {"face", [&] { open.face()->setCurrentIndex(open.face()->findText(kMono)); }},
        {"underline", [&] { open.page.Item<QCheckBox>(CPXFontPropPage::IdUnderline)->setChecked(true); }},
        {"strike-out", [&] { open.page.Item<QCheckBox>(CPXFontPropPage::IdStrikeOut)->setChecked(true); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        const QImage now = picture();
        EXPECT_NE(now, last) << what;
        last = now;
    }
    // After all the changes, the sample font is bold, italic and underlined at size 20.
    const QFont font = open.page.SampleFont();
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    // The size in points becomes pixels at the page's vertical DPI: at 96 DPI, 20 * 96 / 72 =
    // 26.67, which rounds to 27.
    EXPECT_EQ(font.pixelSize(), qRound(20.0 * open.page.logicalDpiY() / 72.0));
    const WinApi::LOGFONT stored = open.stored();
    // The typed 20 is stored negated, and Bold Italic stores weight 700.
    EXPECT_EQ(stored.lfHeight, -20);
    EXPECT_EQ(stored.lfWeight, 700);

    // The colour field of the dialog with one is exchanged too.
    open.page.Item<CColorControl>(CPXFontPropPage::IdColor)->SetColor(0x0000FF);
    // Called for its exchange of the controls into the page, which is how the new colour reaches
    // GetColor; the returned record is not needed.
    open.stored();
    EXPECT_EQ(open.page.GetColor(), 0x0000FFu);
}

TEST(ChartPropertySheet, FontPageOkGivesEveryAxisTheFontAndCancelLeavesThem)
{
    // Each result runs on a fresh chart and sheet, so OK and Cancel are checked separately.
    for (int result : {IDOK, IDCANCEL}) {
        CChartView chart;
        // Adds a y axis; together with the chart's own axes, AllAxes then lists three, as asserted
        // below.
        chart.AddYAxis(2, 1, 5);
        std::vector<WinApi::LOGFONT> before;
        for (CAxis* axis : chart.AllAxes()) {
            // Saves each axis font and clears its dirty flag, so a flag of 1 afterwards can only
            // come from the sheet.
            before.push_back(axis->m_font);
            axis->m_bDirty = 0;
        }
        MessageBoxRecorder recorder;
        CChartPropertySheet sheet(chart, 0);
        // The callback edits the open sheet, after which the sheet is closed with the queued
        // result.
        recorder.QueueDialog(result, [&](CDialog&) {
            // Finds the font page's index by comparing page pointers and shows that page before
            // its controls are edited.
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                if (sheet.GetPageInfo(i).page == &sheet.FontPage())
                    ASSERT_TRUE(sheet.ShowPage(i));
            CPXFontPropPage& page = sheet.FontPage();
            auto* face = page.Item<QComboBox>(CPXFontPropPage::IdFace);
            face->setCurrentIndex(face->findText(kMono));
            page.Item<QComboBox>(CPXFontPropPage::IdSize)->setEditText(u"14"_s);
            page.Item<QCheckBox>(CPXFontPropPage::IdUnderline)->setChecked(true);
        });
        // Edit reports true for OK and false for Cancel.
        EXPECT_EQ(sheet.Edit(), result == IDOK);
        const std::vector<CAxis*> axes = chart.AllAxes();
        ASSERT_EQ(axes.size(), 3u);
        for (size_t i = 0; i < axes.size(); ++i) {
            const CAxis* axis = axes[i];
            // OK gives all three axes the new face, size -14 and underline, and marks each one
            // dirty; Cancel leaves fonts and flags as they were saved.
            if (result == IDOK) {
                EXPECT_EQ(WinApi::faceName(axis->m_font), kMono);
                EXPECT_EQ(axis->m_font.lfHeight, -14);
                EXPECT_EQ(axis->m_font.lfUnderline, 1);
                EXPECT_EQ(axis->m_bDirty, 1);
            } else {
                EXPECT_EQ(axis->m_font, before[i]);
                EXPECT_EQ(axis->m_bDirty, 0);
            }
        }
    }
}
