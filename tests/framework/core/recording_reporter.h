/*
 * Collects each text reported through IErrorReporter in texts for tests to inspect.
 */
#pragma once

#include "framework/core/error_reporter.h"

#include <QStringList>

// Keeps every reported text.
class RecordingReporter : public IErrorReporter
{
public:
    void Report(const QString& text) override { texts << text; }
    QStringList texts;
};
