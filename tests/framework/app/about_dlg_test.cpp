// ctest-label: startup
#include "tests/framework/app/fixture_app.h"

#include "framework/app/about_dlg.h"
#include "framework/app/app_ids.h"
#include "framework/app/version_record.h"

#include <QImage>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

class AboutBoxTest : public StartTest
{
protected:
    void TearDown() override
    {
        CVersionRecord::ResetProgram();
        StartTest::TearDown();
    }
};

const CVersionRecord kRecord{u"Fixture"_s, u"2.5.1"_s, u"A program for tests"_s, u"Copyright (c) 2026 Orbelin"_s,
                             u"Orbelin"_s, u"https://orbelin.example/"_s};

struct Shown
{
    QString caption, description, version, copyright, address, extra;
    bool addressVisible;
    bool operator==(const Shown&) const = default;
};

Shown Show(CAboutDlg& dialog)
{
    dialog.OnInitDialog();
    auto text = [&](const char* name) { return dialog.findChild<QLabel*>(QLatin1String(name))->text(); };
    return {dialog.windowTitle(), text("id100"), text("id101"), text("id102"), text("address"), text("id103"),
            !dialog.findChild<QLabel*>(u"address"_s)->isHidden()};
}

TEST_F(AboutBoxTest, VersionRecordTextsGoOntoTheResourceTexts)
{
    struct Case { uint16_t language; bool record; Shown shown; };
    const Case cases[] = {
        {1033, true, {u"About Fixture"_s, u"A program for tests"_s, u"Version 2.5.1"_s, u"Copyright (c) 2026 Orbelin"_s,
                      u"https://orbelin.example/"_s, u"Built for tests."_s, true}},
        {1031, true, {u"Info \u00FCber Fixture"_s, u"A program for tests"_s, u"Version 2.5.1"_s,
                      u"Copyright (c) 2026 Orbelin"_s, u"https://orbelin.example/"_s, u"Built for tests."_s, true}},
        // No record: the resource texts alone, and not the program's text either.
        {1033, false, {u"About "_s, {}, u"Version "_s, {}, {}, {}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        GetLangResourceManager().SetLanguage(c.language);
        if (c.record)
            CVersionRecord::RegisterProgram(kRecord);
        else
            CVersionRecord::ResetProgram();
        CAboutDlg dialog;
        dialog.SetExtraText(u"Built for tests."_s);
        EXPECT_EQ(Show(dialog), c.shown);
        // Initialised again (as a second show would), nothing is appended twice.
        EXPECT_EQ(Show(dialog), c.shown);
    }
}

TEST_F(AboutBoxTest, AboutCommandShowsTheProgramsText)
{
    struct TextApp : FixtureApp
    {
        QString GetAboutText() const override { return u"Licensed to the test."_s; }
    } app;
    CVersionRecord::RegisterProgram(kRecord);
    QString extra;
    recorder.QueueDialog(IDOK, [&](CDialog& d) { extra = d.Item<QLabel>(IDC_ABOUT_TEXT)->text(); });
    ASSERT_TRUE(app.OnCmdMsg(ID_APP_ABOUT, CCmdTarget::Route::Execute, nullptr));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs()[0].id, IDD_ABOUTBOX);
    EXPECT_EQ(extra, u"Licensed to the test."_s);
}

// A resource lookup that serves nothing: no logo.
class EmptyLookup : public Resources::ResourceLookup
{
public:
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
    EmptyLookup lookup;
    CAboutDlg dialog;
    dialog.OnInitDialog();
    const QImage image = LogoImage(dialog);
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), background) << x << "," << y;
    }
}

} // namespace
