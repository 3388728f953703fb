#pragma once

#include <QSortFilterProxyModel>

// The order table's sorting: columns 2 to 18 by their numeric value, a missing value ("---")
// lowest; the date column by the row's date and time; the name and comment columns by text.
// It sorts only when the view asks (a header click): rows appended to the table model stay at
// the end, which the view relies on when it hides a hidden entity's new rows.
class SortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortFilterProxyModel(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
