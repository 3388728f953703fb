/*
 * Shows DeviceInfo records as a 14-column table. displayData builds the cell values shared by the
 * display and tooltip roles, and data() adds the edit value of the notify column, alignment,
 * tooltip wrapping and the attention background. Rows are appended with insert signals followed by
 * one change signal per cell; setData writes only the notify flag of an existing row.
 */
#include "devicetablemodel.h"

#include "literaltooltip.h"

#include <QColor>
#include <QLocale>

// Used as the background of every cell of a row whose device reports not OK.
const char *const DeviceTableModel::AttentionColor = "#FFCC66";

namespace {
// The text shown for a measurement the device never reported.
const QString NoValue = QStringLiteral(" ");
} // namespace

DeviceTableModel::DeviceTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// The parent is ignored; every index level reports the full list.
int DeviceTableModel::rowCount(const QModelIndex &) const
{
    return m_deviceList.size();
}

int DeviceTableModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant DeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Vertical headers number the rows from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case AddressColumn: return tr("Адрес");
    case NotifyColumn: return tr("Уведомлять");
    case OrganizationColumn: return tr("Компания");
    case CountryColumn: return tr("Страна");
    case RegionColumn: return tr("Регион");
    case CityColumn: return tr("Город");
    case ObjectColumn: return tr("Объект");
    case SubobjectColumn: return tr("Подобъект");
    case NameColumn: return tr("Имя");
    case TemperatureColumn: return tr("T°C");
    case BatteryColumn: return tr("Заряд %|V");
    // The first letter is the Latin C.
    case RadioPowerColumn: return tr("Cигнал dBm");
    case SoftwareVersionColumn: return tr("Версия ПО");
    case StatusColumn: return tr("Статус");
    default: return QVariant();
    }
}

// The raw status is split on '_': "OK_x_y" becomes "Синхронизирован x в y", and missing parts read
// as empty strings through value(). "SETTINGS" and "TIME" map to fixed texts, and any other status
// is shown as it stands.
QString DeviceTableModel::statusText(const DeviceInfo &device)
{
    const QStringList parts = device.status().split(QLatin1Char('_'));
    const QString head = parts.value(0);
    QString text;
    if (head == QLatin1String("OK"))
        text = tr("Синхронизирован ") + parts.value(1) + tr(" в ") + parts.value(2);
    else if (head == QLatin1String("SETTINGS"))
        text = tr("Параметры работы не установлены");
    else if (head == QLatin1String("TIME"))
        text = tr("Дата и время имеют не верный формат");
    else
        text = device.status();

    const QString notice = device.monitoringMessage();
    if (!notice.isEmpty()) {
        // The " | " separator goes in only when both the status text and the notice are non-empty.
        if (!text.isEmpty())
            text += QStringLiteral(" | ");
        text += notice;
    }
    return text;
}

QVariant DeviceTableModel::displayData(const DeviceInfo &device, int column, int role) const
{
    const DeviceLocation path = device.path();
    // Empty place names are shown as "Не задан"; the device name is not replaced.
    auto placeName = [this](const QString &name) -> QVariant {
        return name.isEmpty() ? tr("Не задан") : name;
    };
    switch (column) {
    case AddressColumn: return device.address();
    case NotifyColumn:
        // The notify cell has no tooltip; for display it gives the flag as a bool.
        if (role == Qt::ToolTipRole)
            return QVariant();
        return device.isNotify();
    case OrganizationColumn: return placeName(path.organization);
    case CountryColumn: return placeName(path.country);
    case RegionColumn: return placeName(path.region);
    case CityColumn: return placeName(path.city);
    case ObjectColumn: return placeName(path.object);
    case SubobjectColumn: return placeName(path.subobject);
    case NameColumn: return device.name();
    case TemperatureColumn:
        // A raw temperature of -273 is shown as the blank NoValue.
        if (device.temperatureRaw() == -273)
            return NoValue;
        return device.temperature();
    case BatteryColumn: {
        // A negative battery code means no reading and is shown blank.
        if (device.batteryCode() < 0)
            return NoValue;
        // The C locale always writes a '.' decimal point. The percent is rounded to whole numbers
        // and the voltage has up to 6 significant digits, so 87.6 and 3.6 give "88|3.6V".
        const QLocale c(QLocale::C);
        return QStringLiteral("%1|%2V")
            .arg(c.toString(device.batteryPercent(), 'f', 0),
                 c.toString(device.batteryVoltage(), 'g', 6));
    }
    case RadioPowerColumn: {
        const int dbm = device.radioPower();
        // Only a positive radio power is shown; zero and below are blank.
        return dbm <= 0 ? NoValue : QString::number(dbm);
    }
    case SoftwareVersionColumn: return device.softwareVersionText();
    case StatusColumn: return statusText(device);
    default: return QVariant();
    }
}

QVariant DeviceTableModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and rows or columns outside the list return an empty value.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_deviceList.size()
        || index.column() < 0 || index.column() >= ColumnCount)
        return QVariant();
    const DeviceInfo &device = m_deviceList.at(index.row());

    switch (role) {
    case Qt::DisplayRole:
        return displayData(device, index.column(), role);
    case Qt::ToolTipRole: {
        // Names and notices are shown as they stand, never as markup.
        const QVariant value = displayData(device, index.column(), role);
        // String values are wrapped by LiteralToolTip::from; values of other types pass unchanged.
        return value.type() == QVariant::String ? QVariant(LiteralToolTip::from(value.toString()))
                                                : value;
    }
    case Qt::EditRole:
        // Only the notify column has an edit value, the flag the check-box delegate reads.
        if (index.column() == NotifyColumn)
            return device.isNotify();
        return QVariant();
    case Qt::TextAlignmentRole:
        // Status text is left-aligned; every other column is centred.
        if (index.column() == StatusColumn)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (!device.isOk())
            return QColor(QLatin1String(AttentionColor));
        return QVariant();
    default:
        return QVariant();
    }
}

bool DeviceTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the notify flag of an existing row is written.
    if (role == Qt::EditRole && index.column() == NotifyColumn && index.row() >= 0
        && index.row() < m_deviceList.size())
        m_deviceList[index.row()].setNotify(value.toBool());
    emit dataChanged(index, index);
    return true;
}

DeviceInfo DeviceTableModel::device(int row) const
{
    // A row outside the list gives a default-constructed record.
    return m_deviceList.value(row);
}

int DeviceTableModel::addDevice(const DeviceInfo &device)
{
    const int row = m_deviceList.size();
    beginInsertRows(QModelIndex(), row, row);
    m_deviceList.append(device);
    endInsertRows();
    // Once the row is inserted, each of its cells is also announced as changed.
    updateRow(row);
    return row;
}

void DeviceTableModel::addDeviceList(const QList<DeviceInfo> &listDeviceInfo)
{
    for (const DeviceInfo &device : listDeviceInfo)
        addDevice(device);
}

void DeviceTableModel::clear()
{
    beginResetModel();
    m_deviceList.clear();
    endResetModel();
}

void DeviceTableModel::updateRow(int row)
{
    // One dataChanged per cell, 14 signals per row.
    for (int column = 0; column < columnCount(); ++column) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}
