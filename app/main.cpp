/*
 * Makes the Qt application, routes messages to message boxes, then starts the program; a failed
 * start ends with its start-up exit code.
 */
#include "app/kestrovaapp.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    SetMessageSink(&ShowMessageBox);
    CKestrovaApp app;
    if (!app.InitInstance(QApplication::arguments()))
        return app.ExitInstance(app.GetStartupExitCode());
    return app.ExitInstance(QApplication::exec());
}
