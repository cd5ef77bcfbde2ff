#pragma once

// A way for a driving process (the executables' start-up tests) to send
// commands to a running program: when the environment variable
// TESSALY_COMMAND_INPUT is "1", the program writes "ready<TAB><main window
// title>" on standard output once its event loop runs and then reads
// command identifiers, one decimal number per line, from standard input and
// runs each through its main frame as if chosen from the menu. Without the
// variable nothing is read.

#include <QByteArray>
#include <QObject>

class CWinApp;
class QSocketNotifier;

class CommandInputHook : public QObject
{
    Q_OBJECT
public:
    explicit CommandInputHook(CWinApp& app);

    static bool Requested();
    void StartIfRequested();

private:
    void ReadInput();

    CWinApp& m_app;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;
};
