#include "ordertablemodel.h"

OrderTableModel::OrderTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void OrderTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void OrderTableModel::addEntityInfo(const QList<OrderEntityInfo> &rows)
{
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + rows.size() - 1);
    m_rows += rows;
    endInsertRows();
}

void OrderTableModel::removeObject(QString id)
{
    for (int row = m_rows.size() - 1; row >= 0; --row) {
        if (m_rows[row].id() == id) {
            beginRemoveRows(QModelIndex(), row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
}

int OrderTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int OrderTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 20;
}

QVariant OrderTableModel::data(const QModelIndex &, int) const
{
    return QVariant();
}
