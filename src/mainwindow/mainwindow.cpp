#include "mainwindow.h"

#include "appinfo.h"
#include "settings.h"

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    Settings::instance()->load();
    setWindowTitle(AppInfo::applicationName());
    resize(1024, 768);
}

MainWindow::~MainWindow() = default;

void MainWindow::loadAllLastData()
{
}

void MainWindow::showMainWindow(const QString &message)
{
    Q_UNUSED(message)
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}
