#pragma once

// The boundary between Qt's event loop and the programs' handlers. An
// exception that escapes a handler is reported as the class library reports
// it (its message shown, the program goes on) and never unwinds through the
// event loop: std::invalid_argument shows string 61477, any other standard
// exception its own message, anything else a general message.

#include <QApplication>

#include <exception>
#include <functional>

inline constexpr uint32_t AFX_IDP_INVALID_ARGUMENT = 61477; // "An invalid argument was encountered."

// Runs the handler; false when an exception escaped it (and was reported).
bool AfxCallGuarded(const std::function<void()>& handler);

// Shows the message for the exception that is being handled (call from a
// catch block).
void AfxReportCurrentException();

// The application object of the programs: every event delivered under the guard.
class CGuardedApplication : public QApplication
{
    Q_OBJECT
public:
    CGuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
