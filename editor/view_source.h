#pragma once

// The HTML tab of the page views: a text editor of the page's HTML with the
// syntax colouring of CHtmlSourceLexer and, when the option is on, the text
// it receives reformatted by the pretty printer. The text is kept byte for
// byte as given (line ends included); new lines typed end in CR LF. Undo runs
// on the view's own store of titled steps (CSourceUndoUnit), not the
// editor's.

#include "editor/editor_page_setup_dlg.h"
#include "framework/widgets/undo_manager.h"
#include "platform/classlib/view.h"

#include <QFont>
#include <QString>

#include <cstdint>

class CCustomizeEditor;
class CHtmlSourceLexer;
class CSourceUndoUnit;
class QsciScintilla;

// The font every source view shows its text in.
struct SourceEditorFont
{
    QString face = QStringLiteral("Courier New");
    int height = 10; // points
};

class CViewSource : public CView
{
    Q_OBJECT
public:
    explicit CViewSource(QWidget* parent = nullptr);
    ~CViewSource() override;

    // Shows the text as a whole, not modified and with an empty history.
    // With automatic formatting on, the text is formatted first, and the
    // caller's text with it.
    void SetHtml(QString& text);
    // Shows the text exactly as given (already formatted by the caller), not
    // modified and with an empty history.
    void SetText(const QString& text);
    void ClearText();
    QString GetHtml() const;

    bool IsModified() const;
    void SetModified(bool modified = true);

    // Format Code: the whole text formatted, as one undo step "Formatting";
    // the caret at the start and the text modified.
    void OnFormatCode();
    bool CanUndo() const;
    bool CanRedo() const;
    void OnEditUndo();
    void OnEditRedo();
    // The title of the step Undo (Redo) would take back (repeat); empty
    // without one.
    QString GetUndoTitle() const;
    QString GetRedoTitle() const;
    // Print: the text on the printer the print dialog chose, with the page
    // setup's margins, header and footer.
    void OnFilePrint();
    // Page Setup (57606): header, footer and margins asked for and kept for
    // printing.
    void OnPageSetup();
    const SourcePageSetup& GetPageSetup() const { return m_pageSetup; }
    // Go To (37050): the line asked for (1 at first); the caret goes to its
    // start when the text has that line, else it stays.
    void OnGoTo();
    // Tab Stops (37124): the tab size and "Insert spaces", the opposite of
    // keeping tabs, asked for and applied.
    void OnTabStops();
    bool IsKeepTabs() const;

    // The titles of the steps Undo (Redo) would take back (repeat), the
    // next one first.
    QStringList GetHistoryTitles(bool undo) const;
    // Takes back (repeats) that many steps; the number taken.
    int UndoSteps(bool undo, int steps);
    // The undo (redo) history list at the point; the number of steps taken.
    int ShowUndoHistory(QPoint screenPoint, bool undo);

    bool IsAutoFormat() const { return m_autoFormat; }
    bool IsSyntaxColoring() const { return m_syntaxColoring; }
    // The options page from the view (the shared font and both switches),
    // and back; applying writes the switches to the profile and gives every
    // source view the font.
    void LoadOptions(CCustomizeEditor& page) const;
    void ApplyOptions(const CCustomizeEditor& page);

    static SourceEditorFont& SharedFont();
    // The same for the whole program, as the Customize dialog offers it:
    // the page filled from the first source view (from the profile and the
    // shared font when there is none), and applied to every source view and
    // the profile.
    static void FillProgramOptions(CCustomizeEditor& page);
    static void ApplyProgramOptions(const CCustomizeEditor& page);

    QsciScintilla* GetEditor() const { return m_editor; }
    CUndoManager& GetUndoManager() { return m_undo; }
    int GetTabWidth() const;

protected:
    // Undo and Redo keys in the text run the view's own history.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Without the selection margin (the control in dialogs).
    void HideSelectionMargin();

private:
    void recordChange(uint32_t action, int64_t position, const QByteArray& removed, const QByteArray& inserted);
    void replaceBytes(int64_t position, int64_t length, const QByteArray& bytes);
    void setWholeText(const QByteArray& bytes);
    void applyFont();
    void applySwitches(const CCustomizeEditor& page);
    uint64_t topSerial() const;

    QsciScintilla* m_editor = nullptr;
    CHtmlSourceLexer* m_lexer = nullptr;
    CUndoManager m_undo;
    bool m_autoFormat = true;
    bool m_syntaxColoring = true;
    // Edits made by the view itself (text set, undo, redo) are not recorded.
    bool m_applying = false;
    // The bytes a deletion is about to remove, noted before they go.
    QByteArray m_pendingRemoved;
    int64_t m_pendingPosition = -1;
    uint64_t m_savedSerial = 0;
    bool m_forcedModified = false;
    SourcePageSetup m_pageSetup;
};
