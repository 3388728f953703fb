// The line graph and histogram tabs: show requests and check boxes become curves, block
// markers and bars from each view's own data manager; the curve style switch.

#include "mainwindow.h"

#include "controlpanel.h"
#include "counterseries.h"
#include "graph.h"
#include "plotanalytics.h"
#include "plotvisitors.h"
#include "timescaledraw.h"
#include "replothold.h"
#include "toolbox.h"

namespace {

// Counters 1 to 3 stand for the in, out and average check boxes. Any other number counts as
// unchecked.
int checkState(const EntityInfo &entity, int counter)
{
    switch (counter) {
    case 1:
        return entity.inCheck();
    case 2:
        return entity.outCheck();
    case 3:
        return entity.averageCheck();
    default:
        return 0;
    }
}

} // namespace

void MainWindow::slotCustomRange(DataBaseConnector::EntityType entityType,
                                 const QList<EntityInfo> &entityList,
                                 DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                                 const QDateTime &dateTo)
{
    // Each new range gets the next request number. fillLineGraph compares it with m_graphRequest
    // after every step that can let events run, so an older fill stops as soon as a newer one has
    // begun.
    const quint64 request = ++m_graphRequest;
    m_plotGraph->clearGraph();
    m_plotGraph->timeScaleDraw()->setTimeRange(dateFrom, dateTo);
    m_plotGraph->timeScaleDraw()->setDateFormat(dateFormat);
    m_plotGraph->setDateRange(dateFrom, dateTo);
    fillLineGraph(entityType, entityList, m_settings->showBlock(), dateFormat, dateFrom, dateTo, request);
}

void MainWindow::fillLineGraph(DataBaseConnector::EntityType entityType,
                               const QList<EntityInfo> &entityList, bool showBlocks,
                               DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                               const QDateTime &dateTo, quint64 request)
{
    // The progress total is the number of series times the number of periods. For example, 4
    // series over 24 hourly periods give 96 steps.
    m_plotGraph->setGraphType(m_settings->typeOfGraph() == Settings::InterpolatedGraph);
    const int total = countSeries(entityList, showBlocks)
                      * DataBaseConnector::periodCount(dateFormat, dateFrom, dateTo);

    resetProgressBar(m_graphProgressBar);
    if (request != m_graphRequest)
        return;   // a newer request rebuilt the graph meanwhile
    m_graphProgressBar->setRange(0, total);
    m_graphProgressBar->setValue(1);
    showCurrentProgressBar(m_graphProgressBar);

    // Replots wait until the hold is released. An early return leaves the release to the hold's
    // destructor, and showAllGraphValues is then skipped.
    ReplotHold<PlotVisitors> hold(m_plotGraph);
    for (int position = 0; position < entityList.size(); ++position) {
        if (m_stopGraph || request != m_graphRequest)
            return;
        const EntityInfo &entity = entityList[position];
        const QString id = entity.id();
        const QString title = entityTitle(entity, position);
        const QColor colour(entity.color());
        // The counter number also serves as the pen style: 1 is Qt::SolidLine, 2 DashLine and 3
        // DotLine, so in, out and average curves are told apart by their line.
        for (int counter = 1; counter <= 3; ++counter) {
            if (!checkState(entity, counter))
                continue;
            // One counter can come back as several stretches, and each stretch becomes its own
            // curve under the same id and title.
            const QVector<CounterSeries> stretches = m_graphDataManager->inputOutputData(
                entityType, id, dateFormat, DataBaseConnector::CounterType(counter), dateFrom, dateTo);
            for (const CounterSeries &stretch : stretches)
                m_plotGraph->showGraph(id, title, colour, stretch.periods(), stretch.values(),
                                       Qt::PenStyle(counter));
        }
        if (showBlocks) {
            // Counter types 4 and 5 are the two kinds of block markers, asked for only when blocks
            // are to be shown.
            for (int kind = 4; kind <= 5; ++kind) {
                const QVector<double> blocks = m_graphDataManager->counterData(
                    entityType, id, dateFormat, DataBaseConnector::CounterType(kind), dateFrom, dateTo, true);
                m_plotGraph->showBlocks(blocks, id, kind, colour);
                if (m_stopGraph || request != m_graphRequest)
                    return;   // markers let events run
            }
            m_plotGraph->detachBlocks(id);
        }
    }
    if (m_stopGraph || request != m_graphRequest)
        return;
    hold.release();
    m_plotGraph->showAllGraphValues();
    // The bar is filled to its total before it is reset, and only when the fill ran to the end.
    m_graphProgressBar->setValue(total);
    resetProgressBar(m_graphProgressBar);
}

void MainWindow::slotShowHideGraph(DataBaseConnector::EntityType entityType,
                                   const QList<EntityInfo> &entityList,
                                   DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                                   const QDateTime &dateTo, bool checked)
{
    if (checked) {
        // Checking a box refills the given entities under the current request number, with no new
        // request and no block markers, on top of the curves already shown.
        fillLineGraph(entityType, entityList, false, dateFormat, dateFrom, dateTo, m_graphRequest);
        return;
    }
    // Unchecking removes every counter curve whose box is now off, for each given entity. Curves
    // whose boxes are still checked stay.
    for (const EntityInfo &entity : entityList) {
        for (int counter = 1; counter <= 3; ++counter) {
            if (!checkState(entity, counter))
                m_plotGraph->detachGraph(entity.id(), counter);
        }
    }
}

void MainWindow::slotHistogramRange(DataBaseConnector::EntityType entityType,
                                    const QList<EntityInfo> &entityList,
                                    DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                                    const QDateTime &dateTo)
{
    // Same request-number scheme as the line graph: the arrow is shown only if no newer histogram
    // request began during the fill.
    const quint64 request = ++m_histogramRequest;
    m_plotHistogram->clearHistogram();
    m_plotHistogram->timeScaleDraw()->setTimeRange(dateFrom, dateTo);
    m_plotHistogram->timeScaleDraw()->setDateFormat(dateFormat);
    m_plotHistogram->setDateRange(dateFrom, dateTo);
    fillHistogram(entityType, entityList, dateFormat, dateFrom, dateTo, request);
    if (request == m_histogramRequest)
        m_plotHistogram->showArrowForward();
}

void MainWindow::fillHistogram(DataBaseConnector::EntityType entityType,
                               const QList<EntityInfo> &entityList,
                               DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                               const QDateTime &dateTo, quint64 request)
{
    resetProgressBar(m_histogramProgressBar);
    if (request != m_histogramRequest)
        return;
    // Each entity takes three steps, and the value is k plus the counter. For example, the second
    // entity's counter 2 sets the bar to 5 of 6.
    m_histogramProgressBar->setRange(0, 3 * entityList.size());
    m_histogramProgressBar->setValue(1);
    showCurrentProgressBar(m_histogramProgressBar);

    int k = 0;
    for (int position = 0; position < entityList.size(); ++position) {
        if (m_stopHistogram || request != m_histogramRequest)
            return;
        const EntityInfo &entity = entityList[position];
        // Only the counter that matches the tool box's type becomes bars, so each entity adds at
        // most one bar set, and only if that counter's box is checked.
        const int shownType = m_histogramPanel->toolBox()->checkBoxType();
        for (int counter = 1; counter <= 3; ++counter) {
            if (checkState(entity, counter) && shownType == counter) {
                const QVector<double> values = m_histogramDataManager->counterData(
                    entityType, entity.id(), dateFormat, DataBaseConnector::CounterType(counter),
                    dateFrom, dateTo, true);
                m_plotHistogram->addHistogram(entity.id(), entityTitle(entity, position),
                                              QColor(entity.color()), values, Qt::PenStyle(counter));
                if (m_stopHistogram || request != m_histogramRequest)
                    return;   // adding bars lets events run
            }
            m_histogramProgressBar->setValue(k + counter);
        }
        k += 3;
    }
    // Reached only when no stop flag or newer request ended the loop early.
    m_plotHistogram->showAllHistogramValues();
    resetProgressBar(m_histogramProgressBar);
}

void MainWindow::slotShowHideHistogram(DataBaseConnector::EntityType entityType,
                                       const QList<EntityInfo> &entityList,
                                       DataBaseConnector::DateFormat dateFormat,
                                       const QDateTime &dateFrom, const QDateTime &dateTo,
                                       bool checked)
{
    if (checked) {
        // Checking adds bars for the given entities under the current request number, without
        // clearing the plot first.
        fillHistogram(entityType, entityList, dateFormat, dateFrom, dateTo, m_histogramRequest);
        return;
    }
    // Unchecking removes all of each entity's bars, since there is at most one bar set per entity.
    for (const EntityInfo &entity : entityList)
        m_plotHistogram->detachHistogram(entity.id());
}

void MainWindow::showHistogram(ObjectTable::CheckBoxType type)
{
    Q_UNUSED(type)   // the panel has made it its tool box's type already
    m_plotHistogram->clearHistogram();
    m_histogramPanel->slotPrepareDataQuery();
}

void MainWindow::changeTypeLineGraph(Settings::GraphType graphType)
{
    struct Kept
    {
        QString name;
        QString title;
        QColor colour;
        QVector<double> x;
        QVector<double> y;
        Qt::PenStyle style;
        QDateTime dateTime;
        int line;
        int index;
        int width;
        bool shown;
    };
    // The sender decides which plot is rebuilt. Any other sender leaves the curve list empty, so
    // nothing is rebuilt, but the graph values are still shown.
    const bool fromAnalytics = sender() == m_analyticsPanel;
    QList<Graph *> curves;
    if (sender() == m_graphPanel) {
        m_plotGraph->setGraphType(graphType == Settings::InterpolatedGraph);
        m_settings->setTypeOfGraph(graphType);
        curves = m_plotGraph->graphs();
    } else if (fromAnalytics) {
        m_plotAnalytics->setSmoothCurves(graphType == Settings::InterpolatedGraph);
        m_settings->setTypeOfGraphAnalytics(graphType);
        curves = m_plotAnalytics->graphs();
    }

    // Every curve's data first, then all curves (and their point marks) go, then every stretch
    // is built again: removing a curve of a split line would otherwise take the point marks
    // of stretches already rebuilt, and an analytics removal by name every rebuilt curve.
    QList<Kept> kept;
    // Each curve's data, style and placement are copied out before any curve is removed, since the
    // Graph objects may not outlive their removal.
    for (const Graph *g : qAsConst(curves))
        kept << Kept{g->name(), g->title(), g->color(), g->xData(), g->yData(), g->style(),
                     g->dateTime(), g->line(), g->index(), g->width(), g->isShown()};
    if (fromAnalytics) {
        // Analytics curves are removed by name and pen style, then added again with their shown
        // state, line, index and width.
        for (const Kept &k : qAsConst(kept))
            m_plotAnalytics->detachGraph(k.name, int(k.style));
        for (const Kept &k : qAsConst(kept))
            m_plotAnalytics->addGraph(k.shown, k.name, k.colour, k.y, k.style, k.dateTime, k.line,
                                      k.index, k.width);
    } else {
        ReplotHold<PlotVisitors> hold(m_plotGraph);
        // Line graph curves are removed one by one under a replot hold, then each copied stretch
        // is shown again, with the new curve type applied by the setGraphType call above.
        for (Graph *g : qAsConst(curves))
            m_plotGraph->detachGraph(g);
        for (const Kept &k : qAsConst(kept))
            m_plotGraph->showGraph(k.name, k.title, k.colour, k.x, k.y, k.style);
    }
    // Runs for whichever plot was rebuilt, and also when neither was.
    m_plotGraph->showAllGraphValues();
}
