#pragma once

#include "correctionemployeedata.h"
#include "databaseconnector.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// What the employee correction reads of the database for one object, kept for the length of
// one request.
//
// A month or year correction reads the object's corrections, its counters and their daily (and
// monthly) values once per month of the range and per object. Over a few years and a hundred
// objects that is tens of thousands of statements; this cache answers them from one read per
// object and kind instead: the corrections and the counter list once, and the daily or monthly
// values once for the whole span of the request, from which each month or year is cut.
//
// A cut gives exactly what a query of its own would give: the values of the periods from its
// first to its last date, 0 for a period without data, and nothing after the last period with
// data. Values asked for outside the span are read from the database directly.
class CorrectionCache
{
public:
    // `first` and `last` bound the calendar days whose values the request may need (for a
    // month request the whole months of its range, for a year request the whole years). An
    // invalid span caches no values.
    CorrectionCache(DataBaseConnector *connector, const QDate &first, const QDate &last);

    // The calendar span that requests of the period need around the range `from`..`to`:
    // whole months for Month, whole years for Year, nothing for any other period.
    static void spanFor(DataBaseConnector::DateFormat format, const QDateTime &from,
                        const QDateTime &to, QDate *first, QDate *last);

    // The object's corrections in ascending order of their start dates.
    const QList<CorrectionEmployeeData> &corrections(const QString &objectId);
    // The object's own unlocked counters.
    const QStringList &counters(const QString &objectId);
    // Per-period sums of the object's counters from `first` to `last` (Day or Month), as
    // DataBaseConnector::counterValues gives them with zeroForMissing.
    QVector<double> values(DataBaseConnector::CounterType type,
                           DataBaseConnector::DateFormat format, const QString &objectId,
                           const QDate &first, const QDate &last);

    // Number of database reads made so far (for tests and benchmarks).
    int reads() const { return m_reads; }

private:
    struct ObjectData
    {
        bool correctionsRead = false;
        QList<CorrectionEmployeeData> corrections;
        bool countersRead = false;
        QStringList counters;
        // Values over the whole span per (format, counter type); -1 marks a missing period.
        QHash<int, QVector<double>> spans;
    };

    // Position of the period holding `date` counted from the period holding the span's start.
    int periodIndex(DataBaseConnector::DateFormat format, const QDate &date) const;

    DataBaseConnector *m_connector;
    QDate m_first;
    QDate m_last;
    QHash<QString, ObjectData> m_objects;
    int m_reads = 0;
};
