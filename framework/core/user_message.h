#pragma once

#include <QString>

class IErrorReporter;

// Where texts go that the framework shows to the person (the standard file
// error message, for example). Code without a window reports through it; a
// program with windows installs the message-box reporter
// (framework/widgets), tests install a recorder. The console reporter is in
// force until then.
IErrorReporter& GetUserMessageReporter();
// Null restores the console reporter.
void SetUserMessageReporter(IErrorReporter* reporter);
// A reporter for the calling thread alone, ahead of the process-wide one
// (null removes it): work on a thread of its own collects its texts there
// and the program shows them on the thread of its windows.
void SetThreadUserMessageReporter(IErrorReporter* reporter);

void ShowUserMessage(const QString& text);
