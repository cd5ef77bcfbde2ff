#pragma once

// The caption and control texts of a dialog resource, put on any widget
// whose controls carry their identifiers as object names: a dialog, or a
// form view built from the same resource.

#include <cstdint>

class QWidget;

void ApplyDialogResourceTexts(QWidget& form, uint32_t dialogId);
