#include "ordertable.h"

#include "ordertablemodel.h"
#include "sortfilterproxymodel.h"

OrderTable::OrderTable(QWidget *parent)
    : QTableView(parent)
    , m_model(new OrderTableModel(this))
    , m_proxy(new SortFilterProxyModel(this))
{
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
}

void OrderTable::clear()
{
    m_model->clear();
}

void OrderTable::addEntityInfo(const QList<OrderEntityInfo> &rows)
{
    m_model->addEntityInfo(rows);
}

void OrderTable::setObjectColor(const QString &, const QColor &)
{
}
