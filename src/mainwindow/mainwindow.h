#pragma once

#include <QMainWindow>
#include <QString>

// The program's main window.
//
// This first form only offers what start-up needs: construction, the first queries of the
// views, and bringing the window back when a second start of the program asks for it. The
// views, panels, workers and tray icon join it as they are built.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Lets the control panel of every tab, in tab order, issue its first query. There are no
    // control panels yet, so nothing is queried.
    void loadAllLastData();

public slots:
    // Answers a second start of the program: shows the window (from the tray or the minimised
    // state). The message's content plays no part.
    void showMainWindow(const QString &message);
};
