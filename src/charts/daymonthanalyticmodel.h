#pragma once

#include "databaseconnector.h"
#include "entityinfo.h"

#include <QAbstractTableModel>
#include <QList>

// The small list of weekdays (day view), months (week view) or years (year view) that lies on
// the analytics and spectrogram plots: a name, a colour and a check box per row. One list is kept
// per view period, so check states and colours come back when the view returns to that period.
class DayMonthAnalyticModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DayMonthAnalyticModel(QObject *parent = nullptr);
    ~DayMonthAnalyticModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setColorEnabled(bool enabled) { m_colorEnabled = enabled; }
    bool isColorEnabled() const { return m_colorEnabled; }

    // Stores the three lists (days, months, years), shows the day list; no model signal.
    void setLists(const QList<EntityInfo> &days, const QList<EntityInfo> &months,
                  const QList<EntityInfo> &years);
    // Keeps the shown rows as the list of the current period and shows the list of the given
    // one (3 day, 5 week, 7 year); any other period changes nothing.
    void setDateFormat(int format);
    int dateFormat() const { return m_dateFormat; }

    QList<EntityInfo> yearList() const;
    // Replaces the stored year list; the shown rows stay as they are.
    void setYearList(const QList<EntityInfo> &years) { m_yearList = years; }
    // The stored list of a period (the shown rows for the current one); empty for others.
    QList<EntityInfo> list(int format) const;

    // A copy of a row; an empty entry for a row outside the list.
    EntityInfo entityAt(int row) const;

private:
    void clear();
    void addEntity(const EntityInfo &entity);
    void setList(const QList<EntityInfo> &list);
    void updateRow(int row);
    QList<EntityInfo> *storedList(int format);
    bool validIndex(const QModelIndex &index) const;

    QList<EntityInfo> m_shown;
    QList<EntityInfo> m_dayList;
    QList<EntityInfo> m_monthList;
    QList<EntityInfo> m_yearList;
    int m_dateFormat = DataBaseConnector::Day;
    bool m_colorEnabled = true;
};
