#pragma once

#include "deviceinfo.h"

#include <QAbstractTableModel>
#include <QList>

// Counter devices, one DeviceInfo per row, as a table of 14 columns: address, notify check,
// the six names of the device's place (company to subobject), name, temperature, battery,
// radio power, firmware version and status. Rows of devices that need attention have a
// highlighted background. The model keeps copies of the records; only the notify flag (column
// 1, written by the check-box delegate under Qt::EditRole) ever changes in them.
class DeviceTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        AddressColumn = 0,
        NotifyColumn = 1,
        OrganizationColumn = 2,
        CountryColumn = 3,
        RegionColumn = 4,
        CityColumn = 5,
        ObjectColumn = 6,
        SubobjectColumn = 7,
        NameColumn = 8,
        TemperatureColumn = 9,
        BatteryColumn = 10,
        RadioPowerColumn = 11,
        SoftwareVersionColumn = 12,
        StatusColumn = 13,
        ColumnCount = 14
    };

    // Background of a device that needs attention.
    static const char *const AttentionColor;

    explicit DeviceTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A copy of the record of a row of this model (not of a proxy above it); a default
    // record for a row that does not exist.
    DeviceInfo device(int row) const;

    // The text of the status column for a record.
    static QString statusText(const DeviceInfo &device);

public slots:
    // Appends a copy and returns its row.
    int addDevice(const DeviceInfo &device);
    void addDeviceList(const QList<DeviceInfo> &listDeviceInfo);
    void clear();

private:
    QVariant displayData(const DeviceInfo &device, int column, int role) const;
    // Announces a change of each cell of one row, column by column.
    void updateRow(int row);

    QList<DeviceInfo> m_deviceList;
};
