#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>

// One correction of an object's counts for the entries of its own employees: from `date` on,
// `count` entries per day (or `count` per cent of the day's count) are taken off.
class CorrectionEmployeeData
{
public:
    CorrectionEmployeeData() = default;

    QString idCorrection() const { return m_idCorrection; }
    void setIdCorrection(const QString &id) { m_idCorrection = id; }

    // Id of the object (level DataBaseConnector::MainObject) whose counts are corrected.
    QString idMainObject() const { return m_idMainObject; }
    void setIdMainObject(const QString &id) { m_idMainObject = id; }

    double count() const { return m_count; }
    void setCount(double count) { m_count = count; }

    // First day to which the correction applies.
    QDate date() const { return m_date; }
    void setDate(const QDate &date) { m_date = date; }

    // True when count is a percentage of the day's count.
    bool usePercent() const { return m_usePercent; }
    void setUsePercent(bool usePercent) { m_usePercent = usePercent; }

private:
    QString m_idCorrection;
    QString m_idMainObject;
    double m_count = 0.0;
    QDate m_date;
    bool m_usePercent = false;
};

Q_DECLARE_METATYPE(CorrectionEmployeeData)
