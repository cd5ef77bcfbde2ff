#pragma once

// The design view's page tools: the DOM explorer (32799), element and
// comment editing in the quick edit dialog, and the ActiveX element
// commands. Each works on the view's editing scope; the view registers them
// with AddPageToolCommands.

#include <cstdint>

class CViewDesign;
class HtmlElement;
class IEditingScope;
class QWidget;

inline constexpr uint32_t ID_DOM_EXPLORER = 32799;
inline constexpr uint32_t ID_EDIT_ELEMENT_HTML = 32794;
inline constexpr uint32_t ID_INSERT_COMMENT = 2213;
inline constexpr uint32_t ID_EDIT_COMMENT = 32809;
inline constexpr uint32_t ID_INSERT_ACTIVEX = 2215;
inline constexpr uint32_t ID_OBJECT_PROPERTIES = 32802;
// A control that cannot be made: its class or its server file is gone.
inline constexpr uint32_t IDS_CONTROL_NOT_CREATED = 843;

// The commands above as handlers of the view, enabled while it designs a
// page that no other command holds.
void AddPageToolCommands(CViewDesign& view);

// Runs the DOM explorer on the view's page; nothing when the page takes no
// scope now.
void RunDomExplorer(CViewDesign& view);

// Edit HTML: the selected element's outer HTML (the element holding the
// caret when nothing is selected) in the quick edit dialog; on OK the text
// replaces the element as one undo step. True when the page took it.
bool EditSelectedElementHtml(CViewDesign& view);

// A comment of the open scope's mirror (a comment node, or a COMMENT
// element) edited in the quick edit dialog; on OK its text is replaced as
// one unit of that scope. True when the page took the change; false for
// anything that is no comment, for Cancel and for a refused unit.
bool EditComment(IEditingScope& scope, const HtmlElement& comment, QWidget* parent);

// Edit of the comment context menu: the COMMENT element the menu was opened
// for, as EditComment does. False for any other element.
bool EditCurrentComment(CViewDesign& view);

// Comment: a new comment, its text asked for (empty at first), at the caret
// (the start of a text selection) as one undo step; nothing when the caret
// is not inside the page's editable content, and nothing on Cancel.
bool InsertComment(CViewDesign& view);

// ActiveX Element: a control chosen in the insert dialog, inserted as an
// empty object element of its class at the default size in a paragraph of
// its own, in place of the selection, as one undo step. A control that
// cannot be made is told and nothing goes in.
bool InsertActiveXControl(CViewDesign& view);

// Properties of the selected object element: its attributes and events in
// the ActiveX Properties dialog; on OK the changed rows are written as one
// undo step. Nothing for any other element. True when the page took a change.
bool EditObjectProperties(CViewDesign& view);
