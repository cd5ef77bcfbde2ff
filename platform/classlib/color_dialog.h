#pragma once

// The colour dialog entry of the message-box presenter: programs show
// QColorDialog, tests answer through MessageBoxRecorder.

#include "platform/classlib/message_box.h"

#include <QColor>
#include <QString>

struct ColorRequest
{
    QString title;           // empty: the dialog's own title
    QColor initial;          // the colour shown first
    bool alpha = false;      // offer an alpha channel
};

// Asks through the current presenter; false when the person cancelled, and
// then the colour is left as it was.
bool AskColor(QWidget* parent, const ColorRequest& request, QColor& color);
