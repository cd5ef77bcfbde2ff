#pragma once

// Fills the touch tree of the contents or of the index from the chosen
// book, and finds rows by topic name or page path. The trees are models
// without a window, so all of this is tested without a display.

#include "framework/xml/xml_dom.h"

#include <QString>

class CHelpPackage;
class CTouchTreeModel;
class CBaseTreeItem;

namespace HelpRows {

// The book's "content" items as rows (CHelpTreeItem), appended to the tree.
void LoadContents(CTouchTreeModel& tree, const CHelpPackage& package);
// The book's "index" items as rows (CIndexItem), the tree emptied first.
void LoadIndex(CTouchTreeModel& tree, const CHelpPackage& package);

// Selects the first row whose topic name is the name, compared without
// regard to case, with its ancestors expanded. True also when that row is
// the selected one already (then nothing changes); false for an empty name
// or when no row has it.
bool SelectTopicFile(CTouchTreeModel& tree, const QString& name);
// The same with the rows' page paths; backslashes count as slashes.
bool SelectPagePath(CTouchTreeModel& tree, const QString& address);

CBaseTreeItem* Row(const CTouchTreeModel& tree, int index);

} // namespace HelpRows
