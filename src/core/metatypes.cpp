/*
 * Registers the core's value records and their lists with Qt's meta-type system, so queued
 * connections can carry them.
 */
#include "metatypes.h"

#include "correctionemployeedata.h"
#include "counterseries.h"
#include "deviceinfo.h"
#include "entityinfo.h"
#include "settings.h"

#include <QList>
#include <QVector>

// Each name string has to match the spelling used in signal signatures. Settings::GraphType is
// registered under its qualified name.
void registerCoreMetaTypes()
{
    qRegisterMetaType<EntityInfo>("EntityInfo");
    qRegisterMetaType<QList<EntityInfo>>("QList<EntityInfo>");
    qRegisterMetaType<DeviceInfo>("DeviceInfo");
    qRegisterMetaType<QList<DeviceInfo>>("QList<DeviceInfo>");
    qRegisterMetaType<CounterSeries>("CounterSeries");
    qRegisterMetaType<QVector<CounterSeries>>("QVector<CounterSeries>");
    qRegisterMetaType<CorrectionEmployeeData>("CorrectionEmployeeData");
    qRegisterMetaType<QList<CorrectionEmployeeData>>("QList<CorrectionEmployeeData>");
    qRegisterMetaType<Settings::GraphType>("Settings::GraphType");
}
