#pragma once

#include "correctionemployeedata.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>

// The employee corrections of one object as a read-only table: start date, value and unit
// ("человек" or "процент"). Rows keep the order in which they were added.
class CorrectionEmployeeModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        DateColumn = 0,
        CountColumn = 1,
        UnitColumn = 2,
        ColumnCount = 3
    };

    explicit CorrectionEmployeeModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A copy of an existing row; a default record for any other row.
    CorrectionEmployeeData correctionAt(int row) const;
    bool isEmpty() const { return m_corrections.isEmpty(); }
    // True when some row starts exactly on `date`.
    bool containsDate(const QDate &date) const;

    void clear();
    // Appends one row at the end.
    void addCorrection(const CorrectionEmployeeData &correction);
    void addCorrections(const QList<CorrectionEmployeeData> &corrections);
    // Removes an existing row; other rows are ignored.
    void removeCorrection(int row);

private:
    // Announces a change of each cell of one row, column by column.
    void updateRow(int row);

    QList<CorrectionEmployeeData> m_corrections;
};
