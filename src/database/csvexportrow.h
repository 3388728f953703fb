/*
 * Holds one export line as seventeen text fields behind getter and setter pairs, with no checks or
 * conversions: each getter returns exactly what its setter last stored. The macro at the end
 * registers the row as a Qt metatype so that it can travel inside a QVariant.
 */
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One line of a CSV export file: the names and ids of an entity's path through the hierarchy
// and, once filled for one period, that period's date, counts and lock text, all as the text the
// file receives. A plain value: copies are independent.
class CsvExportRow
{
public:
    // A default row has every field as a null QString, so any field never set reads back as empty
    // text.
    CsvExportRow() = default;

    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString &value) { m_companyName = value; }
    QString countryName() const { return m_countryName; }
    void setCountryName(const QString &value) { m_countryName = value; }
    QString regionName() const { return m_regionName; }
    void setRegionName(const QString &value) { m_regionName = value; }
    QString cityName() const { return m_cityName; }
    void setCityName(const QString &value) { m_cityName = value; }
    QString objectName() const { return m_objectName; }
    void setObjectName(const QString &value) { m_objectName = value; }
    QString subobjectName() const { return m_subobjectName; }
    void setSubobjectName(const QString &value) { m_subobjectName = value; }
    // Counts are held as already formatted text. The row does no arithmetic or number parsing, so
    // any formatting of a count happens before its setter is called.
    QString input() const { return m_input; }
    void setInput(const QString &value) { m_input = value; }
    QString output() const { return m_output; }
    void setOutput(const QString &value) { m_output = value; }
    QString average() const { return m_average; }
    void setAverage(const QString &value) { m_average = value; }
    QString lock() const { return m_lock; }
    void setLock(const QString &value) { m_lock = value; }
    // Ids sit beside the names above, but nothing links an id to its name, so callers set both
    // halves of each level themselves.
    QString companyId() const { return m_companyId; }
    void setCompanyId(const QString &value) { m_companyId = value; }
    QString countryId() const { return m_countryId; }
    void setCountryId(const QString &value) { m_countryId = value; }
    QString regionId() const { return m_regionId; }
    void setRegionId(const QString &value) { m_regionId = value; }
    QString cityId() const { return m_cityId; }
    void setCityId(const QString &value) { m_cityId = value; }
    QString objectId() const { return m_objectId; }
    void setObjectId(const QString &value) { m_objectId = value; }
    QString subobjectId() const { return m_subobjectId; }
    void setSubobjectId(const QString &value) { m_subobjectId = value; }
    QString date() const { return m_date; }
    void setDate(const QString &value) { m_date = value; }

private:
    QString m_companyName;
    QString m_countryName;
    QString m_regionName;
    QString m_cityName;
    QString m_objectName;
    QString m_subobjectName;
    QString m_input;
    QString m_output;
    QString m_average;
    QString m_lock;
    QString m_companyId;
    QString m_countryId;
    QString m_regionId;
    QString m_cityId;
    QString m_objectId;
    QString m_subobjectId;
    QString m_date;
};

// Q_DECLARE_METATYPE needs the public default constructor, copy constructor and destructor, which
// this class gets implicitly. A member that cannot be copied would break the registration.
Q_DECLARE_METATYPE(CsvExportRow)
