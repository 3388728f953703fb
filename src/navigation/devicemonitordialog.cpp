/*
 * A window with three tabs (wired, wireless, video counters), each built the same way: a
 * DeviceTableModel feeds a QSortFilterProxyModel that a QTableView shows, with a CheckBoxDelegate
 * on the notify column. The owner fills the models through the set and add methods, which also
 * size the status column and row heights. show() puts the tabs back in a fixed order and leaves
 * out those with no rows. A check-box click arrives as a proxy row, is mapped to the source model
 * and reported as the device's id; column widths are all counted in widths of the letter "X".
 */
#include "devicemonitordialog.h"

#include "checkboxdelegate.h"
#include "devicetablemodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Minimum width, in letters, of the address column.
constexpr int AddressMinimum = 9;
// Letters added to the longest status plus notice text: with a longest of 30 and a letter 8 px
// wide the column is (30 + 10) * 8 = 320 px.
constexpr int StatusExtraLetters = 10;
// Letters added to each column that fitColumnWidth sizes.
constexpr int ColumnPaddingLetters = 2;

// The page is parented to the tab widget but is not a tab yet; show() adds it.
QWidget *makePage(QWidget *parent, QTableView *table)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(table);
    return page;
}
} // namespace

DeviceMonitorDialog::DeviceMonitorDialog(QWidget *parent)
    : QWidget(parent)
{
    // The model and proxy belong to the dialog and the delegate to its table; the reference
    // parameters fill the members of one tab kind.
    auto makeKind = [this](DeviceTableModel *&model, QSortFilterProxyModel *&proxy,
                           QTableView *&table, CheckBoxDelegate *&delegate, bool hideMeasurements) {
        model = new DeviceTableModel(this);
        proxy = new QSortFilterProxyModel(this);
        proxy->setSourceModel(model);
        table = new QTableView(this);
        table->setModel(proxy);
        // Rows stay in the order given until the user picks a column.
        table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        table->setSortingEnabled(true);
        setupTable(table, hideMeasurements);
        delegate = new CheckBoxDelegate(table);
        // Only the notify column gets the check-box delegate; its clicks reach
        // setCheckErrorMessage.
        table->setItemDelegateForColumn(DeviceTableModel::NotifyColumn, delegate);
    };
    // Wired and video tables hide the four measurement columns; the wireless table shows them.
    makeKind(m_wiredModel, m_wiredProxy, m_wiredTable, m_wiredDelegate, true);
    makeKind(m_videoModel, m_videoProxy, m_videoTable, m_videoDelegate, true);
    makeKind(m_wirelessModel, m_wirelessProxy, m_wirelessTable, m_wirelessDelegate, false);

    m_tabWidget = new QTabWidget(this);
    // The user can drag tabs, which is why show() removes and re-adds every page.
    m_tabWidget->setMovable(true);
    m_wiredPage = makePage(m_tabWidget, m_wiredTable);
    m_wirelessPage = makePage(m_tabWidget, m_wirelessTable);
    m_videoPage = makePage(m_tabWidget, m_videoTable);
    // The pages are not tabs yet and stay hidden until show() adds them.
    for (QWidget *page : {m_wiredPage, m_wirelessPage, m_videoPage})
        page->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    setWindowTitle(tr("Мониторинг счетчиков"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(1024, 250);

    // All three delegates share one slot, which tells them apart by sender().
    for (CheckBoxDelegate *delegate : {m_wiredDelegate, m_wirelessDelegate, m_videoDelegate})
        connect(delegate, &CheckBoxDelegate::clicked, this,
                &DeviceMonitorDialog::setCheckErrorMessage);
}

void DeviceMonitorDialog::setupTable(QTableView *table, bool hideMeasurements)
{
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(true);
    // Every column keeps its set width except the status column, which takes the space left over.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(DeviceTableModel::StatusColumn, QHeaderView::Stretch);
    header->setHighlightSections(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setHighlightSections(false);
    // The view's own triggers never open a cell for editing.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (hideMeasurements) {
        for (int column : {DeviceTableModel::TemperatureColumn, DeviceTableModel::BatteryColumn,
                           DeviceTableModel::RadioPowerColumn,
                           DeviceTableModel::SoftwareVersionColumn})
            table->hideColumn(column);
    }
}

void DeviceMonitorDialog::show()
{
    // One entry per tab kind, in the order the tabs must appear.
    const struct {
        QWidget *page;
        QString title;
        DeviceTableModel *model;
    } kinds[] = {
        {m_wiredPage, tr("Проводные"), m_wiredModel},
        {m_wirelessPage, tr("Беспроводные"), m_wirelessModel},
        {m_videoPage, tr("Видеосчетчики"), m_videoModel},
    };
    // Removing and adding again puts a page the user dragged elsewhere back in its place.
    for (const auto &kind : kinds) {
        const int index = m_tabWidget->indexOf(kind.page);
        if (index >= 0)
            m_tabWidget->removeTab(index);
        m_tabWidget->addTab(kind.page, kind.title);
    }
    // Every page was added by the loop above, so indexOf finds each one here.
    for (const auto &kind : kinds) {
        if (kind.model->rowCount() == 0)
            m_tabWidget->removeTab(m_tabWidget->indexOf(kind.page));
    }
    // QWidget::show is not virtual, so a call through a QWidget pointer reaches it directly and
    // skips this tab arrangement.
    QWidget::show();
}

void DeviceMonitorDialog::setDevices(QTableView *table, DeviceTableModel *model,
                                     const QList<DeviceInfo> &devices)
{
    // Clearing resets the model; the list is then appended row by row.
    model->clear();
    model->addDeviceList(devices);
    // The status width is computed from this list only; addDevice leaves it unchanged.
    table->setColumnWidth(DeviceTableModel::StatusColumn, statusColumnWidth(devices));
    table->resizeRowsToContents();
}

void DeviceMonitorDialog::addDevice(QTableView *table, DeviceTableModel *model,
                                    const DeviceInfo &device)
{
    model->addDevice(device);
    // The row number passed to the view is the model's last row.
    table->resizeRowToContents(model->rowCount() - 1);
}

void DeviceMonitorDialog::setWiredDevices(const QList<DeviceInfo> &devices)
{
    setDevices(m_wiredTable, m_wiredModel, devices);
}

void DeviceMonitorDialog::setWirelessDevices(const QList<DeviceInfo> &devices)
{
    setDevices(m_wirelessTable, m_wirelessModel, devices);
}

void DeviceMonitorDialog::setVideoDevices(const QList<DeviceInfo> &devices)
{
    setDevices(m_videoTable, m_videoModel, devices);
}

void DeviceMonitorDialog::addWiredDevice(const DeviceInfo &device)
{
    addDevice(m_wiredTable, m_wiredModel, device);
}

void DeviceMonitorDialog::addWirelessDevice(const DeviceInfo &device)
{
    addDevice(m_wirelessTable, m_wirelessModel, device);
}

int DeviceMonitorDialog::letterWidth()
{
    // A temporary label is built on each call to measure one "X" in the default font.
    return QLabel(QStringLiteral("X")).sizeHint().width();
}

int DeviceMonitorDialog::statusColumnWidth(const QList<DeviceInfo> &devices) const
{
    int longest = 0;
    for (const DeviceInfo &device : devices)
        longest = qMax(longest, device.status().size() + device.monitoringMessage().size());
    return (longest + StatusExtraLetters) * letterWidth();
}

void DeviceMonitorDialog::fitColumnWidth(int column, int minimum)
{
    // The header length comes from the wired model; all three models share the same headers.
    const int header =
        m_wiredModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().size();
    // The header text wins over a smaller minimum: a minimum of 5 for "Компания" (8 letters) gives
    // (8 + 2) letters.
    const int width = (qMax(minimum, header) + ColumnPaddingLetters) * letterWidth();
    // All three tables get the same width for a column.
    for (QTableView *table : {m_wiredTable, m_wirelessTable, m_videoTable})
        table->setColumnWidth(column, width);
}

void DeviceMonitorDialog::setColumnWidths(int organization, int country, int region, int city,
                                          int object, int subobject, int name)
{
    fitColumnWidth(DeviceTableModel::OrganizationColumn, organization);
    fitColumnWidth(DeviceTableModel::CountryColumn, country);
    fitColumnWidth(DeviceTableModel::RegionColumn, region);
    fitColumnWidth(DeviceTableModel::CityColumn, city);
    fitColumnWidth(DeviceTableModel::ObjectColumn, object);
    fitColumnWidth(DeviceTableModel::SubobjectColumn, subobject);
    fitColumnWidth(DeviceTableModel::NameColumn, name);
    // The address column has a fixed minimum of 9 letters, wider than its 5-letter header, so it
    // gets (9 + 2) letters.
    fitColumnWidth(DeviceTableModel::AddressColumn, AddressMinimum);
    // Measurement columns are sized by their headers alone, also in tables where they are hidden.
    for (int column : {DeviceTableModel::TemperatureColumn, DeviceTableModel::BatteryColumn,
                       DeviceTableModel::RadioPowerColumn, DeviceTableModel::SoftwareVersionColumn})
        fitColumnWidth(column, 0);
}

// The row is a row of the proxy that the clicked table shows; the column is not used.
void DeviceMonitorDialog::setCheckErrorMessage(int row, int, bool isChecked)
{
    QSortFilterProxyModel *proxy = nullptr;
    DeviceTableModel *model = nullptr;
    if (sender() == m_wiredDelegate) {
        proxy = m_wiredProxy;
        model = m_wiredModel;
    } else if (sender() == m_wirelessDelegate) {
        proxy = m_wirelessProxy;
        model = m_wirelessModel;
    } else if (sender() == m_videoDelegate) {
        proxy = m_videoProxy;
        model = m_videoModel;
    } else {
        // A signal from anything other than the three delegates is ignored.
        return;
    }
    // Sorting may reorder the rows, so the proxy row is mapped back to the model before its record
    // is read.
    const QModelIndex source =
        proxy->mapToSource(proxy->index(row, DeviceTableModel::NotifyColumn));
    if (!source.isValid())
        return;
    const QString deviceId = model->device(source.row()).deviceId();
    // An empty id would switch the notifications of every device.
    if (deviceId.isEmpty())
        return;
    emit clickedErrorMessageColumn(deviceId, isChecked);
}
