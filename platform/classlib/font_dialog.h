#pragma once

// The font dialog entry of the message-box presenter: programs show
// QFontDialog, tests answer through MessageBoxRecorder.

#include "platform/classlib/message_box.h"

#include <QFont>
#include <QString>

struct FontRequest
{
    QString title;           // empty: the dialog's own title
    QFont initial;           // the font shown first
};

// Asks through the current presenter; false when the person cancelled, and
// then the font is left as it was.
bool AskFont(QWidget* parent, const FontRequest& request, QFont& font);
