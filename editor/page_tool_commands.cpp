#include "editor/page_tool_commands.h"

#include "editor/design/design_page_state.h"
#include "editor/dom_edit_dlg.h"
#include "editor/view_design.h"
#include "platform/webview/web_host_page.h"

#include <QWebEngineScript>

namespace {

// Scrolls the page to the element of the open scope's mirror.
void revealInPage(CViewDesign& view, const HtmlElement& element)
{
    const int number = DesignCaret::numberOf(view.Scope().Mirror(), element);
    if (number > 0 && view.page())
        view.page()->runJavaScript(QStringLiteral("window.__tsyDesign && window.__tsyDesign.reveal(%1);").arg(number),
                                   QWebEngineScript::ApplicationWorld);
}

} // namespace

void RunDomExplorer(CViewDesign& view)
{
    if (!view.IsDesignMode() || view.IsHeld())
        return;
    CDomEditDlg dialog(view.Scope(), [&view](const HtmlElement& element) { revealInPage(view, element); }, &view);
    if (!dialog.OpenSession())
        return;
    dialog.DoModal();
}

void AddPageToolCommands(CViewDesign& view)
{
    const auto enableWhileDesigning = [&view](CCmdUI& ui) { ui.Enable(view.IsDesignMode() && !view.IsHeld()); };
    view.OnCommand(ID_DOM_EXPLORER, [&view] { RunDomExplorer(view); });
    view.OnUpdateCommand(ID_DOM_EXPLORER, enableWhileDesigning);
}
