/*
 * Shows a page's HTML in a QsciScintilla editor whose own undo is switched off; the view keeps its
 * history in m_undo instead. The SCN_MODIFIED handler turns each insertion and deletion into a
 * CSourceUndoUnit through recordChange. setWholeText and replaceBytes set m_applying, so the
 * view's own edits, including undo and redo, are not recorded. Modification comes from comparing
 * the top step's serial with the serial noted at save, plus a forced flag. The font and the option
 * switches are shared through a static font and the application profile, and applied to every open
 * source view.
 */
#include "editor/view_source.h"

#include "editor/customize_editor.h"
#include "editor/editor_ids.h"
#include "editor/goto_dialog.h"
#include "editor/html_source_lexer.h"
#include "editor/htmltools/format_html.h"
#include "editor/page_file_ids.h"
#include "editor/source_undo_unit.h"
#include "editor/tab_stops_dlg.h"
#include "framework/widgets/undo_history_popup.h"
#include "framework/widgets/wait_cursor.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/view_printing.h"
#include "platform/classlib/win_app.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPainter>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kEditorSection = QStringLiteral("Editor");
const QString kIndentSection = QStringLiteral("Editor\\Indent");
const QString kFontFace = QStringLiteral("FontFace");
const QString kFontHeight = QStringLiteral("FontHeight");

// Falls back to the default when there is no application object, so views can be built without
// one.
int profileInt(const QString& section, const QString& entry, int defaultValue)
{
    const CWinApp* app = AfxGetApp();
    return app ? app->GetProfileInt(section, entry, defaultValue) : defaultValue;
}

// Null for a unit on the stack that is not a source step; callers then treat it as untitled, with
// serial 0.
CSourceUndoUnit* sourceUnit(const std::unique_ptr<CUndoUnit>& unit)
{
    return dynamic_cast<CSourceUndoUnit*>(unit.get());
}

// The Go To and Tab Stops commands, which the constructor routes to this view's handlers.
constexpr CommandId kGoToCommand = 37050;
constexpr CommandId kTabStopsCommand = 37124;

// Prints the header above and the footer below the text of every page.
class SourcePrinter : public QsciPrinter
{
public:
    explicit SourcePrinter(const SourcePageSetup& setup) : m_setup(setup) {}

    // Called for every page both to measure (drawing false) and to draw, and the area shrinks the
    // same way each time, so measured and drawn pages agree. A non-empty header or footer each
    // takes two line heights: with a 14-pixel line and both set, the text loses 28 pixels at the
    // top and 28 at the bottom.
    void formatPage(QPainter& painter, bool drawing, QRect& area, int) override
    {
        const int line = painter.fontMetrics().height();
        if (!m_setup.header.isEmpty()) {
            if (drawing)
                painter.drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignCenter, m_setup.header);
            area.setTop(area.top() + 2 * line);
        }
        if (!m_setup.footer.isEmpty()) {
            if (drawing)
                painter.drawText(QRect(area.left(), area.bottom() - line, area.width(), line), Qt::AlignCenter,
                                 m_setup.footer);
            area.setBottom(area.bottom() - 2 * line);
        }
    }

private:
    // A reference, so the page setup must outlive the printer; in OnFilePrint the printer is a
    // local that ends first.
    const SourcePageSetup& m_setup;
};

} // namespace

SourceEditorFont& CViewSource::SharedFont()
{
    // The font the person chose last, from the profile at first use.
    static SourceEditorFont font = [] {
        SourceEditorFont stored;
        if (const CWinApp* app = AfxGetApp()) {
            // The face is cut to the dialog's maximum length and the height is clamped to its
            // range, so an out-of-range profile value still gives a usable font.
            stored.face = app->GetProfileString(kEditorSection, kFontFace, stored.face).left(CCustomizeEditor::kMaxFaceLength);
            stored.height = std::clamp(app->GetProfileInt(kEditorSection, kFontHeight, stored.height),
                                       CCustomizeEditor::kMinFontHeight, CCustomizeEditor::kMaxFontHeight);
        }
        return stored;
    }();
    return font;
}

CViewSource::CViewSource(QWidget* parent) : CView(parent), m_undo(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new QsciScintilla(this);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
    m_editor->setUtf8(true);
    m_editor->setEolMode(QsciScintilla::EolWindows);
    // Every step lives in m_undo, so undo must go through OnEditUndo and OnEditRedo, which is why
    // eventFilter catches the keys.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    // No line numbers; the selection margin, where a click selects lines.
    m_editor->setMarginWidth(0, 0);
    m_editor->setMarginWidth(1, 16);
    m_lexer = new CHtmlSourceLexer(m_editor);
    m_editor->setLexer(m_lexer);

    // The indentation settings the person keeps; the tab size is always 2.
    m_editor->setAutoIndent(profileInt(kIndentSection, QStringLiteral("AutoIndent"), 1) != 0);
    m_editor->setIndentationsUseTabs(profileInt(kIndentSection, QStringLiteral("KeepTabs"), 1) != 0);
    m_editor->setTabWidth(2);
    m_autoFormat = profileInt(kEditorSection, QStringLiteral("AutoFormat"), 1) != 0;
    m_syntaxColoring = profileInt(kEditorSection, QStringLiteral("SyntaxColoring"), 1) != 0;
    m_lexer->SetColouring(m_syntaxColoring);
    applyFont();

    connect(m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                // Changes the view makes itself, and any change while the undo manager is
                // disabled, leave the history untouched.
                if (m_applying || !m_undo.m_enabled)
                    return;
                using Base = QsciScintillaBase;
                // A deletion arrives as two notifications. Before it, the bytes still exist and
                // are copied. After it, the copy is recorded only if its position and length
                // match, so a stale copy is never used.
                if (type & Base::SC_MOD_BEFOREDELETE) {
                    const auto* bytes = reinterpret_cast<const char*>(m_editor->SendScintilla(
                        Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), long(length)));
                    m_pendingRemoved = QByteArray(bytes, length);
                    m_pendingPosition = position;
                } else if (type & Base::SC_MOD_DELETETEXT) {
                    if (m_pendingPosition == position && m_pendingRemoved.size() == length)
                        recordChange(kSourceActionDelete, position, m_pendingRemoved, {});
                    m_pendingPosition = -1;
                    m_pendingRemoved.clear();
                } else if (type & Base::SC_MOD_INSERTTEXT) {
                    // By the time of this notification the inserted bytes are already in the
                    // buffer, so they are read straight from it.
                    const auto* bytes = reinterpret_cast<const char*>(m_editor->SendScintilla(
                        Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), long(length)));
                    recordChange(kSourceActionTyping, position, {}, QByteArray(bytes, length));
                }
            });

    m_editor->installEventFilter(this);
    OnCommand(ID_FORMAT_CODE, [this] { OnFormatCode(); });
    // The frame's Undo and Redo (57659, 57660), here on the text's own steps.
    OnCommand(ID_EDIT_UNDO_DESIGN, [this] { OnEditUndo(); });
    OnCommand(ID_EDIT_REDO_DESIGN, [this] { OnEditRedo(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    // Undo and Redo are enabled only while their stack holds a step; Format Code and Print are
    // always enabled.
    OnUpdateCommand(ID_EDIT_UNDO_DESIGN, [this](CCmdUI& ui) { ui.Enable(CanUndo()); });
    OnUpdateCommand(ID_EDIT_REDO_DESIGN, [this](CCmdUI& ui) { ui.Enable(CanRedo()); });
    OnUpdateCommand(ID_FORMAT_CODE, [](CCmdUI& ui) { ui.Enable(true); });
    OnUpdateCommand(ID_FILE_PRINT, [](CCmdUI& ui) { ui.Enable(true); });
    OnCommand(ID_FILE_PAGE_SETUP, [this] { OnPageSetup(); });
    OnCommand(kGoToCommand, [this] { OnGoTo(); });
    OnCommand(kTabStopsCommand, [this] { OnTabStops(); });
}

CViewSource::~CViewSource() = default;

bool CViewSource::eventFilter(QObject* watched, QEvent* event)
{
    // ShortcutOverride is accepted too, so no editor shortcut claims the key; the step itself runs
    // only on the KeyPress.
    if (watched == m_editor && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo);
        if (undo || redo) {
            // The editor's own history is off; its keys would do nothing.
            if (event->type() == QEvent::KeyPress)
                undo ? OnEditUndo() : OnEditRedo();
            event->accept();
            return true;
        }
    }
    return CView::eventFilter(watched, event);
}

void CViewSource::HideSelectionMargin()
{
    m_editor->setMarginWidth(1, 0);
}

void CViewSource::applyFont()
{
    const SourceEditorFont& shared = SharedFont();
    QFont font(shared.face);
    font.setPointSize(shared.height);
    font.setStyleHint(QFont::Monospace);
    // A style of -1 sets the font for every lexer style, so colouring keeps one face and size.
    m_lexer->setFont(font, -1);
    m_editor->setFont(font);
    m_editor->setMarginsFont(font);
}

int CViewSource::GetTabWidth() const
{
    return m_editor->tabWidth();
}

void CViewSource::setWholeText(const QByteArray& bytes)
{
    // Both the clear and the append run under m_applying, so neither becomes a step. The history
    // and saved serial are reset afterwards, which leaves the new text unmodified.
    m_applying = true;
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // With its length, so NUL bytes stay in the text.
    m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                            bytes.constData());
    m_applying = false;
    m_undo.m_undoStack.clear();
    m_undo.m_redoStack.clear();
    m_savedSerial = 0;
    m_forcedModified = false;
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
}

void CViewSource::SetHtml(QString& text)
{
    // FormatHtml rewrites the caller's string in place, hence the non-const reference.
    const CWaitCursor wait;
    if (m_autoFormat)
        FormatHtml(text);
    setWholeText(text.toUtf8());
}

void CViewSource::SetText(const QString& text)
{
    setWholeText(text.toUtf8());
}

void CViewSource::ClearText()
{
    setWholeText({});
}

QString CViewSource::GetHtml() const
{
    const long length = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* bytes = reinterpret_cast<const char*>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // The length is in bytes; a null pointer gives an empty string.
    return QString::fromUtf8(bytes, bytes ? length : 0);
}

uint64_t CViewSource::topSerial() const
{
    // 0 stands for an empty history and matches the saved serial that setWholeText sets.
    if (m_undo.m_undoStack.empty())
        return 0;
    const CSourceUndoUnit* unit = sourceUnit(m_undo.m_undoStack.back());
    return unit ? unit->GetSerial() : 0;
}

bool CViewSource::IsModified() const
{
    // Example: the text is saved with the serial 5 step on top. A new change goes into a step with
    // another serial, so the text is modified. Undoing back to the serial 5 step makes it
    // unmodified again, unless the forced flag is set.
    return m_forcedModified || topSerial() != m_savedSerial;
}

void CViewSource::SetModified(bool modified)
{
    // Clearing notes the current top serial as saved; setting only forces the flag and leaves the
    // saved serial as it is.
    m_forcedModified = modified;
    if (!modified)
        m_savedSerial = topSerial();
}

void CViewSource::recordChange(uint32_t action, int64_t position, const QByteArray& removed, const QByteArray& inserted)
{
    m_undo.m_redoStack.clear();
    // A step the text was saved with stays as it was, so that undoing back to
    // it leaves the text unmodified.
    CSourceUndoUnit* top = m_undo.m_undoStack.empty() ? nullptr : sourceUnit(m_undo.m_undoStack.back());
    // When the top step is not the saved one, Extend decides whether the change joins it. When
    // Extend refuses, or no source step is on top, a new step is pushed.
    if (!(top && top->GetSerial() != m_savedSerial && top->Extend(action, position, removed, inserted)))
        m_undo.m_undoStack.push_back(std::make_unique<CSourceUndoUnit>(action, position, removed, inserted));
    m_undo.NotifyChange();
}

void CViewSource::replaceBytes(int64_t position, int64_t length, const QByteArray& bytes)
{
    m_applying = true;
    // The target covers length bytes from position, and the caret ends after the new bytes.
    // Example: 3 bytes at 10 replaced by 5 bytes leave the caret at 15.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(position),
                            long(position + length));
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                            bytes.constData());
    m_applying = false;
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position + bytes.size()));
}

void CViewSource::OnFormatCode()
{
    const QString old = GetHtml();
    QString formatted = old;
    FormatHtml(formatted);
    const QByteArray oldBytes = old.toUtf8();
    const QByteArray newBytes = formatted.toUtf8();
    // The replacement runs under m_applying, so the step is pushed here directly with both whole
    // texts, and it is never joined to the step before.
    replaceBytes(0, m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), newBytes);
    m_undo.m_redoStack.clear();
    m_undo.m_undoStack.push_back(std::make_unique<CSourceUndoUnit>(kSourceActionFormat, 0, oldBytes, newBytes));
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    m_editor->setCursorPosition(0, 0);
    m_editor->ensureLineVisible(0);
    // The text counts as modified even when formatting changed nothing.
    m_forcedModified = true;
    m_undo.NotifyChange();
}

bool CViewSource::CanUndo() const
{
    return !m_undo.m_undoStack.empty();
}

bool CViewSource::CanRedo() const
{
    return !m_undo.m_redoStack.empty();
}

QString CViewSource::GetUndoTitle() const
{
    const CSourceUndoUnit* unit = CanUndo() ? sourceUnit(m_undo.m_undoStack.back()) : nullptr;
    return unit ? unit->GetTitle() : QString();
}

QString CViewSource::GetRedoTitle() const
{
    const CSourceUndoUnit* unit = CanRedo() ? sourceUnit(m_undo.m_redoStack.back()) : nullptr;
    return unit ? unit->GetTitle() : QString();
}

void CViewSource::OnEditUndo()
{
    if (!CanUndo())
        return;
    std::unique_ptr<CUndoUnit> unit = std::move(m_undo.m_undoStack.back());
    m_undo.m_undoStack.pop_back();
    // Undo puts the removed bytes back in place of the inserted ones, and redo does the reverse.
    // Example: a step that turned 2 bytes at 7 into 4 bytes is undone by replacing those 4 bytes
    // at 7 with the original 2. A unit that is not a source step still moves to the other stack.
    if (const CSourceUndoUnit* step = sourceUnit(unit))
        replaceBytes(step->GetPosition(), step->GetInserted().size(), step->GetRemoved());
    m_undo.m_redoStack.push_back(std::move(unit));
    m_undo.NotifyChange();
}

void CViewSource::OnEditRedo()
{
    if (!CanRedo())
        return;
    std::unique_ptr<CUndoUnit> unit = std::move(m_undo.m_redoStack.back());
    m_undo.m_redoStack.pop_back();
    if (const CSourceUndoUnit* step = sourceUnit(unit))
        replaceBytes(step->GetPosition(), step->GetRemoved().size(), step->GetInserted());
    m_undo.m_undoStack.push_back(std::move(unit));
    m_undo.NotifyChange();
}

void CViewSource::OnFilePrint()
{
    SourcePrinter printer(m_pageSetup);
    CPrintSetup::Program().ApplyTo(printer);
    // Each margin is multiplied by ten and given in millimetres; a setup value of 2 becomes 20 mm.
    printer.setPageMargins(QMarginsF(m_pageSetup.left * 10, m_pageSetup.top * 10, m_pageSetup.right * 10,
                                     m_pageSetup.bottom * 10),
                           QPageLayout::Millimeter);
    // Cancelling leaves the program's print settings as they were; on OK the dialog's choices are
    // kept for later prints.
    if (!MessageBoxPresenter::current().RunPrintDialog(window(), printer))
        return;
    CPrintSetup::Program().TakeFrom(printer);
    printer.printRange(m_editor);
}

void CViewSource::OnPageSetup()
{
    CEditorPageSetupDlg dialog(this);
    dialog.m_setup = m_pageSetup;
    if (dialog.DoModal() == IDOK)
        m_pageSetup = dialog.m_setup;
}

void CViewSource::OnGoTo()
{
    CGotoDialog dialog(this);
    dialog.m_line = 1;
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog counts lines from 1 and the editor from 0.
    const int line = dialog.m_line - 1;
    if (line < 0 || line >= m_editor->lines())
        return;
    m_editor->setCursorPosition(line, 0);
    m_editor->ensureLineVisible(line);
}

bool CViewSource::IsKeepTabs() const
{
    return m_editor->indentationsUseTabs();
}

void CViewSource::OnTabStops()
{
    CTabStopsDlg dialog(this);
    dialog.m_tabSize = m_editor->tabWidth();
    dialog.m_insertSpaces = !IsKeepTabs();
    if (dialog.DoModal() != IDOK)
        return;
    m_editor->setTabWidth(dialog.m_tabSize);
    m_editor->setIndentationsUseTabs(!dialog.m_insertSpaces);
    // Repaints, so existing tabs are drawn with the new width.
    m_editor->viewport()->update();
}

QStringList CViewSource::GetHistoryTitles(bool undo) const
{
    const auto& stack = undo ? m_undo.m_undoStack : m_undo.m_redoStack;
    QStringList titles;
    // Walks from the back, so the next step to take comes first.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const CSourceUndoUnit* unit = sourceUnit(*it);
        titles << (unit ? unit->GetTitle() : QString());
    }
    return titles;
}

int CViewSource::UndoSteps(bool undo, int steps)
{
    int taken = 0;
    // Stops early when the history runs out, so the result can be smaller than the number asked.
    for (; taken < steps && (undo ? CanUndo() : CanRedo()); ++taken)
        undo ? OnEditUndo() : OnEditRedo();
    return taken;
}

int CViewSource::ShowUndoHistory(QPoint screenPoint, bool undo)
{
    CUndoHistoryPopup popup;
    popup.SetItems(GetHistoryTitles(undo));
    const int steps = popup.TrackPopup(screenPoint, window(), undo ? IDS_UNDO_ONE : IDS_REDO_ONE);
    // A popup result of zero or less takes no step.
    return steps > 0 ? UndoSteps(undo, steps) : 0;
}

void CViewSource::LoadOptions(CCustomizeEditor& page) const
{
    page.m_fontFace = SharedFont().face;
    page.m_fontHeight = SharedFont().height;
    page.m_autoFormat = m_autoFormat;
    page.m_syntaxColoring = m_syntaxColoring;
}

void CViewSource::applySwitches(const CCustomizeEditor& page)
{
    m_autoFormat = page.m_autoFormat;
    m_syntaxColoring = page.m_syntaxColoring;
    m_lexer->SetColouring(m_syntaxColoring);
}

void CViewSource::ApplyOptions(const CCustomizeEditor& page)
{
    applySwitches(page);
    ApplyProgramOptions(page);
}

void CViewSource::FillProgramOptions(CCustomizeEditor& page)
{
    // The first source view among all widgets supplies the values; the profile is read only when
    // no view exists.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (const auto* view = qobject_cast<CViewSource*>(widget)) {
            view->LoadOptions(page);
            return;
        }
    }
    page.m_fontFace = SharedFont().face;
    page.m_fontHeight = SharedFont().height;
    page.m_autoFormat = profileInt(kEditorSection, QStringLiteral("AutoFormat"), 1) != 0;
    page.m_syntaxColoring = profileInt(kEditorSection, QStringLiteral("SyntaxColoring"), 1) != 0;
}

void CViewSource::ApplyProgramOptions(const CCustomizeEditor& page)
{
    // The face is cut to the dialog's maximum length before it is shared; the height is taken as
    // given.
    SharedFont().face = page.m_fontFace.left(CCustomizeEditor::kMaxFaceLength);
    SharedFont().height = page.m_fontHeight;
    // Every open view gets both switches and the font, not only the view whose page was applied.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* view = qobject_cast<CViewSource*>(widget)) {
            view->applySwitches(page);
            view->applyFont();
        }
    }
    // Written from the shared font after it is updated, so the profile matches what the views
    // show.
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kEditorSection, QStringLiteral("AutoFormat"), page.m_autoFormat ? 1 : 0);
        app->WriteProfileInt(kEditorSection, QStringLiteral("SyntaxColoring"), page.m_syntaxColoring ? 1 : 0);
        app->WriteProfileString(kEditorSection, kFontFace, SharedFont().face);
        app->WriteProfileInt(kEditorSection, kFontHeight, SharedFont().height);
    }
}
