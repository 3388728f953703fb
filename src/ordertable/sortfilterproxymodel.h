#pragma once

#include <QSortFilterProxyModel>

// Numeric sorting of the order table.
// Minimal form: the plain proxy.
class SortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit SortFilterProxyModel(QObject *parent = nullptr)
        : QSortFilterProxyModel(parent)
    {
    }
};
