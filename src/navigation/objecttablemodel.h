#pragma once

#include "entityinfo.h"

#include <QAbstractTableModel>
#include <QList>

// The entities of one hierarchy level as a table of six fixed columns:
// 0 enabled check, 1 sensor address, 2 name (with a colour swatch), 3 in, 4 out and
// 5 average check. The check columns hold 0 or 1 under Qt::EditRole; CheckBoxDelegate
// draws and toggles them.
//
// Besides the per-cell values, two roles act on the whole row through setData:
// Qt::FontRole writes the counted flag (rows not counted are shown in bold) and
// Qt::DecorationRole writes the colour name.
class ObjectTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        EnabledColumn = 0,
        AddressColumn = 1,
        NameColumn = 2,
        InColumn = 3,
        OutColumn = 4,
        AverageColumn = 5,
        ColumnCount = 6
    };

    explicit ObjectTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Whether the name column's decoration shows the entity's colour (on by default).
    void setShowColor(bool show);
    bool showColor() const { return m_showColor; }
    // Whether the vertical header shows row numbers starting at 1 (on by default).
    void setShowRowNumbers(bool show);
    bool showRowNumbers() const { return m_showRowNumbers; }

    // Asks every attached view to repaint all cells.
    void refresh();
    // Announces a change of each cell of one row, column by column.
    void refreshRow(int row);

    // The name cell of the first row whose name equals the text exactly; invalid when none.
    QModelIndex indexOfName(const QString &name) const;
    // A copy of all entities in row order.
    QList<EntityInfo> objects() const;

public slots:
    void addObject(const EntityInfo &entity);
    void addDeviceList(const QList<EntityInfo> &entities);
    void removeDevice(int row);
    void clear();
    // A copy of row i; a default entity for a row outside the list.
    EntityInfo object(int i) const;

private:
    bool isValidRow(int row) const { return row >= 0 && row < m_entities.size(); }

    QList<EntityInfo> m_entities;
    bool m_showColor = true;
    bool m_showRowNumbers = true;
};
