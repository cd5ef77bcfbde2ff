/*
 * Drives an HTML page in a web view as a design editor through a script bridge reached over a web
 * channel. Edits the person makes in the page arrive as bridge signals and collect in a pending
 * edit title until a snapshot of the page closes them as an undo step. Commands run either through
 * the engine's exec call or as units of the edit scope. configure must run before any script call
 * or channel use, so every entry point that talks to the page calls it first. Calls that need an
 * answer wait in a nested event loop that skips user input.
 */
#include "editor/view_design.h"

#include "editor/css/css_sheet_encoding.h"
#include "editor/css/ui/css_edit_dlg.h"
#include "editor/css/ui/style_builder_commands.h"
#include "editor/design/class_format.h"
#include "editor/design/design_glyphs.h"
#include "editor/design/design_commands.h"
#include "editor/design/page_title.h"
#include "editor/design/selection_markup.h"
#include "editor/design/text_replace.h"
#include "editor/design_bridge.h"
#include "editor/design_css_host.h"
#include "editor/design_table_commands.h"
#include "editor/editor_ids.h"
#include "editor/insert_commands.h"
#include "editor/page_navigation.h"
#include "editor/page_tool_commands.h"
#include "editor/select_glyphs_dlg.h"
#include "editor/the_app.h"
#include "framework/html/html_document_text.h"
#include "framework/html/html_helpers.h"
#include "framework/html/live/html_print_commands.h"
#include "framework/html/live/html_view_text.h"
#include "controls/widgets/line_input_dlg.h"
#include "framework/widgets/undo_history_popup.h"
#include "platform/classlib/font_dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/webview/live_document.h"
#include "platform/webview/web_host_page.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcViewDesign, "tessaly.editor.design")

namespace {

// The bridge script is compiled into the resources; when it is missing a warning is logged and an
// empty script is installed, so no window.__tsyDesign appears and the guarded calls below do
// nothing.
QString designBridgeScript()
{
    QFile file(QStringLiteral(":/editor/design_bridge.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcViewDesign) << "The design bridge script is missing";
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QString jsString(const QString& text)
{
    // A one-element JSON array gives a quoted, escaped JavaScript string literal once the brackets
    // are cut off: the text ab becomes ["ab"] and then "ab".
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// The bridge's arguments for the Details: frames, glyph sheet, visibility.
QString detailsArguments(const DesignDetails& details)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // For example, zero borders shown and visibility ignored give: true, "<glyph sheet>", false.
    return QStringLiteral("%1, %2, %3")
        .arg(flag(details.showZeroBorders), jsString(GlyphStyleSheet(details.glyphFlags)), flag(details.respectVisibility));
}

} // namespace

CViewDesign::CViewDesign(QWidget* parent)
    : CHtmlView(parent)
{
    setObjectName(QStringLiteral("ViewDesign"));
    m_bridge = new CDesignBridge(this);
    connect(m_bridge, &CDesignBridge::EditStarted, this, [this](const QString& kind) { noteEdit(kind); });
    connect(m_bridge, &CDesignBridge::EditClosed, this, [this](const QString& kind) {
        noteEdit(kind);
        onEditClosed();
    });
    connect(m_bridge, &CDesignBridge::StateReported, this, [this](const QString& json) {
        takeState(QJsonDocument::fromJson(json.toUtf8()).object());
    });
    // Posted: the page waits for nothing, and the undo's own waits do not
    // run inside the channel's delivery.
    connect(m_bridge, &CDesignBridge::CommandAsked, this, [this](const QString& name) {
        // Any name other than undo or redo is dropped.
        const CommandId id = name == u"undo" ? ID_EDIT_UNDO_DESIGN : name == u"redo" ? ID_EDIT_REDO_DESIGN : 0;
        if (id)
            QTimer::singleShot(kAfterPageEventMs, this, [this, id] { runCommand(id); });
    });

    // The command map: engine commands, our undo, the engine ranges and the
    // block formats. Cut, copy and paste are the host view's own.
    for (const uint32_t id : {32835u, 32834u, 32808u, 32825u, 32826u, 32828u, 32827u, 32833u, 32937u, 32831u, 32807u,
                              32832u, 32943u, 57659u, 57660u, 57658u, 57652u, 57657u, 32806u, 32822u}) {
        // Each listed id runs through runCommand, which looks it up in the design command table,
        // and gets its enabled and checked state from updateCommand.
        OnCommand(id, [this, id] { runCommand(id); });
        OnUpdateCommand(id, [this](CCmdUI& ui) { updateCommand(ui); });
    }
    connect(m_bridge, &CDesignBridge::DoubleClicked, this, [this](int element) {
        QTimer::singleShot(kAfterPageEventMs, this, [this, element] { onDoubleClicked(element); });
    });
    OnCommand(ID_DESIGN_DETAILS, [this] { OnDetails(); });
    m_insertCommands = std::make_unique<CInsertCommands>(*this);
    m_insertCommands->Register(*this);
    OnCommand(ID_STYLE_SHEETS, [this] { EditStyleSheets(); });
    OnCommand(ID_BUILD_STYLE, [this] { BuildStyle(); });
    AddPageToolCommands(*this);
    m_tableCommands = std::make_unique<CDesignTableCommands>(*this);
    setupElementCommands();
    // These two ranges run through runCommand as well but get no update handler here.
    OnCommandRange(2150, 2159, [this](CommandId id) { runCommand(id); });
    OnCommandRange(2168, 2191, [this](CommandId id) { runCommand(id); });
    OnCommandRange(kFirstBlockFormatCommand, kLastBlockFormatCommand, [this](CommandId id) { runCommand(id); });
    OnUpdateCommandRange(kFirstBlockFormatCommand, kLastBlockFormatCommand, [this](CCmdUI& ui) { updateCommand(ui); });
    OnCommandRange(kFirstClassFormatCommand, kLastClassFormatCommand, [this](CommandId id) {
        // Index 0 stands for no class: it passes an empty entry and never reads the list. Any
        // other index past the end of the list is ignored.
        const int index = int(id - kFirstClassFormatCommand);
        if (index > 0 && index >= m_classList.size())
            return;
        const QString entry = index > 0 ? m_classList.at(index) : QString();
        // Holding Shift passes add as true to ApplyClassFormat.
        const bool add = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        if (!m_scope.Begin())
            return;
        // The selected control, or the element that holds the selection or the caret.
        HtmlElement element = SelectedElementOf(m_scope.Selection(), true);
        // The formatting runs as one undo unit of the scope, and only when an element was found;
        // End closes the scope on both paths.
        if (element)
            m_scope.Unit(LoadResourceString(IDS_UNDO_FORMATTING),
                         [&](HtmlDocument&) { ApplyClassFormat(element, index, entry, add); });
        m_scope.End();
    });
}

CViewDesign::~CViewDesign() = default;

HtmlElement CViewDesign::GetCurrentTableCell()
{
    return m_tableCommands->GetCurrentTableCell();
}

QString CViewDesign::CreateUniqueId(const QString& prefix)
{
    return m_tableCommands->CreateUniqueId(prefix);
}

void CViewDesign::EditSelectElement(HtmlElement element)
{
    m_tableCommands->EditSelectElement(std::move(element));
}

// Runs once. It turns the page's own scripts off, allows remote content and file links, and
// registers the bridge object as tsyDesign on the channel before adding the bridge script.
void CViewDesign::configure()
{
    if (m_configured)
        return;
    m_configured = true;
    SetPageScriptsEnabled(false);
    SetRemoteContentAllowed(true);
    SetFileLinksAllowed(true);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("tsyDesign"), m_bridge);
    SetApplicationChannel(m_channel);
    AddApplicationScript(QStringLiteral("tessaly-design"), designBridgeScript());
}

QVariant CViewDesign::callBridge(const QString& script, int timeoutMs)
{
    configure();
    // The shared state outlives this call, so an answer that arrives after the wait has given up
    // still writes into live memory.
    auto state = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    // The guard makes the call yield null instead of failing when the bridge has not been
    // installed in the page.
    page()->runJavaScript(QStringLiteral("window.__tsyDesign ? (%1) : null;").arg(script),
                          QWebEngineScript::ApplicationWorld, [state](const QVariant& value) {
                              state->second = value;
                              state->first = true;
                          });
    // With a timeout of 0 or less there is no wait, and the result is an empty QVariant unless the
    // answer has already come.
    if (!state->first && timeoutMs > 0) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (state->first)
                loop.quit();
        });
        // The answer is polled every 5 ms, and the single-shot timer ends the wait after
        // timeoutMs. A timed-out call returns an empty QVariant, which reads as false, 0 or an
        // empty string.
        poll.start(5);
        timer.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return state->first ? state->second : QVariant();
}

// --- Editing mode ---

void CViewDesign::EnterDesignMode()
{
    configure();
    m_designMode = true;
    // The current Details go along, so the page starts with the right frames, glyph sheet and
    // visibility.
    page()->runJavaScript(QStringLiteral("window.__tsyDesign && window.__tsyDesign.enter(%1);").arg(detailsArguments(m_details)),
                          QWebEngineScript::ApplicationWorld);
}

void CViewDesign::LeaveDesignMode()
{
    configure();
    m_designMode = false;
    page()->runJavaScript(QStringLiteral("window.__tsyDesign && window.__tsyDesign.leave();"),
                          QWebEngineScript::ApplicationWorld);
}

void CViewDesign::OnTopDocumentComplete(const QString& url)
{
    // A new document: a new history, whose first state the page gives.
    m_pendingEdit.clear();
    m_history.Reset(DesignPageState());
    // A dirty mark set before the load survives the history reset; a blank page clears it both
    // here and in the history.
    if (m_dirty)
        m_history.SetDirty(true);
    if (url.compare(QStringLiteral("about:blank"), Qt::CaseInsensitive) == 0) {
        m_dirty = false;
        m_history.SetDirty(false);
        return;
    }
    EnterDesignMode();
    QPointer<CViewDesign> self(this);
    RequestSnapshot(World::Application, [self](HtmlDocument document) {
        // The page's snapshot becomes the history's first state only if no undo or redo step was
        // taken while it was being made.
        if (self && !document.isNull() && self->m_history.UndoCount() == 0 && self->m_history.RedoCount() == 0)
            self->m_history.Adopt(DesignPageState::of(document));
    });
}

void CViewDesign::OnDocumentComplete(const QString& url)
{
    CHtmlView::OnDocumentComplete(url);
    OnTopDocumentComplete(url);
}

void CViewDesign::OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel)
{
    // A refused navigation is cancelled before anything else, so design mode stays as it was.
    if (RefusePageNavigation(url)) {
        cancel = true;
        return;
    }
    // Editing returns when the new top-level document has loaded.
    if (mainFrame && !programInitiated && m_designMode)
        LeaveDesignMode();
}

void CViewDesign::OnProgressChange(int percent)
{
    if (m_progress)
        m_progress(percent, percent >= 100 ? -1 : 100);
}

// --- The page ---

bool CViewDesign::IsModified() const
{
    // An edit the engine made that is not yet an undo step also counts as a change.
    return m_history.IsModified() || !m_pendingEdit.isEmpty();
}

void CViewDesign::SetDirty(bool dirty)
{
    m_dirty = dirty;
    // Clearing the dirty mark also drops the pending edit, so an edit still waiting to become a
    // step does not keep the page modified.
    if (!dirty)
        m_pendingEdit.clear();
    m_history.SetDirty(dirty);
}

void CViewDesign::NavigateTo(const QString& url)
{
    configure();
    // An empty URL loads about:blank, which OnTopDocumentComplete treats as a clean, empty page.
    Navigate(url.isEmpty() ? QStringLiteral("about:blank") : url);
}

void CViewDesign::LoadPageText(const QString& text, const QString& pagePath)
{
    configure();
    HtmlLoadFromText(*this, text, pagePath);
}

void CViewDesign::ClearPage()
{
    NavigateTo(QString());
    m_pendingEdit.clear();
    m_history.Reset(DesignPageState());
    // Waits up to 5 seconds for the blank page to finish loading.
    WaitForDocumentComplete(5000);
}

QString CViewDesign::WaitAndGetHtml()
{
    configure();
    WaitForDocumentComplete(5000);
    const HtmlDocument page = m_scope.CurrentPage();
    QString text;
    HtmlGetDocumentHtml(page, text);
    return text;
}

bool CViewDesign::SaveToFile(const QString& path)
{
    configure();
    // Saving is refused while an edit scope is open.
    if (m_scope.InScope())
        return false;
    HtmlDocument page = m_scope.CurrentPage();
    if (page.isNull()) {
        AfxMessageBox(IDS_PAGE_NOT_READ, MB_OK | MB_ICONEXCLAMATION, {path});
        return false;
    }
    if (!HtmlSaveToFile(page, path))
        return false;
    // Only a successful write clears the dirty mark and the pending edit.
    SetDirty(false);
    return true;
}

uint32_t CViewDesign::GetCodePage()
{
    return HtmlGetCodePage(*this);
}

bool CViewDesign::SetPageTitle(const QString& title)
{
    // True only when the scope reports the title change as Applied.
    return m_scope.RunCommand(LoadResourceString(IDS_UNDO_PAGE_TITLE),
                              [&](HtmlDocument& document) { ApplyPageTitle(document, title); })
           == UnitOutcome::Applied;
}

// --- Editing ---

HtmlElement CViewDesign::GetSelectedElement(bool allowCaret)
{
    return ::GetSelectedElement(m_scope, allowCaret);
}

QString CViewDesign::SelectionFontFamily()
{
    // Empty when the page is held, outside design mode, or when the bridge gives no answer in
    // time.
    if (IsHeld() || !m_designMode)
        return QString();
    // A caret inside a text node is taken to its parent element, whose computed font-family is
    // returned.
    return callBridge(QStringLiteral("(function () { var s = getSelection(); if (!s.rangeCount) return '';"
                                     " var n = s.getRangeAt(0).startContainer;"
                                     " if (n.nodeType !== 1) n = n.parentElement;"
                                     " return n ? getComputedStyle(n).fontFamily : ''; })()"),
                      m_journalTimeoutMs)
        .toString();
}

bool CViewDesign::IsSelectionEmpty()
{
    return ::IsSelectionEmpty(m_scope);
}

bool CViewDesign::InsertHtmlAtSelection(const QString& html, uint32_t titleId)
{
    return ::InsertHtmlAtSelection(m_scope, html, LoadResourceString(titleId != 0 ? titleId : IDS_UNDO_INSERT));
}

bool CViewDesign::WrapSelection(const QString& tag, const QString& id, const QString& className)
{
    return ::WrapSelection(m_scope, tag, id, className, LoadResourceString(IDS_UNDO_FORMATTING));
}

bool CViewDesign::ExecEngineCommand(const QString& name, const QString& argument, const QString& title)
{
    return ExecEngineCommands({{name, argument}}, title);
}

bool CViewDesign::ExecEngineCommands(const QList<QPair<QString, QString>>& commands, const QString& title)
{
    if (IsHeld() || !m_designMode || commands.isEmpty())
        return false;
    // What the person typed before is a step of its own; the command is the next.
    if (m_scope.CurrentPage().isNull())
        return false;
    QJsonArray list;
    for (const auto& [name, argument] : commands)
        list.append(QJsonArray{name, argument});
    const bool done = callBridge(QStringLiteral("window.__tsyDesign.exec(%1)")
                                     .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))),
                                 m_journalTimeoutMs)
                          .toBool();
    // The step title is set whether or not the engine reported success, because a partial change
    // is still an edit.
    m_pendingEdit = title.isEmpty() ? LoadResourceString(IDS_UNDO_FORMATTING) : title;
    // Whatever of it the engine did is the step.
    m_scope.CurrentPage();
    return done;
}

void CViewDesign::OnHyperlink()
{
    if (IsHeld() || !m_designMode)
        return;
    QString address = QStringLiteral("https://");
    if (!ShowLineInputDialog(0, IDS_HYPERLINK_ADDRESS, address, this) || address.trimmed().isEmpty())
        return;
    ExecEngineCommand(QStringLiteral("createLink"), address.trimmed(), LoadResourceString(IDS_UNDO_INSERT));
}

void CViewDesign::OnFont()
{
    if (IsHeld() || !m_designMode)
        return;
    FontRequest request;
    QFont font = request.initial;
    if (!AskFont(this, request, font))
        return;
    // The engine's seven sizes, by the points asked for.
    const double points = font.pointSizeF();
    // For example, 11 points gives size 3, 20 points gives 6 and 30 points gives 7.
    const int size = points <= 8 ? 1 : points <= 10 ? 2 : points <= 12 ? 3 : points <= 14 ? 4 : points <= 18 ? 5
                                                                                          : points <= 24 ? 6 : 7;
    // styleWithCSS comes first, so the engine writes the font settings as CSS styles.
    QList<QPair<QString, QString>> commands{{QStringLiteral("styleWithCSS"), QStringLiteral("true")},
                                            {QStringLiteral("fontName"), font.family()},
                                            {QStringLiteral("fontSize"), QString::number(size)}};
    for (const auto& [on, name] : {std::pair{font.bold(), "bold"}, std::pair{font.italic(), "italic"},
                                   std::pair{font.underline(), "underline"}}) {
        // Bold, italic and underline toggle in the engine, so each is sent only when the chosen
        // state differs from the selection's present state.
        if (on != CommandState(QString::fromLatin1(name)))
            commands.append({QString::fromLatin1(name), QString()});
    }
    ExecEngineCommands(commands, LoadResourceString(IDS_UNDO_FORMATTING));
}

int CViewDesign::ShowUndoHistory(QPoint screenPoint, bool undo)
{
    if (IsHeld())
        return 0;
    // An open edit of the engine is the newest step.
    if (!m_pendingEdit.isEmpty() && m_scope.CurrentPage().isNull())
        return 0;
    CUndoHistoryPopup popup;
    popup.SetItems(undo ? m_history.UndoTitles() : m_history.RedoTitles());
    const int steps = popup.TrackPopup(screenPoint, window(), undo ? IDS_UNDO_ONE : IDS_REDO_ONE);
    if (steps <= 0)
        return 0;
    // Returns the number of steps undone or redone, or 0 when the popup was dismissed or the scope
    // failed.
    return (undo ? m_scope.Undo(steps) : m_scope.Redo(steps)) ? steps : 0;
}

void CViewDesign::runCommand(uint32_t id)
{
    const DesignCommand command = FindDesignCommand(id);
    switch (command.kind) {
    case DesignCommandKind::Undo:
        m_scope.Undo(1);
        return;
    case DesignCommandKind::Redo:
        m_scope.Redo(1);
        return;
    case DesignCommandKind::HostAction:
        // Select All is skipped while the page is held.
        if (command.action == DesignHostAction::SelectAll && !IsHeld())
            page()->triggerAction(QWebEnginePage::SelectAll);
        return;
    case DesignCommandKind::ExecCommand:
    case DesignCommandKind::FormatBlock:
        // The undo title depends on the command's insertion flag: Insert when it is set,
        // Formatting otherwise.
        ExecEngineCommand(command.name, command.argument,
                          LoadResourceString(command.insertion ? IDS_UNDO_INSERT : IDS_UNDO_FORMATTING));
        return;
    case DesignCommandKind::InsertHtml:
        ExecEngineCommand(command.name, command.argument, LoadResourceString(IDS_UNDO_INSERT));
        return;
    case DesignCommandKind::Dialog:
        if (command.dialog == DesignDialog::Find)
            findText();
        else if (command.dialog == DesignDialog::Hyperlink)
            OnHyperlink();
        else if (command.dialog == DesignDialog::Font)
            OnFont();
        else if (command.dialog == DesignDialog::Replace)
            OnReplace();
        return;
    case DesignCommandKind::NoOp:
        return;
    }
}

void CViewDesign::SetDetails(const DesignDetails& details)
{
    m_details = details;
    // Outside design mode the Details are only stored; EnterDesignMode sends them later.
    if (!m_designMode)
        return;
    callBridge(QStringLiteral("window.__tsyDesign.details(%1)").arg(detailsArguments(details)), m_journalTimeoutMs);
}

void CViewDesign::EditStyleSheets()
{
    if (!m_designMode || IsHeld())
        return;
    CTheApp* app = GetTheApp();
    // Without an application the host gets a null document.
    CDesignCssHost host(*this, app ? app->GetTheDoc() : nullptr);
    EditPageStyles(host, this);
}

void CViewDesign::BuildStyle()
{
    if (!m_designMode || IsHeld())
        return;
    CTheApp* app = GetTheApp();
    CDesignCssHost host(*this, app ? app->GetTheDoc() : nullptr);
    ::BuildStyle(host, this);
}

void CViewDesign::ReloadStyleLinks(const QUrl& url)
{
    // The sheet's bytes come through the same page roots the viewer serves; an unresolved URL
    // changes nothing.
    const PageReply served = PageRoots::instance().resolve(url, viewer());
    if (!served.ok)
        return;
    // The encoding is detected from the bytes themselves before they are decoded.
    const QString text = CssSheetEncoding::Detect(served.bytes).decode(served.bytes);
    // The rules of the LINK's own sheet are replaced through the style
    // object model: the element, and so the page's markup and the mirror,
    // stay as they are. A sheet of another origin cannot be reached so; it
    // shows the text at the next load of the page.
    static const QString script = QStringLiteral(
        "(function (url, text) {"
        "  var target = new URL(url).href, count = 0;"
        "  document.querySelectorAll('link').forEach(function (link) {"
        "    if (!link.sheet || link.href !== target) return;"
        "    try {"
        "      var fresh = new CSSStyleSheet({ baseURL: target });"
        "      fresh.replaceSync(text);"
        "      var sheet = link.sheet;"
        "      while (sheet.cssRules.length) sheet.deleteRule(0);"
        "      for (var i = 0; i < fresh.cssRules.length; i++) sheet.insertRule(fresh.cssRules[i].cssText, i);"
        "      count++;"
        "    } catch (x) {}"
        "  });"
        "  return count;"
        "})(%1, %2)");
    configure();
    page()->runJavaScript(script.arg(jsString(url.toString(QUrl::FullyEncoded)), jsString(text)),
                          QWebEngineScript::ApplicationWorld);
}

void CViewDesign::OnDetails()
{
    CSelectGlyphsDlg dialog(m_details, this);
    // The Details change only when the dialog closes with OK.
    if (dialog.DoModal() == IDOK)
        SetDetails(dialog.GetDetails());
}

void CViewDesign::OnReplace()
{
    if (IsHeld() || !m_designMode)
        return;
    QString find = m_findText;
    // The last texts are offered again; an empty search or a cancel stops, but an empty
    // replacement is accepted.
    if (!ShowLineInputDialog(0, IDS_FIND_WHAT, find, this) || find.isEmpty())
        return;
    m_findText = find;
    QString replacement = m_replaceText;
    if (!ShowLineInputDialog(0, IDS_REPLACE_WITH, replacement, this))
        return;
    m_replaceText = replacement;
    int replaced = 0;
    // All replacements form one undo unit; when nothing matched, the person is told which text was
    // not found.
    m_scope.RunCommand(LoadResourceString(IDS_UNDO_REPLACE),
                       [&](HtmlDocument& document) { replaced = ReplaceAllText(document, find, replacement); });
    if (replaced == 0)
        AfxMessageBox(IDS_TEXT_NOT_FOUND, MB_OK | MB_ICONINFORMATION, {find});
}

void CViewDesign::findText()
{
    if (IsHeld() || !m_designMode)
        return;
    QString text = m_findText;
    if (!ShowLineInputDialog(0, IDS_FIND_WHAT, text, this) || text.isEmpty())
        return;
    m_findText = text;
    // From the selection on, case ignored, round the end of the page.
    if (!callBridge(QStringLiteral("window.find(%1, false, false, true)").arg(jsString(text)), m_journalTimeoutMs).toBool())
        AfxMessageBox(IDS_TEXT_NOT_FOUND, MB_OK | MB_ICONINFORMATION, {text});
}

void CViewDesign::updateCommand(CCmdUI& ui)
{
    const DesignCommand command = FindDesignCommand(ui.m_nID);
    // While the page is held, every design command is disabled.
    if (IsHeld()) {
        ui.Enable(false);
        return;
    }
    switch (command.kind) {
    case DesignCommandKind::Dialog:
        ui.Enable(m_designMode);
        return;
    case DesignCommandKind::Undo:
        // Undo is enabled by a pending edit as well; redo needs recorded redo steps and no pending
        // edit.
        ui.Enable(m_history.UndoCount() > 0 || !m_pendingEdit.isEmpty());
        return;
    case DesignCommandKind::Redo:
        ui.Enable(m_history.RedoCount() > 0 && m_pendingEdit.isEmpty());
        return;
    case DesignCommandKind::ExecCommand:
    case DesignCommandKind::FormatBlock:
        if (command.updateFromEngine) {
            // An engine command stays enabled while its state is on, even when the engine reports
            // it as not enabled, so an applied format can still be toggled off.
            ui.Enable(m_designMode && (CommandEnabled(command.name) || CommandState(command.name)));
            if (command.checkBox)
                ui.SetCheck(CommandState(command.name) ? 1 : 0);
            return;
        }
        ui.Enable(m_designMode);
        return;
    default:
        ui.Enable(m_designMode);
        return;
    }
}

void CViewDesign::takeState(const QJsonObject& state)
{
    // Each report replaces the previous state in full; the element's tag is upper-cased, so "p"
    // becomes "P".
    m_states.clear();
    m_enabled.clear();
    const QJsonObject states = state.value(QStringLiteral("states")).toObject();
    for (auto it = states.begin(); it != states.end(); ++it)
        m_states.insert(it.key(), it.value().toBool());
    const QJsonObject enabled = state.value(QStringLiteral("enabled")).toObject();
    for (auto it = enabled.begin(); it != enabled.end(); ++it)
        m_enabled.insert(it.key(), it.value().toBool());
    m_selectedTag = state.value(QStringLiteral("element")).toString().toUpper();
    m_inFormControl = state.value(QStringLiteral("inFormControl")).toBool();
}

QString CViewDesign::titleOfEdit(const QString& kind)
{
    if (kind == u"paste")
        return LoadResourceString(IDS_UNDO_PASTE);
    if (kind == u"cut")
        return LoadResourceString(IDS_UNDO_CUT);
    if (kind == u"drag")
        return LoadResourceString(IDS_UNDO_MOVE);
    if (kind == u"format")
        return LoadResourceString(IDS_UNDO_FORMATTING);
    return LoadResourceString(IDS_UNDO_TYPING);
}

void CViewDesign::noteEdit(const QString& kind)
{
    // The first kind wins until the title is taken: typing followed by a paste stays titled as
    // typing.
    if (m_pendingEdit.isEmpty())
        m_pendingEdit = titleOfEdit(kind);
}

void CViewDesign::onEditClosed()
{
    // The step closes with a snapshot, taken when nothing holds the page
    // (a scope or a wait takes the edit in itself).
    if (m_syncPosted)
        return;
    // Several edit closes in one event-loop turn post a single snapshot.
    m_syncPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_syncPosted = false;
        // By the time the posted call runs, a scope or wait may already have taken the edit, in
        // which case nothing is left to do.
        if (!IsHeld() && !m_pendingEdit.isEmpty())
            m_scope.CurrentPage();
    });
}

// --- IDesignPagePort ---

void CViewDesign::FlushBridge()
{
    // The answer is a JSON object whose edit, state and current keys are each optional; an empty
    // or timed-out answer changes nothing.
    const QVariant answer = callBridge(QStringLiteral("window.__tsyDesign.flush()"), m_snapshotTimeoutMs);
    const QJsonObject flushed = QJsonDocument::fromJson(answer.toString().toUtf8()).object();
    const QString edit = flushed.value(QStringLiteral("edit")).toString();
    if (!edit.isEmpty())
        noteEdit(edit);
    if (flushed.contains(QStringLiteral("state")))
        takeState(flushed.value(QStringLiteral("state")).toObject());
    if (flushed.contains(QStringLiteral("current")))
        m_currentElement = flushed.value(QStringLiteral("current")).toInt();
}

HtmlDocument CViewDesign::TakeSnapshot()
{
    configure();
    return WaitForSnapshot(World::Application, m_snapshotTimeoutMs);
}

DesignSelection CViewDesign::SelectionOf(const HtmlDocument& snapshot) const
{
    DesignSelection selection;
    const std::optional<LiveSelection> live = LiveDocument::selection(snapshot);
    if (!live)
        return selection;
    // A negative selection type from HtmlGetSelectionType is stored as 0.
    selection.type = qMax(0, HtmlGetSelectionType(live->type));
    selection.startElement = LiveDocument::elementByNumber(snapshot, live->startElement);
    selection.startOffset = live->startOffset;
    selection.endElement = LiveDocument::elementByNumber(snapshot, live->endElement);
    selection.endOffset = live->endOffset;
    selection.control = live->control;
    return selection;
}

IDesignPagePort::JournalResult CViewDesign::ApplyJournal(const HtmlDocument& mirror)
{
    // Same wait as callBridge: a shared flag pair, 5 ms polling, and a give-up after the journal
    // timeout.
    auto state = std::make_shared<std::pair<bool, bool>>(false, false);
    CHtmlView::ApplyJournal(mirror, [state](bool applied) {
        state->second = applied;
        state->first = true;
    });
    if (!state->first && m_journalTimeoutMs > 0) {
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (state->first)
                loop.quit();
        });
        QTimer::singleShot(m_journalTimeoutMs, &loop, &QEventLoop::quit);
        poll.start(5);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // There are three outcomes: no answer in time, applied, or refused by the page.
    if (!state->first)
        return JournalResult::TimedOut;
    return state->second ? JournalResult::Applied : JournalResult::Refused;
}

bool CViewDesign::RollBack(HtmlDocument& mirror)
{
    return LiveDocument::rollback(mirror);
}

void CViewDesign::BlockInput(bool blocked)
{
    // Both the widget and the page script are held, so neither mouse nor keyboard input nor the
    // bridge's own edits reach the page.
    if (QWebEngineView* view = webView())
        view->setEnabled(!blocked);
    page()->runJavaScript(QStringLiteral("window.__tsyDesign && window.__tsyDesign.hold(%1);")
                              .arg(blocked ? QStringLiteral("true") : QStringLiteral("false")),
                          QWebEngineScript::ApplicationWorld);
}

void CViewDesign::PlaceCaret(const DesignCaret& caret)
{
    page()->runJavaScript(QStringLiteral("window.__tsyDesign && window.__tsyDesign.caret(%1, %2, %3, %4, %5);")
                              .arg(caret.startElement)
                              .arg(caret.startOffset)
                              .arg(caret.endElement)
                              .arg(caret.endOffset)
                              .arg(caret.control),
                          QWebEngineScript::ApplicationWorld);
}

QString CViewDesign::TakePendingEditTitle()
{
    // Hands the title to the caller and leaves no pending edit behind.
    return std::exchange(m_pendingEdit, QString());
}

// --- Printing: the page without the design-time style sheets ---

void CViewDesign::print(bool preview)
{
    // The design decorations are turned off for the print and turned back on afterwards, each call
    // waiting up to one second.
    callBridge(QStringLiteral("window.__tsyDesign.decor(false)"), 1000);
    ExecPrint(*this, preview ? OLECMDID_PRINTPREVIEW : OLECMDID_PRINT);
    callBridge(QStringLiteral("window.__tsyDesign.decor(true)"), 1000);
}

void CViewDesign::OnFilePrint()
{
    print(false);
}

void CViewDesign::OnFilePrintPreview()
{
    print(true);
}
