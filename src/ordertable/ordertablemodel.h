#pragma once

#include "databaseconnector.h"
#include "orderentityinfo.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the order table.
// Minimal form: the rows only.
class OrderTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit OrderTableModel(QObject *parent = nullptr);

    void clear();
    void addEntityInfo(const QList<OrderEntityInfo> &rows);
    void removeObject(QString id);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<OrderEntityInfo> m_rows;
};
