#include "app/kestrovaapp.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    SetMessageSink(&ShowMessageBox);
    CKestrovaApp app;
    if (!app.InitInstance(QApplication::arguments()))
        return app.ExitInstance(EXIT_FAILURE);
    return app.ExitInstance(QApplication::exec());
}
