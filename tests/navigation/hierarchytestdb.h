#pragma once

// A database file with a small entity hierarchy in a temporary folder, named in the settings so
// that every DataManager made afterwards (the tool boxes' own ones) opens it:
//
//   Alpha > Land  > North > Town > Mall > Entrance A > sensors 001 "Door 1", 002 "Door 2"
//                                       > Entrance B (no sensors)
//                                > Shop
//         > Isle
//   Beta (nothing below)
//   Gamma

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "databaseconnector.h"
#include "schemadb.h"
#include "metatypes.h"
#include "settings.h"

class HierarchyTestDb
{
public:
    HierarchyTestDb()
    {
        registerCoreMetaTypes();
        qRegisterMetaType<DataBaseConnector::EntityType>("DataBaseConnector::EntityType");
        qRegisterMetaType<DataBaseConnector::DateFormat>("DataBaseConnector::DateFormat");

        path = dir.filePath(QStringLiteral("hierarchy.vsdb"));
        connector = SchemaDb::connector(path, QStringLiteral("hierarchyTest"));
        connector->createTables();

        alpha = add(DataBaseConnector::Organization, QStringLiteral("Alpha"));
        add(DataBaseConnector::Organization, QStringLiteral("Beta"));
        add(DataBaseConnector::Organization, QStringLiteral("Gamma"));
        const QString land = add(DataBaseConnector::Country, QStringLiteral("Land"), alpha);
        add(DataBaseConnector::Country, QStringLiteral("Isle"), alpha);
        const QString north = add(DataBaseConnector::Region, QStringLiteral("North"), land);
        const QString town = add(DataBaseConnector::City, QStringLiteral("Town"), north);
        const QString mall = add(DataBaseConnector::MainObject, QStringLiteral("Mall"), town);
        add(DataBaseConnector::MainObject, QStringLiteral("Shop"), town);
        entranceA = add(DataBaseConnector::Object, QStringLiteral("Entrance A"), mall);
        add(DataBaseConnector::Object, QStringLiteral("Entrance B"), mall);
        connector->setEntityColor(DataBaseConnector::Device,
                                  SchemaDb::addSensor(*connector, entranceA, QStringLiteral("001"),
                                                      QStringLiteral("Door 1")),
                                  QStringLiteral("#1f77b4"));
        connector->setEntityColor(DataBaseConnector::Device,
                                  SchemaDb::addSensor(*connector, entranceA, QStringLiteral("002"),
                                                      QStringLiteral("Door 2")),
                                  QStringLiteral("#d62728"));
    }

    QString add(DataBaseConnector::EntityType type, const QString &name,
                const QString &parent = QString())
    {
        return SchemaDb::addEntity(*connector, type, name, parent);
    }

    bool isValid() const { return dir.isValid() && !alpha.isEmpty() && !entranceA.isEmpty(); }

    // The saved path down to Entrance A, whose page below lists the two sensors.
    static QStringList fullPath()
    {
        return {QStringLiteral("Alpha"), QStringLiteral("Land"), QStringLiteral("North"),
                QStringLiteral("Town"), QStringLiteral("Mall"), QStringLiteral("Entrance A")};
    }

    QTemporaryDir dir;
    QString path;
    QString alpha;
    QString entranceA;
    std::unique_ptr<DataBaseConnector> connector;
};
