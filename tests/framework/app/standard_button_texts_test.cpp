// ctest-label: framework
// Qt's standard buttons read in the interface language, and follow a switch
// of language while the program runs.

#include "framework/core/lang_resource_manager.h"
#include "framework/core/standard_button_texts.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// One expectation: when the interface language is this id, a button box holding only this standard
// button must show exactly this UTF-8 text.
struct ButtonCase
{
    uint16_t language;
    QDialogButtonBox::StandardButton button;
    const char* text;
};

TEST(StandardButtonTexts, ButtonBoxesAndMessageBoxesSpeakTheInterfaceLanguage)
{
    CStandardButtonTranslator::Install();
    // Install is called twice so that the cases below also check that a repeated install leaves
    // each text translated once.
    CStandardButtonTranslator::Install(); // a second start installs nothing more
    const ButtonCase cases[] = {
        {1031, QDialogButtonBox::Cancel, "Abbrechen"},
        {1031, QDialogButtonBox::Ok, "OK"},
        {1031, QDialogButtonBox::Close, "Schließen"},
        {1031, QDialogButtonBox::Apply, "Übernehmen"},
        {1033, QDialogButtonBox::Cancel, "Cancel"},
        {1033, QDialogButtonBox::Close, "Close"},
    };
    // The language changes from one case to the next inside one loop, so each new box must take
    // the language set just before it was built, not the one in force when Install ran.
    for (const ButtonCase& c : cases) {
        GetLangResourceManager().SetLanguage(c.language);
        QDialogButtonBox box(c.button);
        EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf8(c.text)) << c.language << " " << c.text;
    }

    // Message boxes are checked under 1031 too, and the language is set back to 1033 afterwards so
    // later tests in the process start from it.
    GetLangResourceManager().SetLanguage(1031);
    QMessageBox message(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(message.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(message.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    GetLangResourceManager().SetLanguage(1033);
}

TEST(StandardButtonTexts, OnlyThePlatformThemesButtonTextsAreAnswered)
{
    // Both theme contexts, with or without the ampersand, give the same id. Another context, a
    // longer text with the same prefix or a null context gives no id.
    EXPECT_EQ(CStandardButtonTranslator::StringIdOf("QPlatformTheme", "Cancel"), 61891u);
    EXPECT_EQ(CStandardButtonTranslator::StringIdOf("QGnomeTheme", "&Cancel"), 61891u);
    EXPECT_EQ(CStandardButtonTranslator::StringIdOf("QPlatformTheme", "Yes to &All"), 61894u);
    EXPECT_FALSE(CStandardButtonTranslator::StringIdOf("QFileDialog", "Cancel"));
    EXPECT_FALSE(CStandardButtonTranslator::StringIdOf("QPlatformTheme", "Cancelled"));
    EXPECT_FALSE(CStandardButtonTranslator::StringIdOf(nullptr, "OK"));

    // Texts it does not answer stay as Qt has them.
    CStandardButtonTranslator translator;
    // A null QString from translate is what lets Qt keep its own text.
    EXPECT_TRUE(translator.translate("QFileDialog", "Cancel").isNull());
}

} // namespace
