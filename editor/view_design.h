#pragma once

// The Design tab: the page shown by the web engine in editing mode. Page
// scripts never run here; the view's own script (design_bridge.js) runs
// beside the page, switches editing on, and reports what the person does.
// Every change a command makes goes through the editing scope (a mirror of
// the page, replayed in the page as a journal) and becomes a titled step of
// the view's own undo history; the engine's own edits (typing, paste, cut,
// drag, formatting) close as steps too. Saving writes our serialisation of
// the page as it stands, in its charset, never the engine's markup.

#include "editor/design/design_editing_scope.h"
#include "editor/design/design_glyphs.h"
#include "editor/design/design_page_port.h"
#include "editor/design/design_undo_stack.h"
#include "platform/webview/html_view.h"

#include <QHash>
#include <QJsonObject>

#include <functional>
#include <memory>

class CDesignBridge;
class QMenu;
class CDesignTableCommands;
class CInsertCommands;
class QWebChannel;
class XmlDocument;

class CViewDesign : public CHtmlView, private IDesignPagePort
{
    Q_OBJECT
public:
    explicit CViewDesign(QWidget* parent = nullptr);
    ~CViewDesign() override;

    // --- Editing mode ---
    void EnterDesignMode();
    void LeaveDesignMode();
    bool IsDesignMode() const { return m_designMode; }

    // --- The page ---
    // Modified: the history is away from its save point, an edit of the
    // engine is still open, or SetDirty(true).
    bool IsModified() const;
    // False makes the current state the saved one.
    void SetDirty(bool dirty);
    void NavigateTo(const QString& url);
    // Shows the text as the page at the page file's address (a new page:
    // editing comes back when it has loaded).
    void LoadPageText(const QString& text, const QString& pagePath);
    // "about:blank", waiting at most five seconds.
    void ClearPage();
    // Waits (at most five seconds) for the page to load, then its markup.
    QString WaitAndGetHtml();
    // Writes the page as it stands now; false (nothing written) when the
    // page gave no state in time or the file could not be written (shown).
    bool SaveToFile(const QString& path);
    uint32_t GetCodePage();
    // The page's title and its title places, as one undo step.
    bool SetPageTitle(const QString& title);

    // --- Editing ---
    IEditingScope& Scope() { return m_scope; }
    DesignEditingScope& EditingScope() { return m_scope; }
    const DesignUndoStack& History() const { return m_history; }
    // Held by a scope or a wait: calls from outside the page are refused.
    bool IsHeld() const { return m_scope.IsHeld(); }
    // Runs an engine command (execCommand) on the selection as one undo step
    // with the title; false when the page is held or the engine refused it.
    bool ExecEngineCommand(const QString& name, const QString& argument = QString(), const QString& title = QString());
    // Several engine commands as one undo step.
    bool ExecEngineCommands(const QList<QPair<QString, QString>>& commands, const QString& title);
    // Hyperlink: the address asked for becomes a link on the selection (or
    // is inserted as one at the caret). Font: the family, size and style
    // chosen go to the selection.
    void OnHyperlink();
    void OnFont();
    // Replace: the text and its replacement asked for, every place replaced
    // as one undo step.
    void OnReplace();
    // The selection, read in the open scope or in one of its own: the
    // selected control or the element that holds the selected text (with
    // allowCaret, also the one that holds a caret); null otherwise.
    HtmlElement GetSelectedElement(bool allowCaret);
    // True without a selection or with a caret only.
    bool IsSelectionEmpty();
    // The HTML in place of the selection (or at the caret) as one undo step
    // titled with the string (0: "Insert"); true when the page applied it.
    bool InsertHtmlAtSelection(const QString& html, uint32_t titleId);
    // The selected text inside a new element of the tag with the id and
    // class given, as one undo step; false for no text selection.
    bool WrapSelection(const QString& tag, const QString& id, const QString& className);
    // The table cell the selection names (a message says why when none);
    // an id for a new element that no element of the page has; the list
    // box dialog on a SELECT. The table, form-field and viewer commands are
    // those of CDesignTableCommands.
    HtmlElement GetCurrentTableCell();
    QString CreateUniqueId(const QString& prefix);
    void EditSelectElement(HtmlElement element);
    CDesignTableCommands& TableCommands() { return *m_tableCommands; }
    // The font family the page computes at the selection's start (as the
    // style gives it, quotes and all); empty without one.
    QString SelectionFontFamily();
    // The insert commands and those on images, scripts, questions and
    // formulas in the page.
    CInsertCommands& InsertCommands() { return *m_insertCommands; }
    // The formatting state the page last reported (queryCommandState).
    bool CommandState(const QString& name) const { return m_states.value(name, false); }
    bool CommandEnabled(const QString& name) const { return m_enabled.value(name, false); }
    // The page last reported its selection inside a form control.
    bool SelectionInFormControl() const { return m_inFormControl; }
    // The undo (redo) steps' popup at the point; the number undone.
    int ShowUndoHistory(QPoint screenPoint, bool undo);
    // The class drop-down's entries (entry k is command 16400 + k).
    void SetClassList(const QStringList& entries) { m_classList = entries; }
    // The style buttons' drop-downs, filled into the menu: the block formats
    // (16200 + i) with the one at the selection checked, or the tag and the
    // classes the page's style sheets define for the selected element (16400
    // + k, the element's own checked). False, with the menu empty, without a
    // page or, for classes, without a selected element.
    bool BuildBlockFormatMenu(QMenu& menu);
    bool BuildClassMenu(QMenu& menu);

    // --- The element the person works on ---
    // The element the last event other than a mouse move came from (a
    // click, a key, a context menu), in the page as it stands; null without
    // one or when it has gone.
    HtmlElement GetCurrentElement();
    // The context menu of the current element (menus 60-70) at the point.
    void ShowContextMenu(QPoint screenPoint);
    // The tool the templates name for the current element's tag ("Config/
    // tools/tool" with the tag), started with the file its "src" names as
    // its one argument. Nothing without an entry.
    void EditElementProperties();
    // The formula editor for an image with a formula file (".form") beside
    // it; false when there is none or no formula editor.
    bool EditFormulaImage(const QString& imagePath);

    // --- Element commands, on the selected element ---
    // Edit (32778): by its kind (a comment in the quick edit, a script or a
    // selection list in their own dialogs), else its HTML (Edit HTML).
    void OnEditElement();
    // Delete (2224): the element with what it holds, as one undo step.
    void OnDeleteElement();
    // Properties (2500): the attributes and the event handlers in a sheet;
    // OK writes the changed ones as one undo step.
    void OnElementProperties();
    // Page Break (32774) in place of the selection or at the caret.
    void OnPageBreak();
    // Create Division (32941) or Create Span (32942): the id and class
    // asked for (3698), then the selected text wrapped as one undo step.
    void OnCreateWrapper(bool division);
    // The upper-case tag of the selected element as the page last reported
    // it (the commands' states are greyed by it); empty without one.
    const QString& GetSelectedTag() const { return m_selectedTag; }

    // Where these commands reach other windows.
    // Edit of an element kind with a dialog of its own (upper-case tag:
    // "SCRIPT", "SELECT", "COMMENT"); the editor reads the selection itself.
    using ElementEditor = std::function<void(CViewDesign& view)>;
    void SetElementEditor(const QString& upperCaseTag, ElementEditor editor);
    // The formula editor for the image's formula file; true when it opened.
    using FormulaEditor = std::function<bool(const QString& imagePath, const QString& formulaPath)>;
    void SetFormulaEditor(FormulaEditor editor) { m_formulaEditor = std::move(editor); }
    // The templates document the element tools come from (by default the
    // application's "Templates.xml").
    using ToolTemplates = std::function<const XmlDocument*()>;
    void SetToolTemplates(ToolTemplates templates) { m_toolTemplates = std::move(templates); }

    // Style Sheets (32604): "Page Styles" on the page, in one editing scope.
    void EditStyleSheets();
    // Format (32940, F7): the style builder on the selected element, in one
    // editing scope whose OK is one undo step.
    void BuildStyle();
    // Every LINK of the page whose sheet came from the address takes the
    // sheet as the address now serves this view; the page's markup stays.
    void ReloadStyleLinks(const QUrl& url);

    // Details (59411): the glyphs and display switches, asked for and applied.
    void OnDetails();
    const DesignDetails& GetDetails() const { return m_details; }
    void SetDetails(const DesignDetails& details);

    // Where the view reports load progress (the frame's status bar).
    void SetProgressSink(std::function<void(int position, int total)> sink) { m_progress = std::move(sink); }

    // For tests: how long the view waits for the page's snapshot and journal.
    void SetPageTimeouts(int snapshotMs, int journalMs)
    {
        m_snapshotTimeoutMs = snapshotMs;
        m_journalTimeoutMs = journalMs;
    }

    // The top-level document has loaded.
    virtual void OnTopDocumentComplete(const QString& url);

    void OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel) override;
    void OnDocumentComplete(const QString& url) override;
    void OnProgressChange(int percent) override;
    void OnFilePrint() override;
    void OnFilePrintPreview() override;
    // The design view's own context menus; the engine's never shows here.
    bool OnShowContextMenu(ContextKind kind, const QPoint& globalPos) override;

private:
    // IDesignPagePort
    void FlushBridge() override;
    HtmlDocument TakeSnapshot() override;
    DesignSelection SelectionOf(const HtmlDocument& snapshot) const override;
    JournalResult ApplyJournal(const HtmlDocument& mirror) override;
    bool RollBack(HtmlDocument& mirror) override;
    void BlockInput(bool blocked) override;
    void PlaceCaret(const DesignCaret& caret) override;
    QString TakePendingEditTitle() override;

    void configure();
    // Runs a bridge call in the host's world; the answer, or an invalid
    // value when the page gave none in time.
    QVariant callBridge(const QString& script, int timeoutMs);
    void takeState(const QJsonObject& state);
    void noteEdit(const QString& kind);
    void onEditClosed();
    void runCommand(uint32_t id);
    void updateCommand(CCmdUI& ui);
    void print(bool preview);
    // Find: the text asked for, then its next place in the page selected.
    void findText();
    static QString titleOfEdit(const QString& kind);
    // How long the view lets a page event (a channel call, the engine's
    // context-menu request) finish before it asks the page anything: asked
    // at once, the page was measured to answer only after seconds.
    static constexpr int kAfterPageEventMs = 50;
    // The element commands' handlers (view_design_elements.cpp).
    void setupElementCommands();
    void onDoubleClicked(int element);
    // The folder of the page being edited: the course's current page, else
    // the page file's own.
    QString pageFolder();
    void updateElementCommand(CCmdUI& ui);

    DesignUndoStack m_history;
    DesignEditingScope m_scope{*this, m_history};
    std::unique_ptr<CDesignTableCommands> m_tableCommands;
    std::unique_ptr<CInsertCommands> m_insertCommands;
    CDesignBridge* m_bridge = nullptr;
    QWebChannel* m_channel = nullptr;
    bool m_configured = false;
    bool m_designMode = false;
    bool m_dirty = false;
    // Kept as long as the view, never in the profile.
    DesignDetails m_details;
    bool m_syncPosted = false;
    QString m_pendingEdit;
    QHash<QString, bool> m_states;
    QHash<QString, bool> m_enabled;
    bool m_inFormControl = false;
    QStringList m_classList;
    // The current element by its number in the page's snapshots (0: none).
    int m_currentElement = 0;
    QString m_selectedTag;
    QHash<QString, ElementEditor> m_elementEditors;
    FormulaEditor m_formulaEditor;
    ToolTemplates m_toolTemplates;
    QString m_findText;
    QString m_replaceText;
    std::function<void(int, int)> m_progress;
    int m_snapshotTimeoutMs = 5000;
    int m_journalTimeoutMs = 5000;
};
