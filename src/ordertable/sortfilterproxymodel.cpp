#include "sortfilterproxymodel.h"

#include "ordertablemodel.h"

#include <limits>

namespace {

// A missing value sorts below every figure, a change of minus some billions included.
double sortKey(const QModelIndex &index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text == QLatin1String("---"))
        return -std::numeric_limits<double>::infinity();
    return text.toDouble();
}

} // namespace

SortFilterProxyModel::SortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Rows added to the source keep their place at the end until the next header click.
    setDynamicSortFilter(false);
}

bool SortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int column = left.column();
    if (column >= OrderTableModel::InputColumn && column <= OrderTableModel::EffectMarketingColumn)
        return sortKey(left) < sortKey(right);
    if (column == OrderTableModel::DateColumn) {
        if (const auto *table = qobject_cast<const OrderTableModel *>(left.model()))
            return table->object(left.row()).dateTime() < table->object(right.row()).dateTime();
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
