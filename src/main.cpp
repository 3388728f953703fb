#include "appinfo.h"
#include "databaseconnector.h"
#include "datamanager.h"
#include "entityinfo.h"
#include "language.h"
#include "mainwindow.h"
#include "metatypes.h"
#include "orderentityinfo.h"
#include "resourceinit.h"
#include "settings.h"
#include "singleapplication.h"

#include <QFont>
#include <QList>
#include <QMetaType>
#include <QStringList>

#include <clocale>

int main(int argc, char *argv[])
{
    // Value types carried by queued signals between threads.
    qRegisterMetaType<EntityInfo>("EntityInfo");
    qRegisterMetaType<DataBaseConnector::EntityType>("DataBaseConnector::EntityType");
    qRegisterMetaType<QList<OrderEntityInfo>>("QList<OrderEntityInfo>");
    qRegisterMetaType<DataManager::ViewMessage>("DataManager::ViewMessage");
    registerCoreMetaTypes();

    initVistrellaResources();
    bool restart = false;
    QString program;
    QStringList arguments;
    int result = 0;
    {
        SingleApplication app(argc, argv);
        if (app.isRunning()) {
            // The running instance brings its window forward; this start ends here whether or
            // not the message got through.
            app.sendMessage(QStringLiteral("Hi master, I am %1.").arg(QCoreApplication::applicationPid()),
                            2000);
            return 0;
        }

        // Both name the settings store, so they come before the first load.
        QCoreApplication::setApplicationName(AppInfo::applicationName());
        QCoreApplication::setOrganizationName(AppInfo::organizationName());
        QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));

        Settings::instance()->load();
        Language::createInstance();
        Language::instance()->setLanguage(Settings::instance()->language());

        // Texts and literals are UTF-8 already. Files in the local 8-bit encoding go through
        // TextCodec explicitly; the locale codec stays the system's so file names keep theirs.
        std::setlocale(LC_ALL, "");

        {
            MainWindow window;
            window.setVisible(true);
            window.loadAllLastData();
            app.setActivationWindow(&window, true);
            QObject::connect(&app, &SingleApplication::messageReceived, &window,
                             &MainWindow::showMainWindow);
            result = app.exec();
            restart = window.restartRequested();
        }
        program = QCoreApplication::applicationFilePath();
        arguments = QCoreApplication::arguments().mid(1);
    }
    // A language switch: the new instance starts only now that this one's single-instance
    // lock and socket are gone, so it does not take itself for a second start.
    if (restart)
        MainWindow::restartProgram(program, arguments);
    return result;
}
