// ctest-label: editorpages
// The HTML tab's text editor: the text kept byte for byte, the colours of the
// lines, its own undo history and its options.
#include "editor/view_source.h"

#include "editor/course/html_line_colouring.h"
#include "editor/customize_editor.h"
#include "editor/html_source_ctrl.h"
#include "editor/editor_ids.h"
#include "editor/page_file_ids.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "tests/framework/app/program_checks.h"
#include "tests/support/test_environment.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

class ViewSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        m_app.SetRegistryKey(u"Orbelin"_s);
    }

    static int styleAt(CViewSource& view, int bytePosition)
    {
        QsciScintilla* editor = view.GetEditor();
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        return int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(bytePosition)));
    }

    TestSupport::ScopedRegistry m_registry;
    CWinApp m_app{u"Editor"_s};
};

// Without automatic formatting the text comes back as it was given: NUL
// bytes, mixed line ends, text of any script; it is not modified and has no
// history.
TEST_F(ViewSourceTest, KeepsEveryCharacterOfTheText)
{
    m_app.WriteProfileInt(u"Editor"_s, u"AutoFormat"_s, 0);
    CViewSource view;
    EXPECT_FALSE(view.IsAutoFormat());
    QString text = u"<p>a\0b</p>\r\n<!-- \u00e4\u00f6 \u4e2d\n\r<script>x = '<';"_s;
    text += QChar(0);
    const QString given = text;
    view.SetHtml(text);
    EXPECT_EQ(text, given);
    EXPECT_EQ(view.GetHtml(), given);
    EXPECT_FALSE(view.IsModified());
    EXPECT_FALSE(view.CanUndo());
    view.ClearText();
    EXPECT_EQ(view.GetHtml(), QString());
}

// With automatic formatting on, the view and the caller both get the
// formatted text.
TEST_F(ViewSourceTest, FormatsTheTextItIsGiven)
{
    CViewSource view;
    ASSERT_TRUE(view.IsAutoFormat());
    QString text = u"<P><B>x</B></P>"_s;
    view.SetHtml(text);
    EXPECT_NE(text, u"<P><B>x</B></P>"_s);
    EXPECT_TRUE(text.contains(u"<p>"_s)) << text.toStdString();
    EXPECT_EQ(view.GetHtml(), text);
}

// Colours follow the state carried from line to line, counted in the
// editor's bytes; switched off, all is normal text.
TEST_F(ViewSourceTest, ColoursLinesFromTheStateBeforeThem)
{
    m_app.WriteProfileInt(u"Editor"_s, u"AutoFormat"_s, 0);
    CViewSource view;
    // Line 1 begins inside the comment; "\u00e4" takes two bytes.
    QString text = u"<!-- \u00e4\r\nstill --> <b title=\"\u00e4\">t</b>"_s;
    view.SetHtml(text);
    const int line1 = 9; // "<!-- " 5 bytes, two for the umlaut, CR LF
    struct Probe { int position; int style; };
    const Probe probes[] = {
        {0, HtmlColour::Comment}, {5, HtmlColour::Comment}, {line1, HtmlColour::Comment},
        {line1 + 8, HtmlColour::Comment}, {line1 + 9, HtmlColour::Normal}, {line1 + 10, HtmlColour::Tag},
        {line1 + 19, HtmlColour::Value}, {line1 + 22, HtmlColour::Value}, {line1 + 23, HtmlColour::Tag},
        {line1 + 24, HtmlColour::Normal}, {line1 + 25, HtmlColour::Tag},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(styleAt(view, p.position), p.style) << p.position;

    CCustomizeEditor page;
    view.LoadOptions(page);
    page.m_syntaxColoring = false;
    view.ApplyOptions(page);
    for (const Probe& p : probes)
        EXPECT_EQ(styleAt(view, p.position), HtmlColour::Normal) << p.position;

    // A page of one long line with an unclosed comment colours whole.
    QString longPage = u"<p>"_s + QString(2 * 1024 * 1024, u'x') + u"<!-- open"_s;
    page.m_syntaxColoring = true;
    view.ApplyOptions(page);
    view.SetHtml(longPage);
    EXPECT_EQ(styleAt(view, 2 * 1024 * 1024 + 8), HtmlColour::Comment);
    EXPECT_EQ(view.GetHtml().size(), longPage.size());
}

// Format Code is one step "Formatting" that undoes and redoes whole; typing
// keystrokes in a row is one step; undoing back to the saved text leaves it
// unmodified.
TEST_F(ViewSourceTest, OwnUndoHistory)
{
    m_app.WriteProfileInt(u"Editor"_s, u"AutoFormat"_s, 0);
    CViewSource view;
    view.resize(400, 300);
    view.show();
    QString text = u"<P><B>x</B></P>"_s;
    view.SetHtml(text);
    view.GetEditor()->setCursorPosition(0, 5);

    // Format Code and Undo as the frame's commands.
    ASSERT_TRUE(view.OnCmdMsg(ID_FORMAT_CODE, CCmdTarget::Route::Execute, nullptr));
    const QString formatted = view.GetHtml();
    EXPECT_NE(formatted, text);
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(view.GetUndoTitle(), u"Formatting"_s);
    int line = -1, index = -1;
    view.GetEditor()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(view.OnCmdMsg(ID_EDIT_UNDO_DESIGN, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(view.GetHtml(), text);
    EXPECT_FALSE(view.CanUndo());
    view.OnEditRedo();
    EXPECT_EQ(view.GetHtml(), formatted);

    view.SetModified(false);
    view.GetEditor()->setFocus();
    view.GetEditor()->setCursorPosition(0, 0);
    QTest::keyClicks(view.GetEditor(), u"abc"_s);
    EXPECT_EQ(view.GetHtml(), u"abc"_s + formatted);
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(view.GetUndoTitle(), u"Typing"_s);
    QTest::keyClick(view.GetEditor(), Qt::Key_Backspace);
    QTest::keyClick(view.GetEditor(), Qt::Key_Backspace);
    EXPECT_EQ(view.GetHtml(), u"a"_s + formatted);
    QTest::keyClick(view.GetEditor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.GetHtml(), u"abc"_s + formatted);
    view.OnEditUndo();
    EXPECT_EQ(view.GetHtml(), formatted);
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(view.GetUndoTitle(), u"Formatting"_s);
}

// The tab size is 2 whatever the profile says; the switches come from the
// profile and go back to it; the page refuses sizes outside 5 to 50.
TEST_F(ViewSourceTest, OptionsAndTheirPage)
{
    m_app.WriteProfileInt(u"Editor\\Indent"_s, u"TabSize"_s, 8);
    m_app.WriteProfileInt(u"Editor"_s, u"SyntaxColoring"_s, 0);
    CViewSource view;
    CHtmlSourceCtrl other;
    EXPECT_EQ(view.GetTabWidth(), 2);
    EXPECT_TRUE(view.IsAutoFormat());
    EXPECT_FALSE(view.IsSyntaxColoring());

    MessageBoxRecorder recorder;
    CCustomizeEditor page;
    view.LoadOptions(page);
    EXPECT_FALSE(page.m_syntaxColoring);
    struct Size { const char* text; bool accepted; };
    for (const Size& size : {Size{"4", false}, Size{"51", false}, Size{"x", false}, Size{"5", true}, Size{"50", true}}) {
        recorder.QueueDialog(IDOK, [&size](CDialog& dialog) {
            dialog.Item<QLineEdit>(151)->setText(QString::fromLatin1(size.text));
        });
        // A refused size shows a message and keeps the page from closing.
        const qsizetype messages = recorder.messages().size();
        EXPECT_EQ(page.DoModal() == IDOK, size.accepted) << size.text;
        EXPECT_EQ(recorder.messages().size(), messages + (size.accepted ? 0 : 1)) << size.text;
    }
    EXPECT_EQ(page.m_fontHeight, 50);
    page.m_fontFace = u"DejaVu Sans Mono"_s;
    page.m_autoFormat = false;
    page.m_syntaxColoring = true;
    view.ApplyOptions(page);
    EXPECT_EQ(m_app.GetProfileInt(u"Editor"_s, u"AutoFormat"_s, 1), 0);
    EXPECT_EQ(m_app.GetProfileInt(u"Editor"_s, u"SyntaxColoring"_s, 0), 1);
    EXPECT_EQ(other.GetEditor()->lexer()->font(HtmlColour::Tag).pointSize(), 50);
    EXPECT_EQ(CViewSource::SharedFont().face, u"DejaVu Sans Mono"_s);
    EXPECT_EQ(m_app.GetProfileString(u"Editor"_s, u"FontFace"_s), u"DejaVu Sans Mono"_s);
    EXPECT_EQ(m_app.GetProfileInt(u"Editor"_s, u"FontHeight"_s, 0), 50);
}

// Print goes through the print dialog onto the chosen printer; Cancel prints
// nothing.
TEST_F(ViewSourceTest, PrintsTheText)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"page.pdf"_s);
    m_app.WriteProfileInt(u"Editor"_s, u"AutoFormat"_s, 0);
    CViewSource view;
    QString text = u"<p>printed</p>\r\n"_s.repeated(80);
    view.SetHtml(text);
    MessageBoxRecorder recorder;
    recorder.QueuePrintDialog(false);
    view.OnFilePrint();
    recorder.QueuePrintDialog(true, [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    view.OnFilePrint();
    EXPECT_EQ(recorder.printDialogs(), 2);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

// The control takes the place and identifier of a dialog's placeholder.
TEST_F(ViewSourceTest, ControlReplacesAPlaceholder)
{
    CDialog dialog(3999);
    auto* layout = new QVBoxLayout(&dialog);
    auto* placeholder = new QLabel(&dialog);
    placeholder->setObjectName(CDialog::ObjectNameOf(1001));
    layout->addWidget(placeholder);
    auto* control = new CHtmlSourceCtrl;
    EXPECT_FALSE(control->CreateFromPlaceholder(1002, dialog));
    ASSERT_TRUE(control->CreateFromPlaceholder(1001, dialog));
    EXPECT_EQ(dialog.GetDlgItem(1001), control);
    EXPECT_EQ(layout->indexOf(control), 0);
    EXPECT_EQ(control->GetEditor()->marginWidth(1), 0);

    // Enter and Tab are typed into the text; the dialog's default button
    // does not take Enter.
    auto* ok = new QPushButton(u"OK"_s, &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    bool pressed = false;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { pressed = true; });
    dialog.show();
    control->GetEditor()->setFocus();
    QTest::keyClick(control->GetEditor(), Qt::Key_A);
    QTest::keyClick(control->GetEditor(), Qt::Key_Tab);
    QTest::keyClick(control->GetEditor(), Qt::Key_Return);
    EXPECT_FALSE(pressed);
    EXPECT_TRUE(control->GetHtml().startsWith(u"a\t\r\n"_s)) << control->GetHtml().toStdString();
}

} // namespace
