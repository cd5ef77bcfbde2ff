#include "platform/classlib/event_guard.h"

#include "platform/classlib/message_box.h"

#include <stdexcept>

namespace {
// Set while a report is shown, so that an exception thrown while reporting
// one is not reported in a loop.
bool g_reporting = false;
} // namespace

void AfxReportCurrentException()
{
    QString text;
    uint32_t stringId = 0;
    try {
        throw;
    } catch (const std::invalid_argument&) {
        stringId = AFX_IDP_INVALID_ARGUMENT;
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
    }
    if (g_reporting)
        return;
    g_reporting = true;
    if (stringId != 0)
        AfxMessageBox(stringId, MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(text.isEmpty() ? LoadResourceString(61704, QStringLiteral("An internal application error has occurred."))
                                     : text,
                      MB_OK | MB_ICONEXCLAMATION);
    g_reporting = false;
}

bool AfxCallGuarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        try {
            AfxReportCurrentException();
        } catch (...) {
            // The report itself failed; the program still goes on.
        }
        return false;
    }
}

CGuardedApplication::CGuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool CGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    AfxCallGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
