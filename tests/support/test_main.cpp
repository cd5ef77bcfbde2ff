// Shared main of every test program: headless Qt, and a registry in a fresh
// temporary folder so that no test reads or changes the user's settings.
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#ifdef TESSALY_GUI_TEST
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Programs that link the class layer register work that must come before
// the application object (platform/classlib/pre_application.h).
void RunBeforeApplicationHooks() __attribute__((weak));

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestSupport::ScopedRegistry registry;
    if (RunBeforeApplicationHooks)
        RunBeforeApplicationHooks();
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
