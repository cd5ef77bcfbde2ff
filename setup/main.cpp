/*
 * Entry point that runs the suite program template with CInstallApp and returns its exit code.
 */
#include "framework/app/program_main.h"
#include "setup/install_app.h"

int main(int argc, char** argv)
{
    return RunSuiteProgram<CInstallApp>(argc, argv);
}
