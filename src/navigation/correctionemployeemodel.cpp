/*
 * A flat, read-only table model over a list of employee corrections, one row per record and three
 * columns (date, value, unit). Rows are only appended at the end, removed one at a time, or
 * cleared, each step wrapped in the matching begin/end model signals so attached views stay in
 * step; views read cells only through data() under the display role.
 */
#include "correctionemployeemodel.h"

CorrectionEmployeeModel::CorrectionEmployeeModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int CorrectionEmployeeModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has children, so the model is a flat list and any valid parent
    // reports zero rows.
    return parent.isValid() ? 0 : m_corrections.size();
}

int CorrectionEmployeeModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant CorrectionEmployeeModel::data(const QModelIndex &index, int role) const
{
    // Roles other than display, and a row past the end of the list, yield an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_corrections.size())
        return QVariant();
    const CorrectionEmployeeData &correction = m_corrections.at(index.row());
    switch (index.column()) {
    case DateColumn: return correction.date();
    case CountColumn: return correction.count();
    // The unit column shows text derived from the record's percent flag rather than a stored
    // string.
    case UnitColumn: return correction.usePercent() ? tr("процент") : tr("человек");
    default: return QVariant();
    }
}

QVariant CorrectionEmployeeModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    switch (section) {
    case DateColumn: return tr("Дата");
    case CountColumn: return tr("Поправка");
    case UnitColumn: return tr("Ед. изм.");
    default: return QVariant();
    }
}

CorrectionEmployeeData CorrectionEmployeeModel::correctionAt(int row) const
{
    // QList::value gives a default-constructed record for an out-of-range row instead of failing.
    return m_corrections.value(row);
}

bool CorrectionEmployeeModel::containsDate(const QDate &date) const
{
    // Linear scan over all rows, comparing whole dates.
    for (const CorrectionEmployeeData &correction : m_corrections) {
        if (correction.date() == date)
            return true;
    }
    return false;
}

void CorrectionEmployeeModel::clear()
{
    beginResetModel();
    m_corrections.clear();
    endResetModel();
}

void CorrectionEmployeeModel::addCorrection(const CorrectionEmployeeData &correction)
{
    // The new row's number is the size before appending: with 3 rows the record lands at row 3.
    const int row = m_corrections.size();
    beginInsertRows(QModelIndex(), row, row);
    m_corrections.append(correction);
    endInsertRows();
    // After the insert signals, each cell of the new row is also announced as changed.
    updateRow(row);
}

void CorrectionEmployeeModel::addCorrections(const QList<CorrectionEmployeeData> &corrections)
{
    for (const CorrectionEmployeeData &correction : corrections)
        addCorrection(correction);
}

void CorrectionEmployeeModel::removeCorrection(int row)
{
    // Negative or too-large rows are ignored, so no remove signals go out for them.
    if (row < 0 || row >= m_corrections.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_corrections.removeAt(row);
    endRemoveRows();
}

void CorrectionEmployeeModel::updateRow(int row)
{
    for (int column = 0; column < ColumnCount; ++column) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}
