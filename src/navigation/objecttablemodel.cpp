/*
 * Keeps the entities of one table as a list of EntityInfo, one per row, and maps the six fixed
 * columns and several roles onto their fields. Rows are added one by one inside
 * beginInsertRows/endInsertRows, removed inside beginRemoveRows/endRemoveRows, and cleared by a
 * model reset. setData accepts any role on a valid row and always reports that cell as changed.
 * Two flags, colour display and row numbering, change only what data() and headerData() return.
 */
#include "objecttablemodel.h"

#include <QColor>
#include <QFont>

ObjectTableModel::ObjectTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// The model is flat: the parent index is ignored.
int ObjectTableModel::rowCount(const QModelIndex &) const
{
    return m_entities.size();
}

int ObjectTableModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ObjectTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isValidRow(index.row()))
        return QVariant();
    const EntityInfo &entity = m_entities.at(index.row());
    const int column = index.column();

    // This is checked before the column, so an uncounted row is bold in every column, while
    // counted rows use the view's font.
    if (role == Qt::FontRole) {
        if (entity.isCounted())
            return QVariant();
        QFont font(QStringLiteral("Arial"), 8, QFont::Bold, false);
        return font;
    }

    switch (role) {
    case Qt::DisplayRole:
        // Check columns have no display text; their delegate paints them from the EditRole value.
        if (column == AddressColumn)
            return entity.address();
        if (column == NameColumn)
            return entity.name();
        break;
    case Qt::DecorationRole:
        // The colour is stored as a name string and turned back into a QColor here.
        if (column == NameColumn && m_showColor)
            return QColor(entity.color());
        break;
    case Qt::EditRole:
        switch (column) {
        case EnabledColumn:
            return entity.isEnabled();
        case InColumn:
            return entity.inCheck();
        case OutColumn:
            return entity.outCheck();
        case AverageColumn:
            return entity.averageCheck();
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QVariant();
}

bool ObjectTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An invalid index or a row out of range is refused without a signal.
    if (!index.isValid() || !isValidRow(index.row()))
        return false;
    EntityInfo &entity = m_entities[index.row()];
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        if (column == AddressColumn)
            entity.setAddress(value.toString());
        else if (column == NameColumn)
            entity.setName(value.toString());
        break;
    case Qt::DecorationRole:
        // A QColor value converts to its #rrggbb name.
        entity.setColor(value.toString());
        break;
    case Qt::FontRole:
        // The counted flag is written whatever column the index names.
        entity.setCounted(value.toBool());
        break;
    case Qt::EditRole:
        switch (column) {
        case EnabledColumn:
            entity.setEnabled(value.toBool());
            break;
        case InColumn:
            entity.setInCheck(value.toInt());
            break;
        case OutColumn:
            entity.setOutCheck(value.toInt());
            break;
        case AverageColumn:
            entity.setAverageCheck(value.toInt());
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // This is emitted and true is returned for every accepted call, even for roles or columns that
    // change no field.
    emit dataChanged(index, index);
    return true;
}

QVariant ObjectTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return m_showRowNumbers ? QVariant(section + 1) : QVariant();

    switch (section) {
    case EnabledColumn:
        return tr(" ");
    case AddressColumn:
        return tr("Адрес");
    case NameColumn:
        return tr("Имя");
    case InColumn:
        return tr("Вх");
    case OutColumn:
        return tr("Вых");
    case AverageColumn:
        return tr("Ср");
    default:
        return QVariant();
    }
}

void ObjectTableModel::setShowColor(bool show)
{
    // No signal is emitted; views see the change only when they next ask for data, for example
    // after refresh().
    m_showColor = show;
}

void ObjectTableModel::setShowRowNumbers(bool show)
{
    m_showRowNumbers = show;
}

void ObjectTableModel::refresh()
{
    if (m_entities.isEmpty())
        return;
    // A single range from the first cell to the last; an empty model returns first, since row -1
    // would give invalid indexes.
    emit dataChanged(index(0, 0), index(m_entities.size() - 1, ColumnCount - 1));
}

void ObjectTableModel::refreshRow(int row)
{
    // Unlike refresh(), this sends one signal per cell.
    for (int column = 0; column < ColumnCount; ++column) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}

QModelIndex ObjectTableModel::indexOfName(const QString &name) const
{
    for (int row = 0; row < m_entities.size(); ++row) {
        // The comparison is exact and case-sensitive, and the first match wins when names repeat.
        if (m_entities.at(row).name() == name)
            return index(row, NameColumn);
    }
    return QModelIndex();
}

QList<EntityInfo> ObjectTableModel::objects() const
{
    return m_entities;
}

void ObjectTableModel::addObject(const EntityInfo &entity)
{
    // New rows always go at the end, so the new row number is the old size.
    const int row = m_entities.size();
    beginInsertRows(QModelIndex(), row, row);
    m_entities.append(entity);
    endInsertRows();
    refreshRow(row);
}

void ObjectTableModel::addDeviceList(const QList<EntityInfo> &entities)
{
    // A shared copy keeps the loop safe even when the list is this model's own.
    const QList<EntityInfo> list = entities;
    for (const EntityInfo &entity : list)
        addObject(entity);
}

void ObjectTableModel::removeDevice(int row)
{
    // A row out of range is ignored silently.
    if (!isValidRow(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entities.removeAt(row);
    endRemoveRows();
}

void ObjectTableModel::clear()
{
    // A reset rather than a row removal, so attached views drop their current index and selection.
    beginResetModel();
    m_entities.clear();
    endResetModel();
}

EntityInfo ObjectTableModel::object(int i) const
{
    return isValidRow(i) ? m_entities.at(i) : EntityInfo();
}
