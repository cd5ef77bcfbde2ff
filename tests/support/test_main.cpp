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

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestSupport::ScopedRegistry registry;
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
