/*
 * Unix forms: the user is the numeric real user id, and ids compare exactly as given.
 */
#include "singleapplicationplatform.h"

#include <unistd.h>

QString SingleApplicationPlatform::userKey()
{
    return QString::number(::getuid());
}

QString SingleApplicationPlatform::normalizedId(const QString &appId)
{
    return appId;
}
