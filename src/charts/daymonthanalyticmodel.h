#pragma once

#include "databaseconnector.h"
#include "entityinfo.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>

// The list of weekdays, months or years beside the analytics and spectrogram plots: a name,
// a colour and a check box per row, one list per period.
// Minimal form: the stored lists and their rows.
class DayMonthAnalyticModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DayMonthAnalyticModel(QObject *parent = nullptr);

    void setLists(const QList<EntityInfo> &days, const QList<EntityInfo> &months,
                  const QList<EntityInfo> &years);
    void setColorEnabled(bool enabled) { m_colorEnabled = enabled; }
    bool isColorEnabled() const { return m_colorEnabled; }
    DataBaseConnector::DateFormat dateFormat() const { return m_dateFormat; }
    QList<EntityInfo> list(DataBaseConnector::DateFormat format) const { return m_lists.value(format); }
    EntityInfo entityAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QMap<int, QList<EntityInfo>> m_lists;
    DataBaseConnector::DateFormat m_dateFormat = DataBaseConnector::Day;
    bool m_colorEnabled = true;
};
