#pragma once

#include "deviceinfo.h"

#include <QList>
#include <QString>
#include <QWidget>

class CheckBoxDelegate;
class DeviceTableModel;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

// The window listing the state of every counter device in three tabs: wired, wireless and
// video counters, each a sortable table over its own DeviceTableModel. Column 1 of each table
// is the notify check box; a click is reported as clickedErrorMessageColumn() with the id of
// the device of the clicked row. The owner decides which device goes to which tab and feeds
// the lists; tabs of empty lists are left out when the window is shown.
class DeviceMonitorDialog : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceMonitorDialog(QWidget *parent = nullptr);

    void setWiredDevices(const QList<DeviceInfo> &devices);
    void setWirelessDevices(const QList<DeviceInfo> &devices);
    void setVideoDevices(const QList<DeviceInfo> &devices);
    void addWiredDevice(const DeviceInfo &device);
    void addWirelessDevice(const DeviceInfo &device);

    // Minimum widths, in characters, of the columns company to name (2..8) of all tables; a
    // column is never narrower than its header text.
    void setColumnWidths(int organization, int country, int region, int city, int object,
                         int subobject, int name);

    // The parts, for the owner's tests and screenshots.
    QTabWidget *tabWidget() const { return m_tabWidget; }
    QTableView *wiredTable() const { return m_wiredTable; }
    QTableView *wirelessTable() const { return m_wirelessTable; }
    QTableView *videoTable() const { return m_videoTable; }
    DeviceTableModel *wiredModel() const { return m_wiredModel; }
    DeviceTableModel *wirelessModel() const { return m_wirelessModel; }
    DeviceTableModel *videoModel() const { return m_videoModel; }

    // Width in pixels of one letter "X" of the default font, the unit of the column widths.
    static int letterWidth();

signals:
    void clickedErrorMessageColumn(const QString &deviceId, bool isChecked);

public slots:
    // Puts the tabs in the order wired, wireless, video, drops the tabs of empty lists and
    // makes the window visible.
    void show();

private slots:
    void setCheckErrorMessage(int row, int column, bool isChecked);

private:
    void setupTable(QTableView *table, bool hideMeasurements);
    void setDevices(QTableView *table, DeviceTableModel *model, const QList<DeviceInfo> &devices);
    void addDevice(QTableView *table, DeviceTableModel *model, const DeviceInfo &device);
    int statusColumnWidth(const QList<DeviceInfo> &devices) const;
    void fitColumnWidth(int column, int minimum);

    QTabWidget *m_tabWidget = nullptr;
    QTableView *m_wirelessTable = nullptr;
    DeviceTableModel *m_wirelessModel = nullptr;
    QSortFilterProxyModel *m_wirelessProxy = nullptr;
    QTableView *m_wiredTable = nullptr;
    DeviceTableModel *m_wiredModel = nullptr;
    QSortFilterProxyModel *m_wiredProxy = nullptr;
    QTableView *m_videoTable = nullptr;
    DeviceTableModel *m_videoModel = nullptr;
    QSortFilterProxyModel *m_videoProxy = nullptr;
    CheckBoxDelegate *m_wiredDelegate = nullptr;
    CheckBoxDelegate *m_wirelessDelegate = nullptr;
    CheckBoxDelegate *m_videoDelegate = nullptr;
    QWidget *m_wirelessPage = nullptr;
    QWidget *m_wiredPage = nullptr;
    QWidget *m_videoPage = nullptr;
};
