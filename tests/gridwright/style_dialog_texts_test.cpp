// ctest-label: chartview
#include "framework/core/lang_resource_manager.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model/model_info.h"
#include "gridwright/model_style_dialogs.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box_recorder.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Expected texts of one dialog; an empty firstStatic skips the label check.
struct Texts
{
    QString caption;
    QString firstStatic; // the first label of the dialog
};

// Every label and button of the dialog shows a text.
QStringList Untitled(CDialog& dialog)
{
    // Gathers the object names of labels and buttons with empty text, leaving out buttons named
    // with the qt_ prefix; an empty list means all of them have text.
    QStringList bare;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().isEmpty())
            bare << label->objectName();
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->text().isEmpty() && !button->objectName().startsWith(u"qt_"))
            bare << button->objectName();
    return bare;
}

} // namespace

// Each kind's style dialog takes its caption, labels, check boxes and buttons
// from the program's resources, in English and in German.
TEST(StyleDialogTexts, EveryKindsDialogIsTitledAndLabelledInBothLanguages)
{
    // Registers the model kinds before any CModelInfo below is built from a kind number.
    CModelFactory::Get().RegisterModelTypes();
    const struct
    {
        int kind;
        Texts english;
        Texts german;
    } kinds[] = {
        {0, {u"Marker Style"_s, u"&Marker:"_s}, {u"Markierungsstil"_s, u"&Markierung:"_s}},
        {1, {u"Line Style"_s, {}}, {u"Linienstil"_s, {}}},
        {2, {u"Steps"_s, u"&Color:"_s}, {u"Stufen"_s, u"&Farbe:"_s}},
        {3, {u"Pins"_s, u"&Color:"_s}, {u"Nadeln"_s, u"&Farbe:"_s}},
        {4, {u"Bar Style"_s, u"&Frame:"_s}, {u"Balkenstil"_s, u"&Rahmen:"_s}},
        {5, {u"Area Style"_s, u"&Frame:"_s}, {u"Flächenstil"_s, u"&Rahmen:"_s}},
    };
    // Runs each language in turn; the loop pairs 1031 with the German texts and 1033 with the
    // English ones.
    for (uint16_t language : {uint16_t(1033), uint16_t(1031)}) {
        GetLangResourceManager().SetLanguage(language);
        for (const auto& k : kinds) {
            const Texts& expected = language == 1031 ? k.german : k.english;
            CModelInfo entry(k.kind, u"Curve"_s);
            // A recorder per dialog, so unanswered() of 0 shows that this kind's dialog opened and
            // took the queued Cancel.
            MessageBoxRecorder recorder;
            recorder.QueueDialog(IDCANCEL, [&](CDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), expected.caption);
                EXPECT_EQ(Untitled(dialog), QStringList()) << expected.caption.toStdString();
                EXPECT_EQ(dialog.Item<QAbstractButton>(IDCANCEL)->text(),
                          language == 1031 ? u"Abbrechen"_s : u"Cancel"_s);
                // Labels whose object name is the one CDialog gives to id 0xFFFF, in the order
                // findChildren returns them.
                const QList<QLabel*> statics = dialog.findChildren<QLabel*>(CDialog::ObjectNameOf(0xFFFF));
                if (!expected.firstStatic.isEmpty()) {
                    ASSERT_FALSE(statics.isEmpty());
                    EXPECT_EQ(statics.first()->text(), expected.firstStatic);
                    // The first label has a buddy, so its mnemonic leads to a control.
                    EXPECT_NE(statics.first()->buddy(), nullptr);
                }
            });
            EditModelStyle(*entry.m_pModel, nullptr);
            EXPECT_EQ(recorder.unanswered(), 0);
        }
    }
    // Sets the language back to 1033 for the tests that follow.
    GetLangResourceManager().SetLanguage(1033);
}
