#include "foundation/apppaths.h"
#include "foundation/units.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tamberu"));
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    SetMessageSink(&ShowMessageBox);

    LoadUnitSettings();
    if (!g_appPaths.CheckInstallation())
        return 1;
    return 0;
}
