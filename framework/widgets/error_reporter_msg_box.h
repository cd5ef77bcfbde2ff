#pragma once

#include "framework/core/error_reporter.h"

// Shows the text in the framework's message box with the OK button only.
class IErrorReporterMsgBox final : public IErrorReporter
{
public:
    void Report(const QString& text) override;
    static IErrorReporterMsgBox& Instance();
};
