#pragma once

// The design view's page tools: the DOM explorer (32799), element and
// comment editing in the quick edit dialog, and the ActiveX element
// commands. Each works on the view's editing scope; the view registers them
// with AddPageToolCommands.

#include <cstdint>

class CViewDesign;

inline constexpr uint32_t ID_DOM_EXPLORER = 32799;

// The commands above as handlers of the view, enabled while it designs a
// page that no other command holds.
void AddPageToolCommands(CViewDesign& view);

// Runs the DOM explorer on the view's page; nothing when the page takes no
// scope now.
void RunDomExplorer(CViewDesign& view);
