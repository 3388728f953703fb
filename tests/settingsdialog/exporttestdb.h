#pragma once

// A scratch database for the CSV export tests: entities and sensors are added through the
// connector and their counts through the real log import, and the settings point the export
// at a scratch folder with every level switched off.

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "datamanager.h"
#include "schemadb.h"
#include "settings.h"

class ExportTestDb
{
    // First member: the folder outlives the data manager and its open database.
    QTemporaryDir m_dir;

public:
    ExportTestDb()
    {
        Settings *s = Settings::instance();
        s->setDatabaseName(m_dir.filePath(QStringLiteral("export.vsdb")));
        s->setExportPath(m_dir.filePath(QStringLiteral("export")) + QLatin1Char('/'));
        s->setExportEnable(false);
        s->setExportUploadInterval(60);
        for (int level = 0; level < 6; ++level)
            setLevel(level, false);
        manager.reset(new DataManager);
        db = manager->dataBaseConnector();
    }

    bool isValid() const { return m_dir.isValid(); }
    QString exportDir() const { return m_dir.filePath(QStringLiteral("export")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static void setLevel(int level, bool on)
    {
        Settings *s = Settings::instance();
        switch (level) {
        case 0: s->setExportOrganizationEnable(on); break;
        case 1: s->setExportCountryEnable(on); break;
        case 2: s->setExportRegionEnable(on); break;
        case 3: s->setExportCityEnable(on); break;
        case 4: s->setExportObjectEnable(on); break;
        case 5: s->setExportSubobjectEnable(on); break;
        default: break;
        }
    }

    QString add(DataBaseConnector::EntityType type, const QString &name,
                const QString &parent = QString())
    {
        return SchemaDb::addEntity(*db, type, name, parent);
    }

    // A chain country > region > city > object > subobject > sensor below `parent` (an
    // organization) with the given country name; returns the sensor's id.
    QString addCountryWithSensor(const QString &organization, const QString &country,
                                 const QString &address)
    {
        const QString c = add(DataBaseConnector::Country, country, organization);
        const QString r = add(DataBaseConnector::Region, QStringLiteral("R ") + address, c);
        const QString t = add(DataBaseConnector::City, QStringLiteral("T ") + address, r);
        const QString o = add(DataBaseConnector::MainObject, QStringLiteral("O ") + address, t);
        const QString so = add(DataBaseConnector::Object, QStringLiteral("S ") + address, o);
        return SchemaDb::addSensor(*db, so, address, address);
    }

    // A day log: "hh:mm in out" records and "@hh:mm" (block off) / "#hh:mm" (block on) lines.
    bool addLog(const QString &device, const QDate &day, const QStringList &lines)
    {
        QByteArray log;
        for (const QString &line : lines)
            log += line.toLatin1() + '\n';
        log += "EOF";
        return db->importLogFile(device, day.toString(QStringLiteral("yyyy-MM-dd")), log);
    }

    static QString record(int hour, int minute, int in, int out)
    {
        return QStringLiteral("%1:%2 %3 %4")
            .arg(hour, 2, 10, QLatin1Char('0'))
            .arg(minute, 2, 10, QLatin1Char('0'))
            .arg(in, 5, 10, QLatin1Char('0'))
            .arg(out, 5, 10, QLatin1Char('0'));
    }

    std::unique_ptr<DataManager> manager;
    DataBaseConnector *db = nullptr;
};
