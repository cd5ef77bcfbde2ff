#pragma once

// What the user files page tests share: the messages the page shows, kept
// in place of message boxes, and where pictures of the page are saved.

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace PageTest {

class Messages : public IErrorReporter
{
public:
    Messages() { SetUserMessageReporter(this); }
    ~Messages() { SetUserMessageReporter(nullptr); }
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

// build/tests/artefacts/<name>
inline QString artefact(const QString& name)
{
    const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

} // namespace PageTest
