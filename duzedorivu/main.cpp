/*
 * Runs the program through RunSuiteProgram with CTheApp as the application.
 */
#include "duzedorivu/the_app.h"

#include "framework/app/program_main.h"

int main(int argc, char** argv)
{
    return RunSuiteProgram<CTheApp>(argc, argv);
}
