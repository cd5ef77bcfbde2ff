#pragma once

// A message the wizards' work asks the person, without a window: the page
// or command that runs the work shows it (string id with its insertions and
// buttons) and returns the answer; tests answer with a function of their own.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct WizardMessage
{
    enum Buttons : uint32_t { Ok = 0x0, OkCancel = 0x1, YesNo = 0x4 };
    enum Answer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

    uint32_t id = 0;
    QStringList insertions; // for "%1".. or the first "%s"
    uint32_t buttons = Ok;
    // A text put before the string's own (a path and ":\n\n", for example).
    QString prefix;
};

using WizardAsk = std::function<int(const WizardMessage&)>;
