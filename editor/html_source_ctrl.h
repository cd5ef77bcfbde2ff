#pragma once

// The HTML source editor as a control of a dialog (the quick edit dialog, the
// DOM explorer): the source view without the selection margin, put where a
// placeholder control of the dialog was. Enter and Tab are typed into the
// text rather than pressing the dialog's buttons.

#include "editor/view_source.h"

#include <cstdint>

class CDialog;

class CHtmlSourceCtrl : public CViewSource
{
    Q_OBJECT
public:
    explicit CHtmlSourceCtrl(QWidget* parent = nullptr);

    // Takes the place, size, tab order and identifier of the dialog's
    // control with the id, which is deleted. False when the dialog has no
    // such control.
    bool CreateFromPlaceholder(uint32_t controlId, CDialog& dialog);
};
