#include <QApplication>
#include <QLabel>

#include "appinfo.h"
#include "resourceinit.h"

int main(int argc, char *argv[])
{
    initVistrellaResources();
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::applicationName());
    QApplication::setOrganizationName(AppInfo::organizationName());
    QLabel window(AppInfo::applicationName());
    window.resize(800, 600);
    window.show();
    return app.exec();
}
