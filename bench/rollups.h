#pragma once

// The hour, day, month and year totals of the stored 10-minute records, summed in SQL the way
// the import sums them, for benchmarks that fill a database in bulk.

#include <QSqlQuery>
#include <QString>

namespace BenchRollups {

// Fills allHour, allDay, allMonth and allYear from the records in logs (from 2016-01-01 on);
// false when a statement failed.
inline bool sumTotals(QSqlQuery &q)
{
    // Hour hh holds hh:10 .. (hh+1):00, as the import sums it.
    return q.exec(QStringLiteral(
               "INSERT INTO allHour (id_device, dateAndTime, inCounter, outCounter) "
               "SELECT id_device, strftime('%Y-%m-%dT%H', dateAndTime, '-10 minutes') AS h, SUM(inCounter), "
               "SUM(outCounter) FROM logs WHERE dateAndTime >= '2016-01-01T00:10:00' GROUP BY id_device, h"))
        && q.exec(QStringLiteral(
            "INSERT INTO allDay (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, substr(dateAndTime, 1, 10), SUM(inCounter), SUM(outCounter) FROM allHour "
            "GROUP BY id_device, substr(dateAndTime, 1, 10)"))
        && q.exec(QStringLiteral(
            "INSERT INTO allMonth (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, substr(dateAndTime, 1, 7), SUM(inCounter), SUM(outCounter) FROM allDay "
            "GROUP BY id_device, substr(dateAndTime, 1, 7)"))
        && q.exec(QStringLiteral(
            "INSERT INTO allYear (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, substr(dateAndTime, 1, 4), SUM(inCounter), SUM(outCounter) FROM allMonth "
            "GROUP BY id_device, substr(dateAndTime, 1, 4)"));
}

} // namespace BenchRollups
