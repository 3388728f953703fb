#pragma once

#include "orderentityinfo.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QTableView>

class OrderTableModel;
class SortFilterProxyModel;

// The table of counts and retail indicators.
// Minimal form: model, proxy and the entry signals.
class OrderTable : public QTableView
{
    Q_OBJECT
public:
    explicit OrderTable(QWidget *parent = nullptr);

    OrderTableModel *orderModel() const { return m_model; }
    SortFilterProxyModel *proxyModel() const { return m_proxy; }
    void clear();
    void addEntityInfo(const QList<OrderEntityInfo> &rows);

public slots:
    void setObjectColor(const QString &id, const QColor &color);

signals:
    void newCash(const QString &id, const QDateTime &dateTime, double cash);
    void newSumCheck(const QString &id, const QDateTime &dateTime, int sumCheck);
    void newMarketing(const QString &id, const QDateTime &dateTime, double marketing);
    void newComment(const QString &id, const QDateTime &dateTime, const QString &comment);

private:
    OrderTableModel *m_model = nullptr;
    SortFilterProxyModel *m_proxy = nullptr;
};
