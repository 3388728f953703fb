/*
 * Table model of a name column and a check column over entities of one of three granularities:
 * days, months and years. setLists stores the three lists and shows the days. setDateFormat writes
 * the shown rows back into the current format's stored list before showing another, so edits made
 * through setData survive a switch. list and yearList answer with the shown rows for the current
 * format, because the stored copy of that format may be older.
 */
#include "daymonthanalyticmodel.h"

#include <QColor>

DayMonthAnalyticModel::DayMonthAnalyticModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

DayMonthAnalyticModel::~DayMonthAnalyticModel() = default;

int DayMonthAnalyticModel::rowCount(const QModelIndex &) const
{
    return m_shown.size();
}

int DayMonthAnalyticModel::columnCount(const QModelIndex &) const
{
    return 2;
}

bool DayMonthAnalyticModel::validIndex(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() >= 0
           && index.row() < m_shown.size() && index.column() >= 0 && index.column() < 2;
}

QVariant DayMonthAnalyticModel::data(const QModelIndex &index, int role) const
{
    if (!validIndex(index))
        return QVariant();
    const EntityInfo &entity = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return entity.name();
        // Column 1 shows the inCheck number, the same value as EditRole.
        return entity.inCheck();
    case Qt::DecorationRole:
        if (m_colorEnabled)
            return QColor(entity.color());
        return QVariant();
    case Qt::EditRole:
        return entity.inCheck();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool DayMonthAnalyticModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!validIndex(index))
        return false;
    EntityInfo &entity = m_shown[index.row()];
    // Other roles change nothing but still emit dataChanged and return true.
    if (role == Qt::DecorationRole) {
        // A QColor value turns into its #rrggbb name.
        entity.setColor(value.toString());
    } else if (role == Qt::EditRole) {
        entity.setInCheck(value.toInt());
    }
    emit dataChanged(index, index);
    return true;
}

QVariant DayMonthAnalyticModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    if (section == 0) {
        switch (m_dateFormat) {
        case DataBaseConnector::Day: return tr("Дни");
        // The Week key stands for the month list here, as in storedList and list.
        case DataBaseConnector::Week: return tr("Месяцы");
        case DataBaseConnector::Year: return tr("Года");
        default: return QVariant();
        }
    }
    if (section == 1)
        return QStringLiteral(" ");
    return QVariant();
}

void DayMonthAnalyticModel::setLists(const QList<EntityInfo> &days, const QList<EntityInfo> &months,
                                     const QList<EntityInfo> &years)
{
    m_dayList = days;
    m_monthList = months;
    m_yearList = years;
    // The shown rows are a copy; the stored day list stays as given until the format switches
    // away.
    m_shown = m_dayList;
    m_dateFormat = DataBaseConnector::Day;
}

QList<EntityInfo> *DayMonthAnalyticModel::storedList(int format)
{
    switch (format) {
    case DataBaseConnector::Day: return &m_dayList;
    case DataBaseConnector::Week: return &m_monthList;
    case DataBaseConnector::Year: return &m_yearList;
    default: return nullptr;
    }
}

void DayMonthAnalyticModel::setDateFormat(int format)
{
    // Both years: the stored year list was just replaced and is the one to show.
    if (!(m_dateFormat == DataBaseConnector::Year && format == DataBaseConnector::Year)) {
        if (QList<EntityInfo> *current = storedList(m_dateFormat))
            *current = m_shown;
    }
    // An unknown format keeps the shown rows and the current format, though the shown rows have
    // already been written back.
    if (QList<EntityInfo> *next = storedList(format)) {
        const QList<EntityInfo> rows = *next;
        setList(rows);
        m_dateFormat = format;
    }
}

QList<EntityInfo> DayMonthAnalyticModel::yearList() const
{
    // While years are shown, m_yearList may lag behind edits to the shown rows.
    return m_dateFormat == DataBaseConnector::Year ? m_shown : m_yearList;
}

QList<EntityInfo> DayMonthAnalyticModel::list(int format) const
{
    if (format == m_dateFormat)
        return m_shown;
    switch (format) {
    case DataBaseConnector::Day: return m_dayList;
    case DataBaseConnector::Week: return m_monthList;
    case DataBaseConnector::Year: return m_yearList;
    default: return {};
    }
}

EntityInfo DayMonthAnalyticModel::entityAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return EntityInfo();
    return m_shown.at(row);
}

void DayMonthAnalyticModel::clear()
{
    beginResetModel();
    m_shown.clear();
    endResetModel();
}

void DayMonthAnalyticModel::addEntity(const EntityInfo &entity)
{
    // Rows are inserted one at a time and each is followed by updateRow, so setList of N rows
    // emits one reset, N insertions and 2N dataChanged signals.
    const int n = m_shown.size();
    beginInsertRows(QModelIndex(), n, n);
    m_shown.append(entity);
    endInsertRows();
    updateRow(n);
}

void DayMonthAnalyticModel::setList(const QList<EntityInfo> &list)
{
    clear();
    for (const EntityInfo &entity : list)
        addEntity(entity);
}

void DayMonthAnalyticModel::updateRow(int row)
{
    for (int column = 0; column < 2; ++column) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}
