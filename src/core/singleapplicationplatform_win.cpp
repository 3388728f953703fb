/*
 * Windows forms: the user is DOMAIN\name read from the environment, and ids are lowercased so that
 * paths differing only in case match.
 */
#include "singleapplicationplatform.h"

#include <QtGlobal>

QString SingleApplicationPlatform::userKey()
{
    return qEnvironmentVariable("USERDOMAIN") + QLatin1Char('\\') + qEnvironmentVariable("USERNAME");
}

QString SingleApplicationPlatform::normalizedId(const QString &appId)
{
    return appId.toLower();
}
