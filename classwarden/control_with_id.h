#pragma once

// Controls made in code carry their identifiers as object names, as the
// forms' controls do, so texts, data exchange and tests find them by id.

#include "platform/classlib/dialog.h"

template<class T>
T* WithId(T* control, uint32_t controlId)
{
    control->setObjectName(CDialog::ObjectNameOf(controlId));
    return control;
}
