/*
 * Creates the Qt application, then Classwarden's application object, and runs it.
 */
#include "classwarden/the_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    CTheApp app;
    return app.Run();
}
