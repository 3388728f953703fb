#pragma once

#include <QtGlobal>

// Registers the program's embedded resources (translations, images).
// Safe to call more than once.
inline void initVistrellaResources()
{
    Q_INIT_RESOURCE(vistrella);
}
