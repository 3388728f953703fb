// The table tab of the main window: table requests handed to the table worker, the rows it sends
// back, the columns shown for a request, entities' rows shown or hidden from the tool box, the
// figures typed into the table, and the colouring and sizing at the end of each pass.

#include "mainwindow.h"

#include "controlpanel.h"
#include "dataextractor.h"
#include "objecttable.h"
#include "ordertable.h"
#include "ordertablemodel.h"
#include "reportsaver.h"
#include "selecttablecolumnwidget.h"
#include "settings.h"
#include "sortfilterproxymodel.h"
#include "toolbox.h"

#include <QCoreApplication>

namespace {

using ColumnSetting = bool (Settings::*)() const;

// The setting that shows each order table column; column 0 has none (always shown).
ColumnSetting columnSetting(int column)
{
    static const ColumnSetting settings[] = {
        nullptr,
        &Settings::nameColumnCheck,
        &Settings::inputColumnCheck,
        &Settings::outputColumnCheck,
        &Settings::avgColumnCheck,
        &Settings::inputChangeColumnCheck,
        &Settings::outputChangeColumnCheck,
        &Settings::avgChangeColumnCheck,
        &Settings::cashColumnCheck,
        &Settings::sumCheckColumnCheck,
        &Settings::avgCheckColumnCheck,
        &Settings::percentBuyersColumnCheck,
        &Settings::ssfColumnCheck,
        &Settings::veColumnCheck,
        &Settings::beColumnCheck,
        &Settings::marketingColumnCheck,
        &Settings::mVisitorsColumnCheck,
        &Settings::mBuyersColumnCheck,
        &Settings::effectMarketingColumnCheck,
        &Settings::commentColumnCheck,
    };
    return column > 0 && column < int(sizeof(settings) / sizeof(settings[0])) ? settings[column] : nullptr;
}

// Rows of the table are laid out in steps of this many, with events let in between.
const int RowFitStep = 128;
// The rows of an entity are shown or hidden in steps of this many.
const int ShowHideStep = 30;

} // namespace

void MainWindow::stopTableWorker()
{
    m_dataExtractor->stop();
    m_dataExtractor->wait();
    if (!m_tableRelay)
        return;
    // The worker has ended, so nothing more reaches the relay: cut it off and throw away the
    // calls it still has queued. It may be the object whose queued call runs right now (a
    // request made while a pass's end is being handled), so it goes later.
    QObject::disconnect(m_dataExtractor, nullptr, m_tableRelay, nullptr);
    QCoreApplication::removePostedEvents(m_tableRelay, QEvent::MetaCall);
    m_tableRelay->deleteLater();
    m_tableRelay = nullptr;
    // The dropped end of the pass would have reset the bar.
    m_tableProgressBar->hide();
    m_tableProgressBar->setRange(0, 0);
    m_tableProgressBar->setValue(0);
}

void MainWindow::connectTableWorker()
{
    m_tableRelay = new QObject(this);
    connect(m_dataExtractor, &DataExtractor::newDataReady, m_tableRelay,
            [this](const QList<OrderEntityInfo> &rows) { slotUpdateOrderTable(rows); },
            Qt::QueuedConnection);
    connect(m_dataExtractor, &DataExtractor::initProgressBar, m_tableRelay,
            [this](int min, int max) { m_tableProgressBar->setRange(min, max); }, Qt::QueuedConnection);
    connect(m_dataExtractor, &DataExtractor::currentProgress, m_tableRelay,
            [this](int value) { updateProgreeBarTable(value); }, Qt::QueuedConnection);
    connect(m_dataExtractor, &DataExtractor::hideProgressBar, m_tableRelay,
            [this]() { updateOrderTable(); }, Qt::QueuedConnection);
}

void MainWindow::slotTableRange(DataBaseConnector::EntityType entityType,
                                const QList<EntityInfo> &entityList,
                                DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                                const QDateTime &dateTo)
{
    stopTableWorker();
    m_orderTable->clear();
    setupOrderTableColumns();

    OrderTableModel *model = m_orderTable->orderModel();
    model->setEntityType(entityType);
    model->setDateFrom(dateFrom);
    model->setDateTo(dateTo);
    model->setDisplayDateFormat(dateFormat);
    model->setCashMode(m_settings->modeEnter());
    model->setDateFormat(dateFormat);
    // The names above the table's level as the tool box shows them now, for the reports.
    model->setUpperLevelNames(ReportSaver::selectedNames(*m_tablePanel->toolBox(), entityType));

    m_tableProgressBar->setRange(0, 1000000);
    m_tableProgressBar->setValue(1);
    showCurrentProgressBar(m_tableProgressBar);

    connectTableWorker();
    m_dataExtractor->extractData(entityType, entityList, dateFormat, dateFrom, dateTo);
}

void MainWindow::slotUpdateOrderTable(const QList<OrderEntityInfo> &dataList)
{
    m_orderTable->addEntityInfo(dataList);
}

void MainWindow::updateOrderTable()
{
    hideProgreeBarTable();
    OrderTableModel *model = m_orderTable->orderModel();
    model->updateColors();
    setOrderTableColumnWidths();

    const int rows = model->objects().size();
    // Events run in between may empty or refill the table: only rows that still exist are
    // touched.
    for (int row = 0; row < rows && row < m_orderTable->proxyModel()->rowCount(); ++row) {
        m_orderTable->resizeRowToContents(row);
        if (row % RowFitStep == 0)
            QCoreApplication::processEvents();
    }
}

void MainWindow::showSelectTableDialog()
{
    const ObjectTable *table = m_tablePanel->toolBox()->currentTable();
    m_selectTableColumnWidget->setEntityType(table ? table->entityType() : DataBaseConnector::Organization);
    m_selectTableColumnWidget->setDateFormat(m_tablePanel->dateFormat());
    // Accepted or cancelled, the stored choice is applied again.
    m_selectTableColumnWidget->exec();
    setupOrderTableColumns();
    updateOrderTable();
}

void MainWindow::showHideEntityInOrderTable(const QString &name, int row, bool state)
{
    Q_UNUSED(row)
    SortFilterProxyModel *proxy = m_orderTable->proxyModel();
    // The row count is read again at every step: rows may arrive while events run.
    for (int r = 0; r < proxy->rowCount(); ++r) {
        if (r % ShowHideStep == 0) {
            QCoreApplication::processEvents();
            if (r >= proxy->rowCount())
                break;
        }
        if (proxy->data(proxy->index(r, OrderTableModel::NameColumn), Qt::DisplayRole).toString() != name)
            continue;
        if (state)
            m_orderTable->showRow(r);
        else
            m_orderTable->hideRow(r);
        proxy->setData(proxy->index(r, OrderTableModel::DateColumn), state, Qt::UserRole);
    }
}

void MainWindow::addCash(const QString &id, const QDateTime &dateTime, double cash)
{
    m_mainDataManager->dataBaseConnector()->setCash(id, dateTime, cash, m_settings->modeEnter());
}

void MainWindow::addSumCheck(const QString &id, const QDateTime &dateTime, int sumCheck)
{
    m_mainDataManager->dataBaseConnector()->setSumCheck(id, dateTime, sumCheck, m_settings->modeEnter());
}

void MainWindow::addMarketing(const QString &id, const QDateTime &dateTime, double value)
{
    m_mainDataManager->dataBaseConnector()->setMarketingMonth(id, dateTime, value);
}

void MainWindow::addComment(const QString &id, const QDateTime &dateTime, const QString &comments)
{
    const OrderTableModel *model = m_orderTable->orderModel();
    m_mainDataManager->dataBaseConnector()->saveComment(model->entityType(), model->dateFormat(), id,
                                                        dateTime, comments);
}

void MainWindow::setOrderTableColumnVisible(bool visible, int column)
{
    if (visible)
        m_orderTable->showColumn(column);
    else
        m_orderTable->hideColumn(column);
}

void MainWindow::setupOrderTableColumns()
{
    const ObjectTable *table = m_tablePanel->toolBox()->currentTable();
    const int level = table ? int(table->entityType()) : int(DataBaseConnector::Organization);
    const int period = int(m_tablePanel->dateFormat());
    const auto bySetting = [this](int first, int last) {
        for (int column = first; column <= last; ++column)
            setOrderTableColumnVisible((m_settings->*columnSetting(column))(), column);
    };
    const auto hide = [this](std::initializer_list<int> columns) {
        for (int column : columns)
            setOrderTableColumnVisible(false, column);
    };

    m_orderTable->showColumn(OrderTableModel::DateColumn);
    bySetting(1, 7);
    if (level == DataBaseConnector::Object || level == DataBaseConnector::Device) {
        for (int column = 8; column <= 18; ++column)
            setOrderTableColumnVisible(false, column);
        // Subobjects keep comments of their own; sensors have none.
        if (level == DataBaseConnector::Object)
            bySetting(19, 19);
        else
            hide({19});
    } else {
        bySetting(8, 15);
        bySetting(19, 19);
        if (period == DataBaseConnector::Day) {
            // Marketing is entered per month only; with monthly cash entry neither cash nor
            // checks exist per day.
            if (m_settings->modeEnter() == 1)
                hide({8, 9, 10, 11, 13, 14});
            hide({15, 16, 17, 18});
        } else {
            bySetting(13, 18);
        }
    }
    if (period == DataBaseConnector::TenMinutes || period == DataBaseConnector::Hour)
        hide({8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19});
}

void MainWindow::resizeOrderTableColumns(int column, int minChars)
{
    m_orderTable->setColumnWidthInCharacters(column, minChars);
}

void MainWindow::setOrderTableColumnWidths()
{
    const int longestName = m_mainDataManager->dataBaseConnector()->maxNameLength(
        m_orderTable->orderModel()->entityType());
    // The date column by the period's date pattern, the name column by the longest name of the
    // table's level, the figure columns by their titles; the comment column stretches.
    m_orderTable->setColumnWidths(longestName);
}
