// ctest-label: startup
#include "tests/framework/app/fixture_app.h"

#include "framework/app/about_dlg.h"
#include "framework/app/app_ids.h"
#include "framework/app/suite_version.h"
#include "framework/widgets/hyper_link.h"

#include <QImage>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

using AboutBoxTest = StartTest;

// This test program carries a version record of its own (product "Fixture").
struct Shown
{
    // The six texts the box shows, compared as a whole through the defaulted ==, so one wrong
    // field fails the row.
    QString caption, description, version, copyright, extra, link;
    bool operator==(const Shown&) const = default;
};

Shown Show(CAboutDlg& dialog)
{
    dialog.OnInitDialog();
    auto text = [&](const char* name) { return dialog.findChild<QLabel*>(QLatin1String(name))->text(); };
    CHyperLink* link = dialog.GetCopyrightLink();
    // Labels are read in the field order of Shown.
    return {dialog.windowTitle(), text("id100"), text("id101"), text("id102"), text("id103"),
            link ? link->GetUrl() : QString()};
}

TEST_F(AboutBoxTest, VersionRecordTextsGoOntoTheResourceTexts)
{
    const QString copyright = QString::fromUtf8(TESSALY_LEGAL_COPYRIGHT);
    const QString version = u"Version "_s + QString::fromUtf8(TESSALY_PRODUCT_VERSION);
    const QString web = QString::fromUtf8(TESSALY_WEB_ADDRESS);
    // A file with no version record, used by the third row.
    const QString plainFile = QString::fromUtf8(TESSALY_TEST_DATA_DIR "/app/ENU.xml");
    struct Case { uint16_t language; bool record; Shown shown; };
    // The two language rows differ only in the caption: the record texts stay as they are while
    // the caption follows the resource text of the language set.
    const Case cases[] = {
        {1033, true, {u"About Fixture"_s, u"A program for tests"_s, version, copyright, u"Built for tests."_s, web}},
        {1031, true, {u"Info \u00FCber Fixture"_s, u"A program for tests"_s, version, copyright, u"Built for tests."_s, web}},
        // A file without a record: the resource texts alone, and not the program's text either.
        {1033, false, {u"About "_s, {}, u"Version "_s, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set on the shared resource manager for every row, so one row's language
        // does not carry into the next.
        GetLangResourceManager().SetLanguage(c.language);
        CAboutDlg dialog;
        if (!c.record)
            dialog.SetVersionFile(plainFile);
        // Set in every row, though the row without a record expects no extra text.
        dialog.SetExtraText(u"Built for tests."_s);
        EXPECT_EQ(Show(dialog), c.shown);
        // Initialised again (as a second show would), nothing is appended twice.
        EXPECT_EQ(Show(dialog), c.shown);
    }
}

TEST_F(AboutBoxTest, CopyrightIsALinkToTheMakersAddress)
{
    CAboutDlg dialog;
    dialog.OnInitDialog();
    CHyperLink* link = dialog.GetCopyrightLink();
    ASSERT_NE(link, nullptr);
    auto* label = dialog.Item<QLabel>(IDC_ABOUT_COPYRIGHT);
    EXPECT_EQ(link->GetLabel(), label);
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), CHyperLink::LinkColor());
    EXPECT_EQ(label->toolTip(), QString::fromUtf8(TESSALY_WEB_ADDRESS));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutBoxTest, AboutCommandShowsTheProgramsText)
{
    struct TextApp : FixtureApp
    {
        QString GetAboutText() const override { return u"Licensed to the test."_s; }
    } app;
    QString extra;
    // Answers the next dialog with IDOK and reads the about-text label while it is shown.
    recorder.QueueDialog(IDOK, [&](CDialog& d) { extra = d.Item<QLabel>(IDC_ABOUT_TEXT)->text(); });
    // The About command, sent along the Execute route, must be handled and must open exactly one
    // dialog, the about box.
    ASSERT_TRUE(app.OnCmdMsg(ID_APP_ABOUT, CCmdTarget::Route::Execute, nullptr));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs()[0].id, IDD_ABOUTBOX);
    EXPECT_EQ(extra, u"Licensed to the test."_s);
}

// A resource lookup that serves nothing: no logo.
class EmptyLookup : public Resources::ResourceLookup
{
public:
    // The constructor makes this lookup current and the destructor puts the language resource
    // manager back, so the object's lifetime bounds the override; every lookup returns an empty
    // optional.
    EmptyLookup() { setCurrent(this); }
    ~EmptyLookup() override { setCurrent(&GetLangResourceManager()); }
    std::optional<QString> string(uint32_t) const override { return {}; }
    std::optional<Resources::Menu> menu(uint32_t) const override { return {}; }
    std::optional<Resources::Dialog> dialog(uint32_t) const override { return {}; }
    std::optional<Resources::Toolbar> toolbar(uint32_t) const override { return {}; }
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t) const override { return {}; }
    std::optional<QByteArray> custom(const QString&, const QString&) const override { return {}; }
};

QImage LogoImage(CAboutDlg& dialog)
{
    QWidget* logo = dialog.GetDlgItem(IDC_ABOUT_LOGO);
    // Grabs the control as drawn and converts it to RGB32 so pixels compare as opaque colours.
    return logo->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(AboutBoxTest, LogoIsDrawnOverTheWholeControl)
{
    CAboutDlg dialog;
    dialog.OnInitDialog();
    const QImage image = LogoImage(dialog);
    ASSERT_EQ(image.size(), QSize(96, 96));
    // The drawing's own layout on a 96 x 96 grid: the rounded square, a tile
    // of the "T"'s bar, and the orange tile at the foot of its stem.
    EXPECT_EQ(QColor(image.pixel(6, 48)), QColor(0x1f, 0x5f, 0x7a));
    EXPECT_EQ(QColor(image.pixel(24, 26)), QColor(0xf4, 0xf1, 0xe8));
    EXPECT_EQ(QColor(image.pixel(48, 74)), QColor(0xe8, 0x91, 0x3a));
    // Outside the tiles the square shows through.
    EXPECT_EQ(QColor(image.pixel(24, 74)), QColor(0x1f, 0x5f, 0x7a));
}

TEST_F(AboutBoxTest, MissingLogoLeavesTheControlEmpty)
{
    // Made before the dialog so that the dialog's initialisation finds no logo.
    EmptyLookup lookup;
    CAboutDlg dialog;
    dialog.OnInitDialog();
    const QImage image = LogoImage(dialog);
    // The top-left pixel is taken as the background; every other pixel must match it, and the
    // first mismatch stops the loop with its coordinates.
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), background) << x << "," << y;
    }
}

} // namespace
