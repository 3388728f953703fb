#pragma once

// A data manager on a fresh database in a temporary folder with a small hierarchy whose
// counters get their counts through the real log import (so that the hourly, daily, monthly
// and yearly totals agree with each other):
//
//   Org > Country > Region > City > A > A1 > a1 "001", a2 "002"
//                                 > B > B1 > b1 "003"
//                                 > C > C1 > c1 "004"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "datamanager.h"
#include "schemadb.h"
#include "settings.h"

class CountsFixture
{
    // First member: the folder outlives the data manager and its open database.
    QTemporaryDir m_dir;
    QString m_path;

public:
    CountsFixture()
    {
        m_path = m_dir.filePath(QStringLiteral("counts.vsdb"));
        Settings::instance()->setDatabaseName(m_path);
        manager.reset(new DataManager);
        db = manager->dataBaseConnector();

        org = add(DataBaseConnector::Organization, QStringLiteral("Org"), QString());
        country = add(DataBaseConnector::Country, QStringLiteral("Country"), org);
        region = add(DataBaseConnector::Region, QStringLiteral("Region"), country);
        city = add(DataBaseConnector::City, QStringLiteral("City"), region);
        objectA = add(DataBaseConnector::MainObject, QStringLiteral("A"), city);
        objectB = add(DataBaseConnector::MainObject, QStringLiteral("B"), city);
        objectC = add(DataBaseConnector::MainObject, QStringLiteral("C"), city);
        subA = add(DataBaseConnector::Object, QStringLiteral("A1"), objectA);
        subB = add(DataBaseConnector::Object, QStringLiteral("B1"), objectB);
        subC = add(DataBaseConnector::Object, QStringLiteral("C1"), objectC);
        a1 = addDevice(subA, QStringLiteral("001"));
        a2 = addDevice(subA, QStringLiteral("002"));
        b1 = addDevice(subB, QStringLiteral("003"));
        c1 = addDevice(subC, QStringLiteral("004"));
    }

    bool isValid() const
    {
        return m_dir.isValid() && !a1.isEmpty() && !a2.isEmpty() && !b1.isEmpty() && !c1.isEmpty();
    }

    QString add(DataBaseConnector::EntityType type, const QString &name, const QString &parent)
    {
        return SchemaDb::addEntity(*db, type, name, parent);
    }

    QString addDevice(const QString &subobject, const QString &address)
    {
        return SchemaDb::addSensor(*db, subobject, address, address);
    }

    // One 10-minute record at noon carries the whole day's counts of the counter.
    bool addDay(const QString &device, const QDate &day, int in, int out = 0)
    {
        const QByteArray log = QStringLiteral("12:00 %1 %2\nEOF")
                                   .arg(in, 5, 10, QLatin1Char('0'))
                                   .arg(out, 5, 10, QLatin1Char('0'))
                                   .toLatin1();
        return db->importLogFile(device, day.toString(QStringLiteral("yyyy-MM-dd")), log);
    }

    bool addCorrection(const QString &object, double count, const QDate &from, bool percent)
    {
        return db->insertCorrectionEmployee(object, count, from, percent);
    }

    static QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

    std::unique_ptr<DataManager> manager;
    DataBaseConnector *db = nullptr;
    QString org, country, region, city;
    QString objectA, objectB, objectC;
    QString subA, subB, subC;
    QString a1, a2, b1, c1;
};

// One fixture for all rows of a data-driven test function whose rows only read: made and
// filled at the first row, replaced when another function asks. Only one fixture may name its
// file in the settings at a time, so the old one goes before the new one is made.
class SharedCountsFixture
{
public:
    // The running function's fixture, or null when it could not be made or filled.
    CountsFixture *get(const std::function<bool(CountsFixture &)> &fill)
    {
        const QByteArray function = QTest::currentTestFunction();
        if (!m_fixture || m_function != function) {
            m_fixture.reset();
            m_fixture.reset(new CountsFixture);
            m_function = function;
            m_filled = m_fixture->isValid() && fill(*m_fixture);
        }
        return m_filled ? m_fixture.get() : nullptr;
    }

private:
    std::unique_ptr<CountsFixture> m_fixture;
    QByteArray m_function;
    bool m_filled = false;
};

// "1 2 3" for a vector of counts, for readable comparisons in the tables of cases.
inline QString joined(const QVector<double> &values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(' '));
}

inline QVector<double> numbers(const QString &text)
{
    QVector<double> values;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        values << part.toDouble();
    return values;
}
