#pragma once

#include "databaseconnector.h"
#include "orderentityinfo.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

// The rows of the order table: one OrderEntityInfo per entity and period shown as 20 columns
//   0 date, 1 name, 2 in, 3 out, 4 average, 5-7 their changes, 8 cash, 9 number of checks,
//   10 average check, 11 buyers percent, 12 SSF, 13 V/E, 14 B/E, 15 marketing, 16 M/V,
//   17 M/B, 18 marketing efficiency, 19 comment.
// It decides which cells may be edited, sends the user's entries of cash, checks, marketing and
// comments as signals, colours columns 2 to 18 as a heat map, and keeps the parameters of the
// current table request (level, period, range, cash entry mode, the names selected above the
// table's level) for its own rules and for the reports.
class OrderTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        DateColumn = 0,
        NameColumn = 1,
        InputColumn = 2,
        OutputColumn = 3,
        AvgColumn = 4,
        InputChangeColumn = 5,
        OutputChangeColumn = 6,
        AvgChangeColumn = 7,
        CashColumn = 8,
        SumCheckColumn = 9,
        AvgCheckColumn = 10,
        PercentBuyersColumn = 11,
        SsfColumn = 12,
        VeColumn = 13,
        BeColumn = 14,
        MarketingColumn = 15,
        MVisitorsColumn = 16,
        MBuyersColumn = 17,
        EffectMarketingColumn = 18,
        CommentColumn = 19,
        ColumnCount = 20
    };

    explicit OrderTableModel(QObject *parent = nullptr);
    ~OrderTableModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Request parameters: plain stores, none of them notifies the view.
    DataBaseConnector::DateFormat dateFormat() const { return m_dateFormat; }
    void setDateFormat(DataBaseConnector::DateFormat format) { m_dateFormat = format; }
    DataBaseConnector::EntityType entityType() const { return m_entityType; }
    void setEntityType(DataBaseConnector::EntityType type) { m_entityType = type; }
    QDateTime dateFrom() const { return m_dateFrom; }
    void setDateFrom(const QDateTime &from) { m_dateFrom = from; }
    QDateTime dateTo() const { return m_dateTo; }
    void setDateTo(const QDateTime &to) { m_dateTo = to; }
    int cashMode() const { return m_cashMode; }
    void setCashMode(int mode) { m_cashMode = mode; }
    void setDisplayDateFormat(DataBaseConnector::DateFormat format) { m_displayDateFormat = format; }
    // Names of the entities selected at the levels above the table's level (organization
    // first), as the table's tool box showed them when the request was made.
    QStringList upperLevelNames() const { return m_upperLevelNames; }
    void setUpperLevelNames(const QStringList &names) { m_upperLevelNames = names; }

    // A copy of all rows in model order.
    QList<OrderEntityInfo> objects() const { return m_rows; }

    // Gives every row of the entity a new entity colour (name cells).
    void setObjectColor(const QString &id, const QColor &color);
    // Reports every cell of the row as changed.
    void updateRow(int row);
    // Text of a value column (2 to 18) of a row; empty for any other column or row.
    QString cellValue(int column, int row) const;
    // Length in characters of the longest text of a column (1 to 19) over all rows.
    int longestText(int column) const;
    // Centred for every column before the last shown one, left for the last shown one.
    QVariant columnAlignment(int column) const;
    // Heat-map colours of columns 2 to 18 for all rows. Lets pending events run while it works;
    // emits no change notification (the caller refreshes the view).
    void updateColors();

    // Whether the cell of the column can be edited at the model's level, period and mode.
    bool isEditableColumn(int column) const;
    // The heat-map colour name of a value of a column, t from 0 (minimum) to 1 (maximum).
    static QString heatColorName(int column, double t);

signals:
    void newComment(QString name, QDateTime dateTime, QString comments);
    void newCash(QString name, QDateTime dateTime, double cash);
    void newSumCheck(QString name, QDateTime dateTime, int sumCheck);
    void newMarketing(QString name, QDateTime dateTime, double value);

public slots:
    void addObject(OrderEntityInfo object);
    void addObjectList(QList<OrderEntityInfo> list);
    // Inserts before `row` (0 to row count; other positions are ignored).
    void insertObject(OrderEntityInfo object, int row);
    // Removes every row of the entity; lets pending events run while it works.
    void removeObject(QString id);
    void clear();
    // A copy of row i; a default row for an index outside the rows.
    OrderEntityInfo object(int i) const;

private:
    bool isBoldFigure(int column) const;
    bool figuresApply() const;
    QString titleOf(int column) const;
    QString toolTipOf(int column) const;
    static void setCellColor(OrderEntityInfo &row, int column, const QColor &color);
    static QColor cellColor(const OrderEntityInfo &row, int column);
    static QString cellText(const OrderEntityInfo &row, int column);

    QList<OrderEntityInfo> m_rows;
    DataBaseConnector::DateFormat m_dateFormat = DataBaseConnector::Day;
    DataBaseConnector::EntityType m_entityType = DataBaseConnector::Organization;
    QDateTime m_dateFrom;
    QDateTime m_dateTo;
    int m_cashMode = 0;
    DataBaseConnector::DateFormat m_displayDateFormat = DataBaseConnector::Day;
    QStringList m_upperLevelNames;
};
