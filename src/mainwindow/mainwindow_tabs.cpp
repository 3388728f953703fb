// Tab switching, the per-view progress bars and the wait bar of the FTP connection test.

#include "mainwindow.h"

#include "controlpanel.h"
#include "plotanalytics.h"
#include "plotpiechart.h"
#include "heatmapplot.h"
#include "plotvisitors.h"
#include "tabwidget.h"
#include "viewimagecontrolpanel.h"
#include "viewimagetab.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void MainWindow::letEventsRun(int ms)
{
    // Not a nested event loop: once the program's loop has been told to end, a new nested
    // loop would return at once.
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, qMax(1, int(ms - clock.elapsed())));
        if (clock.elapsed() < ms)
            QThread::msleep(1);
    } while (clock.elapsed() < ms);
}

void MainWindow::hideButton(int currentTab)
{
    QWidget *page = m_tabWidget->widget(currentTab);
    if (!page)
        return;
    if (page == m_viewImageTab) {
        for (ControlPanel *panel : qAsConst(m_controlPanels))
            panel->hide();
        m_viewImageControlPanel->show();
        return;
    }
    ControlPanel *panel = panelOfPage(page);
    if (!panel)
        return;
    showControlPanel(panel);
    showCurrentProgressBar(progressBarOfPage(page));
    if (page == m_graphPage)
        m_plotGraph->replot();
    else if (page == m_histogramPage)
        m_plotHistogram->replot();
    else if (page == m_analyticsPage)
        m_plotAnalytics->replot();
    else if (page == m_spectogramPage)
        m_plotSpectogram->replot();
    else if (page == m_pieChartPage)
        m_plotPieChart->replot();
}

void MainWindow::showControlPanel(ControlPanel *panel)
{
    m_viewImageControlPanel->hide();
    for (ControlPanel *other : qAsConst(m_controlPanels)) {
        if (other != panel)
            other->hide();
    }
    panel->show();
}

void MainWindow::showCurrentProgressBar(QProgressBar *bar)
{
    if (!bar || bar != progressBarOfPage(m_tabWidget->currentWidget()))
        return;
    for (QProgressBar *other : qAsConst(m_progressBars)) {
        if (other != bar)
            other->hide();
    }
    if (bar->value() != 0)
        bar->show();
}

void MainWindow::resetProgressBar(QProgressBar *bar)
{
    // Lets the window breathe (and later requests start) before the bar goes idle.
    letEventsRun(100);
    bar->hide();
    bar->setAlignment(Qt::AlignCenter);
    bar->setRange(0, 0);
    if (bar != m_viewImageProgressBar)
        bar->setValue(0);
}

namespace {

// Moves a bar one step on. QProgressBar repaints at once whenever its text changes, and an
// immediate repaint also paints every other part of the window that waits for painting: during
// a fill that is the plot with all the curves added so far, so a fill painted its plot about a
// hundred times. The bar repaints at once at most every 100 ms; in between the step only
// schedules its painting.
void stepProgressBar(QProgressBar *bar)
{
    static QElapsedTimer lastRepaint;
    if (!lastRepaint.isValid() || lastRepaint.elapsed() >= 100) {
        bar->setValue(bar->value() + 1);
        lastRepaint.start();
        return;
    }
    // Turning updates back on schedules the bar's painting instead of doing it now.
    bar->setUpdatesEnabled(false);
    bar->setValue(bar->value() + 1);
    bar->setUpdatesEnabled(true);
}

} // namespace

void MainWindow::updateProgreeBar(int)
{
    stepProgressBar(m_graphProgressBar);
}

void MainWindow::updateProgreeBarSpectogram(int)
{
    stepProgressBar(m_spectogramProgressBar);
}

void MainWindow::updateProgreeBarPieChart(int)
{
    stepProgressBar(m_pieChartProgressBar);
}

void MainWindow::updateProgreeBarTable(int)
{
    stepProgressBar(m_tableProgressBar);
}

void MainWindow::hideProgreeBarTable()
{
    resetProgressBar(m_tableProgressBar);
}

void MainWindow::showViewImageProgressBar(bool visible)
{
    m_viewImageProgressBar->setVisible(visible);
    QCoreApplication::processEvents();
}

void MainWindow::showWaitProgressBar()
{
    m_waitProgressBar.setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    m_waitProgressBar.setRange(0, 0);
    m_waitProgressBar.setAlignment(Qt::AlignCenter);
    m_waitProgressBar.setFixedSize(200, 15);
    m_waitProgressBar.move(x() + width() / 2 - m_waitProgressBar.width() / 2, y() + height() / 2);
    m_waitProgressBar.show();
}
