/*
 * Gives every IGridNotifier hook its default: each question answers true and each notice does
 * nothing, so an owner overrides only the hooks it needs.
 */
#include "controls/grid/grid_notifier.h"

bool IGridNotifier::CanLeaveCell(int, int) { return true; }
void IGridNotifier::OnFocusCellChanged(int, int) {}
void IGridNotifier::OnPasted() {}
bool IGridNotifier::CanClearCell(int, int) { return true; }
bool IGridNotifier::CanEditCell(int, int) { return true; }
bool IGridNotifier::ValidateCellText(int, int, QString&) { return true; }
void IGridNotifier::OnCellSizeChanged(int, int) {}
void IGridNotifier::OnContentChanged() {}
bool IGridNotifier::OnOwnerQuery(int, int) { return true; }
void IGridNotifier::OnOwnerEvent(int, int, int) {}
