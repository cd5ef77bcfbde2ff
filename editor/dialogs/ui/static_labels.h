#pragma once

// The insert dialogs' forms name their labels "static1", "static2", ... (a
// form needs distinct names); the resources give the static texts in form
// order under the one identifier -1. This renames them to it, and gives a
// label without a buddy the next control that takes the focus, so that its
// "&" is a mnemonic as in the resources.

class QWidget;

void NameStaticLabels(QWidget& form);
