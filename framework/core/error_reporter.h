#pragma once

#include <QString>

// The sink for diagnostic texts of the document formatter and its inputs.
// One instance of each variant lives for the whole process; a process-wide
// pointer names the one in force (the console variant at first).
class IErrorReporter
{
public:
    virtual void Report(const QString& text) = 0;

protected:
    ~IErrorReporter() = default;
};

// Writes the text and a line feed to the standard output, then flushes.
class IErrorReporterConsole final : public IErrorReporter
{
public:
    void Report(const QString& text) override;
    static IErrorReporterConsole& Instance();
};

// Writes the text to the program's debug log (logging category
// "tessaly.report"); nothing shows on screen.
class IErrorReporterTrace final : public IErrorReporter
{
public:
    void Report(const QString& text) override;
    static IErrorReporterTrace& Instance();
};

// The message-box variant needs a window and lives in framework/widgets
// (framework/widgets/error_reporter_msg_box.h).

// The current error reporter; never null.
IErrorReporter& GetErrorReporter();
// Makes the reporter current; null restores the console variant. The
// reporter must live as long as it is current.
void SetErrorReporter(IErrorReporter* reporter);
// A reporter for the calling thread alone, ahead of the current one (null
// removes it), for work on a thread of its own.
void SetThreadErrorReporter(IErrorReporter* reporter);
