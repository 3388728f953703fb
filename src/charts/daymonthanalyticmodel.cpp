#include "daymonthanalyticmodel.h"

#include <QColor>

DayMonthAnalyticModel::DayMonthAnalyticModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DayMonthAnalyticModel::setLists(const QList<EntityInfo> &days, const QList<EntityInfo> &months,
                                     const QList<EntityInfo> &years)
{
    beginResetModel();
    m_lists[DataBaseConnector::Day] = days;
    m_lists[DataBaseConnector::Week] = months;
    m_lists[DataBaseConnector::Year] = years;
    m_dateFormat = DataBaseConnector::Day;
    endResetModel();
}

EntityInfo DayMonthAnalyticModel::entityAt(int row) const
{
    return m_lists.value(m_dateFormat).value(row);
}

int DayMonthAnalyticModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lists.value(m_dateFormat).size();
}

int DayMonthAnalyticModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DayMonthAnalyticModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const EntityInfo entity = entityAt(index.row());
    if (index.column() == 0 && role == Qt::DisplayRole)
        return entity.name();
    if (index.column() == 0 && role == Qt::DecorationRole && m_colorEnabled)
        return QColor(entity.color());
    if (index.column() == 1 && role == Qt::EditRole)
        return entity.inCheck();
    return QVariant();
}
